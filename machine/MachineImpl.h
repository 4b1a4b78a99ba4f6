// The machine's inner state, shared by the files that implement Machine.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "machine/FileBesideName.h"
#include "machine/Machine.h"

namespace zp::machine {

// "%02X"-style hex for trace lines.
std::string Hex(uint32_t value, int digits);

// Video mode classes the adapter knows.
enum class ModeKind : uint8_t { Text25, Text30, Vga320, Linear640 };

// A DOS file handle: a file opened for reading, or a created one, which is
// written beside its name and takes the name when it is closed.
struct OpenFile {
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();

  int readFd = -1;
  FileBesideName created;

  bool Writable() const { return created.IsOpen(); }
  int Descriptor() const { return Writable() ? created.Descriptor() : readFd; }
};

struct DosBlock {
  uint16_t segment = 0;
  uint16_t paragraphs = 0;
  std::vector<uint8_t> bytes;
};

struct ConventionalRegion {
  uint32_t linear = 0;
  std::span<uint8_t> memory;
};

// Index/data register pair (GC, SEQ, CRT, the ATI and C&T extended files).
struct RegisterFile {
  uint8_t index = 0;
  std::array<uint8_t, 256> data{};
};

// Everything behind the Machine's own fields.
struct MachineState {
  // DOS
  std::map<uint16_t, OpenFile> files;
  std::vector<DosBlock> blocks;  // ordered by segment
  std::vector<ConventionalRegion> regions;
  uint32_t paragraphsInUse = 0;
  uint64_t diskBytesUsed = 0;  // written to created files that are kept or still open

  // Keyboard
  struct QueuedKey {
    uint16_t ax;
    bool readerOnly;  // a convenience key: the DOS key read passes it over
  };
  std::deque<QueuedKey> keys;
  int pendingScan = -1;  // DOS function 8 returns an extended key in two reads

  // Video BIOS
  uint16_t biosMode = 3;
  ModeKind kind = ModeKind::Text25;
  int displayRows = 25;

  // VGA registers
  RegisterFile gc, seq, crt, ati, ct;
  uint8_t misc = 0x63;
  uint8_t port3CD = 0, port3DF = 0, port3D6 = 0, port3D7 = 0, port3D0 = 0;
  uint8_t port3BF = 0, port3D8 = 0, port46E8 = 0, port46E9 = 0, port103 = 0, port104 = 0;
  uint8_t dacMask = 0xFF;
  uint16_t vesaWindowA = 0;
  int chipsetHint = -1;
  int lastChipset = -1;
  uint16_t lastPortWritten = 0;

  // DAC
  uint8_t dacWriteIndex = 0;
  uint8_t dacReadIndex = 0;
  int dacWriteComponent = 0;
  int dacReadComponent = 0;
  uint8_t dacState = 0;  // 3C7h read: 0 after a write-index, 3 after a read-index

  // What a window onto a bank beyond the memory reaches: nothing kept.
  std::array<uint8_t, kWindowSize> openBus{};

  // Clock
  uint64_t frameStartNs = 0;
  uint64_t nextFrameNs = 0;
  uint64_t periodNs = 0;
  bool inFrame = false;
  bool statusJustRead = false;
  uint64_t statusReadAt = 0;
  uint8_t statusLast = 0;
  int statusRepeats = 0;

  // Mouse (driver units)
  int mouseX = 0, mouseY = 0;
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  uint16_t buttons = 0;                       // held now
  uint16_t pressLatch = 0;                    // pressed since the last read (function 3)
  std::array<uint64_t, 3> releasedAtFrame{};  // per button: when a latched press was let go
  // Wheel steps not yet read, by the frame they were turned in (frame % 3).
  struct WheelTurns {
    uint64_t frame = 0;
    int steps = 0;
  };
  std::array<WheelTurns, 3> wheel{};
  int cursorShown = -1;

  // XMS
  std::vector<uint32_t> freeFragmentsKb;
  std::map<uint16_t, std::vector<uint8_t>> xmsBlocks;
  std::map<uint16_t, uint32_t> xmsBlockKb;
  uint16_t nextXmsHandle = 1;
};

struct Machine::Impl : MachineState {};

// The registers whose writes move the window on some chipset.
enum BankRegister : int {
  kRegGc09,
  kRegVesa,
  kRegSeq0E,
  kRegPort3CD,
  kRegVideo7,
  kRegAti,
  kRegAhead3D0,
  kRegGc0D,
  kRegSeq18,
  kRegSeq08,
  kRegPort3DF,
  kRegCt3D7,
  kRegPort3D7,
  kRegCrt35,
  kRegSeqC5,
  kRegPort3D6,
  kRegGc45,
  kRegMisc,
};

uint64_t FramePeriodNs(ModeKind kind, int rows);
// Puts the VGA and chipset registers in their state after a mode set.
void ResetRegisters(MachineState& state);
// Bank a chipset's registers select, -1 when that chipset cannot tell.
int DecodeBank(int chipset, const MachineState& state);

}  // namespace zp::machine
