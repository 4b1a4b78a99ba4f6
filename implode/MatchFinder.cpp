#include "implode/MatchFinder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "implode/Codes.h"

namespace zp::implode {
namespace {

constexpr unsigned kHashBits = 13;
constexpr int32_t kNone = -1;
static_assert(kPairDistanceLimit == 256, "the pair table keeps 8 bits of offset");

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// Length of the common run of p and q from `start`, at most `limit`. Most
// end within eight bytes; past those, 16 at a time while they last.
inline unsigned MatchLength(const uint8_t* p, const uint8_t* q, unsigned start, unsigned limit) {
  unsigned n = start;
  if (n + 8 <= limit) {
    const uint64_t x = Load64(p + n) ^ Load64(q + n);
    if (x != 0) return n + (static_cast<unsigned>(std::countr_zero(x)) >> 3u);
    n += 8;
  }
#if defined(__SSE2__)
  while (n + 16 <= limit) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + n));
    const unsigned differ =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))) ^ 0xFFFFu;
    if (differ != 0) return n + static_cast<unsigned>(std::countr_zero(differ));
    n += 16;
  }
#endif
  while (n + 8 <= limit) {
    const uint64_t x = Load64(p + n) ^ Load64(q + n);
    if (x != 0) return n + (static_cast<unsigned>(std::countr_zero(x)) >> 3u);
    n += 8;
  }
  while (n < limit && p[n] == q[n]) ++n;
  return n;
}

inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// First position from `from` on, at most `end`, that does not hold b.
inline unsigned RunEnd(const uint8_t* data, unsigned from, unsigned end, uint8_t b) {
  const uint64_t pattern = 0x0101010101010101ull * b;
  while (from + 8 <= end) {
    const uint64_t x = Load64(data + from) ^ pattern;
    if (x != 0) return from + (static_cast<unsigned>(std::countr_zero(x)) >> 3u);
    from += 8;
  }
  while (from < end && data[from] == b) ++from;
  return from;
}

// Up to four bytes from p, the first in the low byte; zeros past `count`.
inline uint32_t Word(const uint8_t* p, unsigned count) {
  if (count >= 4) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
  }
  uint32_t v = 0;
  for (unsigned i = 0; i < count; ++i) v |= uint32_t{p[i]} << (8 * i);
  return v;
}

