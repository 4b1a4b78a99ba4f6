// The encoder's own promises: sizes no larger than the earlier whole-input
// encoder gave, close to the exhaustive search, and the same stream however
// the input is fed to the streaming writer.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ExhaustiveImplode.h"
#include "Fixtures.h"
#include "StormOracle.h"
#include "implode/Decoder.h"
#include "implode/Encoder.h"

namespace zp::implode {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Several parse blocks of pictures, a module, prose and noise.
Bytes MixedInput() {
  // The differing seeds keep the two pictures from being copies of each other.
  return Concat({fixtures::PcxPicture(2), fixtures::ModuleFile(3), fixtures::ArticleText(150000, 4),
                 fixtures::RandomBytes(60000, 5), fixtures::PcxPicture(6)});
}

Bytes FarMatch(unsigned distance, unsigned tail) {
  // The distance doubles as the seed, so each distance gets its own noise.
  Bytes v = fixtures::RandomBytes(distance, distance);
  v.insert(v.end(), v.begin(), v.begin() + tail);
  return v;
}

// Runs of a few byte values, 1 to 40 long, between single bytes: the
// layout of inline pictures, where earlier runs are the only sources.
Bytes RunsOfFewValues(std::size_t size) {
  Bytes v;
  uint32_t seed = 7;
  // The low bits of this kind of generator repeat after a few steps, the lowest two after only
  // four. The shift hands out the upper bits, which the small remainders below depend on.
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16u; };
  while (v.size() < size) {
    v.insert(v.end(), 1 + next() % 40, static_cast<uint8_t>(next() % 4));
    if (next() % 3 == 0) v.push_back(static_cast<uint8_t>(next()));
  }
  // The last round can overshoot by up to 40 bytes, which are cut off here.
  v.resize(size);
  return v;
}

// Maps the names in kEarlierSizes to data. A name that is not listed, "mixed" among them, gets the
// mixed input, so a misspelt one would be measured against the wrong data without any error.
Bytes Input(const std::string& name) {
  if (name == "long_run") return Bytes(5000, 'x');
  // The repeat lies 4096 bytes back, out of reach of the two smaller dictionaries. The recorded
  // binary sizes show it: 4938, 4938 and then 4605.
  if (name == "far_4096") return FarMatch(4096, 300);
  if (name == "random") return fixtures::RandomBytes(20000, 9);
  if (name == "article") return fixtures::ArticleText(40000);
  if (name == "picture") return fixtures::PcxPicture();
  if (name == "module") return fixtures::ModuleFile();
  return MixedInput();
}

struct RecordedSize {
  // The name that Input turns into data.
  const char* input;
  LiteralMode mode;
  std::array<std::size_t, 3> bytes;  // dictionaries 1024, 2048, 4096
};

// Stream sizes of the earlier encoder, which parsed the whole input at once
// with deep hash chains.
constexpr RecordedSize kEarlierSizes[] = {
    {"long_run", LiteralMode::Binary, {33, 34, 36}},
    {"long_run", LiteralMode::Ascii, {33, 34, 36}},
    {"far_4096", LiteralMode::Binary, {4938, 4938, 4605}},
    {"far_4096", LiteralMode::Ascii, {6356, 6356, 5928}},
    {"random", LiteralMode::Binary, {22450, 22450, 22449}},
    {"random", LiteralMode::Ascii, {29074, 29074, 29071}},
    {"article", LiteralMode::Binary, {25105, 23372, 21852}},
    {"article", LiteralMode::Ascii, {24228, 22696, 21306}},
    {"picture", LiteralMode::Binary, {270200, 261942, 253517}},
    {"picture", LiteralMode::Ascii, {339584, 324677, 308387}},
    {"module", LiteralMode::Binary, {91451, 90680, 90385}},
    {"module", LiteralMode::Ascii, {107860, 106756, 106113}},
    {"mixed", LiteralMode::Binary, {794882, 770931, 748494}},
    {"mixed", LiteralMode::Ascii, {966185, 929744, 892004}},
};

// The order must match the bytes array of RecordedSize, since the size test uses one index for
// both.
constexpr unsigned kDictionaries[] = {1024, 2048, 4096};

