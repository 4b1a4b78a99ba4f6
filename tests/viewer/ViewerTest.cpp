#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "screen/Screen.h"
#include "tests/common/ExitCode.h"
#include "tests/common/HandMadeIssueRun.h"
#include "ui/PictureViewer.h"

namespace zp::test {
namespace {

std::vector<uint8_t> PicturePixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Long runs, single pixels and values that need a run byte.
      pixels[y * width + x] = static_cast<uint8_t>(x < 100 ? 0x10 + y % 8 : (x * 7 + y) & 0xFF);
    }
  }
  return pixels;
}

std::vector<uint8_t> PictureColours(uint8_t seed) {
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i * 5 + seed) & 0xFF);
  return palette;
}

std::array<uint8_t, 768> SixBit(const std::vector<uint8_t>& palette) {
  std::array<uint8_t, 768> dac{};
  for (int i = 0; i < 768; ++i) dac[i] = static_cast<uint8_t>(palette[i] >> 2);
  return dac;
}

// A 640x480 picture of PicturePixels in `colours`, added to the archive.
uint32_t AddFullScreenPicture(HandMadeIssueRun& rig, const std::vector<uint8_t>& colours) {
  return rig.AddStream(MakePcx(640, 480, PicturePixels(640, 480), colours, 479, 480), false);
}

// Builds the issue with a full-screen start picture (`which`) in the colours
// of `seed`; returns those colours as the DAC shows them.
std::array<uint8_t, 768> BuildWithStartPicture(HandMadeIssueRun& rig,
                                               uint32_t ArchiveOffsets::*which, uint8_t seed) {
  const std::vector<uint8_t> colours = PictureColours(seed);
  rig.tables.offsets.*which = AddFullScreenPicture(rig, colours);
  rig.Build(false);
  return SixBit(colours);
}

// What the screen shows while the viewer waits for its press.
struct Shown {
  uint16_t mode = 0;
  bool displayOn = false;
  std::array<uint8_t, 768> dac{};
  std::vector<uint8_t> memory;
  bool taken = false;
};

void CaptureAtFirstRead(HandMadeIssueRun& rig, Shown& shown) {
  uint64_t polls = rig.Panel().InputPolls();
  rig.front.everyFrame = [&rig, &shown, polls](machine::FrontPanel& panel) {
    if (shown.taken || panel.InputPolls() == polls) return;
    shown.taken = true;
    shown.mode = panel.VideoMode();
    shown.displayOn = panel.DisplayOn();
    shown.dac = panel.Dac();
    shown.memory.assign(panel.DisplayMemory().begin(), panel.DisplayMemory().end());
    (void)rig;
  };
}

// Builds the issue and shows the picture at `offset` until a click ends it,
// keeping what the screen showed at the viewer's first mouse read.
void ShowUntilClick(HandMadeIssueRun& rig, uint32_t offset, Shown& shown) {
  rig.Build(false);
  CaptureAtFirstRead(rig, shown);
  rig.front.Click(100, 100, 1);
  EXPECT_FALSE(rig.RunUntilScriptDone([&] { ShowPicture(*rig.run, offset); }));
}

TEST(PictureViewer, ShowsThePictureInItsOwnColoursAndFadesTheContentsBackIn) {
  HandMadeIssueRun rig;
  const std::vector<uint8_t> pixels = PicturePixels(640, 480);
  const std::vector<uint8_t> colours = PictureColours(3);
  rig.tables.offsets.startPicture2 =
      rig.AddStream(MakePcx(640, 480, pixels, colours, 479, 480), false);
  rig.SetEntry(0, ItemKind::Picture, "A TITLE ON THE PAGE", 0);
  rig.Build(false);
  Shown shown;
  CaptureAtFirstRead(rig, shown);
  rig.front.Click(300, 200, 2);
  EXPECT_FALSE(rig.RunUntilScriptDone([&] { ShowSecondStartPicture(*rig.run); }));

  ASSERT_TRUE(shown.taken);
  EXPECT_TRUE(shown.displayOn);
  EXPECT_EQ(shown.dac, SixBit(colours));
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), shown.memory.begin()));
  // Behind the image: 0x0C and the palette, decoded as pixels.
  EXPECT_EQ(shown.memory[640 * 480], 0x0C);

  // The contents page again, faded in to the master palette, page 01.
  EXPECT_TRUE(rig.Panel().GraphicsMode256());
  EXPECT_TRUE(rig.Panel().DisplayOn());
  EXPECT_EQ(rig.Panel().Dac(), rig.tables.masterPalette);
  EXPECT_EQ(rig.run->screen.workingPalette, rig.tables.masterPalette);
  EXPECT_EQ(rig.run->ui.statusLine[33], '1');
  EXPECT_EQ(rig.Pixel(10, 300), rig.background[300 * 640 + 10]);
}

