// Virtual time: retrace waits, frames, polls and the frame budget.
#include <gtest/gtest.h>

#include "machine/Machine.h"
#include "tests/common/QuietConfig.h"

namespace zp::machine {
namespace {

using test::QuietConfig;

struct CountingFront : Front {
  std::vector<uint64_t> frameTimes;
  void OnFrame(Machine& machine) override { frameTimes.push_back(machine.NowNs()); }
};

// The reader's wait: while a retrace is on, then until the next one begins.
int WaitRetrace(Machine& m) {
  int reads = 0;
  while (m.In8(0x3DA) & 0x08) ++reads;
  while (!(m.In8(0x3DA) & 0x08)) ++reads;
  return reads + 2;
}

TEST(Clock, EachRetraceWaitEndsAtTheStartOfTheNextFrame) {
  for (uint16_t mode : {0x0003, 0x0013, 0x005F}) {
    Machine m(QuietConfig());
    CountingFront front;
    m.SetFront(&front);
    m.BiosSetMode(mode, 0x101);
    m.AdvanceToNextFrame();  // the new mode's period applies from here
    const uint64_t period = static_cast<uint64_t>(1e9 / m.RefreshHz());
    const uint64_t start = m.FrameCount();
    for (int i = 1; i <= 50; ++i) {
      const int reads = WaitRetrace(m);
      EXPECT_LE(reads, 140);
      EXPECT_EQ(m.FrameCount(), start + i);
      EXPECT_EQ(m.NowNs(), front.frameTimes.back());
    }
    EXPECT_NEAR(static_cast<double>(front.frameTimes.back() - front.frameTimes[front.frameTimes.size() - 2]),
                static_cast<double>(period), 1.0);
  }
}

TEST(Clock, WaitStartedDuringRetraceSkipsToTheNextOne) {
  Machine m(QuietConfig());
  m.AdvanceToNextFrame();
  EXPECT_TRUE(m.In8(0x3DA) & 0x08);  // 1 us into the frame
  const uint64_t frame = m.FrameCount();
  WaitRetrace(m);
  EXPECT_EQ(m.FrameCount(), frame + 1);
}

TEST(Clock, ReadsDuringTheRetraceFindItSetAHundredTimesInOneFrame) {
  Machine m(QuietConfig());
  m.AdvanceToNextFrame();
  int set = 0;
  while (set < 100) {
    if (m.In8(0x3DA) & 0x08) ++set;
  }
  EXPECT_EQ(m.FrameCount(), 1u);
}

TEST(Clock, RetraceLastsATwentiethOfTheFrame) {
  Machine m(QuietConfig());
  m.AdvanceToNextFrame();
  const uint64_t start = m.NowNs();
  const uint64_t period = static_cast<uint64_t>(1e9 / m.RefreshHz());
  while (m.In8(0x3DA) & 0x08) {
  }
  EXPECT_NEAR(static_cast<double>(m.NowNs() - start), static_cast<double>(period / 20), 1000.0);
}

TEST(Clock, BusyDelayAndMouseReadAdvanceTime) {
  Machine m(QuietConfig());
  m.BusyDelay(1000);
  EXPECT_EQ(m.NowNs(), 100'000u);
  const uint64_t polls = m.InputPolls();
  m.MouseRead();
  EXPECT_EQ(m.FrameCount(), 1u);
  m.MouseRead();
  EXPECT_EQ(m.FrameCount(), 2u);
  EXPECT_EQ(m.InputPolls(), polls + 2);
}

TEST(Clock, FrameBudgetStopsTheRun) {
  MachineConfig config = QuietConfig();
  config.maxFrames = 10;
  Machine m(config);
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
  std::vector<uint8_t> module(0x60, 0);
  module[0x30] = 64;
  m.Player().PlayerFadeOut(m, module);
  EXPECT_EQ(module[0x30], 0);
  EXPECT_EQ(m.FrameCount(), 64u);
}

}  // namespace
}  // namespace zp::machine
