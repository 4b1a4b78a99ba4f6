// The demo issue under zp51-headless: first run, the contents pages and the
// exit, on the issue the build makes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ReaderRun.h"
#include "tests/common/TempDir.h"
#include "tools/export/IssueImage.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

// Returns the tool's exit code, or -1 when the pipe cannot be opened or the shell did not exit
// normally. Both output streams are appended to out, so a failed check can print them.
int RunIn(const fs::path& dir, const fs::path& binary, const std::string& script,
          std::string& out) {
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the tool starts.
  std::ofstream(dir / "script.txt") << script;
  const std::string command =
      "cd '" + dir.string() + "' && '" + binary.string() + "' --quiet script.txt 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // The output was read to its end first, since a child facing a full pipe would block. pclose
  // then waits and gives a wait status, not the exit code itself.
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DemoIssue, FirstRunPagesAndExit) {
  const fs::path binary = HeadlessTool();
  const fs::path demo = DemoProgram();
  if (binary.empty() || !fs::exists(binary) || !fs::exists(demo))
    GTEST_SKIP() << "the headless machine or the demo is not built";
  TempDir dir;
  // The folder holds the program but no configuration, which is what makes this a first run that
  // asks its questions.
  fs::copy_file(demo, dir.Path() / "ZP#51.EXE");

  // Every capture follows a click without a later move: the page was drawn
  // anew and the pointer is not on it.
  std::string script = "idle\nkey i\nidle\nkey 1\nidle\nclick 600 470\nidle\n";
  // One page forward and one back, so that page 1 is drawn anew before it is dumped.
  script += "click 160 418\nidle\nclick 60 418\nidle\nmem p1.bin\n";
  // Seven steps lead from page 1 to page 8, the last. Another left and right click on the same
  // button must then change nothing.
  for (int i = 0; i < 7; ++i) script += "click 160 418\nidle\n";
  script += "mem p8.bin\nclick 160 418\nidle\nclick 160 418 right\nidle\nmem p8again.bin\n";
  script += "click 60 418 right\nidle\nmem p1again.bin\nclick 576 440\nclose\ndac end.dac\n";
  std::string out;
  ASSERT_EQ(RunIn(dir.Path(), binary, script, out), 0) << out;

  EXPECT_EQ(ReadBytes(dir.Path() / "ZP#51.CFG"),
            (std::vector<uint8_t>{0x01, 0x00, 0x01, 0x02, 0x4F, 0x02, 0x4F, 0x02, 0x4F}));
  for (const char* module : {"ZP_51_1.S3M", "ZP_51_2.S3M"}) {
    const std::vector<uint8_t> bytes = ReadBytes(dir.Path() / module);
    ASSERT_GT(bytes.size(), 0x30u) << module;
    EXPECT_EQ(std::string(bytes.begin() + 0x2C, bytes.begin() + 0x30), "SCRM") << module;
  }
  // The displayed rows only.
  auto shown = [&](const char* name) {
    std::vector<uint8_t> mem = ReadBytes(dir.Path() / name);
    // Memory past the 480 visible rows is cut off, as it may differ between two equal screens.
    mem.resize(640 * 480);
    return mem;
  };
  const std::vector<uint8_t> p1 = shown("p1.bin");
  const std::vector<uint8_t> p8 = shown("p8.bin");
  EXPECT_TRUE(BarShowsNormalButtons(p1));
  EXPECT_TRUE(BarShowsNormalButtons(p8));
  // Without this, the two comparisons below would also pass if the page buttons did nothing.
  EXPECT_NE(p1, p8);
  EXPECT_EQ(p8, shown("p8again.bin")) << "nothing is redrawn past the last page";
  EXPECT_EQ(p1, shown("p1again.bin")) << "the right button jumps to the first page";
  const std::vector<uint8_t> dac = ReadBytes(dir.Path() / "end.dac");
  ASSERT_EQ(dac.size(), 768u);
  for (uint8_t v : dac) ASSERT_EQ(v, 0);
}

// Each picture of the demo is shown in its own palette: the last 768 bytes of
// its decoded stream, whatever chunks the decoder cut that stream into.
TEST(DemoIssue, EveryPictureShowsItsOwnPalette) {
  const fs::path binary = HeadlessTool();
  const fs::path demo = DemoProgram();
  if (binary.empty() || !fs::exists(binary) || !fs::exists(demo))
    GTEST_SKIP() << "the headless machine or the demo is not built";
  std::string error;
  const auto issue = exporter::LoadIssueImage(demo.parent_path(), error);
  ASSERT_TRUE(issue) << error;
  TempDir dir;
  fs::copy_file(demo, dir.Path() / "ZP#51.EXE");
  // No music, VESA: no first-run setup.
  const std::vector<uint8_t> config = {0x00, 0x00, 0x01, 0x02, 0x4F, 0x02, 0x4F, 0x02, 0x4F};
  // With a configuration already in place the script can start at the pictures, without the keys
  // that answer the setup.
  std::ofstream(dir.Path() / "ZP#51.CFG", std::ios::binary)
      .write(reinterpret_cast<const char*>(config.data()),
             static_cast<std::streamsize>(config.size()));

  std::string script = "idle\nclick 600 470\nidle\n";
  std::vector<unsigned> pictures;
  // The page the script has reached so far. It carries over between pictures: entries come in
  // rising order, so paging forward is enough.
  unsigned page = 0;
  for (unsigned e = 0; e < issue->tables.contents.size(); ++e) {
    if (issue->tables.contents[e].kind != static_cast<uint8_t>(ItemKind::Picture)) continue;
    for (; page < e / 40; ++page) script += "click 160 418\nidle\n";
    // A page holds 40 entries: entry 85 is index 5 after two clicks forward. The palette is dumped
    // while the picture is still up, and the next click leaves it.
    const unsigned index = e % 40;
    script += "click " + std::to_string(EntryX(index)) + " " + std::to_string(EntryY(index)) +
              "\nidle\ndac picture" + std::to_string(e) + ".dac\nclick 600 470\nidle\n";
    pictures.push_back(e);
  }
  // Guards against a run that finds few or no pictures and so checks almost nothing.
  ASSERT_GE(pictures.size(), 16u);
  script += "click 576 440\n";
  std::string out;
  ASSERT_EQ(RunIn(dir.Path(), binary, script, out), 0) << out;

  for (unsigned e : pictures) {
    SCOPED_TRACE(testing::Message() << "entry " << e);
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(
        exporter::DecodeItem(issue->Archive(), issue->tables.contents[e].offset, decoded, error))
        << error;
    // Must hold before the next line, which steps back 768 bytes from the end.
    ASSERT_GE(decoded.size(), 768u);
    std::vector<uint8_t> expected(decoded.end() - 768, decoded.end());
    // The stored palette has eight bits per component and the DAC six, so 255 becomes 63.
    for (uint8_t& v : expected) v = static_cast<uint8_t>(v >> 2);
    EXPECT_EQ(ReadBytes(dir.Path() / ("picture" + std::to_string(e) + ".dac")), expected);
  }
}

}  // namespace
}  // namespace zp::test
