// Full-screen PCX pictures: decoded chunk by chunk straight into display
// memory with the display refresh off, shown in their own palette until a
// press (or for a fixed time), then faded out.
#include "ui/PictureViewer.h"

#include <algorithm>
#include <cstring>

#include "archive/Extraction.h"
#include "base/Run.h"
#include "machine/LittleEndian.h"
#include "machine/VgaPorts.h"
#include "screen/Screen.h"
#include "screen/Video.h"
#include "ui/Contents.h"
#include "ui/Input.h"
#include "ui/Keys.h"
#include "ui/PcxRuns.h"

namespace zp {

namespace {

using machine::kDacData;
using machine::kDacWriteIndex;
constexpr int kTimedPauses = 9;  // nine PauseFrames: 207 retraces
constexpr uint16_t kResolution640x480 = 0;

uint8_t* EnterPictureBank(uint16_t bank, void* param) {
  Run& run = *static_cast<Run*>(param);
  SelectBank(run, static_cast<uint8_t>(bank));
  return run.machine.Window();
}

// Zeroes display memory from a linear address to the end of bank 4.
void ClearFrom(Run& run, uint32_t address) {
  for (uint32_t bank = address / kPictureBankSize; bank < kPictureBanks; ++bank) {
    const uint32_t offset = bank == address / kPictureBankSize ? address % kPictureBankSize : 0;
    SelectBank(run, static_cast<uint8_t>(bank));
    std::memset(run.machine.Window() + offset, 0, kPictureBankSize - offset);
  }
}

// Keeps the last 768 bytes of the stream in the palette tail as chunks of
// any size go by.
void KeepTail(Run& run, const uint8_t* chunk, uint16_t n) {
  PcxDrawState& s = run.ui.pcx;
  uint8_t* tail = run.ui.paletteTail.data();
  if (n >= kPaletteSize) {
    std::memcpy(tail, chunk + (n - kPaletteSize), kPaletteSize);
    s.tailLength = kPaletteSize;
    return;
  }
  const std::size_t kept = std::min<std::size_t>(s.tailLength, kPaletteSize - n);
  std::memmove(tail, tail + (s.tailLength - kept), kept);
  std::memcpy(tail + kept, chunk, n);
  s.tailLength = static_cast<uint16_t>(kept + n);
}

// Shared steps of both viewers: fade the screen out, build the picture with
// the display off, load its palette and turn the display on.
void BuildPicture(Run& run, uint32_t offset) {
  TakeMasterPalette(run);
  FadeOut(run);
  run.machine.BiosDisplayRefresh(false);
  DrawPicture(run, offset);
  run.machine.BiosDisplayRefresh(true);
  run.ui.saveUnderStale = true;
}

}  // namespace

bool DrawPcxChunk(const uint8_t* chunk, uint16_t size, void* param) {
  Run& run = *static_cast<Run*>(param);
  PcxDrawState& s = run.ui.pcx;
  uint8_t* chunkBuffer = run.workBuffer.ArticleTextArea();
  const uint16_t n = size;
  std::memcpy(chunkBuffer, chunk, n);
  KeepTail(run, chunkBuffer, n);

  uint32_t i = 0;
  if (s.headerPending) {
    s.headerPending = false;
    uint16_t vres = n >= 16 ? machine::ReadLe16({chunkBuffer, n}, 14) : 0;
    uint16_t ymax = n >= 12 ? machine::ReadLe16({chunkBuffer, n}, 10) : 0;
    if (vres == 200 || ymax == 199) {
      run.machine.BiosSetMode(0x0013, 0);
      run.machine.BiosDisplayRefresh(false);
    } else if (ymax == 350) {
      s.clearFromRow = 350;
    }
  }
  // A header longer than the first chunk goes on into the next one.
  if (s.headerBytesLeft > 0) {
    uint16_t skip = std::min(s.headerBytesLeft, n);
    s.headerBytesLeft = static_cast<uint16_t>(s.headerBytesLeft - skip);
    i = skip;
  }
  if (i >= n) return true;

  const uint8_t* in = chunkBuffer + i;
  const uint8_t* const inEnd = chunkBuffer + n;
  DrawPcxRuns(in, inEnd, s, EnterPictureBank, &run);
  return true;
}

void DrawPicture(Run& run, uint32_t offset) {
  PcxDrawState& s = run.ui.pcx;
  s = PcxDrawState{};
  OpenArchiveAt(run, offset);
  if (DecodeArchiveStream(run, DrawPcxChunk) != implode::Result::Ok) {
    run.ExitProgram();
  }
  CloseArchive(run);
  // The picture was written linearly from address 0: zeroing what lies past
  // its end leaves display memory as clearing all of it first would, at half
  // the memory traffic. The display is off meanwhile.
  ClearFrom(run, s.bank >= kPictureBanks ? machine::kDisplayMemorySize
                                         : s.bank * kPictureBankSize + s.screenOffset);
  LoadPicturePalette(run);
  if (s.clearFromRow != 0) ClearFrom(run, 640u * (s.clearFromRow - 1u));
}

void LoadPicturePalette(Run& run) {
  // A stream shorter than a palette has none: the hardware stays as the fade left it.
  if (run.ui.pcx.tailLength < kPaletteSize) return;
  const uint8_t* palette = run.ui.paletteTail.data();
  run.machine.Out8(kDacWriteIndex, 0);
  for (std::size_t i = 0; i < kPaletteSize; ++i) {
    run.machine.Out8(kDacData, static_cast<uint8_t>(palette[i] >> 2));
  }
}

void ShowPicture(Run& run, uint32_t offset) {
  BuildPicture(run, offset);
  {
    const KeyScreenScope keys(run, KeyScreen::Picture);
    ReadUiEvent(run);  // any press ends the showing; the event itself is not used
  }
  ReadPalette(run);
  FadeOut(run);
  SetVideoMode(run, kResolution640x480);
  run.machine.BiosDisplayRefresh(false);
  InitMouse(run);
  DrawContentsScreen(run);
  TakeMasterPalette(run);
  run.machine.BiosDisplayRefresh(true);
  FadeIn(run);
}

void ShowTimedPicture(Run& run, uint32_t offset) {
  BuildPicture(run, offset);
  for (int i = 0; i < kTimedPauses; ++i) PauseFrames(run);
  ReadPalette(run);
  FadeOut(run);
  SetVideoMode(run, kResolution640x480);
}

void ShowFirstStartPicture(Run& run) { ShowTimedPicture(run, run.tables.offsets.startPicture1); }

void ShowSecondStartPicture(Run& run) { ShowPicture(run, run.tables.offsets.startPicture2); }

}  // namespace zp
