// The text screen and its UTF-8 echo.
#include <gtest/gtest.h>

#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "tests/common/QuietConfig.h"

namespace zp::machine {
namespace {

// The table departs from plain code page 437 for Hungarian capitals and long vowels: 93h is ő
// instead of ô, and E9h is Ő instead of Θ. Codes below 20h are drawn as pictographs here.
TEST(Cp437, MagazineLettersPictographsAndBoxDrawing) {
  struct Case {
    uint8_t code;
    const char* utf8;
  };
  const Case cases[] = {
      {0x8D, "Í"}, {0x8F, "Á"}, {0x93, "ő"}, {0x95, "Ó"}, {0x96, "ű"}, {0x97, "Ú"},
      {0x9D, "Ű"}, {0xE9, "Ő"}, {0x82, "é"}, {0xA0, "á"}, {0x81, "ü"}, {0x94, "ö"},
      {0x01, "☺"}, {0x1F, "▼"}, {0xDA, "┌"}, {0xC4, "─"}, {0xBF, "┐"}, {0xB3, "│"},
      {0xC0, "└"}, {0xD9, "┘"}, {0x41, "A"}, {0x7F, "⌂"}, {0xFE, "■"}, {0xE1, "ß"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUtf8(c.code), c.utf8) << int{c.code};
  // In a whole string CR and LF pass through as line ends, unlike the single low codes above.
  EXPECT_EQ(Cp437ToUtf8(std::string_view("AKARSZ ZEN\x90T?\r\n")), "AKARSZ ZENÉT?\r\n");
}

TEST(Console, TeletypeHandlesLineEndsInEitherOrderAndScrolls) {
  Console console;
  console.Reset(80, 25);
  // Covers CR LF and LF CR: both must end at column 0 of the next row, leaving the three pairs on
  // rows 0 to 2.
  for (char c : std::string("ab\r\ncd\n\rxy")) console.Write(static_cast<uint8_t>(c));
  EXPECT_EQ(console.CharAt(0, 1), 'b');
  EXPECT_EQ(console.CharAt(1, 0), 'c');
  EXPECT_EQ(console.CharAt(2, 0), 'x');
  EXPECT_EQ(console.CursorColumn(), 2);
  // The cursor starts on row 2, so 22 line feeds reach the last row, 24, and the 23rd scrolls.
  for (int i = 0; i < 23; ++i) console.Write('\n');
  EXPECT_EQ(console.CursorRow(), 24);
  EXPECT_EQ(console.CharAt(0, 0), 'c');  // scrolled up by one row
  EXPECT_EQ(console.CharAt(1, 0), 'x');
  EXPECT_EQ(console.CharAt(2, 0), ' ');
  console.Write(0x08);
  console.Write(0x07);
  // Line feeds kept column 2, the backspace took one off and the bell moved nothing.
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST(Console, LongLinesWrap) {
  Console console;
  console.Reset(80, 30);
  for (int i = 0; i < 81; ++i) console.Write('x');
  // The 81st character opens row 1, leaving the cursor just after it.
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST(Console, DosAndBiosOutputReachTheScreenAndTheEcho) {
  Machine m(test::QuietConfig());
  FrontPanel panel(m);
  std::string echo;
  panel.TextConsole().SetSink([&](std::string_view text) { echo += text; });
  // DOS ends the string at '$', which isn't printed itself.
  m.DosPrintString("Hov\xA0 \x82$ignored");
  m.DosWriteChar(0xE9);
  EXPECT_EQ(echo, "Hová éŐ");
  const uint8_t text[] = "\n\rDetected:";
  // Writes 11 bytes from row 5, column 0. The leading LF and CR act as controls, so the text
  // starts on row 6, and its 9 characters leave the cursor at column 9. The final 1 asks for the
  // cursor to move.
  m.BiosWriteString(text, 11, 3, 5, 0, 1);
  EXPECT_EQ(panel.TextConsole().CharAt(6, 0), 'D');
  EXPECT_EQ(panel.TextConsole().AttributeAt(6, 0), 3);
  EXPECT_EQ(m.BiosReadCursor(), (std::pair<uint8_t, uint8_t>{6, 9}));
  // With a final 0 the text appears at row 10 but the cursor stays where it was.
  m.BiosWriteString(text + 2, 3, 4, 10, 10, 0);
  EXPECT_EQ(panel.TextConsole().CharAt(10, 10), 'D');
  EXPECT_EQ(m.BiosReadCursor(), (std::pair<uint8_t, uint8_t>{6, 9}));
  // The length is in UTF-8 bytes: three accented letters take two each, so 11 bytes cover 8 screen
  // cells, the last one blank.
  EXPECT_EQ(panel.TextConsole().ToUtf8().substr(0, 11), "Hová éŐ ");
}

TEST(Console, EndSinkLineClosesOnlyAnOpenLineAndLeavesTheScreen) {
  Console console;
  console.Reset(80, 25);
  std::string echo;
  console.SetSink([&](std::string_view text) { echo += text; });
  console.EndSinkLine();  // nothing written yet
  EXPECT_EQ(echo, "");
  for (char c : std::string("XMS filling: \xE9\xE9")) console.Write(static_cast<uint8_t>(c));
  console.EndSinkLine();
  console.EndSinkLine();  // once only
  EXPECT_EQ(echo, "XMS filling: ŐŐ\n");
  EXPECT_EQ(console.CursorRow(), 0);  // the text screen is as the program left it
  // Columns count characters, 13 + 2, not the 17 bytes echoed.
  EXPECT_EQ(console.CursorColumn(), 15);
  for (char c : std::string("ok\r\n")) console.Write(static_cast<uint8_t>(c));
  // The text closed its own line, so nothing is added.
  console.EndSinkLine();
  EXPECT_EQ(echo, "XMS filling: ŐŐ\nok\r\n");
}

}  // namespace
}  // namespace zp::machine