// The orderly exit fades from the picture's own colours: no colour is ever
// brighter than it was on show.
TEST(PictureViewer, ClosingTheWindowFadesFromThePicturesColours) {
  HandMadeIssueRun rig;
  const std::array<uint8_t, 768> shown =
      BuildWithStartPicture(rig, &ArchiveOffsets::startPicture2, 3);
  const uint64_t polls = rig.Panel().InputPolls();
  bool closing = false, brighter = false;
  int fadeFrames = 0;
  rig.front.Move(300, 200);
  rig.front.everyFrame = [&](machine::FrontPanel& panel) {
    if (!closing) {
      closing = panel.InputPolls() != polls && panel.Dac() == shown;
      if (closing) panel.RequestClose();
      return;
    }
    ++fadeFrames;
    for (std::size_t i = 0; i < shown.size(); ++i) brighter = brighter || panel.Dac()[i] > shown[i];
  };
  EXPECT_EQ(ExitCodeOf([&] { ShowSecondStartPicture(*rig.run); }), 0);
  EXPECT_TRUE(closing);
  EXPECT_GE(fadeFrames, 55);  // the fade takes about a second
  EXPECT_FALSE(brighter);
  EXPECT_EQ(rig.Panel().Dac(), (std::array<uint8_t, 768>{}));
  EXPECT_EQ(rig.Panel().VideoMode(), 3);
}

TEST(PictureViewer, SmallPictureUsesMode13) {
  struct Case {
    uint16_t ymax, verticalResolution;
  };
  for (const Case& c : {Case{199, 0}, Case{0, 200}, Case{199, 200}}) {
    SCOPED_TRACE(testing::Message() << c.ymax << " " << c.verticalResolution);
    HandMadeIssueRun rig;
    const std::vector<uint8_t> pixels = PicturePixels(320, 200);
    const std::vector<uint8_t> colours = PictureColours(9);
    const uint32_t offset =
        rig.AddStream(MakePcx(320, 200, pixels, colours, c.ymax, c.verticalResolution), false);
    Shown shown;
    ShowUntilClick(rig, offset, shown);
    ASSERT_TRUE(shown.taken);
    EXPECT_EQ(shown.mode, 0x13);
    EXPECT_TRUE(shown.displayOn);
    EXPECT_EQ(shown.dac, SixBit(colours));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), shown.memory.begin()));
    EXPECT_TRUE(rig.Panel().GraphicsMode256());
  }
}

TEST(PictureViewer, Ymax350ClearsFromRow349Down) {
  HandMadeIssueRun rig;
  std::vector<uint8_t> pixels(640 * 480, 0x21);
  const uint32_t offset =
      rig.AddStream(MakePcx(640, 480, pixels, PictureColours(1), 350, 480), false);
  Shown shown;
  ShowUntilClick(rig, offset, shown);
  ASSERT_TRUE(shown.taken);
  EXPECT_EQ(shown.memory[640 * 349 - 1], 0x21);
  EXPECT_TRUE(std::all_of(shown.memory.begin() + 640 * 349, shown.memory.end(),
                          [](uint8_t b) { return b == 0; }));
}

