/*
 * Drives the reader from start-up to exit without a person at it and gathers what the run leaves
 * behind. A script is a queue filled before the run; RunReaderOn hooks it to a new machine, and
 * OnFrame hands out one action for each advance of the input counter, then asks for the window to
 * close once the queue is empty. SmallIssue builds the directory and the tables such a run works
 * on. The helpers at the end turn screen memory and files into values that a test can compare.
 */
#include "ReaderRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "frame/Program.h"
#include "screen/Text.h"
#include "tests/common/QuietConfig.h"
#include "ui/ButtonArt.h"
#include "ui/ScreenLayout.h"

namespace zp::test {

void RunScript::Move(int x, int y, uint16_t buttons) {
  Action a;
  a.x = x;
  a.y = y;
  a.buttons = buttons;
  actions_.push_back(std::move(a));
}

// The press is queued twice, so it is still down at the read after the one that first sees it; the
// third action lets go. One click thus costs three input reads.
void RunScript::Click(int x, int y, uint16_t button) {
  Move(x, y, button);
  Move(x, y, button);
  Move(x, y, 0);
}

// Any value from 0 up marks the action as a key, since Action starts its key at -1.
void RunScript::Key(uint16_t ax) {
  Action a;
  a.key = ax;
  actions_.push_back(std::move(a));
}

void RunScript::Call(std::function<void(machine::FrontPanel&)> check) {
  Action a;
  a.call = std::move(check);
  actions_.push_back(std::move(a));
}

void RunScript::OnFrame(machine::FrontPanel& panel) {
  // While the input counter stands still nothing is taken, so one mouse state cannot replace
  // another before the reader has read it.
  if (panel.InputPolls() == lastPolls_) return;
  lastPolls_ = panel.InputPolls();
  if (actions_.empty()) {
    panel.RequestClose();
    return;
  }
  // Taken off the queue before it runs: a call may queue further actions, and ActionsLeft no
  // longer counts this one.
  Action a = std::move(actions_.front());
  actions_.pop_front();
  if (a.call) {
    a.call(panel);
  } else if (a.key >= 0) {
    // A low byte of 0 is a key without a character, such as Left. 'n' (0x6E) and 0x1769 carry a
    // character there and go in through PushKey.
    if ((a.key & 0xFF) == 0) {
      panel.PushReaderKey(static_cast<uint16_t>(a.key));
    } else {
      panel.PushKey(static_cast<uint16_t>(a.key));
    }
  } else {
    panel.SetMousePixel(a.x, a.y);
    panel.SetMouseButtons(a.buttons);
  }
}

namespace {

std::vector<uint8_t> Solid(uint8_t value) { return std::vector<uint8_t>(640 * 480, value); }

// Three equal bytes per colour: colour 200 fills bytes 600 to 602 with 200, so a DAC entry tells
// which colour it belongs to.
std::vector<uint8_t> GreyPalette() {
  std::vector<uint8_t> p(768);
  for (int i = 0; i < 768; ++i) p[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i / 3);
  return p;
}

}  // namespace

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

SmallIssue::SmallIssue() {
  IssueTables& t = rig.tables;
  const std::vector<uint8_t> palette = GreyPalette();
  t.offsets.startPicture1 = rig.AddStream(MakePcx(640, 480, Solid(7), palette, 479, 480), false);
  t.offsets.startPicture2 = rig.AddStream(MakePcx(640, 480, Solid(9), palette, 479, 480), false);
  t.offsets.musicModule1 = rig.AddStream(rig.module1, false);
  t.offsets.musicModule2 = rig.AddStream(rig.module2, false);

  articleText =
      ArticleText({"Els\x93 sor, egy kis sz\x94veg.", "M\xA0sodik sor.", "Harmadik sor."});
  std::vector<uint8_t> pixels(640 * 480);
  // No two neighbours are equal, unlike in the solid pictures. As 640 % 251 is 138, the second row
  // starts at 138 and not at 0.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 251);
  picture = MakePcx(640, 480, pixels, palette, 479, 480);
  lastPicture = MakePcx(640, 480, Solid(0x21), palette, 479, 480);
  fileItem = {'h', 'e', 'l', 'l', 'o', '\r', '\n'};

  rig.SetEntry(kHeadingEntry, ItemKind::Heading, "TARTALOM", 0);
  rig.SetEntry(kArticleEntry, ItemKind::Article, "Egy cikk", rig.AddStream(articleText, true));
  rig.SetEntry(kPictureEntry, ItemKind::Picture, "Egy k\x82p", rig.AddStream(picture, false));
  // Both file entries share this stream, so they differ in their names alone.
  const uint32_t file = rig.AddStream(fileItem, true);
  rig.SetEntry(kFileEntry, ItemKind::File, "README.TXT", file);
  rig.SetEntry(kUnsafeFileEntry, ItemKind::File, "../EVIL.TXT", file);
  rig.SetEntry(kBlankEntry, ItemKind::Heading, "", 0);
  ContentsEntry& last = t.contents[7 * kEntriesPerPage + 39];
  // Kind and title come from the other picture entry; only the offset differs, so saving this one
  // must yield lastPicture.
  last = t.contents[kPictureEntry];
  last.offset = rig.AddStream(lastPicture, false);
  rig.Build(/*sound=*/false, /*musicEnabled=*/false);
  // The rig's own machine is not needed: every run makes a new one.
  rig.run.reset();
  rig.machine.reset();
}

// The same nine bytes that the first-run setup is expected to write when VESA is chosen; the first
// one is the music switch.
void SmallIssue::WriteConfig(bool music) const {
  WriteBytes(Dir() / "ZP#51.CFG",
             {static_cast<uint8_t>(music ? 1 : 0), 0, 1, 2, 0x4F, 2, 0x4F, 2, 0x4F});
}

void SmallIssue::OnlyProgram() const {
  for (const auto& item : std::filesystem::directory_iterator(Dir())) {
    if (item.path().filename() != "ZP#51.EXE") std::filesystem::remove_all(item.path());
  }
}

RunResult RunReaderOn(const SmallIssue& issue, RunScript& script,
                      const std::function<void(machine::MachineConfig&)>& adjust) {
  // The cast picks the overload for any front. Without it this call would choose its own function
  // again and never end.
  RunResult result = RunReaderOn(issue, static_cast<machine::Front&>(script), adjust);
  EXPECT_EQ(script.ActionsLeft(), 0u) << "the run ended before its script";
  return result;
}

RunResult RunReaderOn(const SmallIssue& issue, machine::Front& front,
                      const std::function<void(machine::MachineConfig&)>& adjust) {
  machine::MachineConfig config = QuietConfig();
  config.directory = issue.Dir();
  config.hasSound = false;
  // Runs after the defaults, so a test can override any of them, for example take the mouse away.
  if (adjust) adjust(config);
  machine::Machine machine(config);
  machine::FrontPanel panel(machine);
  RunResult result;
  panel.TextConsole().SetSink([&](std::string_view text) { result.console += text; });
  panel.SetFront(&front);
  result.exitCode = RunReader(machine, issue.rig.tables);
  panel.SetFront(nullptr);
  result.videoMode = panel.VideoMode();
  result.dac = panel.Dac();
  return result;
}

std::string ShownPageDigits(const machine::FrontPanel& panel,
                            const std::vector<uint8_t>& background) {
  return ShownPageDigits(std::span<const uint8_t>(panel.DisplayMemory()), background);
}

// Compares two 8x16 character cells, at x 512 and 520 in rows 64 to 79, with the font's digits. A
// cell that matches none gives '?', each on its own. The background must cover the same 80 rows.
std::string ShownPageDigits(std::span<const uint8_t> vram, const std::vector<uint8_t>& background) {
  if (vram.size() < 640 * 80) return "??";
  auto cellShows = [&](uint32_t cx, uint8_t code) {
    for (uint32_t r = 0; r < 16; ++r) {
      const uint8_t bits = ScreenFont[16u * code + r];
      for (uint32_t b = 0; b < 8; ++b) {
        const std::size_t at = 640 * (64 + r) + cx + b;
        const bool ink = (bits >> (7 - b)) & 1;
        // Both ink and gaps must match, so remains of an older digit under the new one make the
        // cell fail.
        if (vram[at] != (ink ? kTextColour : background[at])) return false;
      }
    }
    return true;
  };
  std::string digits;
  for (uint32_t cx : {512u, 520u}) {
    char found = '?';
    for (char d = '0'; d <= '9'; ++d) {
      if (cellShows(cx, static_cast<uint8_t>(d))) found = d;
    }
    digits += found;
  }
  return digits;
}

// One differing pixel is enough for false, so a pointer drawn over a button fails the check too.
bool BarShowsNormalButtons(std::span<const uint8_t> mem) {
  if (mem.size() < 640 * 480) return false;
  for (int b = 1; b <= kButtonCount; ++b) {
    const ButtonImage& image = *NormalButtonImage(b);
    for (uint32_t r = 0; r < kButtonHeight; ++r) {
      for (uint32_t c = 0; c < kButtonWidth; ++c) {
        if (mem[640 * (kButtonTop + r) + ButtonLeft(b) + c] != image[r * kButtonWidth + c])
          return false;
      }
    }
  }
  return true;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// The environment variable, read at run time, wins over the compiled path, so a build directory
// that was moved can still be used.
std::filesystem::path FromBuild(const char* compiled, const std::filesystem::path& underBuild) {
  if (const char* build = std::getenv("ZP51_BINARY_DIR"))
    return std::filesystem::path(build) / underBuild;
  return compiled;
}

}  // namespace

std::filesystem::path HeadlessTool() {
#ifdef ZP51_HEADLESS_TOOL
  return FromBuild(ZP51_HEADLESS_TOOL, "front/headless/zp51-headless");
#else
  return FromBuild("", "front/headless/zp51-headless");
#endif
}

std::filesystem::path DemoProgram() {
#ifdef ZP51_DEMO_DIR
  return FromBuild(ZP51_DEMO_DIR, "demo") / "ZP#51.EXE";
#else
  // With neither variable nor macro this is plain ZP#51.EXE, relative to the working directory.
  return FromBuild("", "demo") / "ZP#51.EXE";
#endif
}

}  // namespace zp::test
