// Encoder: input streams through a buffer holding the dictionary, one parse
// block and the longest match past it. At the smaller levels each block gets
// a shortest-path parse over the exact bit costs of the fixed codes, then its
// codes are written; the fastest levels take at each position the match that
// saves the most bits, looking one position ahead.
//
// This header holds that parse and writer with the match finder as a
// parameter; it is the encoder's own, included by Encoder.cpp and by the
// tests' reference encoder. Each includer compiles its own copy, kept in an
// unnamed namespace as when it was all one file.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "implode/Codes.h"
#include "implode/Encoder.h"
#include "implode/MatchFinder.h"

namespace zp::implode {
namespace {

using namespace codes;

inline constexpr unsigned kHistory = 4096;      // the largest dictionary
inline constexpr unsigned kBlock = 256 * 1024;  // positions written per block
inline constexpr unsigned kOverlap = 4096;      // further positions parsed with them

// How hard one level works: the finder's search depth and stopping length,
// and the parse.
struct LevelSettings {
  unsigned depth;
  unsigned nice;
  bool chains;  // the finder keeps hash chains, not trees
  bool shortestPath;
  // Shortest-path parse: a match this long is taken without parsing the
  // positions it covers. Runs give exact matches longer than the trees'
  // stopping length, and taking those as soon as they reach that length
  // would cost size.
  unsigned skip;
};

inline constexpr LevelSettings kLevels[] = {
    {16, 32, true, false, 0},      // 1
    {32, 64, true, false, 0},      // 2
    {128, 240, true, false, 0},    // 3
    {4, 16, false, true, 16},      // 4
    {8, 32, false, true, 32},      // 5
    {16, 64, false, true, 64},     // 6
    {32, 128, false, true, 160},   // 7
    {64, 240, false, true, 300},   // 8
    {256, 240, false, true, 300},  // 9: the encoder's first settings, stream for stream
};
static_assert(std::size(kLevels) == kSmallestLevel);

inline const LevelSettings& Level(unsigned level) {
  if (level < kFastestLevel || level > kSmallestLevel)
    throw std::invalid_argument("level must be 1 to 9");
  return kLevels[level - 1];
}

inline constexpr auto kLengthSymbolOf = [] {
  std::array<uint8_t, kEndLength + 1> table{};
  for (unsigned len = kMinMatch; len <= kEndLength; ++len)
    table[len] = static_cast<uint8_t>(LengthSymbol(len));
  return table;
}();

// Bits for the flag and the length part of a match.
inline constexpr auto kLengthCost = [] {
  std::array<uint8_t, kMaxMatch + 1> table{};
  for (unsigned len = kMinMatch; len <= kMaxMatch; ++len) {
    const unsigned s = kLengthSymbolOf[len];
    table[len] = static_cast<uint8_t>(1 + kLengthCodes[s].length + kLengthExtra[s]);
  }
  return table;
}();

// The flag and the length part of a match as they go out: code, then
// extra bits.
inline constexpr auto kLengthPart = [] {
  std::array<Code, kEndLength + 1> table{};
  for (unsigned len = kMinMatch; len <= kEndLength; ++len) {
    const unsigned s = kLengthSymbolOf[len];
    const unsigned bits = 1u | unsigned{kLengthCodes[s].bits} << 1u |
                          (len - kLengthBase[s]) << (1u + kLengthCodes[s].length);
    table[len] = Code{static_cast<uint16_t>(bits),
                      static_cast<uint8_t>(1 + kLengthCodes[s].length + kLengthExtra[s])};
  }
  return table;
}();

inline unsigned DictionaryBits(unsigned dictionarySize) {
  switch (dictionarySize) {
    case 1024: return 4;
    case 2048: return 5;
    case 4096: return 6;
    default: throw std::invalid_argument("dictionary size must be 1024, 2048 or 4096");
  }
}

// Writes bits LSB first into a buffer of its own, which goes to the
// caller's vector whenever it fills and at Flush.
class BitWriter {
 public:
  void Put(std::vector<uint8_t>& out, unsigned value, unsigned count) {
    acc_ |= uint64_t{value} << fill_;
    fill_ += count;
    if (fill_ >= 32) {
      for (unsigned i = 0; i < 4; ++i) buffer_[used_ + i] = static_cast<uint8_t>(acc_ >> (8 * i));
      used_ += 4;
      acc_ >>= 32u;
      fill_ -= 32;
      if (used_ == buffer_.size()) Drain(out);
    }
  }
  void Flush(std::vector<uint8_t>& out) {
    for (; fill_ > 0; fill_ = fill_ > 8 ? fill_ - 8 : 0) {
      buffer_[used_++] = static_cast<uint8_t>(acc_);
      acc_ >>= 8u;
      if (used_ == buffer_.size()) Drain(out);
    }
    acc_ = 0;
    Drain(out);
  }

