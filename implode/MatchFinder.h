// The encoder's match finder. A match finder (this one, and the tests'
// exhaustive one) works on a sliding buffer owned by the caller and lists,
// for one position, the match lengths it can reach: each
// entry is longer and farther back than the one before, so together they
// give every useful length once. The tree finder lists, of the entries whose
// distances cost the same bits, only the last: it reaches the lengths of the
// others for the same cost.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "implode/Codes.h"

namespace zp::implode {

// The farthest distance of a two-byte match: 2 low bits and 64 distance codes.
inline constexpr unsigned kPairDistanceLimit = 256;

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
  // Positions that start with three equal bytes stay out of the trees (in
  // long runs they would make the trees deep): their matches can only come
  // from earlier runs of the same byte, which a list of runs gives exactly.
  // The window is the 64 distance codes' span, 64 times a power of two.
  // With `chains` each hash keeps a chain of its positions, newest first,
  // in place of a tree: adding a position costs next to nothing and a
  // search follows the chain for `depth` positions, for the fastest levels.
  TreeMatchFinder(unsigned window, unsigned depth, unsigned nice, bool chains = false);

  // Also sets `pair` to the nearest distance of an earlier copy of the two
  // bytes at `pos` that a length-2 match can reach, 0 if none.
  unsigned Find(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out,
                unsigned& pair);
  void Skip(const uint8_t* data, unsigned pos, unsigned end);
  void Rebase(unsigned shift);

  static constexpr unsigned kMaxCandidates = 64;

 private:
  template <bool kRecord>
  unsigned Advance(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out,
                   unsigned& pair);

  template <bool kRecord>
  unsigned ChainSearch(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out,
                       uint32_t word);
  template <bool kRecord>
  unsigned InRun(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out);
  unsigned RunStart(unsigned pos, unsigned end, MatchCandidate* out) const;
  unsigned RunFollow(unsigned pos, unsigned end, MatchCandidate* out) const;
  void ListEarlierRuns(const uint8_t* data, unsigned pos, unsigned end);
  unsigned Capped(MatchCandidate* out, unsigned kept) const;

  // Bits of distance code for a match of three or more bytes at `distance`.
  unsigned DistanceCost(unsigned distance) const {
    return codes::kDistanceLengths[std::min((distance - 1) >> distanceShift_,
                                            codes::kDistanceSymbols - 1)];
  }
  // The farthest distance that costs the same as `distance`.
  unsigned SameCostEnd(unsigned distance) const {
    return costEnd_[std::min((distance - 1) >> distanceShift_, codes::kDistanceSymbols - 1)];
  }

  unsigned window_;
  unsigned depth_;
  unsigned nice_;
  bool chains_;
  unsigned distanceShift_;  // low distance bits below the distance code
  // The farthest distance costing the same as each distance code.
  std::array<uint16_t, codes::kDistanceSymbols> costEnd_{};
  uint64_t base_ = 0;  // stream offset of buffer position 0
  std::vector<int32_t> head_;
  // Two per ring slot, the subtrees sorting below and above; a slot is
  // written when its position is inserted, before anything reads it. The
  // ring has more slots than the window has positions.
  unsigned ringMask_;
  unsigned ringOffset_ = 0;  // slot of buffer position 0
  std::unique_ptr<int32_t[]> child_;
  std::vector<uint8_t> lastPair_;  // by the pair's two bytes

  // Runs of three or more equal bytes, by stream offsets, each linked to the
  // one before it of the same byte. Runs are at least three bytes long and
  // are numbered from 1, so the ring holds every run of a window.
  struct Run {
    uint64_t start;
    uint64_t end;       // first offset past the run
    uint32_t previous;  // number of the run before of the same byte, 0 if none
  };
  static constexpr unsigned kRuns = 4096;
  std::unique_ptr<Run[]> runs_;
  std::vector<uint32_t> lastRun_;  // by byte
  uint32_t runCount_ = 0;          // number of the run the last run position was in
  bool runReachedEnd_ = false;     // that run went on to the end of the valid bytes
  // Earlier runs of the current run's byte that can give a longer match
  // than any nearer one, nearest first; `tail` is how far the bytes after
  // the run agree with the bytes after the current run.
  struct EarlierRun {
    uint64_t end;
    uint32_t length;
    uint32_t tail;
  };
  std::vector<EarlierRun> earlier_;
  // After a run's first position the run itself reaches every length up
  // to what is left of it, m. An earlier run adds to that only when it is
  // at least m long, in the window for all of that, and has a tail. The
  // window condition holds for the runs ending within a window of the
  // current run's end, whatever the position, and the distance, from one
  // run's end to the other's, is the same for every position of the run.
  // Those runs, nearest first:
  struct Beyond {
    uint32_t length;
    uint16_t tail;
    uint16_t distance;
    uint16_t sameCost;  // the farthest distance costing the same
  };
  std::vector<Beyond> beyond_;
  // While listing, by tail: the longest run listed with at least that tail.
  std::vector<uint32_t> longest_;
  bool earlierListed_ = false;
};

}  // namespace zp::implode
