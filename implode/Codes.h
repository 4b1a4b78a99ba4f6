// The fixed prefix codes and length/distance layout of the implode format,
// shared by the decoder and the encoder. Everything here is built at compile
// time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zp::implode::codes {

inline constexpr unsigned kLiteralSymbols = 256;
inline constexpr unsigned kLengthSymbols = 16;
inline constexpr unsigned kDistanceSymbols = 64;

inline constexpr unsigned kMinMatch = 2;
inline constexpr unsigned kMaxMatch = 518;
inline constexpr unsigned kEndLength = 519;  // length code 15 with extra value 255

// Code lengths in run form: each byte is (repeat - 1) << 4 | bit length, for
// consecutive symbols starting at 0.
inline constexpr uint8_t kLiteralRuns[] = {
    11, 124, 8,   7,   28,  7,   188, 13, 76, 4,  10, 8,  12, 10, 12, 10, 8,  23, 8,  9,
    7,  6,   7,   8,   7,   6,   55,  8,  23, 24, 12, 11, 7,  9,  11, 12, 6,  7,  22, 5,
    7,  24,  6,   11,  9,   6,   7,   22, 7,  11, 38, 7,  9,  8,  25, 11, 8,  11, 9,  12,
    8,  12,  5,   38,  5,   38,  5,   11, 7,  5,  6,  21, 6,  10, 53, 8,  7,  24, 10, 27,
    44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
inline constexpr uint8_t kLengthRuns[] = {2, 35, 36, 53, 38, 23};
inline constexpr uint8_t kDistanceRuns[] = {2, 20, 53, 230, 247, 151, 248};

// Length symbol -> smallest length and number of extra bits.
inline constexpr std::array<uint16_t, kLengthSymbols> kLengthBase = {
    3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
inline constexpr std::array<uint8_t, kLengthSymbols> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0,
                                                                     1, 2, 3, 4, 5, 6, 7, 8};

// One code word as it appears in the bit stream: `bits` holds the first
// stream bit in bit 0.
struct Code {
  uint16_t bits = 0;
  uint8_t length = 0;
};

template <std::size_t N, std::size_t R>
constexpr std::array<uint8_t, N> ExpandRuns(const uint8_t (&runs)[R]) {
  std::array<uint8_t, N> lengths{};
  std::size_t symbol = 0;
  for (uint8_t run : runs) {
    for (unsigned i = 0; i <= (run >> 4u); ++i) lengths[symbol++] = run & 15u;
  }
  return lengths;
}

// Canonical code assignment (shorter codes first, then by symbol), with the
// code sent most significant bit first and every bit inverted.
template <std::size_t N>
constexpr std::array<Code, N> BuildCodes(const std::array<uint8_t, N>& lengths) {
  std::array<unsigned, 16> count{};
  for (uint8_t len : lengths) ++count[len];
  count[0] = 0;
  std::array<unsigned, 16> next{};
  unsigned code = 0;
  for (unsigned len = 1; len < 16; ++len) {
    code = (code + count[len - 1]) << 1u;
    next[len] = code;
  }
  std::array<Code, N> codes{};
  for (std::size_t s = 0; s < N; ++s) {
    const unsigned len = lengths[s];
    const unsigned value = next[len]++;
    unsigned stream = 0;
    for (unsigned b = 0; b < len; ++b) {
      const unsigned bit = ((value >> (len - 1 - b)) & 1u) ^ 1u;
      stream |= bit << b;
    }
    codes[s] = Code{static_cast<uint16_t>(stream), static_cast<uint8_t>(len)};
  }
  return codes;
}

inline constexpr auto kLiteralLengths = ExpandRuns<kLiteralSymbols>(kLiteralRuns);
inline constexpr auto kLengthLengths = ExpandRuns<kLengthSymbols>(kLengthRuns);
inline constexpr auto kDistanceLengths = ExpandRuns<kDistanceSymbols>(kDistanceRuns);

inline constexpr auto kLiteralCodes = BuildCodes(kLiteralLengths);
inline constexpr auto kLengthCodes = BuildCodes(kLengthLengths);
inline constexpr auto kDistanceCodes = BuildCodes(kDistanceLengths);

inline constexpr unsigned kLiteralMaxBits = 13;
inline constexpr unsigned kLengthMaxBits = 7;
inline constexpr unsigned kDistanceMaxBits = 8;

// Length symbol for a match length 2..519.
constexpr unsigned LengthSymbol(unsigned length) {
  if (length == 2) return 1;
  if (length == 3) return 0;
  unsigned symbol = 2;
  while (symbol + 1 < kLengthSymbols && kLengthBase[symbol + 1] <= length) ++symbol;
  return symbol;
}

// Low distance bits: 2 for a length-2 match, the dictionary bits otherwise.
constexpr unsigned DistanceLowBits(unsigned length, unsigned dictionaryBits) {
  return length == 2 ? 2u : dictionaryBits;
}

}  // namespace zp::implode::codes