 private:
  void Drain(std::vector<uint8_t>& out) {
    out.insert(out.end(), buffer_.begin(), buffer_.begin() + used_);
    used_ = 0;
  }

  uint64_t acc_ = 0;
  unsigned fill_ = 0;
  unsigned used_ = 0;
  std::array<uint8_t, 4096> buffer_;
};

// Lengths from `len` to kGroupEnd[len] share one bit cost.
inline constexpr auto kGroupEnd = [] {
  std::array<uint16_t, kMaxMatch + 1> table{};
  for (unsigned len = kMaxMatch + 1; len-- > kMinMatch;)
    table[len] = static_cast<uint16_t>(
        len < kMaxMatch && kLengthCost[len + 1] == kLengthCost[len] ? table[len + 1] : len);
  return table;
}();

// The most the length part's cost grows from one length to the next.
inline constexpr int kLargestCostStep = [] {
  int most = 0;
  for (unsigned len = kMinMatch; len < kMaxMatch; ++len)
    most = std::max(most, kLengthCost[len + 1] - kLengthCost[len]);
  return most;
}();

// The step into a parse position, packed as the position it comes from and
// its distance (0 for a literal).
inline constexpr unsigned kDistanceBits = 13;
static_assert((1u << kDistanceBits) > kHistory);
inline uint32_t PackStep(unsigned from, unsigned distance) {
  return from << kDistanceBits | distance;
}

// The lengths a position's matches reach, in segments of one distance
// cost: lengths above the previous segment's top up to `top` cost `cost`
// bits of distance.
struct Reach {
  struct Segment {
    uint16_t top;
    uint16_t cost;
  };
  std::array<Segment, 8> segment;  // distances have six different costs
  unsigned count = 0;
  uint32_t price = 0;  // price of the position
  unsigned Top() const { return count == 0 ? 0 : segment[count - 1].top; }
};

// The buffer, the parse arrays and the bit writer of one stream, with the
// match finder as a parameter.
template <typename Finder>
class StreamEncoder {
 public:
  StreamEncoder(LiteralMode mode, unsigned dictBits, Finder finder, const LevelSettings& level)
      : mode_(mode),
        dictBits_(dictBits),
        finder_(std::move(finder)),
        level_(level),
        buffer_(kHistory) {
    // A literal goes out as its flag (0) and its code in one piece.
    for (unsigned b = 0; b < 256; ++b) {
      literalCode_[b] = mode == LiteralMode::Ascii
                            ? Code{static_cast<uint16_t>(kLiteralCodes[b].bits << 1u),
                                   static_cast<uint8_t>(kLiteralCodes[b].length + 1)}
                            : Code{static_cast<uint16_t>(b << 1u), 9};
      literalCost_[b] = literalCode_[b].length;
    }
  }

  void Write(std::span<const uint8_t> input, std::vector<uint8_t>& out) {
    Header(out);
    while (!input.empty()) {
      const std::size_t n = std::min<std::size_t>(input.size(), kBufferSize - filled_);
      if (filled_ + n > buffer_.size())
        buffer_.resize(
            std::min<std::size_t>(kBufferSize, std::max(filled_ + n, 2 * buffer_.size())));
      std::memcpy(buffer_.data() + filled_, input.data(), n);
      filled_ += static_cast<unsigned>(n);
      input = input.subspan(n);
      if (filled_ == kBufferSize) EncodeBlock(false, out);
    }
  }

