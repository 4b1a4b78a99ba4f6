// Table-driven decoder: a 64-bit bit buffer, one table look-up per code word,
// and an output window that keeps the last 4 KB as the dictionary.
#include "implode/Decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "implode/Codes.h"

namespace zp::implode {
namespace {

using namespace codes;

constexpr unsigned kReadSize = 2048;
constexpr unsigned kWriteChunk = 4096;
constexpr unsigned kHistory = 4096;  // largest dictionary
constexpr unsigned kFlushAt = kHistory + 6 * kWriteChunk;
constexpr unsigned kCopySlack = 16;  // wide copies may run past the end
constexpr unsigned kOutSize = kFlushAt + kMaxMatch + kCopySlack;

// A lookup of MaxBits stream bits -> symbol | code length << 8, every slot
// whose low bits are a symbol's code holding that symbol.
template <unsigned MaxBits, typename Codes>
constexpr std::array<uint16_t, 1u << MaxBits> SymbolTable(const Codes& codes, unsigned symbols) {
  std::array<uint16_t, 1u << MaxBits> table{};
  for (unsigned s = 0; s < symbols; ++s) {
    const Code c = codes[s];
    for (unsigned i = c.bits; i < table.size(); i += 1u << c.length)
      table[i] = static_cast<uint16_t>(s | (c.length << 8u));
  }
  return table;
}

// Literal table: 13 stream bits -> symbol | code length << 8.
constexpr auto kLiteralTable = SymbolTable<kLiteralMaxBits>(kLiteralCodes, kLiteralSymbols);

struct LengthEntry {
  uint16_t base;
  uint8_t codeBits;
  uint8_t extraBits;
};

constexpr auto kLengthTable = [] {
  std::array<LengthEntry, 1u << kLengthMaxBits> table{};
  for (unsigned s = 0; s < kLengthSymbols; ++s) {
    const Code c = kLengthCodes[s];
    for (unsigned i = c.bits; i < table.size(); i += 1u << c.length)
      table[i] = LengthEntry{kLengthBase[s], c.length, kLengthExtra[s]};
  }
  return table;
}();

// Distance table: 8 stream bits -> high distance bits | code length << 8.
constexpr auto kDistanceTable = SymbolTable<kDistanceMaxBits>(kDistanceCodes, kDistanceSymbols);

// The fixed codes are complete, so every table slot holds a code word.
template <typename T, std::size_t N, typename F>
constexpr bool AllFilled(const std::array<T, N>& table, F length) {
  for (const T& e : table)
    if (length(e) == 0) return false;
  return true;
}
static_assert(AllFilled(kLiteralTable, [](uint16_t e) { return e >> 8u; }));
static_assert(AllFilled(kLengthTable, [](LengthEntry e) { return e.codeBits; }));
static_assert(AllFilled(kDistanceTable, [](uint16_t e) { return e >> 8u; }));

// Everything the decoder keeps between code words; lives in the work area.
struct State {
  uint8_t input[kReadSize + 8];
  uint8_t output[kOutSize];
  ReadFunction read;
  WriteFunction write;
  void* param;
  const uint8_t* in;
  const uint8_t* inEnd;
  uint64_t bits;
  unsigned count;
  unsigned padBits;  // zero bits added past the end of the input
  unsigned flushed;  // output[flushed, pos) has not been written yet
  bool eof;
  bool stopped;  // a write returned false
};
static_assert(sizeof(State) <= kDecoderWorkAreaSize);
static_assert(alignof(State) <= alignof(DecoderWorkArea));

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

bool FillInput(State& s) {
  if (s.eof || s.stopped) return false;
  unsigned got = s.read(s.input, kReadSize, s.param);
  if (got == 0) {
    s.eof = true;
    return false;
  }
  got = std::min(got, kReadSize);
  s.in = s.input;
  s.inEnd = s.input + got;
  return true;
}

int NextHeaderByte(State& s) {
  if (s.in == s.inEnd && !FillInput(s)) return -1;
  return *s.in++;
}

// Tops the bit buffer up byte by byte, reading more input as needed; past
// the end of the input it adds zero bits and counts them in padBits.
[[gnu::noinline]] void RefillSlow(State& s) {
  s.bits &= s.count == 0 ? 0 : ~uint64_t{0} >> (64 - s.count);
  while (s.count <= 56) {
    if (s.in == s.inEnd && !FillInput(s)) {
      s.padBits += 8;
    } else {
      s.bits |= uint64_t{*s.in++} << s.count;
    }
    s.count += 8;
  }
}

// Hands out output[flushed, end) in chunks of at most kWriteChunk bytes;
// false once a write has stopped the decoding.
bool Emit(State& s, unsigned end) {
  while (s.flushed < end && !s.stopped) {
    const unsigned n = std::min(end - s.flushed, kWriteChunk);
    s.stopped = !s.write(s.output + s.flushed, static_cast<uint16_t>(n), s.param);
    s.flushed += n;
  }
  return !s.stopped;
}

// Copies `length` bytes from `distance` back; may write up to 15 bytes past
// the end of the copy.
inline void Copy(uint8_t* dst, unsigned distance, unsigned length) {
  const uint8_t* src = dst - distance;
  uint8_t* const end = dst + length;
  if (distance >= 16) {
    do {
      std::memcpy(dst, src, 16);
      dst += 16;
      src += 16;
    } while (dst < end);
  } else if (distance >= 8) {
    do {
      std::memcpy(dst, src, 8);
      dst += 8;
      src += 8;
    } while (dst < end);
  } else if (distance == 1) {
    std::memset(dst, *src, length);
  } else {
    // Repeat the first bytes with a period that is a multiple of the
    // distance and at least 8, then copy in 8-byte steps.
    unsigned period = distance;
    while (period < 8) period += distance;
    const unsigned head = std::min(length, period);
    for (unsigned i = 0; i < head; ++i) dst[i] = src[i];
    for (unsigned i = head; i < length; i += 8) std::memcpy(dst + i, dst + i - period, 8);
  }
}

// Decodes code words up to the end code. The bit buffer and input pointers
// stay in locals inside the loop and go back to the state around calls.
template <bool Ascii>
Result DecodeBody(State& s, unsigned dictBits, unsigned& posOut) {
  uint8_t* const out = s.output;
  unsigned pos = 0;
  uint64_t bits = 0;
  unsigned count = 0;
  const uint8_t* in = s.in;
  const uint8_t* inEnd = s.inEnd;
  unsigned padBits = 0;
  Result result;
  for (;;) {
    if (inEnd - in >= 8) {
      bits |= Load64(in) << count;
      in += (63 - count) >> 3u;
      count |= 56;
    } else {
      s.bits = bits;
      s.count = count;
      s.in = in;
      RefillSlow(s);
      bits = s.bits;
      count = s.count;
      in = s.in;
      inEnd = s.inEnd;
      padBits = s.padBits;
    }
    if ((bits & 1u) == 0) {
      // A run of literals shares one refill: the buffer holds at least 57
      // bits, enough for four literals of up to 14 bits.
      bool truncated = false;
      for (int k = 0; k < 4; ++k) {
        unsigned literal, used;
        if constexpr (Ascii) {
          const unsigned e = kLiteralTable[(bits >> 1u) & ((1u << kLiteralMaxBits) - 1)];
          literal = e & 0xFFu;
          used = 1 + (e >> 8u);
        } else {
          literal = static_cast<unsigned>(bits >> 1u) & 0xFFu;
          used = 9;
        }
        bits >>= used;
        count -= used;
        if (count < padBits) {
          truncated = true;
          break;
        }
        out[pos++] = static_cast<uint8_t>(literal);
        if ((bits & 1u) != 0) break;
      }
      if (truncated) {
        result = Result::Truncated;
        break;
      }
    } else {
      const LengthEntry le = kLengthTable[(bits >> 1u) & ((1u << kLengthMaxBits) - 1)];
      uint64_t b = bits >> (1u + le.codeBits);
      const unsigned length = le.base + (static_cast<unsigned>(b) & ((1u << le.extraBits) - 1));
      unsigned used = 1u + le.codeBits + le.extraBits;
      if (length == kEndLength) {
        count -= used;
        result = count < padBits ? Result::Truncated : Result::Ok;
        break;
      }
      b >>= le.extraBits;
      const unsigned de = kDistanceTable[b & 0xFFu];
      const unsigned highBits = de >> 8u;
      const unsigned lowBits = length == 2 ? 2u : dictBits;
      b >>= highBits;
      const unsigned distance =
          (((de & 0xFFu) << lowBits) | (static_cast<unsigned>(b) & ((1u << lowBits) - 1))) + 1;
      used += highBits + lowBits;
      bits >>= used;
      count -= used;
      if (count < padBits) {
        result = Result::Truncated;
        break;
      }
      if (distance > pos) {
        result = Result::BadDistance;
        break;
      }
      Copy(out + pos, distance, length);
      pos += length;
    }
    if (pos >= kFlushAt) {
      if (!Emit(s, pos)) {
        result = Result::Stopped;
        break;
      }
      std::memmove(out, out + pos - kHistory, kHistory);
      pos = kHistory;
      s.flushed = kHistory;
    }
  }
  posOut = pos;
  return result;
}

Result Decode(State& s) {
  const int mode = NextHeaderByte(s);
  if (mode < 0) return Result::Truncated;
  const int dict = NextHeaderByte(s);
  if (dict < 0) return Result::Truncated;
  if (mode > 1 || dict < 4 || dict > 6) return Result::BadHeader;
  unsigned pos = 0;
  const Result result = mode == 1 ? DecodeBody<true>(s, static_cast<unsigned>(dict), pos)
                                  : DecodeBody<false>(s, static_cast<unsigned>(dict), pos);
  return Emit(s, pos) ? result : Result::Stopped;
}

}  // namespace

Result DecodeStream(ReadFunction read, WriteFunction write, DecoderWorkArea& work, void* param) {
  State* s = new (work.bytes.data()) State;
  s->read = read;
  s->write = write;
  s->param = param;
  s->in = s->inEnd = nullptr;
  s->bits = 0;
  s->count = 0;
  s->padBits = 0;
  s->flushed = 0;
  s->eof = false;
  s->stopped = false;
  return Decode(*s);
}

}  // namespace zp::implode
