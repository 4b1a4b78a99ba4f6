// Full-screen PCX pictures: decoded chunk by chunk straight into display
// memory with the display refresh off, shown in their own palette until a
// press (or for a fixed time), then faded out.
#include "ui/PictureViewer.h"

#include <algorithm>
#include <cstring>

#include "archive/Extraction.h"
#include "frame/Run.h"
#include "screen/Screen.h"
#include "screen/Text.h"
#include "screen/Video.h"
#include "ui/Contents.h"
#include "ui/Input.h"

namespace zp {

namespace {

constexpr uint16_t kPcxHeaderSize = 128;
constexpr uint16_t kBanks = 5;
constexpr uint32_t kBankSize = 65536;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr int kTimedPauses = 9;  // nine PauseFrames: 207 retraces
constexpr uint16_t kResolution640x480 = 0;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Writes decoded bytes linearly into display memory through the window,
// switching banks at each 64 KB boundary; bytes past the last bank are dropped.
class PixelWriter {
 public:
  PixelWriter(Run& run, PcxDrawState& state) : run_(run), state_(state) {
    if (state_.bank < kBanks) {
      SelectBank(run_, static_cast<uint8_t>(state_.bank));
      window_ = run_.machine.Window();
      dst_ = window_ + state_.screenOffset;
      end_ = window_ + kBankSize;
    }
  }
  ~PixelWriter() {
    state_.screenOffset = dst_ ? static_cast<uint16_t>(dst_ - window_) : 0;
  }

  void Put(uint8_t value) {
    if (dst_ == nullptr) return;
    *dst_++ = value;
    if (dst_ == end_) NextBank();
  }

  void Fill(uint8_t value, unsigned count) {
    while (count > 0 && dst_ != nullptr) {
      unsigned n = std::min<unsigned>(count, static_cast<unsigned>(end_ - dst_));
      std::memset(dst_, value, n);
      dst_ += n;
      count -= n;
      if (dst_ == end_) NextBank();
    }
  }

 private:
  void NextBank() {
    ++state_.bank;
    if (state_.bank < kBanks) {
      SelectBank(run_, static_cast<uint8_t>(state_.bank));
      window_ = run_.machine.Window();
      dst_ = window_;
      end_ = window_ + kBankSize;
    } else {
      state_.bank = kBanks;
      window_ = dst_ = end_ = nullptr;
    }
  }

  Run& run_;
  PcxDrawState& state_;
  uint8_t* window_ = nullptr;
  uint8_t* dst_ = nullptr;  // null once the writing is past the last bank
  uint8_t* end_ = nullptr;
};

void ClearDisplayMemory(Run& run) {
  for (uint8_t bank = 0; bank < kBanks; ++bank) {
    SelectBank(run, bank);
    std::memset(run.machine.Window(), 0, kBankSize);
  }
}

// Zeroes display memory from the start of row `fromRow` - 1 to the end of bank 4.
void ClearBelowRow(Run& run, uint16_t fromRow) {
  uint32_t address = 640u * (fromRow - 1u);
  for (uint32_t bank = address / kBankSize; bank < kBanks; ++bank) {
    uint32_t offset = bank == address / kBankSize ? address % kBankSize : 0;
    SelectBank(run, static_cast<uint8_t>(bank));
    std::memset(run.machine.Window() + offset, 0, kBankSize - offset);
  }
}

// The last 768 bytes of the stream: all in the last chunk, or joined from the
// end of the one before. Null when the stream does not hold them intact.
const uint8_t* TakePicturePalette(Run& run) {
  const PcxDrawState& s = run.ui.pcx;
  const uint8_t* chunkBuffer = run.archive.ArticleTextArea();
  uint16_t n = s.chunkLength;
  uint16_t m = s.previousChunkLength;
  if (n >= kPaletteSize) return chunkBuffer + (n - kPaletteSize);
  // The previous chunk's tail survives only behind the last chunk's n bytes.
  if (m < kPaletteSize) return nullptr;
  uint16_t k = static_cast<uint16_t>(kPaletteSize - n);
  uint8_t* assembly = run.ui.paletteAssembly.data();
  std::memcpy(assembly, chunkBuffer + (m - k), k);
  std::memcpy(assembly + k, chunkBuffer, n);
  return assembly;
}

// Shared steps of both viewers: fade the screen out, build the picture with
// the display off, load its palette and turn the display on.
void BuildPicture(Run& run, uint32_t offset) {
  run.screen.workingPalette = run.tables.masterPalette;
  FadeOut(run);
  run.machine.BiosDisplayRefresh(false);
  run.ui.pcx = PcxDrawState{};
  ClearDisplayMemory(run);
  OpenArchiveAt(run, offset);
  if (dcl::DecodeStream(ReadArchive, DrawPcxChunk, run.archive.decoderWorkArea, &run) != 0) {
    run.ExitProgram();
  }
  CloseArchive(run);
  LoadPicturePalette(run);
  if (run.ui.pcx.clearFromRow != 0) ClearBelowRow(run, run.ui.pcx.clearFromRow);
  run.machine.BiosDisplayRefresh(true);
  run.ui.saveUnderStale = true;
}

}  // namespace

void DrawPcxChunk(const uint8_t* chunk, uint16_t& size, void* param) {
  Run& run = *static_cast<Run*>(param);
  PcxDrawState& s = run.ui.pcx;
  uint8_t* chunkBuffer = run.archive.ArticleTextArea();
  const uint16_t n = size;
  std::memcpy(chunkBuffer, chunk, n);
  s.previousChunkLength = s.chunkLength;
  s.chunkLength = n;

  uint32_t i = 0;
  if (s.headerPending) {
    s.headerPending = false;
    uint16_t vres = n >= 16 ? Le16(chunkBuffer + 14) : 0;
    uint16_t ymax = n >= 12 ? Le16(chunkBuffer + 10) : 0;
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
  if (i >= n) return;

  PixelWriter out(run, s);
  if (s.expecting == PcxExpecting::Value) {
    out.Fill(chunkBuffer[i++], s.runCount);
    s.expecting = PcxExpecting::Code;
  }
  while (i < n) {
    uint8_t b = chunkBuffer[i++];
    if (b < 0xC0) {
      out.Put(b);
      continue;
    }
    uint8_t count = b & 0x3F;
    if (count == 0) count = 1;
    if (i == n) {
      s.runCount = count;
      s.expecting = PcxExpecting::Value;
      break;
    }
    out.Fill(chunkBuffer[i++], count);
  }
}

void LoadPicturePalette(Run& run) {
  const uint8_t* palette = TakePicturePalette(run);
  if (palette == nullptr) return;  // no palette: the hardware stays as the fade left it
  run.machine.Out8(kDacWriteIndex, 0);
  for (std::size_t i = 0; i < kPaletteSize; ++i) {
    run.machine.Out8(kDacData, static_cast<uint8_t>(palette[i] >> 2));
  }
}

void ShowPicture(Run& run, uint32_t offset) {
  BuildPicture(run, offset);
  ReadUiEvent(run);  // any press ends the showing; the event itself is not used
  ReadPalette(run);
  FadeOut(run);
  SetVideoMode(run, kResolution640x480);
  run.machine.BiosDisplayRefresh(false);
  InitMouse(run);
  ClearToBackground(run);
  SetStatusLinePage(run);
  DrawString(run, run.ui.statusLine.data(), 32, 4, 0x24);
  DrawContentsEntries(run);
  DrawButtonBar(run);
  run.screen.workingPalette = run.tables.masterPalette;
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
