// Cross-checks against an independent implementation: our streams decode
// with it, its streams decode with ours, over a table of inputs.
#include <gtest/gtest.h>

#include <string>

#include "Fixtures.h"
#include "StormOracle.h"
#include "implode/Decoder.h"
#include "implode/Encoder.h"

namespace zp::implode {
namespace {

using Bytes = std::vector<uint8_t>;

struct Fixture {
  std::string name;
  Bytes data;
};

Bytes Repeat(const Bytes& unit, std::size_t times) {
  Bytes out;
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

// Random bytes of length `distance` followed by their first `tail` bytes
// again: the only match sits exactly `distance` back.
Bytes FarMatch(unsigned distance, unsigned tail) {
  Bytes v = fixtures::RandomBytes(distance, distance);
  v.insert(v.end(), v.begin(), v.begin() + tail);
  return v;
}

// Copies of ever longer beginnings of one string, the longest farthest
// back, then the whole string: its search meets more longer-and-farther
// matches than a candidate list holds.
Bytes LongerCopiesFartherBack() {
  const Bytes s = fixtures::RandomBytes(80, 11);
  Bytes v;
  for (unsigned k = 72; k >= 1; --k) {
    v.insert(v.end(), s.begin(), s.begin() + 3 + k);
    v.push_back(static_cast<uint8_t>(s[3 + k] ^ 0x80u));  // ends the copy there
  }
  v.insert(v.end(), s.begin(), s.end());
  return v;
}

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> f;
  f.push_back({"empty", {}});
  f.push_back({"one_byte", {0x41}});
  Bytes all(256);
  for (unsigned i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  f.push_back({"every_byte", Repeat(all, 3)});
  f.push_back({"long_run", Bytes(5000, 'x')});
  f.push_back({"run_at_match_limits", Repeat(Bytes(519, 7), 1)});
  Bytes runs;
  for (unsigned len : {517u, 518u, 519u, 1036u, 1037u, 2u, 3u})
    runs.insert(runs.end(), len, static_cast<uint8_t>(len));
  f.push_back({"runs_of_edge_lengths", runs});
  f.push_back({"far_1024", FarMatch(1024, 300)});
  f.push_back({"far_2048", FarMatch(2048, 300)});
  f.push_back({"far_4096", FarMatch(4096, 300)});
  f.push_back({"longer_copies_farther_back", LongerCopiesFartherBack()});
  f.push_back({"random", fixtures::RandomBytes(20000, 9)});
  f.push_back({"article", fixtures::ArticleText(40000)});
  f.push_back({"picture", fixtures::PcxPicture()});
  f.push_back({"module", fixtures::ModuleFile()});
  return f;
}

struct Case {
  const Fixture* fixture;
  LiteralMode mode;
  unsigned dictionary;
};

std::string CaseName(const Case& c) {
  return c.fixture->name + (c.mode == LiteralMode::Ascii ? "/ascii/" : "/binary/") +
         std::to_string(c.dictionary);
}

template <typename F>
void ForEachCase(F f) {
  static const std::vector<Fixture> all = Fixtures();
  for (const Fixture& fx : all)
    for (LiteralMode mode : {LiteralMode::Binary, LiteralMode::Ascii})
      for (unsigned dict : {1024u, 2048u, 4096u}) f(Case{&fx, mode, dict});
}

TEST(ImplodeRoundTrip, OursDecodesWithBothDecodersAtEveryLevel) {
  ForEachCase([](const Case& c) {
    for (unsigned level = kFastestLevel; level <= kSmallestLevel; ++level) {
      SCOPED_TRACE(CaseName(c) + "/level " + std::to_string(level));
      const Bytes stream = Implode(c.fixture->data, c.mode, c.dictionary, level);
      ASSERT_GE(stream.size(), 2u);
      EXPECT_EQ(stream[0], static_cast<uint8_t>(c.mode));
      Bytes ours, theirs;
      EXPECT_EQ(Explode(stream, ours), Result::Ok);
      EXPECT_EQ(ours, c.fixture->data);
      EXPECT_EQ(oracle::StormExplode(stream, theirs), 0u);
      EXPECT_EQ(theirs, c.fixture->data);
    }
  });
}

TEST(ImplodeRoundTrip, ReferenceStreamsDecodeWithOurs) {
  ForEachCase([](const Case& c) {
    SCOPED_TRACE(CaseName(c));
    const Bytes stream =
        oracle::StormImplode(c.fixture->data, static_cast<unsigned>(c.mode), c.dictionary);
    Bytes ours;
    EXPECT_EQ(Explode(stream, ours), Result::Ok);
    EXPECT_EQ(ours, c.fixture->data);
  });
}

TEST(ImplodeRoundTrip, FarMatchesUseTheWholeDictionary) {
  // 300 bytes that sit exactly one dictionary back must be coded as matches.
  for (unsigned dict : {1024u, 2048u, 4096u}) {
    const Bytes data = FarMatch(dict, 300);
    const Bytes stream = Implode(data, LiteralMode::Binary, dict);
    EXPECT_LT(stream.size(), dict * 9 / 8 + 40) << dict;
  }
}

TEST(ImplodeRoundTrip, RejectsUnsupportedDictionarySize) {
  EXPECT_THROW(Implode(Bytes{1, 2, 3}, LiteralMode::Binary, 8192), std::invalid_argument);
}

}  // namespace
}  // namespace zp::implode
