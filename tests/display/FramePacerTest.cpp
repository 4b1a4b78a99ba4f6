// The frame clock both real-time fronts pace the machine by.
#include <gtest/gtest.h>

#include "front/display/FramePacer.h"

namespace zp::front {
namespace {

constexpr uint64_t kFrameNs = 14'285'714;  // 70 Hz

TEST(FramePacer, FramesFallDueAsVirtualTimeRunsAheadOfTheWallClock) {
  FramePacer pacer;
  // The first frame anchors both clocks: it is due at once.
  EXPECT_EQ(pacer.DueNs(5'000, 1'000'000, kFrameNs), 1'000'000u);
  // Two frames of virtual time later, due two frames after the anchor, however
  // early or late (within a frame) the front asks.
  EXPECT_EQ(pacer.DueNs(5'000 + 2 * kFrameNs, 1'000'000 + 10, kFrameNs), 1'000'000 + 2 * kFrameNs);
  EXPECT_EQ(pacer.DueNs(5'000 + 3 * kFrameNs, 1'000'000 + 4 * kFrameNs, kFrameNs),
            1'000'000 + 3 * kFrameNs);
}

TEST(FramePacer, AProgramThatFellBehindOrInputOrASleepPacesFromNow) {
  const struct {
    const char* what;
    uint64_t wallNs;  // when the second frame is asked for
    bool restart;
    bool release;
    uint64_t due;
  } cases[] = {
      {"behind by a frame exactly: still paced", 2 * kFrameNs, false, false, kFrameNs},
      {"behind by more than a frame: not raced", 2 * kFrameNs + 1, false, false, 2 * kFrameNs + 1},
      {"input ends the run-ahead", 10, true, false, 10},
      {"after a sleep", 10, false, true, 10},
  };
  for (const auto& c : cases) {
    FramePacer pacer;
    pacer.DueNs(0, 0, kFrameNs);
    if (c.release) pacer.Release();
    EXPECT_EQ(pacer.DueNs(kFrameNs, c.wallNs, kFrameNs, c.restart), c.due) << c.what;
    // Paced on from there.
    EXPECT_EQ(pacer.DueNs(2 * kFrameNs, c.wallNs, kFrameNs), c.due + kFrameNs) << c.what;
  }
}

TEST(FramePacer, IdleFramesArePolledQuietFramesInARow) {
  FramePacer pacer;
  EXPECT_EQ(pacer.CountIdle(1, true), 1);
  EXPECT_EQ(pacer.CountIdle(2, true), 2);
  EXPECT_EQ(pacer.CountIdle(2, true), 0);  // no poll in this frame
  EXPECT_EQ(pacer.CountIdle(3, true), 1);
  EXPECT_EQ(pacer.CountIdle(4, false), 0);  // something changed
  EXPECT_EQ(pacer.CountIdle(5, true), 1);
  pacer.EndIdle();
  EXPECT_EQ(pacer.IdleFrames(), 0);
  EXPECT_EQ(pacer.CountIdle(6, true), 1);
}

}  // namespace
}  // namespace zp::front
