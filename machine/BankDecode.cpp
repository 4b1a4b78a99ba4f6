// Which 64 KB bank the window shows, from the chosen chipset's registers.
#include "machine/MachineImpl.h"

namespace zp::machine {
namespace {

int Misc5(const MachineState& s) { return (s.misc >> 5) & 1; }

// Does this chipset's bank depend on the register?
bool Reads(int chipset, int reg) {
  switch (chipset) {
    case 0:
    case 17: return reg == kRegGc09;
    case 1: return reg == kRegVesa;
    case 2: return reg == kRegSeq0E;
    case 3:
    case 8:
    case 9:
    case 11: return reg == kRegPort3CD;
    case 4: return reg == kRegVideo7 || reg == kRegMisc;
    case 5: return reg == kRegAti;
    case 6: return reg == kRegAhead3D0 || reg == kRegMisc;
    case 7: return reg == kRegGc0D;
    case 10: return reg == kRegSeq18;
    case 12: return reg == kRegSeq08 || reg == kRegMisc;
    case 13: return reg == kRegPort3DF;
    case 14:
    case 15:
    case 20: return reg == kRegCt3D7 || reg == kRegPort3D7;
    case 16: return reg == kRegCrt35;
    case 18: return reg == kRegSeqC5;
    case 19: return reg == kRegPort3D6;
    case 21: return reg == kRegGc45;
    default: return false;
  }
}

// The chipset a write to the register most likely belongs to, -1 for MISC.
int Owner(int reg, const MachineState& s) {
  switch (reg) {
    case kRegGc09: return 0;
    case kRegVesa: return 1;
    case kRegSeq0E: return 2;
    case kRegPort3CD: {
      // ET3000 writes 40h | b << 3 | b; ET4000 writes b * 11h.
      const uint8_t v = s.port3CD;
      return ((v & 0x40) && ((v >> 3) & 7) == (v & 7)) ? 11 : 3;
    }
    case kRegVideo7: return 4;
    case kRegAti: return 5;
    case kRegAhead3D0: return 6;
    case kRegGc0D: return 7;
    case kRegSeq18: return 10;
    case kRegSeq08: return 12;
    case kRegPort3DF: return 13;
    case kRegCt3D7: return 14;
    case kRegPort3D7: return 15;
    case kRegCrt35: return 16;
    case kRegSeqC5: return 18;
    case kRegPort3D6: return 19;
    case kRegGc45: return 21;
    default: return -1;
  }
}

}  // namespace

int DecodeBank(int chipset, const MachineState& s) {
  switch (chipset) {
    case 0:
    case 17: return s.gc.data[0x09] >> 4;
    case 1: return s.vesaWindowA / 16;
    case 2: return (s.seq.data[0x0E] ^ 0x02) & 0x0F;
    case 3:
    case 8:
    case 9: return s.port3CD & 0x0F;
    case 4: return (s.seq.data[0xF9] & 1) | Misc5(s) << 1 | (s.seq.data[0xF6] & 0x0C);
    case 5: return (s.ati.data[0xB2] >> 1) & 0x0F;
    case 6: return (s.port3D0 & 0x07) << 1 | Misc5(s);
    case 7: return s.gc.data[0x0D] & 0x0F;
    case 10: return s.seq.data[0x18] >> 2;
    case 11: return s.port3CD & 0x07;
    case 12: return (s.seq.data[0x08] >> 7) | (Misc5(s) ^ 1) << 1;
    case 13: return s.port3DF & 0x0F;
    case 14: return s.ct.data[0x10] >> 2;
    case 15:
    case 20: return s.port3D7;
    case 16: return s.crt.data[0x35];
    case 18: return s.seq.data[0xC5];
    case 19: return s.port3D6;
    case 21: return s.gc.data[0x45] >> 4;
    default: return -1;
  }
}

void ResetRegisters(MachineState& s) {
  s.gc = {};
  s.seq = {};
  s.crt = {};
  s.ati = {};
  s.ct = {};
  s.seq.data[0x0E] = 0x02;  // Trident: page 0
  s.misc = 0x63;
  s.port3CD = s.port3DF = s.port3D6 = s.port3D7 = s.port3D0 = 0;
  s.vesaWindowA = 0;
  s.dacMask = 0xFF;
}

// With a chipset hint only that chipset's registers move the window;
// without one, the chipset whose register was written last.
void Machine::BankRegisterWritten(int reg) {
  auto& s = *impl_;
  const int owner = Owner(reg, s);
  if (owner >= 0) s.lastChipset = owner;
  const int active = s.chipsetHint >= 0 ? s.chipsetHint : s.lastChipset;
  if (active < 0 || !Reads(active, reg)) return;
  const int bank = DecodeBank(active, s);
  if (bank >= 0) SetBank(static_cast<uint32_t>(bank));
}

void Machine::RecomputeBank() {
  auto& s = *impl_;
  const int active = s.chipsetHint >= 0 ? s.chipsetHint : s.lastChipset;
  const int bank = DecodeBank(active, s);
  if (bank >= 0) SetBank(static_cast<uint32_t>(bank));
}

void Machine::SetBank(uint32_t bank) { bank_ = bank; }

// The program may write through the window it is handed: counted as a write.
uint8_t* Machine::Window() {
  ++displayWrites_;
  if (bank_ < kDisplayMemorySize / kWindowSize) return vram_.data() + bank_ * kWindowSize;
  return impl_->openBus.data();
}

}  // namespace zp::machine
