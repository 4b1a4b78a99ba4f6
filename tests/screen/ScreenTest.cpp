/*
 * Checks bank switching, rectangle drawing, palette loading, retrace waits and fades against a
 * simulated panel whose display memory, DAC and frame count can be read directly. Drawing reaches
 * 320 KB through banks of 64 KB, and SelectBank skips the switch when run.screen.currentBank
 * already holds the bank, so that record and the hardware must agree. The palette and fade
 * routines share run.screen.workingPalette, and RecordFade rebuilds the steps of a fade from its
 * port writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "screen/Screen.h"
#include "tests/screen/TracedRun.h"

namespace zp::test {
namespace {

TEST(SelectBank, SwitchesOnlyWhenTheBankChanges) {
  TracedRun rig;
  rig.UseChipset(0);
  zp::Run& run = *rig.run;
  rig.StartTrace();
  SelectBank(run, 0);  // current at start
  EXPECT_TRUE(rig.trace.empty());
  SelectBank(run, 3);
  EXPECT_EQ(rig.Panel().CurrentBank(), 3u);
  EXPECT_EQ(run.screen.currentBank, 3);
  const std::size_t afterSwitch = rig.trace.size();
  EXPECT_GT(afterSwitch, 0u);
  SelectBank(run, 3);
  EXPECT_EQ(rig.trace.size(), afterSwitch);

  // A bank switched behind SelectBank's back: only InvalidateBank makes the
  // next SelectBank switch.
  SwitchBank(run, 0);
  // The record still says 3, so this call does nothing and the hardware stays on bank 0.
  SelectBank(run, 3);
  EXPECT_EQ(rig.Panel().CurrentBank(), 0u);
  InvalidateBank(run);
  EXPECT_EQ(run.screen.currentBank, kNoBank);
  SelectBank(run, 3);
  EXPECT_EQ(rig.Panel().CurrentBank(), 3u);
}

TEST(ScreenCursor, BankBoundariesFallInsideRows) {
  struct Case {
    uint32_t x, y, bank, offset;
  };
  // The address 640 * y + x is split at 65536: (256, 102) is 65280 + 256 = 65536, bank 1 offset 0,
  // and (639, 479) is 307199, bank 4 offset 45055.
  for (const Case& c : {Case{256, 102, 1, 0}, Case{255, 102, 0, 65535}, Case{512, 204, 2, 0},
                        Case{128, 307, 3, 0}, Case{384, 409, 4, 0}, Case{639, 479, 4, 45055}}) {
    ScreenCursor cursor = ScreenCursor::At(c.x, c.y);
    EXPECT_EQ(cursor.bank, c.bank) << c.x << "," << c.y;
    EXPECT_EQ(cursor.offset, c.offset) << c.x << "," << c.y;
  }
  ScreenCursor cursor = ScreenCursor::At(255, 102);
  cursor.Advance(1);
  EXPECT_EQ(cursor.bank, 1u);
  EXPECT_EQ(cursor.offset, 0u);
}

// A rectangle straddling each bank boundary lands whole; skipZero leaves the
// screen under source zeros; bytes beyond the display memory are dropped.
TEST(Rectangles, WalkAcrossBanksAndClipBelowTheLastBank) {
  TracedRun rig;
  rig.UseChipset(1);
  zp::Run& run = *rig.run;
  const auto& vram = rig.Panel().DisplayMemory();
  constexpr uint32_t w = 20, h = 5;
  std::vector<uint8_t> pixels(w * h);
  for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 7);  // zeros among them
  struct Spot {
    uint32_t x, y;
  };
  // Three spots meet the boundary inside a row, such as x = 256 in row 102. At (630, 203) it falls
  // between two drawn rows, and each row runs ten pixels past the right edge into the left of the
  // next, since addresses are linear.
  for (const Spot& s : {Spot{250, 100}, Spot{630, 203}, Spot{120, 305}, Spot{380, 408}}) {
    FillRectangle(run, s.x, s.y, w, h, 0x55);
    PutRectangle(run, s.x, s.y, w, h, pixels.data(), w, /*skipZero=*/true);
    // 0xEE is not among the drawn values, so a pixel the read leaves out shows.
    std::vector<uint8_t> back(w * h, 0xEE);
    GetRectangle(run, s.x, s.y, w, h, back.data(), w);
    for (uint32_t r = 0; r < h; ++r) {
      for (uint32_t c = 0; c < w; ++c) {
        const uint8_t want = pixels[r * w + c] ? pixels[r * w + c] : 0x55;
        ASSERT_EQ(vram[640 * (s.y + r) + s.x + c], want) << s.x << "," << s.y;
        ASSERT_EQ(back[r * w + c], want);
      }
    }
  }
  // Rows 508-511 exist, 512 on do not.
  FillRectangle(run, 0, 508, 640, 10, 0x77);
  for (uint32_t a = 640 * 508; a < machine::kDisplayMemorySize; ++a) ASSERT_EQ(vram[a], 0x77);
  std::vector<uint8_t> back(640 * 10, 0xEE);
  GetRectangle(run, 0, 508, 640, 10, back.data(), 640);
  EXPECT_EQ(back[640 * 3 + 639], 0x77);
  // Rows past the memory are written as 0, not left at 0xEE.
  EXPECT_EQ(back[640 * 4], 0);
}

