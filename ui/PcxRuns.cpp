// The fast run-length drawing: whole codes are decoded while the chunk and
// the bank have room, with stores that run ahead of the writing position;
// the rest goes code by code. The SSE2 path finds the run codes of 64 input
// bytes at once; ZP51_PORTABLE_PICTURES leaves it out.
#include "ui/PcxRuns.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__) && !defined(ZP51_PORTABLE_PICTURES)
#define ZP51_PCX_SSE2 1
#include <emmintrin.h>
#else
#define ZP51_PCX_SSE2 0
#endif

namespace zp {
namespace {

// The part of the current bank that the writing may still fill: from the
// next byte to the bank's end. Both null once the writing is past the last
// bank, where bytes are dropped.
struct BankSpan {
  uint8_t* next;
  uint8_t* end;
};

struct Banks {
  EnterBankFunction enter;
  void* param;
};

BankSpan EnterBank(const Banks& banks, PcxDrawState& s, uint32_t offset) {
  if (s.bank >= kPictureBanks) {
    s.bank = kPictureBanks;
    return {nullptr, nullptr};
  }
  uint8_t* window = banks.enter(s.bank, banks.param);
  return {window + offset, window + kPictureBankSize};
}

// Writes `count` copies of `value` from `at`, into the next banks as the
// writing crosses their boundaries.
BankSpan FillAcross(const Banks& banks, PcxDrawState& s, BankSpan at, uint8_t value,
                    unsigned count) {
  while (count > 0 && at.next != nullptr) {
    const unsigned n = std::min<unsigned>(count, static_cast<unsigned>(at.end - at.next));
    std::memset(at.next, value, n);
    at.next += n;
    count -= n;
    if (at.next == at.end) {
      ++s.bank;
      at = EnterBank(banks, s, 0);
    }
  }
  return at;
}

// How far the fast path may write beyond the writing position (a run of up
// to 63 is stored as 64 copies), and the room it needs in the bank.
constexpr std::size_t kAhead = 64;
constexpr std::size_t kFastRoom = 128;

inline uint8_t* StoreRun(uint8_t* next, uint32_t value, uint32_t count) {
#if ZP51_PCX_SSE2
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

#if ZP51_PCX_SSE2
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
#if ZP51_PCX_SSE2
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

}  // namespace

void DrawPcxRuns(const uint8_t* in, const uint8_t* inEnd, PcxDrawState& s, EnterBankFunction enter,
                 void* param) {
  const Banks banks{enter, param};
  BankSpan at = EnterBank(banks, s, s.screenOffset);
  if (s.expecting == PcxExpecting::Value) {
    at = FillAcross(banks, s, at, *in++, s.runCount);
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
      at = FillAcross(banks, s, at, value, count);
    }
  }
  // The copies written ahead past the writing position go again, so that a
  // chunk leaves nothing behind its last byte.
  if (dirtyBank != nullptr && at.end == dirtyBank) {
    dirtyEnd = std::min(dirtyEnd, at.end);
    if (at.next < dirtyEnd) std::memset(at.next, 0, static_cast<std::size_t>(dirtyEnd - at.next));
  }
  s.screenOffset =
      at.next != nullptr ? static_cast<uint16_t>(kPictureBankSize - (at.end - at.next)) : 0;
}

}  // namespace zp
