#include <gtest/gtest.h>

#include "screen/Video.h"
#include "tests/screen/TracedRun.h"

namespace zp::test {
namespace {

// Every chipset's sequence moves the adapter's window to the bank asked for.
// Everex's sequence has two bank bits and reaches banks 0-3 only.
TEST(SwitchBank, EveryChipsetReachesEveryBank) {
  for (uint8_t code = 0; code < kChipsetCount; ++code) {
    TracedRun rig;
    rig.UseChipset(code);
    ASSERT_TRUE(rig.Panel().GraphicsMode256()) << int(code);
    EXPECT_EQ(rig.Panel().DisplayRows(), 480) << int(code);
    for (uint16_t bank : {1, 2, 3, 4, 2, 0, 4, 1}) {
      if (code == 12 && bank == 4) continue;
      SwitchBank(*rig.run, bank);
      ASSERT_EQ(rig.Panel().CurrentBank(), bank) << "chipset " << int(code);
      rig.machine->Window()[7] = uint8_t(0x40 + bank);
      ASSERT_EQ(rig.Panel().DisplayMemory()[bank * 65536u + 7], 0x40 + bank);
    }
  }
}

// The last value written to a register: index then data on the index port.
int Register(const std::vector<std::pair<uint16_t, uint8_t>>& writes, uint16_t indexPort,
             uint8_t index) {
  int value = -1;
  bool selected = false;
  for (auto [port, byte] : writes) {
    if (port == indexPort)
      selected = byte == index;
    else if (port == indexPort + 1 && selected)
      value = byte;
  }
  return value;
}

TEST(SwitchBank, RegisterValuesOfTheSequences) {
  struct Case {
    uint8_t chipset;
    uint16_t bank;
    uint16_t port;
    int index;
    int value;
  };
  const Case cases[] = {
      {3, 2, 0x3CD, -1, 0x22},                                // Tseng ET4000: read and write bank
      {11, 2, 0x3CD, -1, 0x52},                               // Tseng ET3000
      {2, 0, 0x3C4, 0x0E, 0x02},                              // Trident: b XOR 2
      {2, 2, 0x3C4, 0x0E, 0x00},  {0, 3, 0x3CE, 0x09, 0x30},  // Paradise
      {10, 3, 0x3C4, 0x18, 0x0C},                             // NCR
      {13, 3, 0x3DF, -1, 0x33},                               // Oak
      {16, 4, 0x3D4, 0x35, 0x04},                             // S3
      {21, 1, 0x3CE, 0x45, 0x10},                             // Compaq
      {7, 3, 0x3CE, 0x0D, 0x33},                              // Ahead B
  };
  for (const Case& c : cases) {
    TracedRun rig;
    rig.UseChipset(c.chipset);
    rig.StartTrace();
    SwitchBank(*rig.run, c.bank);
    const auto writes = rig.PortWrites();
    int value = -1;
    if (c.index < 0) {
      for (auto [port, byte] : writes)
        if (port == c.port) value = byte;
    } else {
      value = Register(writes, c.port, uint8_t(c.index));
    }
    EXPECT_EQ(value, c.value) << "chipset " << int(c.chipset) << " bank " << c.bank;
  }
}

TEST(SwitchBank, VesaMovesWindowAInFourKilobyteUnits) {
  TracedRun rig;
  rig.UseChipset(1);
  rig.StartTrace();
  SwitchBank(*rig.run, 4);
  EXPECT_EQ(rig.Lines("int10"), (std::vector<std::string>{"int10 ax=4F05 bx=0000 dx=0040"}));
}

TEST(SwitchBank, UnknownChipsetDoesNothing) {
  TracedRun rig;
  rig.UseChipset(1);
  rig.run->screen.chipset = 22;
  rig.StartTrace();
  SwitchBank(*rig.run, 3);
  EXPECT_TRUE(rig.trace.empty());
  EXPECT_EQ(rig.Panel().CurrentBank(), 0u);
}

TEST(SetVideoMode, ModeCallPerChipsetAndResolution) {
  struct Case {
    uint8_t chipset;
    uint16_t resolution;
    const char* call;
  };
  const Case cases[] = {
      {0, 0, "int10 ax=005F bx=0101"},
      {0, 1, "int10 ax=005E bx=0100"},
      {0, 3, "int10 ax=005C bx=0103"},
      {1, 0, "int10 ax=4F02 bx=0101"},
      {1, 1, "int10 ax=4F02 bx=0100"},
      {3, 7, "int10 ax=002E bx=0101"},
      // Everex and S3 take their 640x480 modes unless 800x600 is asked for.
      {12, 0, "int10 ax=0070 bx=0030"},
      {12, 3, "int10 ax=0070 bx=0031"},
      {16, 0, "int10 ax=4F02 bx=0101"},
      {16, 1, "int10 ax=4F02 bx=0101"},
      {16, 3, "int10 ax=4F02 bx=0103"},
  };
  for (const Case& c : cases) {
    TracedRun rig;
    rig.run->screen.chipset = c.chipset;
    rig.run->screen.modeWords = ChipsetModeTable[c.chipset];
    rig.StartTrace();
    SetVideoMode(*rig.run, c.resolution);
    EXPECT_EQ(rig.Lines("int10"), (std::vector<std::string>{c.call}))
        << "chipset " << int(c.chipset) << " resolution " << c.resolution;
  }
  // A damaged chipset byte: the first mode word as it stands.
  TracedRun rig;
  rig.run->screen.chipset = 200;
  rig.run->screen.modeWords = {0x0013, 0x1234, 0x5678};
  rig.StartTrace();
  SetVideoMode(*rig.run, 3);
  EXPECT_EQ(rig.Lines("int10"), (std::vector<std::string>{"int10 ax=0013 bx=0101"}));
}

}  // namespace
}  // namespace zp::test