TEST(Palette, LoadReadAndShowMaster) {
  TracedRun rig;
  zp::Run& run = *rig.run;
  for (unsigned i = 0; i < kPaletteSize; ++i) run.screen.workingPalette[i] = uint8_t(i % 64);
  LoadPalette(run);
  EXPECT_EQ(rig.Panel().Dac(), run.screen.workingPalette);
  const Palette loaded = run.screen.workingPalette;
  run.screen.workingPalette.fill(0);
  ReadPalette(run);
  EXPECT_EQ(run.screen.workingPalette, loaded);

  // 63 - n never equals n for a whole n, so every component differs from the palette loaded
  // before.
  for (unsigned i = 0; i < kPaletteSize; ++i) rig.tables->masterPalette[i] = uint8_t(63 - i % 64);
  ShowMasterPalette(run);
  EXPECT_EQ(run.screen.workingPalette, rig.tables->masterPalette);
  EXPECT_EQ(rig.Panel().Dac(), rig.tables->masterPalette);
}

TEST(Retrace, WaitReturnsAtTheStartOfARetrace) {
  TracedRun rig;
  rig.UseChipset(1);
  zp::Run& run = *rig.run;
  WaitRetrace(run);  // may end a retrace already running
  const uint64_t frame = rig.Panel().FrameCount();
  WaitRetrace(run);  // inside a retrace: waits for the next one
  EXPECT_EQ(rig.Panel().FrameCount(), frame + 1);
  PauseFrames(run);
  // One frame came from the wait above, so PauseFrames takes 23.
  EXPECT_EQ(rig.Panel().FrameCount(), frame + 24);
}

}  // namespace
}  // namespace zp::test

namespace zp::test {
namespace {

// The DAC writes of one fade, step by step: steps[s][i] is component i.
struct FadeLog {
  std::vector<std::array<uint8_t, 768>> steps;
  bool wellFormed = true;  // index write before every colour, in order 0-255
};

FadeLog RecordFade(TracedRun& rig, void (*fade)(zp::Run&)) {
  rig.StartTrace();
  fade(*rig.run);
  rig.StopTrace();
  FadeLog log;
  unsigned expectIndex = 0, component = 0;
  for (auto [port, value] : rig.PortWrites()) {
    if (port == 0x3C8) {
      if (value != expectIndex % 256 || component % 3 != 0) log.wellFormed = false;
      if (expectIndex % 256 == 0) log.steps.emplace_back();
      ++expectIndex;
    } else if (port == 0x3C9 && !log.steps.empty()) {
      const unsigned i = (expectIndex - 1) % 256;
      // The first component of colour n needs exactly n + 1 index writes before it. After two of
      // them component is 3, and 3 / 3 = 2 - 1; a second triple under the same index starts at 6,
      // and 6 / 3 = 2 fails.
      if (component % 3 == 0 && component / 3 != expectIndex - 1) log.wellFormed = false;
      log.steps.back()[i * 3 + component % 3] = value;
      ++component;
    } else {
      log.wellFormed = false;
    }
  }
  // Catches a last colour cut short, which no later index write would reveal.
  if (component != expectIndex * 3) log.wellFormed = false;
  return log;
}

TEST(Fades, OneUnitPerStepAndEveryStepWritten) {
  TracedRun rig;
  rig.UseChipset(1);
  zp::Run& run = *rig.run;
  Palette goal{};
  goal[0] = 63;
  goal[1] = 1;
  goal[255 * 3] = goal[255 * 3 + 1] = goal[255 * 3 + 2] = 32;
  run.screen.workingPalette = goal;

  const uint64_t start = rig.Panel().NowNs();
  FadeLog in = RecordFade(rig, FadeIn);
  const double seconds = double(rig.Panel().NowNs() - start) / 1e9;
  // 64 steps in 0.9 to 1.3 seconds are about 14 to 20 ms each.
  EXPECT_GT(seconds, 0.9);
  EXPECT_LT(seconds, 1.3);
  ASSERT_TRUE(in.wellFormed);
  ASSERT_EQ(in.steps.size(), 64u);
  for (unsigned s = 0; s < 64; ++s) {
    // The first step already shows 1. A component climbs by one a step and then holds: 32 is
    // reached at s = 31, 63 at s = 62, and the last step repeats the goal.
    EXPECT_EQ(in.steps[s][0], std::min(s + 1, 63u));
    EXPECT_EQ(in.steps[s][1], 1);
    EXPECT_EQ(in.steps[s][2], 0);
    EXPECT_EQ(in.steps[s][255 * 3], std::min(s + 1, 32u));
  }
  EXPECT_EQ(rig.Panel().Dac(), goal);
  EXPECT_EQ(run.screen.workingPalette, goal);

  FadeLog out = RecordFade(rig, FadeOut);
  ASSERT_TRUE(out.wellFormed);
  ASSERT_EQ(out.steps.size(), 64u);
  for (unsigned s = 0; s < 64; ++s) {
    EXPECT_EQ(out.steps[s][0], 63 - std::min(s + 1, 63u));
    EXPECT_EQ(out.steps[s][1], 0);
    EXPECT_EQ(out.steps[s][255 * 3], 32 - std::min(s + 1, 32u));
  }
  EXPECT_EQ(rig.Panel().Dac(), Palette{});
  EXPECT_EQ(run.screen.workingPalette, goal);  // left as it was
}

// With nothing to change, a fade has no early end, so its number of steps does not depend on the
// palette.
TEST(Fades, AllZeroPalettesStillWriteSixtyFourSteps) {
  for (void (*fade)(zp::Run&) : {FadeOut, FadeIn}) {
    TracedRun rig;
    FadeLog log = RecordFade(rig, fade);
    ASSERT_TRUE(log.wellFormed);
    ASSERT_EQ(log.steps.size(), 64u);
    for (const auto& step : log.steps) EXPECT_EQ(step, (std::array<uint8_t, 768>{}));
  }
}

}  // namespace
}  // namespace zp::test
