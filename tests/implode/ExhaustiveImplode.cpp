// The encoder's parse and writer with a match finder that looks at every
// distance in the window, for every position.
#include "ExhaustiveImplode.h"

#include "implode/StreamEncoder.h"

namespace zp::implode {
namespace {

// Plugs into StreamEncoder as its match finder. It keeps no index of past positions, so Skip and
// Rebase have nothing to update.
class ExhaustiveMatchFinder {
 public:
  explicit ExhaustiveMatchFinder(unsigned window) : window_(window) {}

  // Sets pair to the nearest two-byte match, or 0, and fills out with ever longer matches at ever
  // greater distances. After lengths 3 at 5 and 7 at 20, a 6 at 30 is dropped as both shorter and
  // farther.
  unsigned Find(const uint8_t* data, unsigned pos, unsigned end, MatchCandidate* out,
                unsigned& pair) {
    pair = 0;
    if (pos + 2 > end) return 0;
    for (unsigned d = 1; d <= std::min(pos, kPairDistanceLimit) && pair == 0; ++d)
      if (data[pos - d] == data[pos] && data[pos - d + 1] == data[pos + 1]) pair = d;
    if (pos + 3 > end) return 0;
    const unsigned limit = std::min<unsigned>(codes::kMaxMatch, end - pos);
    unsigned found = 0, best = 2;
    for (unsigned d = 1; d <= std::min(pos, window_) && best < limit; ++d) {
      unsigned len = 0;
      while (len < limit && data[pos - d + len] == data[pos + len]) ++len;
      if (len > best) {
        best = len;
        out[found++] = MatchCandidate{static_cast<uint16_t>(len), static_cast<uint16_t>(d)};
      }
    }
    return found;
  }
  void Skip(const uint8_t*, unsigned, unsigned) {}
  void Rebase(unsigned) {}

  // Lengths rise strictly from 3, so Find writes at most kMaxMatch - 2 entries.
  static constexpr unsigned kMaxCandidates = 520;

 private:
  unsigned window_;
};

}  // namespace

std::vector<uint8_t> ImplodeExhaustive(std::span<const uint8_t> input, LiteralMode mode,
                                       unsigned dictionarySize) {
  const unsigned dictBits = DictionaryBits(dictionarySize);
  CheckMode(mode);
  // The window is the dictionary size again: 64 shifted by 4 is 1024, by 6 is 4096.
  StreamEncoder<ExhaustiveMatchFinder> encoder(
      mode, dictBits, ExhaustiveMatchFinder(64u << dictBits), kLevels[kSmallestLevel - 1]);
  std::vector<uint8_t> out;
  encoder.Write(input, out);
  encoder.Finish(out);
  return out;
}

}  // namespace zp::implode