  void Finish(std::vector<uint8_t>& out) {
    Header(out);
    if (parsePos_ < filled_) EncodeBlock(true, out);
    PutMatch(out, kEndLength, 0);
    bits_.Flush(out);
  }

 private:
  void Header(std::vector<uint8_t>& out) {
    if (headerDone_) return;
    out.push_back(static_cast<uint8_t>(mode_));
    out.push_back(static_cast<uint8_t>(dictBits_));
    headerDone_ = true;
  }

  // Codes a block from parsePos_, the last one to the end of the input, then
  // drops the front of the buffer that the dictionary no longer needs.
  void EncodeBlock(bool last, std::vector<uint8_t>& out) {
    if (level_.shortestPath) {
      EncodeParsedBlock(last, out);
    } else {
      EncodeGreedyBlock(last, out);
    }
    if (last || parsePos_ <= kHistory) return;
    const unsigned shift = parsePos_ - kHistory;
    std::memmove(buffer_.data(), buffer_.data() + shift, filled_ - shift);
    filled_ -= shift;
    parsePos_ -= shift;
    seen_ -= shift;
    keptFrom_ -= std::min(keptFrom_, shift);
    ahead_.at -= std::min(ahead_.at, shift);
    finder_.Rebase(shift);
  }

  // The shortest-path parse of a block: any but the last parses kBlock +
  // kOverlap positions but writes only up to the first step of the best
  // path at or after kBlock: the overlap lets that path settle, and the next
  // block starts where the written part ends.
  void EncodeParsedBlock(bool last, std::vector<uint8_t>& out) {
    const unsigned n = last ? filled_ - parsePos_ : kBlock + kOverlap;
    Parse(parsePos_, n, last ? n : kBlock);
    // The prices are done with: they take the best path's forward links.
    uint32_t* next = price_.get();
    for (unsigned j = n; j > 0;) {
      const unsigned from = into_[j] >> kDistanceBits;
      next[from] = j;
      j = from;
    }
    const unsigned cut = last ? n : kBlock;
    unsigned at = 0;
    while (at < cut) {
      const unsigned to = next[at];
      const unsigned pos = parsePos_ + at;
      if (to == at + 1) {
        bits_.Put(out, literalCode_[buffer_[pos]].bits, literalCode_[buffer_[pos]].length);
      } else {
        PutMatch(out, to - at, into_[to] & ((1u << kDistanceBits) - 1));
      }
      at = to;
    }
    parsePos_ += at;
  }

  // A match one position offers: its length (0 for none worth taking), its
  // distance and the bits it saves against coding its bytes as literals.
  struct Choice {
    unsigned at = 0;
    unsigned length = 0;
    unsigned distance = 0;
    int gain = 0;
  };

  // Of the lengths the finder lists for `pos`, the one saving the most bits;
  // each candidate is weighed at its full length, which costs at most a bit
  // more than any shorter one at the same distance.
  [[gnu::always_inline]] Choice BestAt(unsigned pos) {
    std::array<MatchCandidate, Finder::kMaxCandidates> found;
    unsigned pair = 0;
    const uint8_t* data = buffer_.data();
    const unsigned count = finder_.Find(data, pos, filled_, found.data(), pair);
    seen_ = pos + 1;
    // Kept apart rather than in a Choice: the compiler would put one on the
    // stack and read it back before the writes reached it.
    unsigned bestLength = 0, bestDistance = 0;
    int bestGain = 0;
    const uint8_t* here = data + pos;
    if (pair != 0) {
      const int gain =
          literalCost_[here[0]] + literalCost_[here[1]] - static_cast<int>(MatchCost(2, pair));
      if (gain > 0) {
        bestLength = 2;
        bestDistance = pair;
        bestGain = gain;
      }
    }
    for (unsigned c = 0; c < count; ++c) {
      const unsigned top = found[c].length;
      const int literals = static_cast<int>(
          mode_ == LiteralMode::Binary ? 9 * top : literalBits_[pos + top] - literalBits_[pos]);
      const int gain = literals - static_cast<int>(MatchCost(top, found[c].distance));
      if (gain > bestGain) {
        bestLength = top;
        bestDistance = found[c].distance;
        bestGain = gain;
      }
    }
    return Choice{pos, bestLength, bestDistance, bestGain};
  }

