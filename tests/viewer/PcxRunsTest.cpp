// The fast run-length drawing against the plain reference: random streams
// cut into random chunks, from starting points near the bank ends and past
// the last bank. Both draw into display memory kept as separate banks with
// guard bytes behind each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "tests/viewer/PcxRunsPlain.h"
#include "ui/PcxRuns.h"

namespace zp::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::size_t kGuard = 256;
constexpr uint8_t kGuardByte = 0xA5;

struct Memory {
  std::vector<Bytes> banks;

  explicit Memory(uint32_t seed) {
    std::mt19937 random(seed);
    for (uint16_t b = 0; b < kPictureBanks; ++b) {
      Bytes bank(kPictureBankSize + kGuard, kGuardByte);
      for (std::size_t i = 0; i < kPictureBankSize; ++i) bank[i] = static_cast<uint8_t>(random());
      banks.push_back(std::move(bank));
    }
  }

  static uint8_t* Enter(uint16_t bank, void* param) {
    auto& m = *static_cast<Memory*>(param);
    EXPECT_LT(bank, kPictureBanks);
    return m.banks.at(bank).data();
  }

  uint8_t At(uint32_t address) const {
    return banks[address / kPictureBankSize][address % kPictureBankSize];
  }

  // Zeroes from a linear address to the end, as the viewer does after a picture.
  void ClearFrom(uint32_t address) {
    for (uint32_t a = address; a < kPictureBanks * kPictureBankSize; ++a) {
      banks[a / kPictureBankSize][a % kPictureBankSize] = 0;
    }
  }

  bool GuardsIntact() const {
    for (const Bytes& bank : banks) {
      for (std::size_t i = kPictureBankSize; i < bank.size(); ++i) {
        if (bank[i] != kGuardByte) return false;
      }
    }
    return true;
  }
};

uint32_t Position(const PcxDrawState& s) {
  return s.bank >= kPictureBanks ? kPictureBanks * kPictureBankSize
                                 : s.bank * kPictureBankSize + s.screenOffset;
}

struct Case {
  const char* name;
  Bytes stream;
  std::vector<std::size_t> chunks;  // sizes; the last one repeats to the end
  uint16_t bank = 0;
  uint16_t screenOffset = 0;
};

// Draws the case with both versions and compares them after every chunk and
// at the end.
void ExpectSameDrawing(const Case& c) {
  SCOPED_TRACE(c.name);
  Memory fastMemory(7), plainMemory(7);
  PcxDrawState fast, plain;
  fast.bank = plain.bank = c.bank;
  fast.screenOffset = plain.screenOffset = c.screenOffset;
  std::size_t at = 0;
  for (std::size_t k = 0; at < c.stream.size(); ++k) {
    const std::size_t size =
        std::min(c.chunks[std::min(k, c.chunks.size() - 1)], c.stream.size() - at);
    const uint8_t* in = c.stream.data() + at;
    DrawPcxRuns(in, in + size, fast, Memory::Enter, &fastMemory);
    DrawPcxRunsPlain(in, in + size, plain, Memory::Enter, &plainMemory);
    at += size;
    ASSERT_EQ(fast.bank, plain.bank) << "after byte " << at;
    ASSERT_EQ(fast.screenOffset, plain.screenOffset) << "after byte " << at;
    ASSERT_EQ(fast.expecting, plain.expecting) << "after byte " << at;
    ASSERT_EQ(fast.runCount, plain.runCount) << "after byte " << at;
    // Past the position the fast version leaves the screen as it was, or 0.
    const uint32_t end = std::min(Position(fast) + 256, kPictureBanks * kPictureBankSize);
    for (uint32_t a = Position(fast); a < end; ++a) {
      const uint8_t got = fastMemory.At(a);
      ASSERT_TRUE(got == 0 || got == plainMemory.At(a)) << "address " << a << " after byte " << at;
    }
  }
  fastMemory.ClearFrom(Position(fast));
  plainMemory.ClearFrom(Position(plain));
  for (uint16_t b = 0; b < kPictureBanks; ++b) {
    ASSERT_TRUE(std::equal(fastMemory.banks[b].begin(),
                           fastMemory.banks[b].begin() + kPictureBankSize,
                           plainMemory.banks[b].begin()))
        << "bank " << b;
  }
  EXPECT_TRUE(fastMemory.GuardsIntact());
}

