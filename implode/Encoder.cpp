// Encoder: hash-chain match finding and a shortest-path parse over the exact
// bit costs of the fixed codes, then one pass that writes the bit stream.
#include "implode/Encoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "implode/Codes.h"
#include "implode/MatchFinder.h"

namespace zp::implode {
namespace {

using namespace codes;

constexpr unsigned kMaxChain = 512;
constexpr unsigned kNiceLength = 160;

constexpr auto kLengthSymbolOf = [] {
  std::array<uint8_t, kEndLength + 1> table{};
  for (unsigned len = kMinMatch; len <= kEndLength; ++len)
    table[len] = static_cast<uint8_t>(LengthSymbol(len));
  return table;
}();

// Bits for the flag and the length part of a match.
constexpr auto kLengthCost = [] {
  std::array<uint8_t, kMaxMatch + 1> table{};
  for (unsigned len = kMinMatch; len <= kMaxMatch; ++len) {
    const unsigned s = kLengthSymbolOf[len];
    table[len] = static_cast<uint8_t>(1 + kLengthCodes[s].length + kLengthExtra[s]);
  }
  return table;
}();

// Writes bits LSB first into a buffer sized for the worst case up front
// (it still grows if that estimate is ever short).
class BitWriter {
 public:
  BitWriter(std::vector<uint8_t>& out, std::size_t maxBytes) : out_(out), pos_(out.size()) {
    out_.resize(pos_ + maxBytes + 8);
  }
  void Put(unsigned value, unsigned count) {
    acc_ |= uint64_t{value} << fill_;
    fill_ += count;
    if (fill_ >= 32) {
      if (pos_ + 8 > out_.size()) out_.resize(out_.size() * 2 + 16);
      for (int i = 0; i < 4; ++i) out_[pos_++] = static_cast<uint8_t>(acc_ >> (8 * i));
      acc_ >>= 32u;
      fill_ -= 32;
    }
  }
  void PutCode(Code c) { Put(c.bits, c.length); }
  void Finish() {
    out_.resize(pos_ + 8);
    for (; fill_ > 0; fill_ = fill_ > 8 ? fill_ - 8 : 0) {
      out_[pos_++] = static_cast<uint8_t>(acc_);
      acc_ >>= 8u;
    }
    out_.resize(pos_);
  }

 private:
  std::vector<uint8_t>& out_;
  std::size_t pos_;
  uint64_t acc_ = 0;
  unsigned fill_ = 0;
};

struct Step {
  uint16_t length;    // 1 for a literal
  uint16_t distance;
};

class Parser {
 public:
  Parser(std::span<const uint8_t> input, LiteralMode mode, unsigned dictBits)
      : in_(input), dictBits_(dictBits), finder_(input, 64u << dictBits, kMaxChain, kNiceLength) {
    for (unsigned b = 0; b < 256; ++b)
      literalCost_[b] = static_cast<uint8_t>(1 + (mode == LiteralMode::Ascii ? kLiteralLengths[b] : 8));
    for (unsigned d = 0; d < kDistanceSymbols; ++d) distanceCost_[d] = kDistanceLengths[d];
  }

