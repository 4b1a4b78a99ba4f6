// DAC ports, the probe's view of each adapter, ROM bytes and the VESA BIOS.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "tests/common/QuietConfig.h"

namespace zp::machine {
namespace {

// Checks the emulated VGA through the port, ROM and BIOS calls a program would make, reading
// results back through those calls or through a FrontPanel attached to the machine. The probe
// helpers run against a Machine their caller has already set to a mode, and the adapter table then
// compares their answers with what is expected. Table tests build a new Machine for each row, so
// registers changed by one row cannot affect the next.
MachineConfig With(Adapter adapter) {
  MachineConfig config = test::QuietConfig();
  config.adapter = adapter;
  return config;
}

TEST(Dac, DataPortStepsThroughComponentsAndEntriesAndKeepsSixBits) {
  Machine m(With(Adapter::VesaOnly));
  FrontPanel panel(m);
  m.Out8(0x3C8, 0xFE);
  // Nine bytes fill three entries: 1, 2, 3 go to 0xFE, then 0x44, 0xFF, 6 to 0xFF, then 7, 8, 9 to
  // entry 0. Six bits are kept, so 0x44 becomes 0x04 and 0xFF becomes 0x3F.
  const uint8_t values[] = {1, 2, 3, 0x44, 0xFF, 6, 7, 8, 9};
  for (uint8_t v : values) m.Out8(0x3C9, v);
  EXPECT_EQ(panel.Dac()[0xFE * 3 + 0], 1);
  EXPECT_EQ(panel.Dac()[0xFF * 3 + 0], 0x04);
  EXPECT_EQ(panel.Dac()[0xFF * 3 + 1], 0x3F);
  EXPECT_EQ(panel.Dac()[0], 7);  // the index wraps from 255 to 0
  // Reading has its own index port. Three reads use up entry 0xFF, so the fourth gives the red of
  // entry 0.
  m.Out8(0x3C7, 0xFF);
  EXPECT_EQ(m.In8(0x3C9), 0x04);
  EXPECT_EQ(m.In8(0x3C9), 0x3F);
  EXPECT_EQ(m.In8(0x3C9), 6);
  EXPECT_EQ(m.In8(0x3C9), 7);
  // A new write index restarts at red.
  m.Out8(0x3C8, 5);
  m.Out8(0x3C9, 10);
  // Entry 5 has received only its red, so without the restart the 11 would land in a green
  // component.
  m.Out8(0x3C8, 6);
  m.Out8(0x3C9, 11);
  EXPECT_EQ(panel.Dac()[5 * 3], 10);
  EXPECT_EQ(panel.Dac()[6 * 3], 11);
}

// The probe steps of the chipset detection, as the reader performs them.
bool TridentAnswers(Machine& m) {
  m.Out16(0x3C4, 0x000E);
  // A word access at 0x3C5 also reaches 0x3C6, the DAC mask. The zero written next therefore
  // clears the mask too, and v must go back as a whole word.
  const uint16_t v = m.In16(0x3C5);
  m.Out16(0x3C5, 0);
  const unsigned t = m.In16(0x3C5) & 0x0F;
  m.Out16(0x3C5, v);
  return t == 2;
}

// Compares exactly four bytes, so text needs at least four characters; its terminator is not
// looked at.
bool RomSays(Machine& m, uint16_t at, const char* text) {
  for (int i = 0; i < 4; ++i) {
    if (m.RomByte(static_cast<uint16_t>(at + i)) != static_cast<uint8_t>(text[i])) return false;
  }
  return true;
}

// Bit 0 of the miscellaneous output register tells whether the CRT controller sits at the colour
// or the monochrome address. Its data port is the one above the index port returned here.
uint16_t CrtBase(Machine& m) { return (m.In8(0x3CC) & 1) ? 0x3D4 : 0x3B4; }

// 0 not Tseng, 3 ET3000, 4 ET4000.
int TsengAnswers(Machine& m) {
  const uint8_t v = m.In8(0x3CD);
  m.Out8(0x3CD, 0x55);
  const uint8_t r = m.In8(0x3CD);
  // Put back before the result is judged, so an adapter that fails the test also gets its old
  // value.
  m.Out8(0x3CD, v);
  if (r != 0x55) return 0;
  const uint16_t crt = CrtBase(m);
  m.Out8(crt, 0x33);
  const uint8_t w = m.In8(crt + 1);
  // Flipping the low four bits gives a value that differs from w whatever w was, for example 0x00
  // becomes 0x0F. Reading back the old value therefore shows that the write did not stick.
  m.Out8(crt + 1, w ^ 0x0F);
  const uint8_t back = m.In8(crt + 1);
  m.Out8(crt + 1, w);
  return back == (w ^ 0x0F) ? 4 : 3;
}

bool RealtekAnswers(Machine& m) {
  const uint16_t crt = CrtBase(m);
  m.Out8(crt, 0x1F);
  // This first value is only written back, not judged; the answer rests on the read after the
  // write.
  const uint8_t v = m.In8(crt + 1);
  m.Out8(crt + 1, v);
  return m.In8(crt + 1) == 0x2A;
}

// Every way to change what the display shows counts as a display write; the
// calls an idle program makes between frames do not.
TEST(DisplayWrites, CountEveryChangeOfTheShownDisplayAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(Machine&)> call;
    bool counts;
  };
  // The DOS call ends at the '$', while the BIOS call is given a length of 2 and stops before it.
  const uint8_t text[] = {'H', 'i', '$'};
  const std::vector<Case> cases = {
      {"DAC data", [](Machine& m) { m.Out8(0x3C9, 5); }, true},
      {"mode set", [](Machine& m) { m.BiosSetMode(0x4F02, 0x101); }, true},
      {"refresh off", [](Machine& m) { m.BiosDisplayRefresh(false); }, true},
      {"window", [](Machine& m) { m.Window()[7] = 1; }, true},
      {"video segment", [](Machine& m) { m.Conventional(kVideoSegment, 0, 16)[0] = 1; }, true},
      {"DOS output", [&text](Machine& m) { m.DosPrintString(text); }, true},
      {"BIOS string", [&text](Machine& m) { m.BiosWriteString(text, 2, 7, 1, 1, 0); }, true},
      {"DAC index", [](Machine& m) { m.Out8(0x3C8, 5); }, false},
      {"DAC read", [](Machine& m) { m.Out8(0x3C7, 5), m.In8(0x3C9); }, false},
      {"input status", [](Machine& m) { m.In8(0x3DA); }, false},
      {"bank", [](Machine& m) { m.VesaSetWindow(0, 1); }, false},
      {"mouse read", [](Machine& m) { m.MouseRead(); }, false},
      {"a frame", [](Machine& m) { m.AdvanceToNextFrame(); }, false},
      {"key poll", [](Machine& m) { m.TakeKey(); }, false},
  };
  for (const Case& c : cases) {
    Machine m(With(Adapter::VesaOnly));
    FrontPanel panel(m);
    // Setup comes before the count is taken, so its own writes are left out. The "mode set" row
    // then sets this same mode again and must still count.
    m.BiosSetMode(0x4F02, 0x101);
    m.MouseReset();
    const uint64_t before = panel.DisplayWrites();
    c.call(m);
    EXPECT_EQ(panel.DisplayWrites() != before, c.counts) << c.what;
  }
}

TEST(Probe, EachAdapterAnswersOnlyItsOwnProbe) {
  struct Case {
    Adapter adapter;
    bool trident, paradise, ahead;
    int tseng;
    bool realtek, vesa;
    // Window A's attributes in the mode information: 1 for present, 2 for readable, 4 for
    // writable. So 7 is all three and 5 lacks reading. Compared only in rows where vesa is true.
    uint8_t windowA;
  };
  const Case cases[] = {
      {Adapter::VesaOnly, false, false, false, 0, false, true, 7},
      {Adapter::Trident, true, false, false, 0, false, false, 0},
      {Adapter::Paradise, false, true, false, 0, false, false, 0},
      {Adapter::Ahead, false, false, true, 0, false, false, 0},
      {Adapter::TsengEt4000, false, false, false, 4, false, false, 0},
      {Adapter::TsengEt3000, false, false, false, 3, false, false, 0},
      {Adapter::Realtek, false, false, false, 0, true, false, 0},
      {Adapter::None, false, false, false, 0, false, false, 0},
      {Adapter::VesaNoWindowRead, false, false, false, 0, false, true, 5},
  };
  for (const auto& c : cases) {
    Machine m(With(c.adapter));
    m.BiosSetMode(0x0012, 0);
    const int name = static_cast<int>(c.adapter);
    EXPECT_EQ(TridentAnswers(m), c.trident) << name;
    EXPECT_EQ(RomSays(m, 0x7D, "VGA="), c.paradise) << name;
    EXPECT_EQ(RomSays(m, 0x25, "AHEA"), c.ahead) << name;
    EXPECT_EQ(TsengAnswers(m), c.tseng) << name;
    EXPECT_EQ(RealtekAnswers(m), c.realtek) << name;
    uint16_t bx = 0;
    // A VESA BIOS answers with 0x4F in the low byte; the high byte is the status, which the mode
    // information check below also requires to be 0.
    EXPECT_EQ((m.VesaCurrentMode(bx) & 0xFF) == 0x4F, c.vesa) << name;
    uint8_t info[256] = {};
    const uint16_t ax = m.VesaModeInfo(0x100, info);
    if (c.vesa) {
      EXPECT_EQ(ax, 0x004F);
      EXPECT_EQ(info[2], c.windowA) << name;
      // The window's segment is stored low byte first, so 0x00 and 0xA0 make 0xA000.
      EXPECT_EQ(info[8] | info[9] << 8, 0xA000);
    } else {
      EXPECT_NE(ax & 0xFF, 0x4F);
    }
  }
}

TEST(Probe, TridentProbeLeavesTheDacMaskAsItWas) {
  Machine m(With(Adapter::Trident));
  FrontPanel panel(m);
  m.BiosSetMode(0x0012, 0);
  // The answer is ignored here; only what the probe leaves behind matters.
  TridentAnswers(m);
  EXPECT_EQ(panel.DacMask(), 0xFF);
}

TEST(VideoBios, ModesAndTheirDisplays) {
  struct Case {
    uint16_t ax, bx;
    uint16_t videoMode;
    // False for mode 0x13 as well, although that mode has 256 colours; in this table only 0x100
    // and 0x101 give true.
    bool graphics256;
    double hz;
  };
  const Case cases[] = {
      {0x0003, 0, 0x03, false, 70},     {0x0012, 0, 0x12, false, 60},
      {0x0013, 0, 0x13, false, 70},     {0x005F, 0x101, 0x101, true, 60},
      {0x002E, 0x101, 0x101, true, 60}, {0x0070, 0x0030, 0x101, true, 60},
      {0x4F02, 0x101, 0x101, true, 60}, {0x4F02, 0x100, 0x100, true, 70},
      {0x4F02, 0x103, 0x101, true, 60}, {0x0079, 0x101, 0x101, true, 60},
  };
  for (const auto& c : cases) {
    // One adapter serves all rows, so the mode calls other than 0x4F02 must work on it too. A
    // request for 0x103 is expected to end in 0x101.
    Machine m(With(Adapter::VesaOnly));
    FrontPanel panel(m);
    m.BiosSetMode(c.ax, c.bx);
    EXPECT_EQ(panel.VideoMode(), c.videoMode) << std::hex << c.ax;
    EXPECT_EQ(panel.GraphicsMode256(), c.graphics256) << std::hex << c.ax;
    EXPECT_NEAR(panel.RefreshHz(), c.hz, 0.01) << std::hex << c.ax;
  }
}

TEST(VideoBios, TextModesClearTheScreenAndRefreshComesBackOnModeSet) {
  Machine m(With(Adapter::VesaOnly));
  FrontPanel panel(m);
  // Puts a letter in the top left cell first; otherwise the blank found there later would prove
  // nothing.
  m.DosPrintString("Hello$");
  m.BiosSetMode(0x0003, 0);
  EXPECT_EQ(panel.TextConsole().CharAt(0, 0), ' ');
  m.BiosSetMode(0x0012, 0);
  // 480 lines at 16 lines a character make 30 rows.
  EXPECT_EQ(panel.TextConsole().Rows(), 30);
  m.BiosDisplayRefresh(false);
  EXPECT_FALSE(panel.DisplayOn());
  m.BiosSetMode(0x0013, 0);
  EXPECT_TRUE(panel.DisplayOn());
}

TEST(VideoBios, DisplayCombinationAnswersOnlyWithVga) {
  MachineConfig config = With(Adapter::VesaOnly);
  EXPECT_EQ(Machine(config).BiosDisplayCombination(), 0x1A);
  // The adapter stays the same, so the different answer comes from this flag alone.
  config.hasVga = false;
  EXPECT_NE(Machine(config).BiosDisplayCombination(), 0x1A);
}

}  // namespace
}  // namespace zp::machine
