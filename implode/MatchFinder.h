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

  // Also sets `pair` to the nearest distance of an earlier copy of the two
  // bytes at `pos` that a length-2 match can reach, 0 if none.
  unsigned Find(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out, unsigned& pair);
  void Skip(const uint8_t* data, unsigned pos, unsigned end);
  void Rebase(unsigned shift);

  static constexpr unsigned kMaxCandidates = 64;

 private:
  template <bool kRecord>
  unsigned Advance(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out, unsigned& pair);

  static constexpr unsigned kRing = 8192;  // more than the largest window
  unsigned window_;
  unsigned depth_;
  unsigned nice_;
  uint64_t base_ = 0;  // stream offset of buffer position 0
  std::vector<int32_t> head_;
  // Two per ring slot, the subtrees sorting below and above; a slot is
  // written when its position is inserted, before anything reads it.
  std::unique_ptr<int32_t[]> child_;
  std::vector<uint16_t> lastPair_;  // by the pair's two bytes
};

// Looks at every distance in the window: slow, for checking how close the
// tree finder's parse comes to the best one.
class ExhaustiveMatchFinder {
 public:
  explicit ExhaustiveMatchFinder(unsigned window);

  unsigned Find(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out, unsigned& pair);
  void Skip(const uint8_t*, unsigned, unsigned) {}
  void Rebase(unsigned) {}

  static constexpr unsigned kMaxCandidates = 520;

 private:
  unsigned window_;
};

}  // namespace zp::implode