// A stream too short to hold a palette shows its pixels on black: the
// hardware palette stays as the fade left it.
TEST(PictureViewer, ShortStreamKeepsTheFadedPalette) {
  HandMadeIssueRun rig;
  std::vector<uint8_t> stream(128, 0);
  for (uint8_t b : {0x05, 0xC3, 0x07, 0x09}) stream.push_back(b);
  const uint32_t offset = rig.AddStream(stream, false);
  Shown shown;
  ShowUntilClick(rig, offset, shown);
  ASSERT_TRUE(shown.taken);
  EXPECT_TRUE(std::all_of(shown.dac.begin(), shown.dac.end(), [](uint8_t v) { return v == 0; }));
  const std::vector<uint8_t> start = {0x05, 0x07, 0x07, 0x07, 0x09, 0x00};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), shown.memory.begin()));
  EXPECT_TRUE(
      std::all_of(shown.memory.begin() + 5, shown.memory.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(rig.Panel().Dac(), rig.tables.masterPalette);
}

TEST(PictureViewer, FirstStartPictureStaysFor207RetracesWithoutInput) {
  HandMadeIssueRun rig;
  const std::array<uint8_t, 768> dac =
      BuildWithStartPicture(rig, &ArchiveOffsets::startPicture1, 5);
  int framesShown = 0;
  rig.front.everyFrame = [&](machine::FrontPanel& panel) {
    if (panel.DisplayOn() && panel.Dac() == dac) ++framesShown;
  };
  const uint64_t polls = rig.Panel().InputPolls();
  ShowFirstStartPicture(*rig.run);
  EXPECT_EQ(rig.Panel().InputPolls(), polls);
  EXPECT_NEAR(framesShown, 207, 1);
  EXPECT_TRUE(rig.Panel().GraphicsMode256());
  EXPECT_EQ(rig.run->screen.workingPalette, dac);
}

// Chunks are decoded as one stream: a run's count at a chunk's end takes its
// value from the next chunk, 0xC0 writes once, a run crosses the bank
// boundary at 65,536 unbroken, a header may be split, nothing lands past the
// last bank, and the palette joins over the last two chunks.
TEST(PictureViewer, ChunksDecodeAsOneStream) {
  std::vector<uint8_t> stream(128, 0);
  stream[10] = 0xDF;  // Ymax 479
  stream[11] = 0x01;
  for (int i = 0; i < 1040; ++i) {  // 65,520 bytes
    stream.push_back(0xFF);
    stream.push_back(static_cast<uint8_t>(i & 0x3F));
  }
  for (int i = 0; i < 10; ++i) stream.push_back(static_cast<uint8_t>(0x80 + i));  // to 65,530
  const std::size_t crossing = stream.size();
  stream.push_back(0xC9);  // nine of 0x42: 65,530-65,538
  stream.push_back(0x42);
  const std::size_t single = stream.size();
  stream.push_back(0xC0);  // one 0x55 at 65,539
  stream.push_back(0x55);
  // To far beyond the last bank: 5,000 runs of 63.
  for (int i = 0; i < 5000; ++i) {
    stream.push_back(0xFF);
    stream.push_back(0x07);
  }
  stream.push_back(0x0C);
  for (int i = 0; i < 768; ++i) stream.push_back(static_cast<uint8_t>(i * 3));

  auto decode = [&](const std::vector<std::size_t>& cuts) {
    HandMadeIssueRun rig;
    rig.Build(false);
    zp::Run& run = *rig.run;
    run.ui.pcx = PcxDrawState{};
    InvalidateBank(run);
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(stream.size());
    for (std::size_t to : ends) {
      uint16_t size = static_cast<uint16_t>(to - from);
      DrawPcxChunk(stream.data() + from, size, &run);
      from = to;
    }
    LoadPicturePalette(run);
    return std::make_pair(std::vector<uint8_t>(rig.Panel().DisplayMemory().begin(),
                                               rig.Panel().DisplayMemory().end()),
                          rig.Panel().Dac());
  };

  const auto whole = decode({stream.size() - 2000});
  const auto& memory = whole.first;
  for (uint32_t a = 65530; a <= 65538; ++a) EXPECT_EQ(memory[a], 0x42) << a;
  EXPECT_EQ(memory[65539], 0x55);
  EXPECT_EQ(memory[65540], 0x07);
  EXPECT_EQ(memory[327679], 0x07);
  std::array<uint8_t, 768> expected{};
  for (int i = 0; i < 768; ++i) expected[i] = static_cast<uint8_t>((i * 3 & 0xFF) >> 2);
  EXPECT_EQ(whole.second, expected);

  const std::vector<std::vector<std::size_t>> splits = {
      {crossing + 1},                      // the count ends a chunk
      {single + 1, stream.size() - 2000},  // 0xC0 ends a chunk
      {100, 127, 128},                     // the header in three pieces
      {crossing, stream.size() - 700},     // the palette over the last two chunks
      {stream.size() - 1},                 // a one-byte last chunk
  };
  for (const auto& cuts : splits) {
    SCOPED_TRACE(testing::Message() << "first cut " << cuts.front());
    const auto split = decode(cuts);
    EXPECT_TRUE(split.first == whole.first);
    EXPECT_EQ(split.second, whole.second);
  }
}

// The palette is the stream's last 768 bytes however the decoder cuts its
// output: the end of one picture stream split into one to three chunks at
// every place (the second cut at the places where the rule could turn),
// into one-byte chunks, and a one-byte chunk before a short last one.
TEST(PictureViewer, PaletteIsTheLast768BytesWhateverTheChunks) {
  const std::vector<uint8_t> colours = PictureColours(11);
  const std::vector<uint8_t> stream = MakePcx(640, 480, PicturePixels(640, 480), colours, 479, 480);
  constexpr std::size_t kTail = 1600;
  ASSERT_GT(stream.size(), kTail + 4096);
  const std::size_t tailStart = stream.size() - kTail;
  const std::array<uint8_t, 768> expected = SixBit(colours);

  HandMadeIssueRun rig;
  rig.Build(false);
  zp::Run& run = *rig.run;
  // The stream up to its last 1,600 bytes in decoder-sized chunks, once; each
  // case goes on from a copy of the state it left.
  run.ui.pcx = PcxDrawState{};
  InvalidateBank(run);
  for (std::size_t from = 0; from < tailStart;) {
    uint16_t size = static_cast<uint16_t>(std::min<std::size_t>(4096, tailStart - from));
    DrawPcxChunk(stream.data() + from, size, &run);
    from += size;
  }
  const PcxDrawState before = run.ui.pcx;
  const auto tailBefore = run.ui.paletteTail;

  // Cuts are offsets into the last 1,600 bytes, ascending, each within it.
  auto shownPalette = [&](const std::vector<std::size_t>& cuts) {
    run.ui.pcx = before;
    run.ui.paletteTail = tailBefore;
    run.machine.Out8(0x3C8, 0);
    for (int i = 0; i < 768; ++i) run.machine.Out8(0x3C9, 0);
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(kTail);
    for (std::size_t to : ends) {
      uint16_t size = static_cast<uint16_t>(to - from);
      DrawPcxChunk(stream.data() + tailStart + from, size, &run);
      from = to;
    }
    LoadPicturePalette(run);
    return rig.Panel().Dac();
  };

  int failures = 0;
  auto check = [&](const std::vector<std::size_t>& cuts) {
    if (failures > 5 || shownPalette(cuts) == expected) return;
    ++failures;
    std::string text;
    for (std::size_t c : cuts) text += " " + std::to_string(c);
    ADD_FAILURE() << "cuts at" << text;
  };
  check({});
  for (std::size_t a = 1; a < kTail; ++a) {
    check({a});
    // The places where the last chunk, or the last two, hold 768 bytes.
    for (std::size_t b : {a + 1, a + 2, a + (kTail - a) / 2, kTail - 769, kTail - 768, kTail - 767,
                          kTail - 2, kTail - 1}) {
      if (b > a && b < kTail) check({a, b});
    }
  }
  std::vector<std::size_t> everyByte;
  for (std::size_t c = 1; c < kTail; ++c) everyByte.push_back(c);
  check(everyByte);
  check({kTail - 701, kTail - 700});  // one byte, then a last chunk of 700
  check({kTail - 2, kTail - 1});      // one byte, then a last one of one byte
}

// The drawing against the plain rule, byte by byte, over random streams cut
// into random chunks: literals, runs of every count, codes at chunk ends,
// bank ends and the end of display memory.
TEST(PictureViewer, ChunkDrawingFollowsTheRunLengthRule) {
  HandMadeIssueRun rig;
  rig.Build(false);
  zp::Run& run = *rig.run;
  uint32_t seed = 99;
  auto random = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    // Streams of different mixes: mostly literals, mostly runs, long runs.
    const uint32_t runShare = 1 + round % 4 * 30;
    const bool longRuns = round % 3 == 0;
    std::vector<uint8_t> stream(128, 0);
    const std::size_t length = 2000 + random(round % 2 ? 40000 : 400000);
    while (stream.size() < length) {
      if (random(100) < runShare) {
        stream.push_back(static_cast<uint8_t>(0xC0 | (longRuns ? 63 - random(4) : random(64))));
      }
      stream.push_back(static_cast<uint8_t>(random(256)));
    }

    std::vector<uint8_t> expected(machine::kDisplayMemorySize, 0);
    std::size_t at = 0;
    for (std::size_t i = 128; i < stream.size(); ++i) {
      unsigned count = 1;
      uint8_t value = stream[i];
      if (value >= 0xC0) {
        if (i + 1 == stream.size()) break;
        count = std::max(1u, value & 0x3Fu);
        value = stream[++i];
      }
      for (unsigned k = 0; k < count && at < expected.size(); ++k) expected[at++] = value;
    }

    run.ui.pcx = PcxDrawState{};
    for (uint8_t bank = 0; bank < 5; ++bank) {
      SelectBank(run, bank);
      std::memset(rig.machine->Window(), 0, 65536);
    }
    for (std::size_t from = 0; from < stream.size();) {
      const std::size_t piece = std::min<std::size_t>(stream.size() - from, 1 + random(9000));
      uint16_t size = static_cast<uint16_t>(piece);
      DrawPcxChunk(stream.data() + from, size, &run);
      from += piece;
    }
    const auto& memory = rig.Panel().DisplayMemory();
    const auto mismatch = std::mismatch(expected.begin(), expected.end(), memory.begin());
    EXPECT_TRUE(mismatch.first == expected.end())
        << "first difference at " << (mismatch.first - expected.begin());
  }
}

}  // namespace
}  // namespace zp::test
