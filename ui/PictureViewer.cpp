// Full-screen PCX pictures: decoded chunk by chunk straight into display
// memory with the display refresh off, shown in their own palette until a
// press (or for a fixed time), then faded out.
#include "ui/PictureViewer.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "archive/Extraction.h"
#include "base/Run.h"
#include "screen/Screen.h"
#include "screen/Text.h"
#include "screen/Video.h"
#include "ui/Contents.h"
#include "ui/Input.h"
#include "ui/Keys.h"

namespace zp {

namespace {

constexpr uint16_t kBanks = 5;
constexpr uint32_t kBankSize = 65536;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr int kTimedPauses = 9;  // nine PauseFrames: 207 retraces
constexpr uint16_t kResolution640x480 = 0;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The part of the current bank that the writing may still fill: from the
// next byte to the bank's end. Both null once the writing is past the last
// bank, where bytes are dropped.
struct BankSpan {
  uint8_t* next;
  uint8_t* end;
};

BankSpan EnterBank(Run& run, PcxDrawState& s, uint32_t offset) {
  if (s.bank >= kBanks) {
    s.bank = kBanks;
    return {nullptr, nullptr};
  }
  SelectBank(run, static_cast<uint8_t>(s.bank));
  uint8_t* window = run.machine.Window();
  return {window + offset, window + kBankSize};
}

// Writes `count` copies of `value` from `at`, into the next banks as the
// writing crosses their boundaries.
BankSpan FillAcross(Run& run, PcxDrawState& s, BankSpan at, uint8_t value, unsigned count) {
  while (count > 0 && at.next != nullptr) {
    const unsigned n = std::min<unsigned>(count, static_cast<unsigned>(at.end - at.next));
    std::memset(at.next, value, n);
    at.next += n;
    count -= n;
    if (at.next == at.end) {
      ++s.bank;
      at = EnterBank(run, s, 0);
    }
  }
  return at;
}

// How far the fast path may write beyond the writing position (a run of up
// to 63 is stored as 64 copies), and the room it needs in the bank.
constexpr std::size_t kAhead = 64;
constexpr std::size_t kFastRoom = 128;

inline uint8_t* StoreRun(uint8_t* next, uint32_t value, uint32_t count) {
#if defined(__SSE2__)
  const __m128i copies = _mm_set1_epi8(static_cast<char>(value));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(next), copies);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(next) + 1, copies);
  if (count > 32) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(next) + 2, copies);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(next) + 3, copies);
  }
#else
  std::memset(next, static_cast<int>(value), kAhead);
#endif
  return next + count;
}

#if defined(__SSE2__)
// Input window of the SSE2 path: 64 bytes whose run codes are found from one
// 64-bit mask, plus what its last code and the literal stores read beyond.
constexpr std::ptrdiff_t kWindow = 64;
constexpr std::ptrdiff_t kWindowInput = kWindow + 18;
// One window writes at most 32 runs of 63 and 64 literals, and writes ahead.
constexpr std::size_t kWindowRoom = 32 * 63 + 64 + kAhead;

inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Bit i set when byte i of the 64 is 0xC0-0xFF.
inline uint64_t HighByteMask(const uint8_t* p) {
  const __m128i runBits = _mm_set1_epi8(static_cast<char>(0xC0));
  uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = Load16(p + 16 * k);
    const uint64_t bits = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, runBits), runBits)));
    mask |= bits << (16 * k);
  }
  return mask;
}
#endif

