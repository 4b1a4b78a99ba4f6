// Virtual time: retrace waits, frames, polls and the frame budget.
#include <gtest/gtest.h>

#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "tests/common/QuietConfig.h"

namespace zp::machine {
namespace {

using test::QuietConfig;

// Logs the virtual time of each frame callback, so a test can compare when a frame began with when
// a wait returned.
struct CountingFront : Front {
  std::vector<uint64_t> frameTimes;
  void OnFrame(FrontPanel& panel) override { frameTimes.push_back(panel.NowNs()); }
};

// The reader's wait: while a retrace is on, then until the next one begins.
int WaitRetrace(Machine& m) {
  int reads = 0;
  while (m.In8(0x3DA) & 0x08) ++reads;
  while (!(m.In8(0x3DA) & 0x08)) ++reads;
  // Each loop ends on a read that its body doesn't count, hence the 2. Reads of set, set, clear,
  // then clear, set count 2 + 1, and the sum is the true 5.
  return reads + 2;
}

TEST(Clock, EachRetraceWaitEndsAtTheStartOfTheNextFrame) {
  for (uint16_t mode : {0x0003, 0x0013, 0x005F}) {
    Machine m(QuietConfig());
    FrontPanel panel(m);
    CountingFront front;
    panel.SetFront(&front);
    m.BiosSetMode(mode, 0x101);
    m.AdvanceToNextFrame();  // the new mode's period applies from here
    const uint64_t period = static_cast<uint64_t>(1e9 / panel.RefreshHz());
    const uint64_t start = panel.FrameCount();
    for (int i = 1; i <= 50; ++i) {
      const int reads = WaitRetrace(m);
      // Bounds the port reads one wait may take, so a polling loop stays cheap to run.
      EXPECT_LE(reads, 140);
      EXPECT_EQ(panel.FrameCount(), start + i);
      // The wait must return at the very instant the frame began, with no virtual time added by
      // the read that saw the retrace.
      EXPECT_EQ(panel.NowNs(), front.frameTimes.back());
    }
    EXPECT_NEAR(static_cast<double>(front.frameTimes.back() -
                                    front.frameTimes[front.frameTimes.size() - 2]),
                static_cast<double>(period), 1.0);
  }
}

TEST(Clock, WaitStartedDuringRetraceSkipsToTheNextOne) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  m.AdvanceToNextFrame();
  EXPECT_TRUE(m.In8(0x3DA) & 0x08);  // 1 us into the frame
  const uint64_t frame = panel.FrameCount();
  // The retrace is already on, so the first loop runs it out and the second waits for the next:
  // one frame passes, not zero.
  WaitRetrace(m);
  EXPECT_EQ(panel.FrameCount(), frame + 1);
}

TEST(Clock, ReadsDuringTheRetraceFindItSetAHundredTimesInOneFrame) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  m.AdvanceToNextFrame();
  int set = 0;
  while (set < 100) {
    if (m.In8(0x3DA) & 0x08) ++set;
  }
  // Had the retrace ended before 100 set reads, the loop would have run on into the next frame and
  // the count would be 2.
  EXPECT_EQ(panel.FrameCount(), 1u);
}

TEST(Clock, RetraceLastsATwentiethOfTheFrame) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  m.AdvanceToNextFrame();
  const uint64_t start = panel.NowNs();
  const uint64_t period = static_cast<uint64_t>(1e9 / panel.RefreshHz());
  // The body is empty because the reads themselves move the clock. At 70 Hz the period is about
  // 14.3 ms, so the retrace would last about 714 us.
  while (m.In8(0x3DA) & 0x08) {
  }
  EXPECT_NEAR(static_cast<double>(panel.NowNs() - start), static_cast<double>(period / 20), 1000.0);
}

TEST(Clock, BusyDelayAndMouseReadAdvanceTime) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  m.BusyDelay(1000);
  // 1000 delay units make 100000 ns, or 100 ns a unit.
  EXPECT_EQ(panel.NowNs(), 100'000u);
  const uint64_t polls = panel.InputPolls();
  m.MouseRead();
  // Each mouse read runs on to the next frame and counts as one input poll, so a program that
  // loops on the mouse still lets time pass.
  EXPECT_EQ(panel.FrameCount(), 1u);
  m.MouseRead();
  EXPECT_EQ(panel.FrameCount(), 2u);
  EXPECT_EQ(panel.InputPolls(), polls + 2);
}

TEST(Clock, FrameBudgetStopsTheRun) {
  MachineConfig config = QuietConfig();
  config.maxFrames = 10;
  Machine m(config);
  // Exactly the budget: these ten frames must pass, and only the eleventh throws.
  for (int i = 0; i < 10; ++i) m.AdvanceToNextFrame();
  try {
    m.AdvanceToNextFrame();
    FAIL() << "no halt";
  } catch (const MachineHalt& halt) {
    EXPECT_EQ(halt.code, kExitFrameLimit);
  }
}

TEST(Clock, SilentFadeTakesOneFramePerStep) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  std::vector<uint8_t> module(0x60, 0);
  module[0x30] = 64;
  m.Player().PlayerFadeOut(m, module);
  EXPECT_EQ(module[0x30], 0);
  // Byte 30h drops from 64 to 0 by one per frame, which makes 64 frames.
  EXPECT_EQ(panel.FrameCount(), 64u);
}

}  // namespace
}  // namespace zp::machine
