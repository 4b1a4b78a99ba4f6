// Decoder behaviour: a known stream, malformed streams and the callback
// contract (read sizes, write sizes, order, bytes after the end code).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "Fixtures.h"
#include "implode/Codes.h"
#include "implode/Decoder.h"
#include "implode/Encoder.h"

namespace zp::implode {
namespace {

using Bytes = std::vector<uint8_t>;

// Serves `input` in reads of at most `piece` bytes and records every call.
struct Recorder {
  Bytes input;
  // The default is above the largest uint16_t, so reads are then limited only by the size asked
  // for and the input left.
  std::size_t piece = 1u << 16;
  std::size_t pos = 0;
  Bytes output;
  std::vector<char> events;  // 'r' or 'w'
  // These hold the sizes the decoder asks for, which can be more than a read delivers.
  std::vector<unsigned> readSizes, writeSizes;
  std::size_t stopAtWrite = SIZE_MAX;  // the write that returns false (1 = the first)
};

// Delivers the smallest of the size asked for, the piece limit and the bytes left. Once the input
// is used up it returns 0, which is how the decoder learns that there is no more.
unsigned RecordRead(uint8_t* buffer, uint16_t size, void* param) {
  auto& r = *static_cast<Recorder*>(param);
  r.events.push_back('r');
  r.readSizes.push_back(size);
  const std::size_t n = std::min({std::size_t{size}, r.piece, r.input.size() - r.pos});
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (n > 0) std::memcpy(buffer, r.input.data() + r.pos, n);
  r.pos += n;
  return static_cast<unsigned>(n);
}

// The bytes are recorded before the answer is worked out, so output includes the write that is
// refused. With stopAtWrite at 3, the counts 1 and 2 return true and 3 returns false.
bool RecordWrite(const uint8_t* buffer, uint16_t size, void* param) {
  auto& r = *static_cast<Recorder*>(param);
  r.events.push_back('w');
  r.writeSizes.push_back(size);
  r.output.insert(r.output.end(), buffer, buffer + size);
  return r.writeSizes.size() < r.stopAtWrite;
}

// Each call gets a new work area, so nothing carries over between streams. The test of a reused
// area calls DecodeStream directly for that reason.
Result Decode(Recorder& r) {
  auto work = std::make_unique<DecoderWorkArea>();
  return DecodeStream(RecordRead, RecordWrite, *work, &r);
}

// Builds streams code by code for the malformed cases.
class StreamBuilder {
 public:
  // The two header bytes go in whole. As fill_ starts at 0, the first bit after them opens a new
  // byte.
  StreamBuilder(uint8_t mode, uint8_t dict) : bytes_{mode, dict}, dictBits_(dict) {}
  // Bits go in lowest first, filling each byte from its low end. A literal 'A' is a 0 flag
  // followed by 0x41, so the first data byte is 0x41 shifted up by one, 0x82, as in the known
  // stream below.
  StreamBuilder& Bits(unsigned value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
      // A byte is opened only when a bit needs it, so a count of 0 adds nothing and a stream never
      // ends in an unused byte.
      if (fill_ == 0) bytes_.push_back(0);
      bytes_.back() |= static_cast<uint8_t>(((value >> i) & 1u) << fill_);
      fill_ = (fill_ + 1) & 7u;
    }
    return *this;
  }
  // Binary-mode literal.
  StreamBuilder& Literal(uint8_t b) { return Bits(0, 1).Bits(b, 8); }
  // Writes a 1 flag, the length code with its extra bits, then the distance code with its low
  // bits. The distance is not checked against the output so far, which is what lets the tests
  // build copies that reach too far back.
  StreamBuilder& Match(unsigned length, unsigned distance) {
    const unsigned s = codes::LengthSymbol(length);
    Bits(1, 1).Bits(codes::kLengthCodes[s].bits, codes::kLengthCodes[s].length);
    Bits(length - codes::kLengthBase[s], codes::kLengthExtra[s]);
    // The end code is a length without a distance, so nothing may follow it.
    if (length == codes::kEndLength) return *this;
    const unsigned low = codes::DistanceLowBits(length, dictBits_);
    // Distances are stored less one. With 6 low bits, distance 4096 becomes 4095, which splits
    // into distance code 63 and low bits 63.
    const unsigned d = distance - 1;
    Bits(codes::kDistanceCodes[d >> low].bits, codes::kDistanceCodes[d >> low].length);
    return Bits(d & ((1u << low) - 1), low);
  }
  // The distance of 0 is never used, because Match returns before it gets there.
  Bytes End() { return Match(codes::kEndLength, 0).bytes_; }
  // Gives the stream as it stands, without an end code.
  Bytes Cut() const { return bytes_; }

 private:
  Bytes bytes_;
  unsigned dictBits_;
  // The next free bit in the last byte; 0 means that the next bit needs a new byte.
  unsigned fill_ = 0;
};

TEST(ImplodeDecoder, DecodesKnownStreamAndIgnoresTrailingBytes) {
  Recorder r;
  r.input = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F, 0xDE, 0xAD};
  EXPECT_EQ(Decode(r), Result::Ok);
  EXPECT_EQ(std::string(r.output.begin(), r.output.end()), "AIAIAIAIAIAIA");
}

