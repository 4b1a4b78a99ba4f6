#include "screen/BackgroundStore.h"

#include <algorithm>
#include <span>

#include "archive/Extraction.h"
#include "base/Run.h"
#include "screen/Video.h"

namespace zp {

namespace {

constexpr uint16_t kStoreKb = 302;
constexpr uint32_t kBodySize = 640u * 480u;  // 307,200
constexpr uint32_t kChunk = 32768;
// From the start of the background item to the first pixel of its body: the
// IFF headers and the colour map (816 bytes), then the body chunk's header.
constexpr int32_t kBodyStart = 816 + 8;
constexpr uint8_t kProgressMark = 0xE9;
constexpr uint32_t kEmptyCountdown = 64000;
// Where the extended-memory moves see the staging area (the head of
// ArticleTextArea): below the memory that DOS hands out.
constexpr uint16_t kStagingSegment = 0x0800;

constexpr uint8_t kXmsVersion = 0x00, kXmsQueryFree = 0x08, kXmsAllocate = 0x09, kXmsFree = 0x0A;

constexpr char kShortage[] =
    "You have NO enough XMS!\r\n"
    "You must have at least 305 KByte free extended memory in one block!\r\n$";

uint32_t FarPointer(uint16_t segment, uint16_t offset) { return uint32_t(segment) << 16 | offset; }

[[noreturn]] void Shortage(Run& run) {
  run.machine.DosPrintString(kShortage);
  run.machine.DosExit(1);
}

}  // namespace

void FillBackgroundStore(Run& run) {
  machine::Machine& m = run.machine;
  if (!m.XmsInstalled()) {
    m.DosPrintString("XMS init error!\r\n$");
    m.DosExit(1);
  }
  m.XmsEntryPoint();
  m.XmsCall(kXmsVersion);
  m.DosPrintString("XMS init OK.\r\n$");
  m.DosPrintString("XMS filling: $");
  m.BusyDelay(kEmptyCountdown);

  if (m.XmsCall(kXmsQueryFree).dx < kStoreKb) Shortage(run);
  const machine::XmsResult block = m.XmsCall(kXmsAllocate, kStoreKb);
  if (block.ax != 1) Shortage(run);
  run.screen.backgroundHandle = block.dx;
  run.screen.backgroundAllocated = true;

  const uint16_t file = OpenArchiveAt(run, run.tables.offsets.backgroundPicture);
  m.DosSeek(file, kBodyStart, machine::SeekOrigin::Current);

  uint8_t* staging = run.workBuffer.ArticleTextArea();
  m.RegisterConventional(kStagingSegment, std::span<uint8_t>(staging, kChunk));
  // The body is the last thing in the file. Nothing past the body's size is
  // copied, so a damaged archive cannot move beyond the block.
  uint32_t storeOffset = 0;
  while (storeOffset < kBodySize) {
    const uint16_t want = uint16_t(std::min(kChunk, kBodySize - storeOffset));
    const auto got = m.DosRead(file, staging, want);
    if (!got || *got == 0) break;  // a read error ends the copy like the end of the file
    uint32_t length = *got;
    if (length & 1) staging[length++] = 0;  // moves take even lengths; short file only
    machine::XmsMove move;
    move.length = length;
    move.sourceHandle = 0;
    move.sourceOffset = FarPointer(kStagingSegment, 0);
    move.destHandle = run.screen.backgroundHandle;
    move.destOffset = storeOffset;
    m.XmsMoveBlock(move);
    storeOffset += *got;
    m.DosWriteChar(kProgressMark);
  }
  m.UnregisterConventional(kStagingSegment);
  CloseArchive(run);
}

void RestoreBackground(Run& run) {
  uint16_t bank = 0;
  uint32_t storeOffset = 0;
  uint32_t left = kBodySize;
  const uint16_t windowHalves[2] = {0x0000, 0x8000};
  while (left > 0) {
    SwitchBank(run, bank++);
    for (uint16_t half : windowHalves) {
      const uint32_t length = std::min(left, kChunk);
      if (run.screen.backgroundAllocated) {
        machine::XmsMove move;
        move.length = length;
        move.sourceHandle = run.screen.backgroundHandle;
        move.sourceOffset = storeOffset;
        move.destHandle = 0;
        move.destOffset = FarPointer(machine::kVideoSegment, half);
        run.machine.XmsMoveBlock(move);
      }
      storeOffset += length;
      left -= length;
      if (left == 0) break;
    }
  }
  SwitchBank(run, 0);
}

void FreeBackgroundStore(Run& run) {
  if (!run.screen.backgroundAllocated) return;
  run.machine.XmsCall(kXmsFree, run.screen.backgroundHandle);
  run.screen.backgroundAllocated = false;
}

}  // namespace zp
