// Hash-chain match finder for the encoder: for one position it lists, for
// every reachable match length, the nearest distance that gives it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zp::implode {

struct MatchCandidate {
  uint16_t length;    // longest length available at this distance
  uint16_t distance;  // nearest distance for lengths above the previous entry
};

class MatchFinder {
 public:
  MatchFinder(std::span<const uint8_t> input, unsigned window, unsigned maxChain,
              unsigned niceLength);

  // Fills `out` with candidates at `pos` in increasing length (each with a
  // larger distance than the one before) and inserts `pos` into the chains.
  // Positions must be visited in increasing order, each at most once, with
  // Insert() for the ones skipped. Returns the number of candidates.
  unsigned Find(unsigned pos, MatchCandidate* out);
  void Insert(unsigned pos);

  // Nearest distance of an earlier copy of the two bytes at `pos`, 0 if none.
  unsigned PairDistance(unsigned pos) const;

  static constexpr unsigned kMaxCandidates = 64;

 private:
  unsigned MatchLength(unsigned a, unsigned b, unsigned limit) const;
  unsigned Hash3(unsigned pos) const;

  std::span<const uint8_t> in_;
  unsigned window_;
  unsigned maxChain_;
  unsigned nice_;
  std::vector<int32_t> head_;
  std::vector<int32_t> prev_;
  std::vector<int32_t> lastPair_;
};

}  // namespace zp::implode
