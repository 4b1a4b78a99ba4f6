#include "implode/MatchFinder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "implode/Codes.h"

namespace zp::implode {
namespace {

constexpr unsigned kHashBits = 15;

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

}  // namespace

MatchFinder::MatchFinder(std::span<const uint8_t> input, unsigned window, unsigned maxChain,
                         unsigned niceLength)
    : in_(input),
      window_(window),
      maxChain_(maxChain),
      nice_(niceLength),
      head_(1u << kHashBits, -1),
      prev_(input.size(), -1),
      lastPair_(1u << 16, -1) {}

unsigned MatchFinder::Hash3(unsigned pos) const {
  const uint32_t v = uint32_t{in_[pos]} | uint32_t{in_[pos + 1]} << 8u |
                     uint32_t{in_[pos + 2]} << 16u;
  return (v * 2654435761u) >> (32 - kHashBits);
}

unsigned MatchFinder::MatchLength(unsigned a, unsigned b, unsigned limit) const {
  const uint8_t* p = in_.data() + a;
  const uint8_t* q = in_.data() + b;
  unsigned n = 0;
  while (n + 8 <= limit) {
    const uint64_t x = Load64(p + n) ^ Load64(q + n);
    if (x != 0) return n + (static_cast<unsigned>(std::countr_zero(x)) >> 3u);
    n += 8;
  }
  while (n < limit && p[n] == q[n]) ++n;
  return n;
}

unsigned MatchFinder::PairDistance(unsigned pos) const {
  if (pos + 2 > in_.size()) return 0;
  const int32_t last = lastPair_[in_[pos] | in_[pos + 1] << 8u];
  return last < 0 ? 0 : pos - static_cast<unsigned>(last);
}

void MatchFinder::Insert(unsigned pos) {
  if (pos + 2 <= in_.size()) lastPair_[in_[pos] | in_[pos + 1] << 8u] = static_cast<int32_t>(pos);
  if (pos + 3 <= in_.size()) {
    const unsigned h = Hash3(pos);
    prev_[pos] = head_[h];
    head_[h] = static_cast<int32_t>(pos);
  }
}

unsigned MatchFinder::Find(unsigned pos, MatchCandidate* out) {
  unsigned found = 0;
  const unsigned size = static_cast<unsigned>(in_.size());
  const unsigned limit = std::min<unsigned>(codes::kMaxMatch, size - pos);
  if (limit >= 3) {
    unsigned best = 2;
    unsigned chain = maxChain_;
    int32_t cand = head_[Hash3(pos)];
    while (cand >= 0 && chain-- > 0) {
      const unsigned distance = pos - static_cast<unsigned>(cand);
      if (distance > window_) break;
      const unsigned c = static_cast<unsigned>(cand);
      if (in_[c + best] == in_[pos + best]) {
        const unsigned len = MatchLength(c, pos, limit);
        if (len > best) {
          best = len;
          if (found < kMaxCandidates) {
            out[found++] = MatchCandidate{static_cast<uint16_t>(len), static_cast<uint16_t>(distance)};
          } else {
            out[found - 1] = MatchCandidate{static_cast<uint16_t>(len), static_cast<uint16_t>(distance)};
          }
          if (len >= limit || len >= nice_) break;
          if (len >= 32) chain = std::min(chain, maxChain_ / 4);
        }
      }
      cand = prev_[c];
    }
  }
  Insert(pos);
  return found;
}

}  // namespace zp::implode