  // Shortest path over positions 0..n; returns the steps in order.
  std::vector<Step> Run() {
    const unsigned n = static_cast<unsigned>(in_.size());
    constexpr uint32_t kInf = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> price(n + 1, kInf);
    std::vector<Step> into(n + 1, Step{0, 0});
    price[0] = 0;
    std::array<MatchCandidate, MatchFinder::kMaxCandidates> cands;
    unsigned i = 0;
    while (i < n) {
      const uint32_t here = price[i];
      Relax(price, into, i + 1, here + literalCost_[in_[i]], Step{1, 0});
      const unsigned pair = finder_.PairDistance(i);
      if (pair != 0 && pair <= 256 && i + 2 <= n)
        Relax(price, into, i + 2, here + MatchCost(2, pair), Step{2, static_cast<uint16_t>(pair)});
      const unsigned found = finder_.Find(i, cands.data());
      if (found > 0 && cands[found - 1].length >= kNiceLength) {
        // A long match is taken as it is; the positions it covers only go
        // into the chains.
        const MatchCandidate m = cands[found - 1];
        Relax(price, into, i + m.length, here + MatchCost(m.length, m.distance), Step{m.length, m.distance});
        for (unsigned k = i + 1; k < i + m.length; ++k) finder_.Insert(k);
        i += m.length;
        continue;
      }
      unsigned len = 3;
      for (unsigned c = 0; c < found; ++c) {
        const unsigned distance = cands[c].distance;
        const uint32_t distCost = DistanceCost(3, distance);
        for (; len <= cands[c].length; ++len)
          Relax(price, into, i + len, here + kLengthCost[len] + distCost,
                Step{static_cast<uint16_t>(len), static_cast<uint16_t>(distance)});
      }
      ++i;
    }
    std::vector<Step> steps;
    for (unsigned j = n; j > 0; j -= into[j].length) steps.push_back(into[j]);
    std::reverse(steps.begin(), steps.end());
    return steps;
  }

 private:
  static void Relax(std::vector<uint32_t>& price, std::vector<Step>& into, unsigned to,
                    uint32_t cost, Step step) {
    if (cost < price[to]) {
      price[to] = cost;
      into[to] = step;
    }
  }

  uint32_t DistanceCost(unsigned length, unsigned distance) const {
    const unsigned low = DistanceLowBits(length, dictBits_);
    return distanceCost_[(distance - 1) >> low] + low;
  }

  uint32_t MatchCost(unsigned length, unsigned distance) const {
    return kLengthCost[length] + DistanceCost(length, distance);
  }

  std::span<const uint8_t> in_;
  unsigned dictBits_;
  MatchFinder finder_;
  std::array<uint8_t, 256> literalCost_{};
  std::array<uint8_t, kDistanceSymbols> distanceCost_{};
};

unsigned DictionaryBits(unsigned dictionarySize) {
  switch (dictionarySize) {
    case 1024: return 4;
    case 2048: return 5;
    case 4096: return 6;
    default: throw std::invalid_argument("dictionary size must be 1024, 2048 or 4096");
  }
}

void PutMatch(BitWriter& w, unsigned length, unsigned distance, unsigned dictBits) {
  const unsigned s = kLengthSymbolOf[length];
  w.Put(1, 1);
  w.PutCode(kLengthCodes[s]);
  w.Put(length - kLengthBase[s], kLengthExtra[s]);
  if (length == kEndLength) return;
  const unsigned low = DistanceLowBits(length, dictBits);
  const unsigned d = distance - 1;
  w.PutCode(kDistanceCodes[d >> low]);
  w.Put(d & ((1u << low) - 1), low);
}

}  // namespace

std::vector<uint8_t> Implode(std::span<const uint8_t> input, LiteralMode mode,
                             unsigned dictionarySize) {
  const unsigned dictBits = DictionaryBits(dictionarySize);
  if (mode != LiteralMode::Binary && mode != LiteralMode::Ascii)
    throw std::invalid_argument("literal mode must be binary or ASCII");
  std::vector<uint8_t> out;
  out.push_back(static_cast<uint8_t>(mode));
  out.push_back(static_cast<uint8_t>(dictBits));
  // The parse never costs more than all literals: at most 14 bits a byte,
  // plus the end code.
  BitWriter w(out, input.size() * 14 / 8 + 8);
  const std::vector<Step> steps = Parser(input, mode, dictBits).Run();
  unsigned pos = 0;
  for (const Step& st : steps) {
    if (st.length == 1) {
      w.Put(0, 1);
      if (mode == LiteralMode::Ascii)
        w.PutCode(kLiteralCodes[input[pos]]);
      else
        w.Put(input[pos], 8);
    } else {
      PutMatch(w, st.length, st.distance, dictBits);
    }
    pos += st.length;
  }
  PutMatch(w, kEndLength, 0, dictBits);
  w.Finish();
  return out;
}

}  // namespace zp::implode
