/*
 * Runs the chipset probe and the chipset menu on simulated adapters and checks what they print,
 * how keys are taken and what is left in the run. WithAdapter builds a fresh rig for a case. Keys
 * are queued before ChooseChipset, which prints the probe's result, shows the menu and reads keys
 * until one is a choice or a quit. A choice sets the chipset code and its row of mode words
 * together; a quit ends with code 0 in text mode.
 */
#include <gtest/gtest.h>

#include <string>

#include "machine/BiosKeys.h"
#include "screen/Chipset.h"
#include "tests/common/ExitCode.h"
#include "tests/screen/TracedRun.h"

namespace zp::test {
namespace {

using machine::Adapter;

const std::string kDetected = "\n\rDetected:          ";
const std::string kVesa = "\n\r                   VESA compatible SVGA\n\r";
const std::string kWarning =
    "\n\rDon't select VESA now, because unable to read from the WINDOW A."
    "\n\rPlease load a better VESA driver, if you wanna select VESA !";

TracedRun WithAdapter(Adapter adapter) {
  machine::MachineConfig config = QuietConfig();
  config.adapter = adapter;
  return TracedRun(config);
}

TEST(DetectChipset, PrintsWhatTheAdapterAnswers) {
  struct Case {
    Adapter adapter;
    std::string printed;
  };
  const Case cases[] = {
      {Adapter::Trident, kDetected + "Trident SVGA"},
      {Adapter::Paradise, kDetected + "Paradise SVGA"},
      {Adapter::Ahead, kDetected + "Ahead SVGA"},
      {Adapter::TsengEt4000, kDetected + "Tseng Et-4000 SVGA"},
      {Adapter::TsengEt3000, kDetected + "Tseng Et-3000 SVGA"},
      {Adapter::Realtek, kDetected + "Realtek SVGA"},
      {Adapter::None, kDetected + "Unknown SVGA"},
      {Adapter::VesaOnly, kDetected + kVesa},
      {Adapter::VesaNoWindowRead, kDetected + kVesa + kWarning},
  };
  for (const Case& c : cases) {
    TracedRun rig = WithAdapter(c.adapter);
    rig.StartTrace();
    DetectChipset(*rig.run);
    EXPECT_EQ(rig.console, c.printed) << int(c.adapter);
    // The warning goes through the BIOS in colour 4, the rest of the BIOS text in colour 3.
    const auto writes = rig.Lines("int10 ax=1301");
    ASSERT_GE(writes.size(), 1u);
    // The length in cx counts the line end too: 0x15 is 21, two characters of line end and 19 of
    // padded label.
    EXPECT_EQ(writes[0], "int10 ax=1301 bl=03 cx=0015 dx=0000");
    if (c.adapter == Adapter::VesaNoWindowRead) {
      ASSERT_EQ(writes.size(), 2u);
      // 0x80 is 128, the two warning lines of 66 and 62 characters with their line ends. The cut
      // at 27 leaves the cursor position in dx out of the comparison.
      EXPECT_EQ(writes[1].substr(0, 27), "int10 ax=1301 bl=04 cx=0080");
    }
  }
}

TEST(ChooseChipset, MenuLayoutAndKeys) {
  TracedRun rig = WithAdapter(Adapter::None);
  // M and z lie past L, the last letter of the menu, and are passed over; b then counts as B,
  // which is 11.
  for (uint16_t key : {uint16_t('M'), uint16_t('z'), uint16_t('b')}) rig.Panel().PushKey(key);
  ChooseChipset(*rig.run);
  EXPECT_EQ(rig.run->screen.chipset, 11);
  EXPECT_EQ(rig.run->screen.modeWords, ChipsetModeTable[11]);
  EXPECT_EQ(rig.Panel().VideoMode(), 0x12);

  // The prompt two lines below the probe, the menu on from its line.
  const std::string menuStart = "\n\r\n\rChoose a VGA card: 0. PARADISE P1024";
  const std::size_t at = rig.console.find(menuStart);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(rig.console.substr(0, at), kDetected + "Unknown SVGA");
  const auto& screen = rig.Panel().TextConsole();
  const int top = 3;  // probe on row 1, two line ends
  auto text = [&](int row, int column, std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += char(screen.CharAt(row, column + int(i)));
    return s;
  };
  EXPECT_EQ(text(top, 0, 19), "Choose a VGA card: ");
  EXPECT_EQ(text(top, 19, 17), "0. PARADISE P1024");
  EXPECT_EQ(text(top, 52, 6), "A. NCR");
  EXPECT_EQ(text(top + 8, 19, 25), "3. ORCHID PRO DESIGNER II");
  EXPECT_EQ(text(top + 8, 52, 15), "G. STEALTH VRAM");
  EXPECT_EQ(text(top + 15, 0, 29), std::string(19, ' ') + "6. AHEAD A");
  EXPECT_EQ(text(top + 15, 52, 10), std::string(10, ' '));
  EXPECT_EQ(text(top + 18, 19, 6), "9. STB");
  EXPECT_EQ(text(top + 18, 52, 13), "ESC. QUIT NOW");
  // Two line ends come before the prompt, and the 19 menu rows from top to top + 18 end in one
  // each.
  EXPECT_EQ(std::count(rig.console.begin() + long(at), rig.console.end(), '\n'), 2 + 19);
  EXPECT_TRUE(rig.console.ends_with("ESC. QUIT NOW\n\r"));
}

TEST(ChooseChipset, KeyChoosesTheTableRow) {
  struct Case {
    uint16_t key;
    uint8_t code;
  };
  // Digits give 0 to 9 and letters go on from 10 in either case: g is 6 past a, so 16, and l is 11
  // past it, so 21.
  for (const Case& c :
       {Case{'0', 0}, Case{'9', 9}, Case{'A', 10}, Case{'B', 11}, Case{'l', 21}, Case{'g', 16}}) {
    TracedRun rig = WithAdapter(Adapter::VesaOnly);
    rig.Panel().PushKey(c.key);
    ChooseChipset(*rig.run);
    EXPECT_EQ(rig.run->screen.chipset, c.code) << char(c.key);
    EXPECT_EQ(rig.run->screen.modeWords, ChipsetModeTable[c.code]);
  }
  TracedRun rig = WithAdapter(Adapter::VesaOnly);
  rig.Panel().PushKey('0');
  ChooseChipset(*rig.run);
  // The checks above compare with the table itself; this one pins the words of row 0.
  EXPECT_EQ(rig.run->screen.modeWords, (std::array<uint16_t, 3>{0x005F, 0x005E, 0x005C}));
}

TEST(ChooseChipset, EscapeOrAClosedWindowQuitsInTextMode) {
  for (bool close : {false, true}) {
    TracedRun rig = WithAdapter(Adapter::VesaOnly);
    // A known code set beforehand shows whether quitting writes to it.
    rig.run->screen.chipset = 7;
    if (close)
      rig.Panel().RequestClose();
    else
      rig.Panel().PushKey(machine::kKeyEscape);
    EXPECT_EQ(ExitCodeOf([&] { ChooseChipset(*rig.run); }), 0);
    EXPECT_EQ(rig.Panel().VideoMode(), 3);
    EXPECT_EQ(rig.run->screen.chipset, 7);  // nothing chosen
  }
}

}  // namespace
}  // namespace zp::test