  // Codes kBlock positions from parsePos_ (the last block: all that is
  // left), taking at each position the match that saves the most bits,
  // unless a literal and the next position's match save more; the match
  // found there is kept in ahead_ for the next step.
  void EncodeGreedyBlock(bool last, std::vector<uint8_t>& out) {
    const unsigned stop = last ? filled_ : parsePos_ + kBlock;
    const uint8_t* data = buffer_.data();
    unsigned pos = parsePos_;
    if (mode_ == LiteralMode::Ascii) {
      literalBits_.resize(filled_ + 1);
      literalBits_[pos] = 0;
      for (unsigned k = pos; k < filled_; ++k)
        literalBits_[k + 1] = literalBits_[k] + literalCost_[data[k]];
    }
    while (pos < stop) {
      Choice c = pos < seen_ && ahead_.at == pos ? ahead_ : BestAt(pos);
      if (c.length != 0 && pos + 1 < filled_) {
        // Each way is weighed to where the later of the two matches ends,
        // the bytes the earlier leaves to that point credited with what
        // matches save on average.
        ahead_ = BestAt(pos + 1);
        const unsigned horizon = std::max(pos + c.length, pos + 1 + ahead_.length);
        const int now =
            8 * c.gain + lookAheadCredit_ * static_cast<int>(horizon - (pos + c.length));
        const int later = 8 * ahead_.gain +
                          lookAheadCredit_ * static_cast<int>(horizon - (pos + 1 + ahead_.length));
        if (later > now) c.length = 0;
      }
      if (c.length == 0) {
        bits_.Put(out, literalCode_[data[pos]].bits, literalCode_[data[pos]].length);
        ++pos;
        continue;
      }
      PutMatch(out, c.length, c.distance);
      for (unsigned k = seen_; k < pos + c.length; ++k) finder_.Skip(data, k, filled_);
      seen_ = std::max(seen_, pos + c.length);
      pos += c.length;
    }
    parsePos_ = pos;
  }

  // What the finder said about one position, kept for positions a later
  // block parses again.
  struct Visit {
    uint32_t first = 0;  // index into the candidate store
    uint16_t count = 0;
    uint16_t pair = 0;
  };

