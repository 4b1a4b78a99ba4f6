// Each chipset's bank sequence, written as the reader writes it, moves the
// window onto the bank it names.
#include <gtest/gtest.h>

#include <functional>

#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "tests/common/QuietConfig.h"

namespace zp::machine {
namespace {

// A word OUT sends the low byte to the port and the high byte to the next one, so index and data
// go in one write: index 09h with value 10h is 1009h to 3CEh, data landing in 3CFh.
void Gc(Machine& m, uint8_t index, uint8_t value) {
  m.Out16(0x3CE, static_cast<uint16_t>(value << 8 | index));
}
void Seq(Machine& m, uint8_t index, uint8_t value) {
  m.Out8(0x3C4, index);
  m.Out8(0x3C5, value);
}
void Crt(Machine& m, uint8_t index, uint8_t value) {
  m.Out16(0x3D4, static_cast<uint16_t>(value << 8 | index));
}
// Leaves the index selected after the read. Callers that write back go through Seq, which selects
// it again.
uint8_t SeqRead(Machine& m, uint8_t index) {
  m.Out8(0x3C4, index);
  return m.In8(0x3C5);
}
// The miscellaneous output register is read at 3CCh but written at 3C2h. Reading first preserves
// the other seven bits; several chipsets keep one bank bit in bit 5.
void MiscBit5(Machine& m, bool set) {
  m.Out8(0x3C2, static_cast<uint8_t>((m.In8(0x3CC) & ~0x20) | (set ? 0x20 : 0)));
}

using Sequence = std::function<void(Machine&, unsigned)>;

// The position in the array is the chipset code, so entries can't be reordered. Each takes a 64K
// bank number and scales it to the register's own unit: times 16 for 4K steps, times 4 for 16K
// steps. The two null entries must be reached through SequenceFor, since calling an empty
// std::function throws.
const Sequence kSequences[22] = {
    /*0 Paradise*/ [](Machine& m, unsigned b) { Gc(m, 0x09, static_cast<uint8_t>(b * 16)); },
    /*1 VESA*/ [](Machine& m, unsigned b) { m.VesaSetWindow(0, static_cast<uint16_t>(b * 16)); },
    /*2 Trident*/
    [](Machine& m, unsigned b) {
      m.Out8(0x3CE, 0x06);
      m.Out8(0x3CF, m.In8(0x3CF) | 0x04);
      m.Out8(0x3C4, 0x0B);
      // The value is dropped on purpose: on Trident chips the read of register 0Bh itself switches
      // to the new register definitions, which the write to 0Eh relies on.
      m.In8(0x3C5);
      // Bank bit 1 is stored inverted: bank 0 writes 02h and bank 2 writes 00h.
      Seq(m, 0x0E, static_cast<uint8_t>(b ^ 2));
    },
    /*3 ET4000*/
    [](Machine& m, unsigned b) {
      // This write and the next are the key that opens the extended registers, so they precede the
      // bank write.
      m.Out8(0x3BF, 3);
      m.Out8(0x3D8, 0xA0);
      // Repeats the bank in both nibbles so that reads and writes use the same one; bank 2 gives
      // 22h.
      m.Out8(0x3CD, static_cast<uint8_t>((b & 0x0F) * 0x11));
    },
    /*4 Video 7*/
    [](Machine& m, unsigned b) {
      Seq(m, 0x06, 0xEA);
      Seq(m, 0xF9, static_cast<uint8_t>(b & 1));
      const uint8_t f6 = SeqRead(m, 0xF6);
      // The bank is spread over three registers: bit 0 in F9h, bit 1 in miscellaneous output, bits
      // 2 and 3 here, twice. Bank 4 makes the low nibble 5, and the high nibble is kept.
      Seq(m, 0xF6, static_cast<uint8_t>((f6 & 0xF0) | (b & 0x0C) | ((b & 0x0C) >> 2)));
      MiscBit5(m, b & 2);
    },
    /*5 ATI*/
    [](Machine& m, unsigned b) {
      m.Out8(0x1CE, 0xB2);
      const uint8_t v = m.In8(0x1CF);
      // The mask E1h keeps bits 0 and 5 to 7, and the bank fills bits 1 to 4: bank 3 adds 06h.
      m.Out16(0x1CE, static_cast<uint16_t>(((v & 0xE1) | (b << 1)) << 8 | 0xB2));
    },
    /*6 Ahead A*/
    [](Machine& m, unsigned b) {
      Gc(m, 0x0F, 0x20);
      MiscBit5(m, b & 1);
      m.Out8(0x3CF, 0);
      const uint8_t v = m.In8(0x3D0);
      // The word puts 0 in 3CFh and the bank without its lowest bit in 3D0h. Bank 3 gives 1 here,
      // its low bit having gone to miscellaneous output above.
      m.Out16(0x3CF, static_cast<uint16_t>(((v & 0xF8) | (b >> 1)) << 8));
    },
    /*7 Ahead B*/
    [](Machine& m, unsigned b) {
      Gc(m, 0x0F, 0x20);
      Gc(m, 0x0D, static_cast<uint8_t>(b << 4 | b));
    },
    /*8*/ nullptr,
    /*9*/ nullptr,
    /*10 NCR*/ [](Machine& m, unsigned b) { Seq(m, 0x18, static_cast<uint8_t>(b * 4)); },
    /*11 ET3000*/
    [](Machine& m, unsigned b) {
      // The bank sits in bits 0 to 2 and again in bits 3 to 5, with bit 6 set: bank 2 gives 40h +
      // 10h + 02h = 52h.
      m.Out8(0x3CD, static_cast<uint8_t>(0x40 | (b & 7) << 3 | (b & 7)));
    },
    /*12 Everex*/
    [](Machine& m, unsigned b) {
      const uint8_t v = SeqRead(m, 0x08);
      Seq(m, 0x08, static_cast<uint8_t>((v & 0x7F) | (b & 1) << 7));
      // Bank bit 1 is inverted on its way to bit 5, so banks 0 and 1 set it.
      MiscBit5(m, !(b & 2));
    },
    /*13 Oak*/
    [](Machine& m, unsigned b) { m.Out8(0x3DF, static_cast<uint8_t>((b & 0x0F) * 0x11)); },
    /*14 C&T*/
    [](Machine& m, unsigned b) {
      // Enters setup mode, where port 103h can enable the extension registers; the second write to
      // 46E8h leaves it again. The bank write comes last because it needs those registers.
      m.Out16(0x46E8, 0x001E);
      m.Out16(0x103, 0x0080);
      m.Out16(0x46E8, 0x000E);
      m.Out16(0x3D6, static_cast<uint16_t>((b * 4) << 8 | 0x10));
    },
    /*15 Realtek*/ [](Machine& m, unsigned b) { m.Out8(0x3D7, static_cast<uint8_t>(b)); },
    /*16 S3*/ [](Machine& m, unsigned b) { Crt(m, 0x35, static_cast<uint8_t>(b)); },
    /*17 Cirrus*/ [](Machine& m, unsigned b) { Gc(m, 0x09, static_cast<uint8_t>(b * 16)); },
    /*18 MX*/ [](Machine& m, unsigned b) { Seq(m, 0xC5, static_cast<uint8_t>(b)); },
    /*19 Primus*/ [](Machine& m, unsigned b) { m.Out8(0x3D6, static_cast<uint8_t>(b)); },
    /*20 Avance*/ [](Machine& m, unsigned b) { m.Out8(0x3D7, static_cast<uint8_t>(b)); },
    /*21 Compaq*/ [](Machine& m, unsigned b) { Gc(m, 0x45, static_cast<uint8_t>(b * 16)); },
};

// Codes 8 and 9 borrow the ET4000 sequence. The code isn't range-checked and must lie in 0 to 21.
const Sequence& SequenceFor(int code) { return kSequences[(code == 8 || code == 9) ? 3 : code]; }

// Marks each bank with its number, then reads back through the window.
void ExpectBanksReached(Machine& m, int code, const char* how) {
  const FrontPanel panel(m);
  const auto& memory = panel.DisplayMemory();
  // Everex's sequence carries two bank bits: bank 4 lands on bank 0.
  const unsigned banks = code == 12 ? 4 : 5;
  // Marks are all written before any is read, so two banks sharing memory would show up: if bank 4
  // landed on bank 0, the first mark would read B4h.
  for (unsigned b = 0; b < banks; ++b) {
    SequenceFor(code)(m, b);
    m.Window()[7] = static_cast<uint8_t>(0xB0 + b);
  }
  for (unsigned b = 0; b < banks; ++b) {
    EXPECT_EQ(memory[b * kWindowSize + 7], 0xB0 + b) << "chipset " << code << " bank " << b << how;
  }
  // Counts down to 0 without an unsigned wrap in the body, and visits the banks in the opposite
  // order, so a bit left over from a higher bank is noticed.
  for (unsigned b = banks; b-- > 0;) {
    SequenceFor(code)(m, b);
    EXPECT_EQ(panel.CurrentBank(), b) << "chipset " << code << how;
  }
  if (code == 12) {
    SequenceFor(code)(m, 4);
    EXPECT_EQ(panel.CurrentBank(), 0u);
  }
}

using test::QuietConfig;

TEST(BankSwitching, EveryChipsetReachesEveryBankWhenHinted) {
  for (int code = 0; code < 22; ++code) {
    // A fresh machine per chipset keeps unlocked registers and bank bits from leaking into the
    // next case.
    Machine m(QuietConfig());
    m.SetChipsetHint(static_cast<uint8_t>(code));
    m.BiosSetMode(0x4F02, 0x101);
    ExpectBanksReached(m, code, " (hinted)");
  }
}

TEST(BankSwitching, EveryChipsetReachesEveryBankWithoutHint) {
  for (int code = 0; code < 22; ++code) {
    Machine m(QuietConfig());
    m.BiosSetMode(0x4F02, 0x101);
    ExpectBanksReached(m, code, " (no hint)");
  }
}

TEST(BankSwitching, HintIgnoresOtherChipsetsRegisters) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  m.SetChipsetHint(14);  // C&T: 3D6h is an index, 3D7h data
  m.BiosSetMode(0x4F02, 0x101);
  SequenceFor(14)(m, 3);
  EXPECT_EQ(panel.CurrentBank(), 3u);
  Gc(m, 0x09, 0x10);  // Paradise's register means nothing here
  // This write and the one before it would each select bank 1 on their own chipsets, so staying on
  // bank 3 shows both were ignored.
  m.Out8(0x3CD, 0x11);
  EXPECT_EQ(panel.CurrentBank(), 3u);
}

TEST(BankSwitching, TracedValuesOfTheTsengAndVesaSequences) {
  struct Case {
    int code;
    unsigned bank;
    std::string line;
  };
  const Case cases[] = {
      {3, 2, "out 3CD 22"},
      {11, 2, "out 3CD 52"},
      {2, 0, "out 3C5 02"},
      {2, 2, "out 3C5 00"},
      {1, 4, "int10 ax=4F05 bx=0000 dx=0040"},
  };
  for (const auto& c : cases) {
    Machine m(QuietConfig());
    FrontPanel panel(m);
    std::vector<std::string> lines;
    panel.SetTrace([&](std::string_view line) { lines.emplace_back(line); });
    SequenceFor(c.code)(m, c.bank);
    // Must stop the test when nothing was traced, because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.line) << "chipset " << c.code;
    EXPECT_EQ(panel.CurrentBank(), c.bank);
  }
}

TEST(BankSwitching, ModeSetShowsBankZeroAndClearsMemory) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  m.BiosSetMode(0x4F02, 0x101);
  SequenceFor(3)(m, 3);
  m.Window()[0] = 9;
  m.BiosSetMode(0x005F, 0x101);
  EXPECT_EQ(panel.CurrentBank(), 0u);
  // Looks at bank 3 through linear memory: the mode set has to clear banks outside the window too.
  EXPECT_EQ(panel.DisplayMemory()[3 * kWindowSize], 0);
  EXPECT_TRUE(panel.GraphicsMode256());
}

TEST(BankSwitching, BankBeyondMemoryReachesNothing) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  m.BiosSetMode(0x4F02, 0x101);
  // This chipset's sequence writes the bank number unmasked, so 9 arrives intact. The number is
  // neither clamped nor wrapped, and the window writes that follow must be dropped.
  SequenceFor(15)(m, 9);
  EXPECT_EQ(panel.CurrentBank(), 9u);
  m.Window()[0] = 1;
  m.Window()[kWindowSize - 1] = 1;
  for (uint8_t byte : panel.DisplayMemory()) ASSERT_EQ(byte, 0);
}

}  // namespace
}  // namespace zp::machine