// Ties the builder to the known stream, so that the malformed cases built with it fail for the
// reason they name and not for a wrong code.
TEST(ImplodeDecoder, BuilderMatchesKnownStream) {
  StreamBuilder b(0, 4);
  b.Literal('A').Literal('I').Match(11, 2);
  EXPECT_EQ(b.End(), (Bytes{0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F}));
}

struct MalformedCase {
  const char* name;
  Bytes stream;
  Result expected;
};

TEST(ImplodeDecoder, RejectsMalformedStreams) {
  // The streams with bad header values have more bytes after the header, so they are not refused
  // merely for being short. Once "ab" is out, distance 2 would reach the first byte and 3 goes one
  // before it.
  const MalformedCase cases[] = {
      {"empty input", {}, Result::Truncated},
      {"header cut", {0x00}, Result::Truncated},
      {"literal mode 2", {0x02, 0x06, 0x01, 0xFF}, Result::BadHeader},
      {"literal mode 0xFF", {0xFF, 0x06, 0x01, 0xFF}, Result::BadHeader},
      {"dictionary code 3", {0x00, 0x03, 0x01, 0xFF}, Result::BadHeader},
      {"dictionary code 7", {0x01, 0x07, 0x01, 0xFF}, Result::BadHeader},
      {"no bits after header", {0x00, 0x06}, Result::Truncated},
      {"copy with no output yet", StreamBuilder(0, 6).Match(3, 1).End(), Result::BadDistance},
      {"copy one byte too far", StreamBuilder(0, 4).Literal('a').Literal('b').Match(2, 3).End(),
       Result::BadDistance},
      {"copy far before start", StreamBuilder(0, 6).Literal('a').Match(40, 4096).End(),
       Result::BadDistance},
      {"end code cut",
       [] {
         Bytes s = StreamBuilder(0, 5).Literal('a').End();
         // Nothing is written after the end code, so the last byte holds its final bits and
         // dropping it leaves the code incomplete.
         s.pop_back();
         return s;
       }(),
       Result::Truncated},
      {"literals without end code", StreamBuilder(0, 6).Literal('a').Literal('b').Cut(),
       Result::Truncated},
  };
  for (const MalformedCase& c : cases) {
    Recorder r;
    r.input = c.stream;
    EXPECT_EQ(Decode(r), c.expected) << c.name;
  }
}

TEST(ImplodeDecoder, AcceptsCopiesReachingExactlyToTheStart) {
  struct ValidCase {
    const char* name;
    Bytes stream;
    std::string expected;
  };
  // Valid neighbours of the refused distances. In the run, each copied byte is the source of the
  // next, so one literal and a copy of 518 give 519 equal bytes.
  const ValidCase cases[] = {
      {"pair from the first byte", StreamBuilder(0, 4).Literal('a').Literal('b').Match(2, 2).End(),
       "abab"},
      {"run from one byte", StreamBuilder(0, 5).Literal('z').Match(518, 1).End(),
       std::string(519, 'z')},
      {"whole small dictionary back",
       [&] {
         StreamBuilder b(0, 4);
         b.Literal('x');
         // One x and 1023 q make 1024 bytes, so distance 1024, the whole of this dictionary, lands
         // on the x.
         for (int i = 0; i < 1023; ++i) b.Literal('q');
         return b.Match(3, 1024).End();
       }(),
       "x" + std::string(1023, 'q') + "xqq"},
  };
  for (const ValidCase& c : cases) {
    Recorder r;
    r.input = c.stream;
    EXPECT_EQ(Decode(r), Result::Ok) << c.name;
    EXPECT_EQ(std::string(r.output.begin(), r.output.end()), c.expected) << c.name;
  }
}

TEST(ImplodeDecoder, EveryCutOfAStreamIsTruncated) {
  // Longer than one read, so cuts land on both sides of a read boundary.
  const Bytes stream = Implode(fixtures::ArticleText(6000), LiteralMode::Ascii, 4096);
  // Reads ask for 2048 bytes, so a shorter stream would never be cut beyond the first read.
  ASSERT_GT(stream.size(), 2100u);
  // Lengths 0 and 1 are among the malformed cases; from 2 on the header is whole and the cut falls
  // in the codes.
  for (std::size_t len = 2; len < stream.size(); ++len) {
    Recorder r;
    r.input.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(len));
    ASSERT_EQ(Decode(r), Result::Truncated) << len;
  }
}

TEST(ImplodeDecoder, ShortReadsDeliverTheSameOutput) {
  const Bytes data = fixtures::ModuleFile();
  const Bytes stream = Implode(data, LiteralMode::Binary, 2048);
  // A short read is not the end of the input; only a read of 0 is. 2047 falls one byte short of
  // each full request.
  for (std::size_t piece : {1u, 7u, 100u, 2047u}) {
    Recorder r;
    r.input = stream;
    r.piece = piece;
    EXPECT_EQ(Decode(r), Result::Ok) << piece;
    EXPECT_TRUE(r.output == data) << piece;
  }
}

