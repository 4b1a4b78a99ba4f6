// Match finders for the encoder. Both work on a sliding buffer owned by the
// caller and list, for one position, the match lengths it can reach: each
// entry is longer and farther back than the one before, so together they
// give every useful length once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zp::implode {

struct MatchCandidate {
  uint16_t length;    // longest length available at this distance
  uint16_t distance;  // distance for lengths above the previous entry
};

// Positions are buffer offsets. Every position is handed to Find or Skip
// exactly once, in increasing order; `end` is the number of valid bytes in
// the buffer. When the caller drops `shift` bytes from the front of its
// buffer it calls Rebase(shift); at least `window` bytes before the next
// position must stay.
class TreeMatchFinder {
 public:
  // Binary trees of earlier positions, one per 3-byte hash, newest at the
  // root; a search visits at most `depth` nodes and stops at `nice` bytes.
  TreeMatchFinder(unsigned window, unsigned depth, unsigned nice);

  unsigned Find(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out);
  void Skip(const uint8_t* data, unsigned pos, unsigned end);
  void Rebase(unsigned shift);

  // Nearest distance of an earlier copy of the two bytes at `pos`, 0 if none.
  // Call before Find/Skip of `pos`.
  unsigned PairDistance(const uint8_t* data, unsigned pos, unsigned end) const;

  static constexpr unsigned kMaxCandidates = 64;

 private:
  template <bool kRecord>
  unsigned Advance(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out);
  void NotePair(const uint8_t* data, unsigned pos, unsigned end);

  static constexpr unsigned kRing = 8192;  // more than the largest window
  unsigned window_;
  unsigned depth_;
  unsigned nice_;
  uint64_t base_ = 0;  // stream offset of buffer position 0
  std::vector<int32_t> head_;
  // Two per ring slot, the subtrees sorting below and above; a slot is
  // written when its position is inserted, before anything reads it.
  std::unique_ptr<int32_t[]> child_;
  std::vector<int32_t> lastPair_;
};

// Looks at every distance in the window: slow, for checking how close the
// tree finder's parse comes to the best one.
class ExhaustiveMatchFinder {
 public:
  explicit ExhaustiveMatchFinder(unsigned window);

  unsigned Find(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out);
  void Skip(const uint8_t*, unsigned, unsigned) {}
  void Rebase(unsigned) {}
  unsigned PairDistance(const uint8_t* data, unsigned pos, unsigned end) const;

  static constexpr unsigned kMaxCandidates = 520;

 private:
  unsigned window_;
};

}  // namespace zp::implode