// The recorded sizes are upper bounds, so a smaller stream passes. They hold only for the exact
// bytes the fixtures produce: a change to a generator or a seed makes them meaningless.
TEST(ImplodeEncoder, NoLargerThanTheEarlierEncoder) {
  for (const RecordedSize& r : kEarlierSizes) {
    const Bytes data = Input(r.input);
    for (std::size_t d = 0; d < 3; ++d) {
      SCOPED_TRACE(std::string(r.input) + "/" + std::to_string(kDictionaries[d]));
      const Bytes stream = Implode(data, r.mode, kDictionaries[d]);
      EXPECT_LE(stream.size(), r.bytes[d]);
    }
  }
}

TEST(ImplodeEncoder, WithinATenthOfAPercentOfTheExhaustiveSearch) {
  const Bytes picture = fixtures::PcxPicture();
  const Bytes module = fixtures::ModuleFile();
  const struct {
    const char* name;
    Bytes data;
    LiteralMode mode;
  } inputs[] = {
      {"article", fixtures::ArticleText(12000), LiteralMode::Ascii},
      {"picture", Bytes(picture.begin() + 20000, picture.begin() + 36000), LiteralMode::Binary},
      {"module", Bytes(module.begin() + 40000, module.begin() + 52000), LiteralMode::Binary},
      {"random", fixtures::RandomBytes(8000, 4), LiteralMode::Binary},
      {"runs", RunsOfFewValues(12000), LiteralMode::Binary},
  };
  for (const auto& in : inputs) {
    for (unsigned dict : kDictionaries) {
      SCOPED_TRACE(std::string(in.name) + "/" + std::to_string(dict));
      const Bytes best = ImplodeExhaustive(in.data, in.mode, dict);
      const Bytes fast = Implode(in.data, in.mode, dict);
      // For a best size of 8000 bytes the fast encoder may use up to 8008.
      EXPECT_LE(static_cast<double>(fast.size()), static_cast<double>(best.size()) * 1.001);
      Bytes decoded;
      // Both streams must give the input back, as a small size proves nothing about a stream that
      // decodes to something else.
      EXPECT_EQ(Explode(best, decoded), Result::Ok);
      EXPECT_EQ(decoded, in.data);
      EXPECT_EQ(Explode(fast, decoded), Result::Ok);
      EXPECT_EQ(decoded, in.data);
    }
  }
}

TEST(ImplodeEncoder, StreamDoesNotDependOnHowTheInputIsSplit) {
  const Bytes data = MixedInput();
  const Bytes whole = Implode(data, LiteralMode::Binary, 2048);
  // 4093 has no factor in common with the dictionary size, so the ends of the pieces keep shifting
  // against it.
  for (std::size_t piece : {std::size_t{1} << 20, std::size_t{65536}, std::size_t{4093}}) {
    SCOPED_TRACE(piece);
    ImplodeWriter writer(LiteralMode::Binary, 2048);
    Bytes stream;
    // The last piece is cut to what is left, since subspan must not run past the end.
    for (std::size_t at = 0; at < data.size(); at += piece)
      writer.Write(std::span(data).subspan(at, std::min(piece, data.size() - at)), stream);
    // The stream is complete only after Finish, so it is compared after this call and not after
    // the last Write.
    writer.Finish(stream);
    EXPECT_EQ(stream, whole);
  }
  Bytes ours, theirs;
  EXPECT_EQ(Explode(whole, ours), Result::Ok);
  EXPECT_EQ(ours, data);
  // A second, separate decoder must accept the stream too, so an error shared by our encoder and
  // decoder cannot hide.
  EXPECT_EQ(oracle::StormExplode(whole, theirs), 0u);
  EXPECT_EQ(theirs, data);
}

TEST(ImplodeEncoder, WriterRejectsWhatImplodeRejects) {
  EXPECT_THROW(ImplodeWriter(LiteralMode::Binary, 512), std::invalid_argument);
  // The cast makes a mode with no enumerator here; the decoder refuses the same value in a header.
  EXPECT_THROW(ImplodeWriter(static_cast<LiteralMode>(2), 4096), std::invalid_argument);
  ImplodeWriter empty(LiteralMode::Ascii, 1024);
  Bytes stream;
  // Finish without any Write must still give a whole stream, the same as for empty input.
  empty.Finish(stream);
  EXPECT_EQ(stream, Implode(Bytes{}, LiteralMode::Ascii, 1024));
}

}  // namespace
}  // namespace zp::implode
