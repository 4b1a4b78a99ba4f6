// zp51-pagefacts OUT.js [FILE...]: the reader's key codes (machine/BiosKeys.h),
// the name of its program file (base/FileNames.h), the places on its screen the
// page reads or clicks (ui/ScreenLayout.h) and the page's files the offline
// copy keeps (FILE..., from the build's list) as the browser page's script
// zp51-facts.js, so the page spells none of them itself. The script sets
// globalThis.zp51Facts and has no import or export: the page's modules import
// it, and the service worker loads it with importScripts.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileNames.h"
#include "machine/BiosKeys.h"
#include "machine/WholeFile.h"
#include "ui/ScreenLayout.h"

namespace {

std::string Number(uint32_t value) { return std::to_string(value); }

// Where the page finds the contents titles in the text on show, and the
// middle of each of the bar's buttons, which its large targets click.
std::string LayoutFacts() {
  std::string text =
      "  // The reader's screen: its text grid, where the contents titles stand and\n"
      "  // in which colour, and the middle of each button of the bar, left to right.\n"
      "  layout: Object.freeze({\n";
  text += "    cellWidth: " + Number(zp::kCellWidth) + ",\n";
  text += "    cellHeight: " + Number(zp::kCellHeight) + ",\n";
  text += "    textColumns: " + Number(zp::kTextColumns) + ",\n";
  text += "    textRows: " + Number(zp::kScreenHeight / zp::kCellHeight) + ",\n";
  text += "    titleColour: " + Number(zp::kTitleColour) + ",\n";
  text += "    titleCells: " + Number(zp::kTitleCells) + ",\n";
  text += "    contentsColumns: Object.freeze([" + Number(zp::kContentsLeftColumn) + ", " +
          Number(zp::kContentsRightColumn) + "]),\n";
  text += "    firstTitleRow: " + Number(zp::kFirstTextRow) + ",\n";
  text += "    titleRows: " + Number(zp::kEntriesPerPage / 2) + ",\n";
  text += "    buttonCentresX: Object.freeze([";
  for (int place = 1; place <= zp::kButtonCount; ++place) {
    text += (place > 1 ? ", " : "") + Number(zp::ButtonLeft(place) + zp::kButtonWidth / 2);
  }
  text += "]),\n";
  text += "    buttonCentreY: " + Number(zp::kButtonTop + zp::kButtonHeight / 2) + ",\n";
  text += "  }),\n";
  return text;
}

// A page file's name as the build gives it: a relative path of plain
// characters, written into the script between single quotes.
bool PlainFileName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_' || c == '/';
    if (!plain) return false;
  }
  return name.find("..") == std::string_view::npos;
}

std::string FactsScript(const std::vector<std::string_view>& offlineFiles) {
  std::string text =
      "// The reader's key codes, file names and screen places for the page's\n"
      "// scripts, written by zp51-pagefacts from machine/BiosKeys.h,\n"
      "// base/FileNames.h and ui/ScreenLayout.h when the page is built.\n"
      "globalThis.zp51Facts = Object.freeze({\n"
      "  // The key codes the keyboard BIOS queues (scan code << 8 | ASCII), by the\n"
      "  // names headless scripts give them.\n"
      "  keys: Object.freeze({\n";
  for (const zp::machine::NamedKey& key : zp::machine::kNamedKeys) {
    char line[64];
    std::snprintf(line, sizeof line, "    %.*s: 0x%04X,\n", static_cast<int>(key.name.size()),
                  key.name.data(), static_cast<unsigned>(key.code));
    text += line;
  }
  text += "  }),\n";
  text += LayoutFacts();
  text += "  // The reader with the issue's archive at its end.\n";
  text += "  programFileName: '" + std::string(zp::kProgramFileName) + "',\n";
  text += "  // The page's files the offline copy keeps, beside the issue's program file.\n";
  text += "  offlineFiles: Object.freeze([\n";
  for (const std::string_view name : offlineFiles) text += "    '" + std::string(name) + "',\n";
  text += "  ]),\n";
  text += "})\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zp51-pagefacts OUT.js [FILE...]\n");
    return 2;
  }
  std::vector<std::string_view> offlineFiles;
  for (int i = 2; i < argc; ++i) {
    if (!PlainFileName(argv[i])) {
      std::fprintf(stderr, "zp51-pagefacts: not a plain file name: %s\n", argv[i]);
      return 2;
    }
    offlineFiles.emplace_back(argv[i]);
  }
  const std::string text = FactsScript(offlineFiles);
  if (!zp::machine::ReplaceWholeFile(
          argv[1], std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
    std::fprintf(stderr, "zp51-pagefacts: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
