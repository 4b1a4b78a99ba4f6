// VGA and chipset ports: register files, the DAC, input status, the ROM.
#include "machine/MachineImpl.h"
#include "machine/VgaPorts.h"

namespace zp::machine {
namespace {

// Gates the read of port 3CDh: the other adapters answer 0xFF there, although the written value is
// stored for them too.
bool Tseng(Adapter a) { return a == Adapter::TsengEt4000 || a == Adapter::TsengEt3000; }

}  // namespace

void Machine::Out8(uint16_t port, uint8_t value) {
  if (trace_) Trace("out " + Hex(port, 3) + " " + Hex(value, 2));
  WritePort(port, value);
}

// The low byte goes to the port and the high byte to the next one, in that order, so one word
// write can select a register and fill it: 0x0F02 to 3C4h sets the sequencer index to 2, then
// stores 0x0F in register 2. It is traced here as a single write.
void Machine::Out16(uint16_t port, uint16_t value) {
  if (trace_) Trace("outw " + Hex(port, 3) + " " + Hex(value, 4));
  WritePort(port, static_cast<uint8_t>(value & 0xFF));
  WritePort(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t Machine::In8(uint16_t port) { return ReadPort(port); }

uint16_t Machine::In16(uint16_t port) {
  // Separate statements fix the order, low port first, which matters because a read can change
  // state, as at the DAC data port.
  const uint8_t low = ReadPort(port);
  const uint8_t high = ReadPort(static_cast<uint16_t>(port + 1));
  return static_cast<uint16_t>(low | high << 8);
}

// Stores the value first and only then calls BankRegisterWritten, so the register files already
// hold the new value when the bank is worked out. The id passed along tells which register
// changed; writes to registers not listed here are stored without that call.
void Machine::WritePort(uint16_t port, uint8_t v) {
  auto& s = *impl_;
  // Kept for the 3D7h case, which depends on the port written just before; writes to unhandled
  // ports count as well.
  const uint16_t previous = s.lastPortWritten;
  s.lastPortWritten = port;
  switch (port) {
    case kMiscOutputWrite:
      s.misc = v;
      BankRegisterWritten(kRegMisc);
      break;
    case kSeqIndex: s.seq.index = v; break;
    case kSeqData: {
      s.seq.data[s.seq.index] = v;
      switch (s.seq.index) {
        case 0x0E: BankRegisterWritten(kRegSeq0E); break;
        case 0xF9:
        case 0xF6: BankRegisterWritten(kRegVideo7); break;
        case 0x18: BankRegisterWritten(kRegSeq18); break;
        case 0x08: BankRegisterWritten(kRegSeq08); break;
        case 0xC5: BankRegisterWritten(kRegSeqC5); break;
        default: break;
      }
      break;
    }
    case kDacMask: s.dacMask = v; break;
    case kDacReadIndex:
      s.dacReadIndex = v;
      s.dacReadComponent = 0;
      // Reading 3C7h returns this state, 3 after a read index was set and 0 after a write index,
      // not the index itself.
      s.dacState = 3;
      break;
    case kDacWriteIndex:
      s.dacWriteIndex = v;
      s.dacWriteComponent = 0;
      s.dacState = 0;
      break;
    case kDacData:
      // Three bytes per colour, six bits each: index 2 with component 1 lands in dac_[7], and a
      // written 0xFF is kept as 0x3F.
      dac_[s.dacWriteIndex * 3 + s.dacWriteComponent] = v & 0x3F;
      ++displayWrites_;
      // After the third component the index moves on, so a run of colours can be sent after
      // setting the index once.
      if (++s.dacWriteComponent == 3) {
        s.dacWriteComponent = 0;
        ++s.dacWriteIndex;
      }
      break;
    case 0x3CD:
      s.port3CD = v;
      BankRegisterWritten(kRegPort3CD);
      break;
    case kGcIndex: s.gc.index = v; break;
    case kGcData: {
      s.gc.data[s.gc.index] = v;
      switch (s.gc.index) {
        case 0x09: BankRegisterWritten(kRegGc09); break;
        case 0x0D: BankRegisterWritten(kRegGc0D); break;
        case 0x45: BankRegisterWritten(kRegGc45); break;
        default: break;
      }
      break;
    }
    case 0x3D0:
      s.port3D0 = v;
      BankRegisterWritten(kRegAhead3D0);
      break;
    case kCrtIndexMono:
    // The mono and colour addresses reach the same register file, whichever of them the
    // miscellaneous output register selects.
    case kCrtIndexColour: s.crt.index = v; break;
    case kCrtDataMono:
    case kCrtDataColour:
      s.crt.data[s.crt.index] = v;
      if (s.crt.index == 0x35) BankRegisterWritten(kRegCrt35);
      break;
    case 0x3D6:
      s.port3D6 = v;
      s.ct.index = v;
      BankRegisterWritten(kRegPort3D6);
      break;
    case 0x3D7:
      // C&T writes an index to 3D6h first; Realtek and Avance write 3D7h alone.
      s.port3D7 = v;
      s.ct.data[s.ct.index] = v;
      // A word write to 3D6h also takes the first branch, since its low byte has just gone to
      // 3D6h.
      BankRegisterWritten(previous == 0x3D6 ? kRegCt3D7 : kRegPort3D7);
      break;
    case 0x3DF:
      s.port3DF = v;
      BankRegisterWritten(kRegPort3DF);
      break;
    case 0x1CE: s.ati.index = v; break;
    case 0x1CF:
      s.ati.data[s.ati.index] = v;
      if (s.ati.index == 0xB2) BankRegisterWritten(kRegAti);
      break;
    case 0x3BF: s.port3BF = v; break;
    case 0x3D8: s.port3D8 = v; break;
    case 0x46E8: s.port46E8 = v; break;
    case 0x46E9: s.port46E9 = v; break;
    case 0x103: s.port103 = v; break;
    case 0x104: s.port104 = v; break;
    default: break;
  }
}

// Answers from the stored registers, with a few adapter-specific replies; a port without a case
// reads 0xFF.
uint8_t Machine::ReadPort(uint16_t port) {
  auto& s = *impl_;
  const Adapter adapter = config_.adapter;
  switch (port) {
    case kInputStatus1Mono:
    case kInputStatus1Colour: return ReadInputStatus();
    case kSeqIndex: return s.seq.index;
    case kSeqData:
      // Trident's mode control register reads back with bit 1 inverted.
      if (s.seq.index == 0x0E && adapter == Adapter::Trident) {
        return s.seq.data[0x0E] ^ 0x02;
      }
      return s.seq.data[s.seq.index];
    case kDacMask: return s.dacMask;
    case kDacReadIndex: return s.dacState;
    case kDacWriteIndex: return s.dacWriteIndex;
    case kDacData: {
      // Reading has its own index and component, so it does not disturb the position of a palette
      // write in progress.
      const uint8_t v = dac_[s.dacReadIndex * 3 + s.dacReadComponent];
      if (++s.dacReadComponent == 3) {
        s.dacReadComponent = 0;
        ++s.dacReadIndex;
      }
      return v;
    }
    case kMiscOutputRead: return s.misc;
    case 0x3CA: return 0x00;
    case 0x3CD: return Tseng(adapter) ? s.port3CD : 0xFF;
    case kGcIndex: return s.gc.index;
    case kGcData: return s.gc.data[s.gc.index];
    case 0x3D0: return s.port3D0;
    case kCrtIndexMono:
    case kCrtIndexColour: return s.crt.index;
    case kCrtDataMono:
    case kCrtDataColour:
      // Only the ET4000 gives back what was written to register 33h; elsewhere it reads 0 even
      // though the value was stored.
      if (s.crt.index == 0x33) {
        return adapter == Adapter::TsengEt4000 ? s.crt.data[0x33] : 0x00;
      }
      // A fixed reply that ignores whatever was written to this register.
      if (s.crt.index == 0x1F && adapter == Adapter::Realtek) return 0x2A;
      return s.crt.data[s.crt.index];
    case 0x3D6: return s.port3D6;
    case 0x3D7: return s.ct.data[s.ct.index];
    case 0x3DF: return s.port3DF;
    case 0x1CE: return s.ati.index;
    case 0x1CF: return s.ati.data[s.ati.index];
    default: return 0xFF;
  }
}

// Works out each byte on request instead of keeping a ROM image. The header is the usual option
// ROM mark 55 AA, then the size in 512-byte blocks: 0x40 is 64 blocks, or 32 KB.
uint8_t Machine::RomByte(uint16_t offset) {
  static constexpr uint8_t kHeader[3] = {0x55, 0xAA, 0x40};
  if (offset < 3) return kHeader[offset];
  // Gives the text's byte at this offset, or -1 outside it, so that a miss differs from any byte
  // value. For Paradise, offset 0x7E is one past 0x7D and yields 'G'.
  auto signature = [&](uint16_t at, std::string_view text) -> int {
    if (offset >= at && offset < at + text.size()) return static_cast<uint8_t>(text[offset - at]);
    return -1;
  };
  int v = -1;
  if (config_.adapter == Adapter::Paradise) v = signature(0x7D, "VGA=");
  if (config_.adapter == Adapter::Ahead) v = signature(0x25, "AHEAD");
  return v >= 0 ? static_cast<uint8_t>(v) : 0x00;
}

}  // namespace zp::machine