// Of the first three bytes of a word.
inline unsigned Hash3(uint32_t word) {
  return ((word & 0xFFFFFFu) * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

TreeMatchFinder::TreeMatchFinder(unsigned window, unsigned depth, unsigned nice, bool chains)
    : window_(window),
      depth_(depth),
      nice_(nice),
      chains_(chains),
      distanceShift_(std::max(std::bit_width(window / codes::kDistanceSymbols), 1u) - 1),
      head_(1u << kHashBits, kNone),
      ringMask_(std::bit_ceil(window + 1) - 1),
      child_(new int32_t[2 * (ringMask_ + 1)]),
      lastPair_(1u << 16, 0),
      runs_(new Run[kRuns]),
      lastRun_(256, 0),
      longest_(codes::kMaxMatch + 1) {
  // The last code also takes any distance beyond it.
  costEnd_[codes::kDistanceSymbols - 1] = static_cast<uint16_t>(window);
  for (unsigned s = codes::kDistanceSymbols - 1; s-- > 0;) {
    const bool last = codes::kDistanceLengths[s + 1] != codes::kDistanceLengths[s];
    costEnd_[s] =
        last ? static_cast<uint16_t>(std::min(window, (s + 1) << distanceShift_)) : costEnd_[s + 1];
  }
}

void TreeMatchFinder::Rebase(unsigned shift) {
  const auto move = [shift](std::vector<int32_t>& v) {
    for (int32_t& p : v)
      p = p >= static_cast<int32_t>(shift) ? p - static_cast<int32_t>(shift) : kNone;
  };
  move(head_);
  for (int32_t* p = child_.get(); p != child_.get() + 2 * (ringMask_ + 1); ++p)
    *p = *p >= static_cast<int32_t>(shift) ? *p - static_cast<int32_t>(shift) : kNone;
  base_ += shift;
  ringOffset_ = static_cast<unsigned>(base_ & ringMask_);
}

// Inserts `pos` as the new root of its hash's tree, splitting the old tree
// into the parts that sort below and above it; on the way down the nodes met
// are the candidates, newest first, each sharing at least as many bytes with
// `pos` as the smaller of the two sides' best so far.
template <bool kRecord>
unsigned TreeMatchFinder::Advance(const uint8_t* data, unsigned pos, unsigned end,
                                  MatchCandidate* out, unsigned& pair) {
  pair = 0;
  if (pos + 2 > end) return 0;
  const uint32_t word = Word(data + pos, end - pos);
  // The table holds the low 8 bits of the stream offset where each pair was
  // last seen, which give the distance up to kPairDistanceLimit; it counts
  // once the bytes confirm it, and then it is the nearest, as a nearer copy
  // would have replaced it.
  const uint8_t here8 = static_cast<uint8_t>(base_ + pos);
  uint8_t& last = lastPair_[word & 0xFFFFu];
  if (pos + 3 <= end) __builtin_prefetch(&lastPair_[(word >> 8u) & 0xFFFFu]);
  if (kRecord) {
    const unsigned low = static_cast<uint8_t>(here8 - last);
    const unsigned d = low != 0 ? low : kPairDistanceLimit;
    if (d <= pos && Load16(data + pos - d) == Load16(data + pos)) pair = d;
  }
  last = here8;
  if (pos + 3 > end) return 0;
  if (((word ^ (word >> 8u)) & 0xFFFFu) == 0) {
    // Most run positions continue the newest run, listed and not to be
    // extended, and only need its matches.
    if (kRecord && runCount_ != 0 && earlierListed_ && pos > 0 && data[pos - 1] == data[pos]) {
      const Run& run = runs_[runCount_ & (kRuns - 1)];
      if (base_ + pos < run.end && !(runReachedEnd_ && run.end < base_ + end))
        return RunFollow(pos, end, out);
    }
    return InRun<kRecord>(data, pos, end, out);
  }
  if (chains_) return ChainSearch<kRecord>(data, pos, end, out, word);
  const unsigned limit = std::min<unsigned>(codes::kMaxMatch, end - pos);
  const unsigned nice = std::min(nice_, limit);
  const uint8_t* here = data + pos;
  const unsigned h = Hash3(word);
  if (pos + 4 <= end) __builtin_prefetch(&head_[Hash3(word >> 8u)]);
  int32_t node = head_[h];
  head_[h] = static_cast<int32_t>(pos);
  const unsigned ringOffset = ringOffset_, ringMask = ringMask_;
  const auto slot = [ringOffset, ringMask](int32_t p) {
    return 2 * ((static_cast<unsigned>(p) + ringOffset) & ringMask);
  };
  int32_t* smaller = &child_[slot(static_cast<int32_t>(pos))];
  int32_t* larger = smaller + 1;
  // No node is older than the window, and kNone is below every node.
  const int32_t cutoff = static_cast<int32_t>(std::max(pos, window_) - window_);
  unsigned found = 0, seen = 0, kept = 0;
  unsigned best = 2;
  unsigned smallerLen = 0, largerLen = 0, len = 0;
  unsigned depth = depth_;
  unsigned sameCost = 0;  // the farthest distance costing the same as the last listed
  while (node >= cutoff && depth-- > 0) {
    const uint8_t* there = data + node;
    int32_t* children = &child_[slot(node)];
    // Leaves len as it is when the node differs there, and then it is no
    // more than best. Without recording, lengths past `nice` make no
    // difference.
    len = MatchLength(there, here, len, kRecord ? limit : nice);
    if (kRecord && len > best) {
      best = len;
      const unsigned distance = pos - static_cast<unsigned>(node);
      const MatchCandidate m{static_cast<uint16_t>(len), static_cast<uint16_t>(distance)};
      // Of candidates whose distances cost the same only the last is
      // listed. Only the first kMaxCandidates - 1 candidates found count
      // that way; after them just the last one found does (see Capped).
      if (seen >= kMaxCandidates - 1) {
        out[kept] = m;
        found = kept + 1;
      } else if (distance <= sameCost) {
        out[found - 1] = m;
      } else {
        out[found++] = m;
        sameCost = SameCostEnd(distance);
      }
      if (++seen == kMaxCandidates - 1) kept = found;
    }
    if (len >= nice) {
      *smaller = children[0];
      *larger = children[1];
      return seen < kMaxCandidates ? found : Capped(out, kept);
    }
    if (there[len] < here[len]) {
      *smaller = node;
      smaller = children + 1;
      node = *smaller;
      smallerLen = len;
      len = std::min(len, largerLen);
    } else {
      *larger = node;
      larger = children;
      node = *larger;
      largerLen = len;
      len = std::min(len, smallerLen);
    }
  }
  *smaller = kNone;
  *larger = kNone;
  return seen < kMaxCandidates ? found : Capped(out, kept);
}

// Puts `pos` at the head of its hash's chain; with kRecord first walks the
// chain, newest first, for candidates. Distances only grow along it, so
// the candidates of one distance cost merge into the last one found.
template <bool kRecord>
unsigned TreeMatchFinder::ChainSearch(const uint8_t* data, unsigned pos, unsigned end,
                                      MatchCandidate* out, uint32_t word) {
  const unsigned h = Hash3(word);
  int32_t node = head_[h];
  head_[h] = static_cast<int32_t>(pos);
  const unsigned ringOffset = ringOffset_, ringMask = ringMask_;
  child_[2 * ((pos + ringOffset) & ringMask)] = node;
  if (!kRecord) return 0;
  const unsigned limit = std::min<unsigned>(codes::kMaxMatch, end - pos);
  const unsigned nice = std::min(nice_, limit);
  const uint8_t* here = data + pos;
  const int32_t cutoff = static_cast<int32_t>(std::max(pos, window_) - window_);
  unsigned found = 0, best = 2, sameCost = 0;
  for (unsigned depth = depth_; node >= cutoff && depth-- > 0;
       node = child_[2 * ((static_cast<unsigned>(node) + ringOffset) & ringMask)]) {
    const uint8_t* there = data + node;
    // A longer match has to agree at `best` and the byte before first.
    if (Load16(there + best - 1) != Load16(here + best - 1)) continue;
    const unsigned len = MatchLength(there, here, 0, limit);
    if (len <= best) continue;
    best = len;
    const unsigned distance = pos - static_cast<unsigned>(node);
    const MatchCandidate m{static_cast<uint16_t>(len), static_cast<uint16_t>(distance)};
    if (distance <= sameCost) {
      out[found - 1] = m;
    } else {
      out[found++] = m;
      sameCost = SameCostEnd(distance);
    }
    if (len >= nice) break;
  }
  return found;
}

// The list had room for kMaxCandidates - 1 candidates and the last one
// found, which follows the `kept` merged ones in `out`, merging with the
// last of them when its distance costs the same.
unsigned TreeMatchFinder::Capped(MatchCandidate* out, unsigned kept) const {
  if (DistanceCost(out[kept].distance) != DistanceCost(out[kept - 1].distance)) return kept + 1;
  out[kept - 1] = out[kept];
  return kept;
}

// A position starting with three bytes b is in a run of b reaching `m`
// bytes from it. Matches come from the run itself (distance 1, length m) or
// from an earlier run of b ending at e with length L: taking its last
// min(L, m) bytes gives exactly L when L < m, and m plus the agreement of the
// bytes after both runs when L >= m; its last j bytes give length j.
template <bool kRecord>
unsigned TreeMatchFinder::InRun(const uint8_t* data, unsigned pos, unsigned end,
                                MatchCandidate* out) {
  const uint64_t at = base_ + pos;
  const uint8_t b = data[pos];
  Run* run = &runs_[runCount_ & (kRuns - 1)];
  // A position inside the newest run has that run's byte.
  if (runCount_ != 0 && at < run->end) {
    if (runReachedEnd_ && run->end < base_ + end) [[unlikely]] {
      run->end = base_ + RunEnd(data, static_cast<unsigned>(run->end - base_), end, b);
      runReachedEnd_ = run->end == base_ + end;
      earlierListed_ = false;
    }
  } else {
    ++runCount_;
    run = &runs_[runCount_ & (kRuns - 1)];
    *run = Run{at, base_ + RunEnd(data, pos, end, b), lastRun_[b]};
    lastRun_[b] = runCount_;
    runReachedEnd_ = run->end == base_ + end;
    earlierListed_ = false;
  }
  if (!kRecord) return 0;
  if (!earlierListed_) ListEarlierRuns(data, pos, end);
  if (pos == 0 || data[pos - 1] != b) return RunStart(pos, end, out);
  return RunFollow(pos, end, out);
}

// A position after the first of the newest run, listed; see InRun. The run
// itself gives every length up to m, so an earlier run adds only what lies
// beyond: m plus its tail, which needs it to be at least m long and wholly
// in the window; see ListEarlierRuns for those left.
inline unsigned TreeMatchFinder::RunFollow(unsigned pos, unsigned end, MatchCandidate* out) const {
  const unsigned limit = std::min<unsigned>(codes::kMaxMatch, end - pos);
  const uint64_t m = runs_[runCount_ & (kRuns - 1)].end - (base_ + pos);
  unsigned best = static_cast<unsigned>(std::min<uint64_t>(m, limit));
  out[0] = MatchCandidate{static_cast<uint16_t>(best), 1};
  if (best >= limit) return 1;
  unsigned found = 1;
  unsigned sameCost = costEnd_[0];  // the farthest distance costing the same as the last listed
  for (const Beyond& e : beyond_) {
    if (e.length < m) continue;
    const unsigned top = std::min(limit, static_cast<unsigned>(m) + e.tail);
    if (top <= best) continue;
    best = top;
    const MatchCandidate c{static_cast<uint16_t>(top), e.distance};
    if (e.distance <= sameCost) {
      out[found - 1] = c;
    } else {
      out[found++] = c;
      sameCost = e.sameCost;
    }
  }
  return found;
}

// The first position of a run of m bytes; see InRun. Of the lengths that
// distances of one cost offer only the longest is listed; there are fewer
// costs than places.
unsigned TreeMatchFinder::RunStart(unsigned pos, unsigned end, MatchCandidate* out) const {
  const uint64_t at = base_ + pos;
  const uint64_t m = runs_[runCount_ & (kRuns - 1)].end - at;
  const unsigned limit = std::min<unsigned>(codes::kMaxMatch, end - pos);
  unsigned found = 0, best = 2;
  unsigned sameCost = 0;  // the farthest distance costing the same as the last listed
  const auto add = [&](unsigned len, unsigned distance) {
    best = len;
    const MatchCandidate c{static_cast<uint16_t>(len), static_cast<uint16_t>(distance)};
    if (distance <= sameCost) {
      out[found - 1] = c;
    } else {
      out[found++] = c;
      sameCost = SameCostEnd(distance);
    }
  };
  const int64_t lowest = static_cast<int64_t>(at) - window_;
  for (const EarlierRun& e : earlier_) {
    if (best >= limit) break;
    const int64_t inWindow = static_cast<int64_t>(e.end) - lowest;
    if (inWindow < 3) break;
    const unsigned k = static_cast<unsigned>(
        std::min<uint64_t>({e.length, static_cast<uint64_t>(inWindow), m, limit}));
    const unsigned top = k == m ? static_cast<unsigned>(std::min<uint64_t>(limit, m + e.tail)) : k;
    if (top <= best) continue;
    // Length j < k comes from j bytes before the run's end.
    const unsigned base = static_cast<unsigned>(at - e.end);
    for (unsigned j = std::max(best + 1, 3u); j < k;) {
      const unsigned groupEnd = std::min(k - 1, SameCostEnd(base + j) - base);
      add(groupEnd, base + groupEnd);
      j = groupEnd + 1;
    }
    add(top, base + k);
  }
  return found;
}

// Lists the earlier runs of the current run's byte within the window, nearest
// first, leaving out any that a nearer one matches in both length and tail.
void TreeMatchFinder::ListEarlierRuns(const uint8_t* data, unsigned pos, unsigned end) {
  earlier_.clear();
  beyond_.clear();
  uint32_t listedTails = 0;  // longest_ holds tails below this
  earlierListed_ = true;
  const Run& current = runs_[runCount_ & (kRuns - 1)];
  const unsigned after = static_cast<unsigned>(current.end - base_);
  const unsigned tailLimit = std::min<unsigned>(codes::kMaxMatch, end - after);
  const uint64_t at = base_ + pos;
  for (uint32_t n = current.previous; n != 0 && n + kRuns > runCount_;) {
    const Run& r = runs_[n & (kRuns - 1)];
    if (r.end + window_ < at + 3) break;
    const uint32_t length = static_cast<uint32_t>(r.end - r.start);
    const unsigned from = static_cast<unsigned>(r.end - base_);
    const uint32_t tail = MatchLength(data + from, data + after, 0, tailLimit);
    // A run listed before covers this one when it is as long with as long a
    // tail.
    if (tail >= listedTails || longest_[tail] < length) {
      if (tail > 0 && r.end + window_ >= current.end)
        beyond_.push_back(
            Beyond{length, static_cast<uint16_t>(tail), static_cast<uint16_t>(current.end - r.end),
                   static_cast<uint16_t>(SameCostEnd(static_cast<unsigned>(current.end - r.end)))});
      earlier_.push_back(EarlierRun{r.end, length, tail});
      for (; listedTails <= tail; ++listedTails) longest_[listedTails] = 0;
      for (uint32_t t = tail + 1; t-- > 0 && longest_[t] < length;) longest_[t] = length;
    }
    n = r.previous;
  }
}

unsigned TreeMatchFinder::Find(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out,
                               unsigned& pair) {
  return Advance<true>(data, pos, end, out, pair);
}

void TreeMatchFinder::Skip(const uint8_t* data, unsigned pos, unsigned end) {
  unsigned pair;
  Advance<false>(data, pos, end, nullptr, pair);
}

}  // namespace zp::implode