// Decodes codes while a whole code is in the chunk and the bank has room,
// writing ahead of the position (the following codes overwrite those bytes)
// so that literals and short runs take no data-dependent branches. Returns
// the new writing position; `in` moves on.
inline uint8_t* DrawFast(const uint8_t*& in, const uint8_t* inEnd, uint8_t* next,
                         const uint8_t* end) {
#if defined(__SSE2__)
  // Every byte 0xC0-0xFF met where a code is due is a run code; the byte
  // after it is its value, whatever it is. So from one mask of the window
  // the next code is found by counting the literals up to the next marked
  // byte past the previous run's value.
  while (inEnd - in >= kWindowInput && static_cast<std::size_t>(end - next) >= kWindowRoom) {
    const uint64_t marks = HighByteMask(in);
    unsigned pos = 0;
    while (pos < kWindow) {
      const uint64_t rest = marks >> pos;
      const unsigned literals =
          rest == 0 ? kWindow - pos : static_cast<unsigned>(__builtin_ctzll(rest));
      Store16(next, Load16(in + pos));
      for (unsigned k = 16; k < literals; k += 16) Store16(next + k, Load16(in + pos + k));
      next += literals;
      pos += literals;
      if (pos >= kWindow) break;
      const uint32_t low = in[pos] & 0x3Fu;
      next = StoreRun(next, in[pos + 1], low + (low == 0));
      pos += 2;
    }
    in += pos;
  }
#endif
  while (inEnd - in >= 2 && static_cast<std::size_t>(end - next) >= kFastRoom) {
    const uint32_t code = in[0];
    const uint32_t isRun = (code + 0x40u) >> 8;  // 1 for 0xC0-0xFF
    const uint32_t low = code & 0x3Fu;
    const uint32_t count = 1u + isRun * (low + (low == 0) - 1u);
    const uint32_t value = code ^ ((code ^ in[1]) & (0u - isRun));
    in += 1 + isRun;
    next = StoreRun(next, value, count);
  }
  return next;
}

// Zeroes display memory from a linear address to the end of bank 4.
void ClearFrom(Run& run, uint32_t address) {
  for (uint32_t bank = address / kBankSize; bank < kBanks; ++bank) {
    const uint32_t offset = bank == address / kBankSize ? address % kBankSize : 0;
    SelectBank(run, static_cast<uint8_t>(bank));
    std::memset(run.machine.Window() + offset, 0, kBankSize - offset);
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
  if (i >= n) return true;

  const uint8_t* in = chunkBuffer + i;
  const uint8_t* const inEnd = chunkBuffer + n;
  BankSpan at = EnterBank(run, s, s.screenOffset);
  if (s.expecting == PcxExpecting::Value) {
    at = FillAcross(run, s, at, *in++, s.runCount);
    s.expecting = PcxExpecting::Code;
  }
  uint8_t* dirtyEnd = nullptr;  // end of the copies written ahead in bank `dirtyBank`
  uint8_t* dirtyBank = nullptr;
  while (in < inEnd) {
    const uint8_t* const before = in;
    at.next = DrawFast(in, inEnd, at.next, at.end);
    if (in != before) {
      dirtyEnd = at.next + kAhead;
      dirtyBank = at.end;
    }
    if (in == inEnd) break;
    // One code the careful way: near a bank's end, past the last bank, or
    // at the chunk's last byte.
    uint8_t value = *in++;
    unsigned count = 1;
    if (value >= 0xC0) {
      count = value & 0x3Fu;
      if (count == 0) count = 1;
      if (in == inEnd) {  // the value comes with the next chunk
        s.runCount = static_cast<uint8_t>(count);
        s.expecting = PcxExpecting::Value;
        break;
      }
      value = *in++;
    }
    if (static_cast<std::size_t>(at.end - at.next) > count) {
      std::memset(at.next, value, count);
      at.next += count;
    } else {
      at = FillAcross(run, s, at, value, count);
    }
  }
  // The copies written ahead past the writing position go again, so that a
  // chunk leaves nothing behind its last byte.
  if (dirtyBank != nullptr && at.end == dirtyBank) {
    dirtyEnd = std::min(dirtyEnd, at.end);
    if (at.next < dirtyEnd) std::memset(at.next, 0, static_cast<std::size_t>(dirtyEnd - at.next));
  }
  s.screenOffset = at.next != nullptr ? static_cast<uint16_t>(kBankSize - (at.end - at.next)) : 0;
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
  ClearFrom(run, s.bank >= kBanks ? machine::kDisplayMemorySize : s.bank * kBankSize + s.screenOffset);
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
  ClearToBackground(run);
  SetStatusLinePage(run);
  DrawString(run, run.ui.statusLine.data(), 32, 4, 0x24);
  DrawContentsEntries(run);
  DrawButtonBar(run);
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
