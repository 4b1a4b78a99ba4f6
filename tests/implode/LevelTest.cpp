// The encoder's levels: level 9 keeps the streams of the encoder before
// levels existed, every level's streams decode with both decoders however
// the input is fed, and level 1 makes streams no larger than libstorm's.
#include <gtest/gtest.h>

#include <string>

#include "Fixtures.h"
#include "StormOracle.h"
#include "base/Fnv1a.h"
#include "implode/Decoder.h"
#include "implode/Encoder.h"

namespace zp::implode {
namespace {

using Bytes = std::vector<uint8_t>;

// Maps a short name to one fixed generator call. Sizes and seeds are part of the digests recorded
// below, so changing one here invalidates its rows. A name that matches nothing, "run" included,
// falls through to 100000 bytes of 'x', so a misspelt name still yields data and no error.
Bytes Fixture(const std::string& name) {
  if (name == "article") return fixtures::ArticleText(60000);
  if (name == "picture") return fixtures::PcxPicture();
  if (name == "picture7") return fixtures::PcxPicture(7);
  if (name == "module") return fixtures::ModuleFile();
  if (name == "random") return fixtures::RandomBytes(200000, 3);
  return Bytes(100000, 'x');
}

// One expected result: the input and encoder settings to run, then the length and digest the
// stream must have.
struct Recorded {
  const char* fixture;
  LiteralMode mode;
  unsigned dictionary;
  std::size_t size;
  uint64_t hash;  // FNV-1a of the stream
};

// Streams of the encoder before levels existed (bench/implode/level9-digest.txt
// holds them for the whole bench corpus).
constexpr Recorded kBeforeLevels[] = {
    {"article", LiteralMode::Ascii, 1024, 36410, 0x8979116e0b8ce756},
    {"article", LiteralMode::Ascii, 2048, 33988, 0xb3cdc7da485d6bbb},
    {"article", LiteralMode::Ascii, 4096, 31877, 0xa5789818d8adebfe},
    {"article", LiteralMode::Binary, 4096, 32661, 0x241dae9ffbf840e0},
    {"picture", LiteralMode::Binary, 1024, 270200, 0x4dab80b06d8e866d},
    {"picture", LiteralMode::Binary, 2048, 261942, 0xe4888c009ebb5792},
    {"picture", LiteralMode::Binary, 4096, 253517, 0xda95c9b654325f85},
    {"picture7", LiteralMode::Binary, 4096, 245345, 0x5acfc273224ec746},
    {"picture7", LiteralMode::Ascii, 1024, 328046, 0xe12b93e9f561757d},
    {"module", LiteralMode::Binary, 1024, 91450, 0x5b7777de0a826037},
    {"module", LiteralMode::Binary, 2048, 90679, 0xc3d8ae30109f83ed},
    {"module", LiteralMode::Binary, 4096, 90384, 0x79c6e4e67418d2d7},
    {"random", LiteralMode::Binary, 1024, 224466, 0x6dc726f94368818b},
    {"random", LiteralMode::Binary, 4096, 224423, 0x8b7644e03f337f75},
    {"random", LiteralMode::Ascii, 2048, 290681, 0x4a22a8002a3ac6d5},
    {"run", LiteralMode::Binary, 1024, 538, 0xeb2a25689abe1244},
    {"run", LiteralMode::Binary, 4096, 587, 0xfb082493b6ae68d4},
    {"run", LiteralMode::Ascii, 2048, 563, 0xcc0d68fbbbe1f2f1},
};

TEST(ImplodeLevels, NineKeepsTheStreamsOfTheEncoderBeforeLevels) {
  for (const Recorded& r : kBeforeLevels) {
    SCOPED_TRACE(std::string(r.fixture) + "/" + std::to_string(r.dictionary));
    const Bytes data = Fixture(r.fixture);
    // Level 9 is spelled out here so that a changed default can't move these results; the default
    // is compared on its own below.
    const Bytes stream = Implode(data, r.mode, r.dictionary, 9);
    // The length goes first because a mismatch shows how far compression moved; the hash then
    // catches changes that keep the length.
    EXPECT_EQ(stream.size(), r.size);
    EXPECT_EQ(Fnv1a(stream), r.hash);
    EXPECT_EQ(Implode(data, r.mode, r.dictionary), stream);  // 9 is the default
  }
}

// Several parse blocks of pictures, a module, prose, noise and long runs.
Bytes MixedInput() {
  // Joins unlike data end to end, so the encoder has to cope with abrupt changes of statistics
  // inside one stream. The braced list stays alive for the whole loop, which makes the reference
  // to each part valid.
  Bytes v;
  for (const Bytes& part :
       {fixtures::PcxPicture(2), fixtures::ModuleFile(3), fixtures::ArticleText(150000, 4),
        fixtures::RandomBytes(60000, 5), Bytes(3000, 0), fixtures::PcxPicture(6)})
    v.insert(v.end(), part.begin(), part.end());
  return v;
}

TEST(ImplodeLevels, EveryLevelDecodesWithBothDecodersHoweverTheInputIsSplit) {
  const Bytes data = MixedInput();
  for (unsigned level = kFastestLevel; level <= kSmallestLevel; ++level) {
    for (const LiteralMode mode : {LiteralMode::Binary, LiteralMode::Ascii}) {
      // Pairs each mode with one end of the dictionary range, 1024 or 4096, which exercises both
      // sizes without running each combination at each level.
      const unsigned dict = mode == LiteralMode::Binary ? 1024 : 4096;
      SCOPED_TRACE("level " + std::to_string(level) +
                   (mode == LiteralMode::Ascii ? " ascii" : " binary"));
      const Bytes whole = Implode(data, mode, dict, level);
      Bytes ours, theirs;
      EXPECT_EQ(Explode(whole, ours), Result::Ok);
      EXPECT_EQ(ours, data);
      EXPECT_EQ(oracle::StormExplode(whole, theirs), 0u);
      EXPECT_EQ(theirs, data);
      ImplodeWriter writer(mode, dict, level);
      Bytes pieces;
      // 4093 is odd and just under 4096, so piece boundaries drift against power-of-two buffer
      // sizes. The last piece is cut to what remains: 10000 bytes would go in as 4093, 4093 and
      // 1814.
      for (std::size_t at = 0; at < data.size(); at += 4093)
        writer.Write(std::span(data).subspan(at, std::min<std::size_t>(4093, data.size() - at)),
                     pieces);
      // Write and Finish append to the same vector, so the stream is complete only after this
      // call.
      writer.Finish(pieces);
      // Demands identical bytes, which is stricter than decoding alike: where the caller cuts the
      // input must not influence any coding choice.
      EXPECT_EQ(pieces, whole);
    }
  }
}

TEST(ImplodeLevels, FastestIsNoLargerThanLibstorm) {
  const struct {
    const char* fixture;
    LiteralMode mode;
  } inputs[] = {{"article", LiteralMode::Ascii},   {"picture", LiteralMode::Binary},
                {"picture7", LiteralMode::Binary}, {"module", LiteralMode::Binary},
                {"random", LiteralMode::Binary},   {"run", LiteralMode::Binary}};
  for (const auto& in : inputs) {
    const Bytes data = Fixture(in.fixture);
    for (unsigned dict : {1024u, 2048u, 4096u}) {
      SCOPED_TRACE(std::string(in.fixture) + "/" + std::to_string(dict));
      // A tie passes. The cast hands the mode to the reference as its type number, so the enum
      // values must stay 0 for binary and 1 for ASCII.
      EXPECT_LE(Implode(data, in.mode, dict, kFastestLevel).size(),
                oracle::StormImplode(data, static_cast<unsigned>(in.mode), dict).size());
    }
  }
}

TEST(ImplodeLevels, LevelsOutsideOneToNineAreRejected) {
  // These are the nearest values on either side of the valid range.
  for (unsigned level : {0u, 10u}) {
    // Data, mode and dictionary are valid here, so the level alone can cause the exception. The
    // writer must throw from its constructor, before any Write.
    EXPECT_THROW(Implode(Bytes{1, 2, 3}, LiteralMode::Binary, 4096, level), std::invalid_argument);
    EXPECT_THROW(ImplodeWriter(LiteralMode::Ascii, 4096, level), std::invalid_argument);
  }
}

}  // namespace
}  // namespace zp::implode