  // Shortest path over n positions from `start`; price_ and into_ are indexed
  // from start. Positions the finder has seen already take their matches
  // from the visits kept by the previous block; positions from `keepFrom`
  // on are kept for the next one.
  void Parse(unsigned start, unsigned n, unsigned keepFrom) {
    // Prices stay below 2^31, so they compare the same signed or unsigned.
    constexpr uint32_t kInf = std::numeric_limits<int32_t>::max();
    const unsigned total = n + kMaxMatch + 1;
    if (capacity_ < total) {
      price_ = std::make_unique_for_overwrite<uint32_t[]>(total);
      into_ = std::make_unique_for_overwrite<uint32_t[]>(total);
      capacity_ = total;
    }
    // Prices are set to "unreached" a stretch at a time just ahead of the
    // relaxations, while that part of the arrays is in the cache anyway.
    unsigned ready = 0;
    const auto prepare = [&](unsigned upTo) {
      if (upTo <= ready) return;
      const unsigned to = std::min(total, std::max(upTo, ready + 4096));
      std::fill(price_.get() + ready, price_.get() + to, kInf);
      std::fill(into_.get() + ready, into_.get() + to, 0u);
      ready = to;
    };
    prepare(kMaxMatch + 1);
    price_[0] = 0;
    const uint8_t* data = buffer_.data();
    std::array<MatchCandidate, Finder::kMaxCandidates> found;
    std::swap(kept_, keeping_);
    std::swap(keptMatches_, keepingMatches_);
    const unsigned oldFrom = keptFrom_;
    keptFrom_ = start + keepFrom;
    keeping_.assign(n - std::min(n, keepFrom), Visit{});
    keepingMatches_.clear();
    std::array<Reach, 2> reaches;
    Reach* previous = &reaches[0];
    Reach* current = &reaches[1];
    unsigned i = 0;
    while (i < n) {
      prepare(i + kMaxMatch + 1);
      const unsigned pos = start + i;
      const uint32_t here = price_[i];
      Relax(i + 1, here + literalCost_[data[pos]], PackStep(i, 0));
      unsigned pair = 0, count = 0;
      const MatchCandidate* cands = found.data();
      if (pos < seen_) {
        if (pos >= oldFrom && pos - oldFrom < kept_.size()) {
          const Visit& v = kept_[pos - oldFrom];
          pair = v.pair;
          count = v.count;
          cands = keptMatches_.data() + v.first;
        }
      } else {
        count = finder_.Find(data, pos, filled_, found.data(), pair);
        seen_ = pos + 1;
      }
      if (i >= keepFrom) {
        keeping_[i - keepFrom] = Visit{static_cast<uint32_t>(keepingMatches_.size()),
                                       static_cast<uint16_t>(count), static_cast<uint16_t>(pair)};
        keepingMatches_.insert(keepingMatches_.end(), cands, cands + count);
      }
      if (pair != 0) Relax(i + 2, here + MatchCost(2, pair), PackStep(i, pair));
      if (count > 0 && cands[count - 1].length >= level_.skip && i + cands[count - 1].length <= n) {
        // A long match is taken as it is; the positions it covers only go
        // into the finder.
        const MatchCandidate m = cands[count - 1];
        Relax(i + m.length, here + MatchCost(m.length, m.distance), PackStep(i, m.distance));
        for (unsigned k = std::max(pos + 1, seen_); k < pos + m.length; ++k)
          finder_.Skip(data, k, filled_);
        seen_ = std::max(seen_, pos + m.length);
        i += m.length;
        previous->count = 0;
        continue;
      }
      RelaxMatches(i, here, cands, count, *previous, *current);
      std::swap(previous, current);
      ++i;
    }
  }

  // Relaxes every length the candidates reach from position i and notes
  // them in `reach`. Candidates whose distances cost the same bits are
  // relaxed as one, with the farthest, which reaches every length of the
  // nearer ones: the prices come out the same as candidate by candidate.
  //
  // Lengths above the short ones leave out what cannot lower a price: the
  // previous position reached the same end with one more byte of its own
  // matches, and a price is never above what a relaxation offered. Where
  // this position's offer is no cheaper, only the lengths where the length
  // code grows can win; where it is dearer by at least the largest growth,
  // none can. The prices and steps come out the same as relaxing everything.
  [[gnu::always_inline]] void RelaxMatches(unsigned i, uint32_t here, const MatchCandidate* cands,
                                           unsigned count, const Reach& previous, Reach& reach) {
    reach.count = 0;
    reach.price = here;
    if (count == 0) return;
    unsigned len = 3;
    unsigned k = 0;
    const unsigned previousTop = previous.Top();
    uint32_t cost = DistanceCost(3, cands[0].distance);
    for (unsigned c = 0; c < count;) {
      unsigned end = c + 1;
      uint32_t nextCost = 0;
      while (end < count && (nextCost = DistanceCost(3, cands[end].distance)) == cost) ++end;
      const unsigned top = cands[end - 1].length;
      const uint32_t base = here + cost;
      const uint32_t step = PackStep(i, cands[end - 1].distance);
      reach.segment[reach.count++] =
          Reach::Segment{static_cast<uint16_t>(top), static_cast<uint16_t>(cost)};
      if (len <= kShortTop) {
        const unsigned last = std::min<unsigned>(top, kShortTop);
        RelaxShort(i, len, last, base, step);
        len = last + 1;
      }
      while (len <= top) {
        if (len + 1 > previousTop) {
          RelaxLong(i, len, top, base, step);
          len = top + 1u;
          break;
        }
        while (previous.segment[k].top < len + 1) ++k;
        const unsigned last = std::min<unsigned>(top, previous.segment[k].top - 1u);
        const int64_t margin = int64_t{base} - (int64_t{previous.price} + previous.segment[k].cost);
        if (margin < 0) {
          RelaxLong(i, len, last, base, step);
        } else if (margin < kLargestCostStep) {
          for (unsigned e = kGroupEnd[len]; e <= last; e = kGroupEnd[e + 1])
            if (kLengthCost[e + 1] - kLengthCost[e] > margin)
              Relax(i + e, base + kLengthCost[e], step);
        }
        len = last + 1;
      }
      c = end;
      cost = nextCost;
    }
  }

