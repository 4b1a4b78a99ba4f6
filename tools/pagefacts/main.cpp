// zp51-pagefacts OUT.js: the reader's key codes (machine/BiosKeys.h) and the
// name of its program file (base/FileNames.h) as the browser page's script
// zp51-facts.js, so the page spells none of them itself. The script sets
// globalThis.zp51Facts and has no import or export: the page's modules import
// it, and the service worker loads it with importScripts.
#include <cstdio>
#include <string>

#include "base/FileNames.h"
#include "machine/BiosKeys.h"
#include "machine/WholeFile.h"

namespace {

std::string FactsScript() {
  std::string text =
      "// The reader's key codes and file names for the page's scripts, written by\n"
      "// zp51-pagefacts from machine/BiosKeys.h and base/FileNames.h when the page\n"
      "// is built.\n"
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
  text += "  // The reader with the issue's archive at its end.\n";
  text += "  programFileName: '" + std::string(zp::kProgramFileName) + "',\n";
  text += "})\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zp51-pagefacts OUT.js\n");
    return 2;
  }
  const std::string text = FactsScript();
  if (!zp::machine::ReplaceWholeFile(argv[1], std::span(reinterpret_cast<const uint8_t*>(text.data()),
                                                        text.size()))) {
    std::fprintf(stderr, "zp51-pagefacts: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
