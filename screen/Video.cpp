#include "screen/Video.h"

#include "base/Run.h"
#include "machine/VgaPorts.h"

namespace zp {

const std::array<std::array<uint16_t, 3>, kChipsetCount> ChipsetModeTable = {{
    {0x005F, 0x005E, 0x005C},  //  0 Paradise
    {0x4F02, 0x4F02, 0x4F02},  //  1 VESA
    {0x005D, 0x005C, 0x005E},  //  2 Trident 8900
    {0x002E, 0x002F, 0x0030},  //  3 Tseng ET4000, Definicon, Orchid, Genoa 7900
    {0x0067, 0x0066, 0x0069},  //  4 Video 7
    {0x0062, 0x0061, 0x0063},  //  5 ATI
    {0x0061, 0x0060, 0x0062},  //  6 Ahead A
    {0x0061, 0x0060, 0x0062},  //  7 Ahead B
    {0x002E, 0x002F, 0x0030},  //  8 Diamond SpeedStar
    {0x002E, 0x002F, 0x0030},  //  9 STB
    {0x005F, 0x005E, 0x005C},  // 10 NCR
    {0x002E, 0x002E, 0x0030},  // 11 Tseng ET3000, Genoa 5x00
    {0x0000, 0x0000, 0x0001},  // 12 Everex
    {0x0053, 0x0053, 0x0054},  // 13 Oak
    {0x0079, 0x0078, 0x007B},  // 14 Chips & Technologies
    {0x0026, 0x0025, 0x0027},  // 15 Realtek
    {0x0101, 0x0101, 0x0103},  // 16 S3
    {0x005F, 0x005F, 0x005C},  // 17 Cirrus
    {0x0059, 0x0058, 0x005A},  // 18 MX-68010
    {0x002D, 0x002D, 0x002B},  // 19 Primus P-2000
    {0x002A, 0x0029, 0x002C},  // 20 Avance AL-2101
    {0x002E, 0x002E, 0x002F},  // 21 Compaq
}};

namespace {

using machine::kCrtIndexColour;
using machine::kGcData;
using machine::kGcIndex;
using machine::kMiscOutputRead;
using machine::kMiscOutputWrite;
using machine::kSeqData;
using machine::kSeqIndex;

// Index in the low byte, data in the high byte: one write reaches both ports.
void WriteIndexed(machine::Machine& m, uint16_t indexPort, uint8_t index, uint8_t value) {
  m.Out16(indexPort, uint16_t(index | value << 8));
}

uint8_t ReadIndexed(machine::Machine& m, uint16_t indexPort, uint8_t index) {
  m.Out8(indexPort, index);
  return m.In8(uint16_t(indexPort + 1));
}

// Sets or clears bit 5 of the Miscellaneous Output register.
void SetMiscBit5(machine::Machine& m, bool set) {
  uint8_t misc = m.In8(kMiscOutputRead);
  misc = uint8_t(set ? misc | 0x20 : misc & ~0x20);
  m.Out8(kMiscOutputWrite, misc);
}

void SwitchTseng4000(machine::Machine& m, uint8_t b) {
  m.Out8(0x3BF, 0x03);
  m.Out8(0x3D8, 0xA0);
  m.Out8(0x3CD, uint8_t((b & 0x0F) * 0x11));
}

}  // namespace

void SetVideoMode(Run& run, uint16_t resolution) {
  machine::Machine& m = run.machine;
  const uint8_t chipset = run.screen.chipset;
  const auto& words = run.screen.modeWords;
  const bool wide = resolution == 3;  // 800x600
  m.SetChipsetHint(chipset);          // the adapter decodes this chipset's bank registers
  if (chipset == 12) {
    // Everex: BL 0x30 is its 640x480 mode, 0x31 its 800x600 mode.
    m.BiosSetMode(0x0070, wide ? 0x31 : 0x30);
  } else if (chipset == 16) {
    // S3 through its VESA BIOS: 0x101 is 640x480, 0x103 800x600.
    m.BiosSetMode(0x4F02, wide ? 0x103 : 0x101);
  } else if (chipset >= kChipsetCount) {
    m.BiosSetMode(words[0], 0x101);
  } else if (resolution == 1) {
    m.BiosSetMode(words[1], 0x100);
  } else if (wide) {
    m.BiosSetMode(words[2], 0x103);
  } else {
    m.BiosSetMode(words[0], 0x101);
  }
}

void SwitchBank(Run& run, uint16_t bank) {
  machine::Machine& m = run.machine;
  const uint8_t b = uint8_t(bank);
  switch (run.screen.chipset) {
    case 0:   // Paradise
    case 17:  // Cirrus
      WriteIndexed(m, kGcIndex, 0x09, uint8_t(b * 16));
      break;
    case 1:  // VESA: window A position in 4 KB units
      m.VesaSetWindow(0, uint16_t(bank * 16));
      break;
    case 2: {  // Trident 8900
      uint8_t gc6 = ReadIndexed(m, kGcIndex, 0x06);
      m.Out8(kGcData, uint8_t(gc6 | 0x04));
      ReadIndexed(m, kSeqIndex, 0x0B);  // selects the new register set
      WriteIndexed(m, kSeqIndex, 0x0E, uint8_t(b ^ 2));
      break;
    }
    case 3:  // Tseng ET4000
    case 8:  // Diamond SpeedStar
    case 9:  // STB
      SwitchTseng4000(m, b);
      break;
    case 4: {  // Video 7
      WriteIndexed(m, kSeqIndex, 0x06, 0xEA);
      WriteIndexed(m, kSeqIndex, 0xF9, uint8_t(b & 1));
      uint8_t f6 = ReadIndexed(m, kSeqIndex, 0xF6);
      uint8_t high = uint8_t(b & 0x0C);
      m.Out8(kSeqData, uint8_t((f6 & 0xF0) | high | (high >> 2)));
      SetMiscBit5(m, (b & 2) != 0);
      break;
    }
    case 5: {  // ATI
      uint8_t v = ReadIndexed(m, 0x1CE, 0xB2);
      WriteIndexed(m, 0x1CE, 0xB2, uint8_t((v & 0xE1) | (b << 1)));
      break;
    }
    case 6: {  // Ahead A
      WriteIndexed(m, kGcIndex, 0x0F, 0x20);
      SetMiscBit5(m, (b & 1) != 0);
      m.Out8(kGcData, 0);
      uint8_t v = m.In8(0x3D0);
      m.Out16(kGcData, uint16_t(uint8_t((v & 0xF8) | (b >> 1)) << 8));
      break;
    }
    case 7:  // Ahead B
      WriteIndexed(m, kGcIndex, 0x0F, 0x20);
      WriteIndexed(m, kGcIndex, 0x0D, uint8_t((b << 4) | b));
      break;
    case 10:  // NCR
      WriteIndexed(m, kSeqIndex, 0x18, uint8_t(b * 4));
      break;
    case 11:  // Tseng ET3000
      m.Out8(0x3CD, uint8_t(0x40 | ((b & 7) << 3) | (b & 7)));
      break;
    case 12: {  // Everex
      uint8_t v = ReadIndexed(m, kSeqIndex, 0x08);
      m.Out8(kSeqData, uint8_t((v & 0x7F) | ((b & 1) << 7)));
      SetMiscBit5(m, (b & 2) == 0);
      break;
    }
    case 13:  // Oak
      m.Out8(0x3DF, uint8_t((b & 0x0F) * 0x11));
      break;
    case 14:  // Chips & Technologies
      m.Out16(0x46E8, 0x001E);
      m.Out16(0x103, 0x0080);
      m.Out16(0x46E8, 0x000E);
      WriteIndexed(m, 0x3D6, 0x10, uint8_t(b * 4));
      break;
    case 15:  // Realtek
    case 20:  // Avance AL-2101
      m.Out8(0x3D7, b);
      break;
    case 16:  // S3
      WriteIndexed(m, kCrtIndexColour, 0x35, b);
      break;
    case 18:  // MX-68010
      WriteIndexed(m, kSeqIndex, 0xC5, b);
      break;
    case 19:  // Primus P-2000
      m.Out8(0x3D6, b);
      break;
    case 21:  // Compaq
      WriteIndexed(m, kGcIndex, 0x45, uint8_t(b * 16));
      break;
    default:  // no such chipset: nothing to switch
      break;
  }
}

}  // namespace zp