// `runShare` of the codes are run codes (counts 0-63 alike), the rest literals.
Bytes RandomStream(uint32_t seed, std::size_t codes, double runShare) {
  std::mt19937 random(seed);
  std::bernoulli_distribution isRun(runShare);
  Bytes stream;
  for (std::size_t i = 0; i < codes; ++i) {
    if (isRun(random)) {
      stream.push_back(static_cast<uint8_t>(0xC0 | (random() & 0x3F)));
      stream.push_back(static_cast<uint8_t>(random()));
    } else {
      stream.push_back(static_cast<uint8_t>(random() % 0xC0));
    }
  }
  return stream;
}

std::vector<std::size_t> RandomChunks(uint32_t seed, std::size_t total, std::size_t largest) {
  std::mt19937 random(seed);
  std::vector<std::size_t> chunks;
  for (std::size_t sum = 0; sum < total;) {
    chunks.push_back(1 + random() % largest);
    sum += chunks.back();
  }
  return chunks;
}

TEST(PcxRuns, FastDrawingMatchesThePlainRulesOnRandomStreams) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    for (double runShare : {0.0, 0.05, 0.3, 0.9, 1.0}) {
      const Bytes stream = RandomStream(seed, 60000, runShare);
      ExpectSameDrawing({"random", stream,
                         RandomChunks(seed, stream.size(), seed % 3 == 0 ? 40 : 5000),
                         static_cast<uint16_t>(seed % 4), static_cast<uint16_t>(seed * 7919)});
    }
  }
}

TEST(PcxRuns, FastDrawingMatchesThePlainRulesAtTheEdges) {
  const Bytes mixed = RandomStream(99, 30000, 0.3);
  const Bytes runs = RandomStream(98, 20000, 1.0);
  Bytes longRuns;  // 63 copies each: the furthest a code reaches
  for (int i = 0; i < 20000; ++i) longRuns.insert(longRuns.end(), {0xFF, static_cast<uint8_t>(i)});
  Bytes zeroCounts;  // a count of 0 draws one copy
  for (int i = 0; i < 5000; ++i) zeroCounts.insert(zeroCounts.end(), {0xC0, 0xC7, 0x01, 0xC0});
  const Case cases[] = {
      {"one-byte chunks", mixed, {1}},
      {"two-byte chunks, runs only", runs, {2}},
      {"three-byte chunks split codes", runs, {3}, 1, 65000},
      {"decoder-sized chunks", mixed, {4096}},
      {"a bank's last byte", mixed, {4096}, 2, 65535},
      {"just inside the fast room", mixed, {700}, 0, 65536 - 128},
      {"just outside the fast room", mixed, {700}, 0, 65536 - 127},
      {"near the wide window's room", runs, {4096}, 1, 65536 - 2200},
      {"long runs across banks", longRuns, {4096, 1, 4095}},
      {"past the last bank", longRuns, {333}, 4, 60000},
      {"starting past the last bank", mixed, {100}, kPictureBanks, 0},
      {"zero counts", zeroCounts, {4096, 3}},
  };
  for (const Case& c : cases) ExpectSameDrawing(c);
}

TEST(PcxRuns, PlainRulesDrawRunsLiteralsAndSplitCodes) {
  Memory memory(3);
  PcxDrawState s;
  s.screenOffset = 65534;
  const Bytes first = {0x05, 0xC3, 0x09, 0xC0};  // literal, run of 3, a run code cut off
  DrawPcxRunsPlain(first.data(), first.data() + first.size(), s, Memory::Enter, &memory);
  EXPECT_EQ(s.expecting, PcxExpecting::Value);
  EXPECT_EQ(s.runCount, 1);
  const Bytes second = {0x0A, 0x0B};  // the cut run's value, a literal
  DrawPcxRunsPlain(second.data(), second.data() + second.size(), s, Memory::Enter, &memory);
  EXPECT_EQ(s.expecting, PcxExpecting::Code);
  EXPECT_EQ(s.bank, 1);
  EXPECT_EQ(s.screenOffset, 4);
  EXPECT_EQ(memory.banks[0][65534], 0x05);
  EXPECT_EQ(memory.banks[0][65535], 0x09);
  EXPECT_EQ((Bytes{memory.banks[1].begin(), memory.banks[1].begin() + 4}),
            (Bytes{0x09, 0x09, 0x0A, 0x0B}));
}

}  // namespace
}  // namespace zp::test