TEST(ImplodeDecoder, KeepsTheCallbackContract) {
  const Bytes data = fixtures::PcxPicture();
  Bytes stream = Implode(data, LiteralMode::Binary, 4096);
  const std::size_t streamSize = stream.size();
  // The padding is longer than four reads, so a decoder that reads on after the end code shows up
  // in pos.
  stream.resize(streamSize + 10000, 0xEE);  // bytes that follow in the file
  Recorder r;
  r.input = stream;
  ASSERT_EQ(Decode(r), Result::Ok);
  EXPECT_TRUE(r.output == data);
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.front(), 'r');
  EXPECT_TRUE(
      std::all_of(r.readSizes.begin(), r.readSizes.end(), [](unsigned s) { return s == 2048; }));
  EXPECT_TRUE(std::all_of(r.writeSizes.begin(), r.writeSizes.end(),
                          [](unsigned s) { return s > 0 && s <= 4096; }));
  // Output streams out while input is still being read.
  const auto lastRead = std::find(r.events.rbegin(), r.events.rend(), 'r');
  const auto firstWrite = std::find(r.events.begin(), r.events.end(), 'w');
  // The right side turns the reverse iterator into a forward index. For the events r w r w the
  // last read is at index 2 and the first write at 1, so the check holds.
  EXPECT_LT(firstWrite - r.events.begin(), r.events.rend() - lastRead - 1);
  // At most one read past the piece that holds the end code.
  EXPECT_LE(r.pos, (streamSize / 2048 + 2) * 2048);
}

TEST(ImplodeDecoder, AWriteThatReturnsFalseStopsTheDecoding) {
  const Bytes data = fixtures::PcxPicture();
  const Bytes stream = Implode(data, LiteralMode::Binary, 4096);
  Recorder whole;
  whole.input = stream;
  ASSERT_EQ(Decode(whole), Result::Ok);
  const std::size_t writes = whole.writeSizes.size();
  // More than three writes keep the stop at 3 apart from the stop at the last write.
  ASSERT_GT(writes, 3u);
  // Stopping at the last write shows that a refusal there still gives Stopped, although all the
  // output has been delivered.
  for (std::size_t stop : {std::size_t{1}, std::size_t{3}, writes}) {
    Recorder r;
    r.input = stream;
    r.stopAtWrite = stop;
    EXPECT_EQ(Decode(r), Result::Stopped) << stop;
    EXPECT_EQ(r.writeSizes.size(), stop);
    EXPECT_EQ(r.events.back(), 'w') << "nothing is read or written after the stop, " << stop;
    EXPECT_TRUE(std::equal(r.output.begin(), r.output.end(), data.begin())) << stop;
  }
}

TEST(ImplodeDecoder, ExplodeStopsAtItsLimit) {
  const Bytes data = fixtures::ModuleFile();
  const Bytes stream = Implode(data, LiteralMode::Binary, 4096);
  Bytes out;
  EXPECT_EQ(Explode(stream, out, data.size()), Result::Ok);
  EXPECT_TRUE(out == data);
  // The limit is inclusive: the exact size passed above, and one byte less stops. As out comes in
  // holding the whole file, its smaller size afterwards shows that the old content was dropped.
  EXPECT_EQ(Explode(stream, out, data.size() - 1), Result::Stopped);
  EXPECT_LT(out.size(), data.size());
  EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
  const Bytes empty = Implode({}, LiteralMode::Binary, 1024);
  EXPECT_EQ(Explode(empty, out, 0), Result::Ok);
  EXPECT_TRUE(out.empty());
  // A bad header is reported as such even with a limit of 0.
  EXPECT_EQ(Explode(Bytes{0x00, 0x03}, out, 0), Result::BadHeader);
}

TEST(ImplodeDecoder, ReusesADirtyWorkArea) {
  const Bytes text = fixtures::ArticleText(20000, 3);
  const Bytes stream = Implode(text, LiteralMode::Ascii, 4096);
  auto work = std::make_unique<DecoderWorkArea>();
  // Filling the area with junk shows that the decoder sets up what it needs and does not count on
  // zeros.
  std::memset(work->bytes.data(), 0xA5, work->bytes.size());
  for (int round = 0; round < 2; ++round) {
    Recorder r;
    r.input = stream;
    ASSERT_EQ(DecodeStream(RecordRead, RecordWrite, *work, &r), Result::Ok);
    EXPECT_TRUE(r.output == text);
    Recorder bad;
    // The second round starts from whatever this failed decode leaves behind. Two bytes are enough
    // for BadHeader, as the header is judged before more input is needed.
    bad.input = {0x00, 0x09};
    EXPECT_EQ(DecodeStream(RecordRead, RecordWrite, *work, &bad), Result::BadHeader);
  }
}

}  // namespace
}  // namespace zp::implode