  // Relax for the lengths lo..hi, all above kShortTop, from position i
  // with one distance.
  void RelaxLong(unsigned i, unsigned lo, unsigned hi, uint32_t base, uint32_t step) {
    for (unsigned len = lo; len <= hi;) {
      const unsigned last = std::min<unsigned>(kGroupEnd[len], hi);
      RelaxRange(i + len, i + last + 1, base + kLengthCost[len], step);
      len = last + 1;
    }
  }

  // Without a branch: whether an offer wins is hard to predict.
  void Relax(unsigned to, uint32_t cost, uint32_t step) {
    const uint32_t old = price_[to];
    const uint32_t wins = 0u - static_cast<uint32_t>(cost < old);
    price_[to] = old ^ ((old ^ cost) & wins);
    into_[to] ^= (into_[to] ^ step) & wins;
  }

  // Relax for the lengths lo..hi, at most kShortTop, from position i: with
  // SSE2 one fixed pass over all short lengths, as the spans of short
  // lengths vary too much from one candidate to the next for loops to run
  // well on them.
  static constexpr unsigned kShortTop = 3 + 15;
  void RelaxShort(unsigned i, unsigned lo, unsigned hi, uint32_t base, uint32_t step) {
#if defined(__SSE2__)
    static constexpr auto kLanes = [] {
      std::array<std::array<int32_t, 16>, 2> lanes{};  // length, its cost
      for (unsigned k = 0; k < 16; ++k) {
        lanes[0][k] = static_cast<int32_t>(3 + k);
        lanes[1][k] = kLengthCost[3 + k];
      }
      return lanes;
    }();
    const __m128i below = _mm_set1_epi32(static_cast<int32_t>(lo) - 1);
    const __m128i above = _mm_set1_epi32(static_cast<int32_t>(hi) + 1);
    const __m128i b = _mm_set1_epi32(static_cast<int32_t>(base));
    const __m128i s = _mm_set1_epi32(static_cast<int32_t>(step));
    for (unsigned k = (lo - 3) & ~3u; k <= hi - 3; k += 4) {
      const __m128i len = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kLanes[0][k]));
      const __m128i cost =
          _mm_add_epi32(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kLanes[1][k])));
      auto* p = reinterpret_cast<__m128i*>(price_.get() + i + 3 + k);
      auto* f = reinterpret_cast<__m128i*>(into_.get() + i + 3 + k);
      const __m128i old = _mm_loadu_si128(p);
      const __m128i better =
          _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(len, below), _mm_cmplt_epi32(len, above)),
                        _mm_cmpgt_epi32(old, cost));
      _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(better, cost), _mm_andnot_si128(better, old)));
      _mm_storeu_si128(
          f, _mm_or_si128(_mm_and_si128(better, s), _mm_andnot_si128(better, _mm_loadu_si128(f))));
    }
