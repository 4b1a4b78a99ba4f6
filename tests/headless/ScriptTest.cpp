// Parsing of headless scripts and options.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "front/headless/Runner.h"
#include "front/headless/Script.h"

namespace zp::headless {
namespace {

TEST(Script, CommandsAndTheirArguments) {
  std::optional<ParseError> error;
  const auto commands = ParseScript(
      "# a comment\n"
      "move 10 20   # trailing comment\n"
      "\n"
      "press left\nrelease right\nkey i\nkey ESC\nkey ENTER\nwait 5\nidle\n"
      "shot a.png\nmem m.bin\ndac d.bin\ntext t.txt\nclose",
      error);
  ASSERT_FALSE(error);
  ASSERT_EQ(commands.size(), 13u);
  EXPECT_EQ(commands[0].kind, CommandKind::Move);
  EXPECT_EQ(commands[0].a, 10);
  EXPECT_EQ(commands[0].b, 20);
  EXPECT_EQ(commands[0].line, 2);
  // Buttons become numbers: left is 1 and right is 2, for press and release alike.
  EXPECT_EQ(commands[1].a, 1);
  EXPECT_EQ(commands[2].a, 2);
  // A key is one 16-bit word with the scan code in the high byte and the character in the low
  // byte: 0x1769 is scan code 0x17 with 0x69, the letter i.
  EXPECT_EQ(commands[3].a, 0x1769);
  EXPECT_EQ(commands[4].a, 0x011B);
  EXPECT_EQ(commands[5].a, 0x1C0D);
  EXPECT_EQ(commands[6].a, 5);
  EXPECT_EQ(commands[7].kind, CommandKind::Idle);
  EXPECT_EQ(commands[8].path, "a.png");
  EXPECT_EQ(commands[11].kind, CommandKind::Text);
  EXPECT_EQ(commands[12].kind, CommandKind::Close);
}

TEST(Script, CursorKeysAndTheWheel) {
  std::optional<ParseError> error;
  const auto commands = ParseScript(
      "key LEFT\nkey RIGHT\nkey PGUP\nkey PGDN\nkey HOME\nkey END\nwheel up\nwheel down 3\n",
      error);
  ASSERT_FALSE(error);
  ASSERT_EQ(commands.size(), 8u);
  // Cursor keys have no character, so the low byte of each code is zero.
  const int codes[] = {0x4B00, 0x4D00, 0x4900, 0x5100, 0x4700, 0x4F00};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(commands[i].a, codes[i]);
  EXPECT_EQ(commands[6].kind, CommandKind::Wheel);
  // The direction is the sign and the count is the size. Up without a count is one step, -1, and
  // down 3 is 3.
  EXPECT_EQ(commands[6].a, -1);
  EXPECT_EQ(commands[7].a, 3);
}

// The commands `script` parses to, which must be of `kinds` in turn.
std::vector<Command> ParsedAs(const std::string& script, const std::vector<CommandKind>& kinds) {
  std::optional<ParseError> error;
  const auto commands = ParseScript(script, error);
  // The checks here are non-fatal because a fatal gtest assertion needs a function returning void.
  // Callers therefore assert the size again before they index the result.
  EXPECT_FALSE(error);
  EXPECT_EQ(commands.size(), kinds.size());
  // Stopping at the shorter list keeps a wrong count from reading past the end of either one.
  for (std::size_t i = 0; i < std::min(commands.size(), kinds.size()); ++i)
    EXPECT_EQ(commands[i].kind, kinds[i]) << i;
  return commands;
}

TEST(Script, ClickIsMovePressTwoFramesReleaseTwoFrames) {
  using enum CommandKind;
  const auto commands = ParsedAs("click 5 6 right\n", {Move, Press, Wait, Release, Wait});
  ASSERT_EQ(commands.size(), 5u);
  // The press carries the button, 2 for right, while the 2 on the next line is the number of
  // frames to wait.
  EXPECT_EQ(commands[1].a, 2);
  EXPECT_EQ(commands[2].a, 2);
}

// Unlike click, a tap has no wait between press and release. Without a button name it uses the
// left one, so the first press is 1.
TEST(Script, TapIsMovePressReleaseTwoFrames) {
  using enum CommandKind;
  const auto commands = ParsedAs("tap 5 6\ntap 7 8 right\n",
                                 {Move, Press, Release, Wait, Move, Press, Release, Wait});
  ASSERT_EQ(commands.size(), 8u);
  EXPECT_EQ(commands[1].a, 1);
  EXPECT_EQ(commands[5].a, 2);
  // The release has to name the same button as its press, here the right one of the second tap.
  EXPECT_EQ(commands[6].a, 2);
  EXPECT_EQ(commands[3].a, 2);
}

TEST(Script, BadLinesNameTheirLineNumber) {
  // Covers an unknown command, missing or extra arguments, words where numbers belong, negative
  // numbers, unknown buttons and directions, and a wheel count of zero.
  const char* bad[] = {"jump 1", "move 1",      "move a b",   "move -1 0",   "press both",
                       "key",    "key ab",      "wait",       "wait -3",     "idle 2",
                       "shot",   "click 1 2 3", "tap 1",      "tap 1 2 up",  "text a b",
                       "wheel",  "wheel left",  "wheel up 0", "wheel down x"};
  for (const char* line : bad) {
    // A fresh error each round, so one left by an earlier line cannot satisfy the check.
    std::optional<ParseError> error;
    ParseScript(std::string("wait 1\n\n") + line + "\n", error);
    ASSERT_TRUE(error) << line;
    EXPECT_EQ(error->line, 3) << line;
  }
}

TEST(Options, ParsesEverySwitch) {
  std::string error;
  bool help = false;
  auto options = ParseOptions(
      {"--xms-kb",   "400",       "--xms-block-kb", "301",          "--no-mouse", "--no-vga",
       "--no-sound", "--adapter", "trident",        "--max-frames", "99",         "--disk-free",
       "0",          "--trace",   "t.txt",          "--wav",        "w.wav",      "--program",
       "X.EXE",      "s.txt"},
      error, help);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->config.xmsFreeKb, 400u);
  EXPECT_EQ(options->config.xmsLargestKb, 301u);
  EXPECT_FALSE(options->config.hasMouse);
  EXPECT_FALSE(options->config.hasVga);
  EXPECT_FALSE(options->config.hasSound);
  EXPECT_TRUE(options->config.hasXms);
  EXPECT_EQ(options->config.adapter, machine::Adapter::Trident);
  EXPECT_EQ(options->config.maxFrames, 99u);
  // An explicit 0 is a real setting, distinct from leaving the switch out as the second parse
  // does.
  EXPECT_EQ(options->config.diskFreeBytes, 0u);
  EXPECT_EQ(options->program, "X.EXE");
  EXPECT_EQ(options->script, "s.txt");

  options = ParseOptions({"--xms-kb", "301", "--no-xms", "s"}, error, help);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->config.xmsLargestKb, 301u);  // the block follows the total
  EXPECT_FALSE(options->config.hasXms);
  EXPECT_FALSE(options->config.diskFreeBytes);  // the folder's own room

  // In turn: no script at all, an unknown adapter, a value that is not a number, an unknown
  // switch, two scripts, and a switch whose value is missing. Help stays false, so a refusal
  // cannot be taken for a request for help.
  for (std::vector<std::string> bad :
       std::vector<std::vector<std::string>>{{},
                                             {"--adapter", "cga", "s"},
                                             {"--xms-kb", "x", "s"},
                                             {"--bogus", "s"},
                                             {"a", "b"},
                                             {"s", "--trace"}}) {
    EXPECT_FALSE(ParseOptions(bad, error, help));
    EXPECT_FALSE(help);
  }
}

}  // namespace
}  // namespace zp::headless