#else
    for (unsigned len = lo; len <= hi; ++len) Relax(i + len, base + kLengthCost[len], step);
#endif
  }

  // Relax for every position in [from, to) at once.
  void RelaxRange(unsigned from, unsigned to, uint32_t cost, uint32_t step) {
    uint32_t* price = price_.get();
    uint32_t* into = into_.get();
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int32_t>(cost));
    const __m128i s = _mm_set1_epi32(static_cast<int32_t>(step));
    for (; from + 4 <= to; from += 4) {
      auto* p = reinterpret_cast<__m128i*>(price + from);
      auto* f = reinterpret_cast<__m128i*>(into + from);
      const __m128i old = _mm_loadu_si128(p);
      const __m128i better = _mm_cmpgt_epi32(old, c);
      _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(better, c), _mm_andnot_si128(better, old)));
      _mm_storeu_si128(
          f, _mm_or_si128(_mm_and_si128(better, s), _mm_andnot_si128(better, _mm_loadu_si128(f))));
    }
#endif
    for (; from < to; ++from) {
      if (cost < price[from]) {
        price[from] = cost;
        into[from] = step;
      }
    }
  }

  uint32_t DistanceCost(unsigned length, unsigned distance) const {
    const unsigned low = DistanceLowBits(length, dictBits_);
    return kDistanceLengths[(distance - 1) >> low] + low;
  }

  uint32_t MatchCost(unsigned length, unsigned distance) const {
    return kLengthCost[length] + DistanceCost(length, distance);
  }

  // A match goes out as one piece of at most 30 bits: the flag, the
  // length code and its extra bits, the distance code and its low bits.
  void PutMatch(std::vector<uint8_t>& out, unsigned length, unsigned distance) {
    const Code& lengthPart = kLengthPart[length];
    if (length == kEndLength) {
      bits_.Put(out, lengthPart.bits, lengthPart.length);
      return;
    }
    const unsigned low = DistanceLowBits(length, dictBits_);
    const unsigned d = distance - 1;
    const Code& code = kDistanceCodes[d >> low];
    const uint32_t distancePart = code.bits | (d & ((1u << low) - 1)) << code.length;
    bits_.Put(out, lengthPart.bits | distancePart << lengthPart.length,
              lengthPart.length + code.length + low);
  }

  LiteralMode mode_;
  unsigned dictBits_;
  Finder finder_;
  LevelSettings level_;
  static constexpr unsigned kBufferSize = kHistory + kBlock + kOverlap + kMaxMatch;
  std::vector<uint8_t> buffer_;  // grows to kBufferSize as input arrives
  unsigned filled_ = 0;
  unsigned parsePos_ = 0;
  // Cheapest known cost of reaching each block position, and the packed
  // step that gets there.
  std::unique_ptr<uint32_t[]> price_;
  std::unique_ptr<uint32_t[]> into_;
  unsigned capacity_ = 0;
  unsigned seen_ = 0;  // positions before this one have been through the finder
  std::vector<Visit> kept_, keeping_;
  std::vector<MatchCandidate> keptMatches_, keepingMatches_;
  unsigned keptFrom_ = 0;  // buffer position of kept_[0]
  Choice ahead_;           // the look ahead's match
  // In eighths of a bit, what a byte coded by some later match saves on
  // average: more for binary literals, which cost more.
  const int lookAheadCredit_ = mode_ == LiteralMode::Ascii ? 8 : 24;
  // ASCII: the bits of the literals from the block's first position to
  // each buffer position.
  std::vector<uint32_t> literalBits_;
  BitWriter bits_;
  bool headerDone_ = false;
  std::array<uint8_t, 256> literalCost_{};
  std::array<Code, 256> literalCode_{};
};

inline void CheckMode(LiteralMode mode) {
  if (mode != LiteralMode::Binary && mode != LiteralMode::Ascii)
    throw std::invalid_argument("literal mode must be binary or ASCII");
}

}  // namespace

}  // namespace zp::implode
