// Mouse driver, keyboard queue and XMS driver.
#include <gtest/gtest.h>

#include <functional>

#include "machine/BiosKeys.h"
#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "tests/common/QuietConfig.h"

namespace zp::machine {
namespace {

using test::QuietConfig;

TEST(Mouse, RangesClampAndPixelsAreTwoUnits) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  ASSERT_EQ(m.MouseReset(), 0xFFFF);
  m.MouseSetXRange(0, 1247);
  m.MouseSetYRange(0, 944);
  struct Case {
    int px, py;
    uint16_t x, y;
  };
  const Case cases[] = {
      {100, 50, 200, 100}, {700, 500, 1247, 944}, {-5, -1, 0, 0}, {623, 472, 1246, 944}};
  for (const auto& c : cases) {
    panel.SetMousePixel(c.px, c.py);
    const MouseState s = m.MouseRead();
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
  }
  m.MouseSetPosition(2000, 11);
  EXPECT_EQ(m.MouseRead().x, 1247);
  EXPECT_EQ(m.MouseRead().y, 11);
  panel.SetMouseButtons(2);
  EXPECT_EQ(m.MouseRead().buttons, 2);
  // A narrower range pulls the position in.
  m.MouseSetXRange(10, 20);
  EXPECT_EQ(m.MouseRead().x, 20);
}

// A press is latched until the next read; a held button stays down; a reset
// forgets latched presses only.
TEST(Mouse, PressesBetweenReadsAreLatched) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  ASSERT_EQ(m.MouseReset(), 0xFFFF);
  panel.MouseButtonDown(1);
  panel.MouseButtonUp(1);
  EXPECT_EQ(m.MouseRead().buttons, 1);  // the tap, seen once
  EXPECT_EQ(m.MouseRead().buttons, 0);
  panel.MouseButtonDown(2);
  panel.MouseButtonDown(1);
  panel.MouseButtonUp(2);
  EXPECT_EQ(m.MouseRead().buttons, 3);  // both pressed since the last read
  EXPECT_EQ(m.MouseRead().buttons, 1);  // the left one is still held
  panel.MouseButtonDown(2);
  panel.MouseButtonUp(2);
  ASSERT_EQ(m.MouseReset(), 0xFFFF);
  EXPECT_EQ(m.MouseRead().buttons, 1);
  // Setting the whole state presses what was up and releases what was down.
  panel.SetMouseButtons(2);
  panel.SetMouseButtons(0);
  EXPECT_EQ(m.MouseRead().buttons, 2);
  EXPECT_EQ(m.MouseRead().buttons, 0);
}

// A latched press and turned wheel steps wait two frames for a read (the
// read itself lets one pass); a held button stays down however long.
TEST(Mouse, LatchedPressesAndWheelStepsWaitTwoFrames) {
  for (const int idle : {0, 1, 2, 10}) {
    Machine m(QuietConfig());
    FrontPanel panel(m);
    ASSERT_EQ(m.MouseReset(), 0xFFFF);
    panel.MouseButtonDown(2);
    panel.MouseButtonUp(2);
    panel.TurnMouseWheel(3);
    panel.MouseButtonDown(1);
    for (int i = 0; i < idle; ++i) m.AdvanceToNextFrame();
    const bool kept = idle + 1 <= 2;
    const MouseState s = m.MouseRead();
    EXPECT_EQ(s.buttons, kept ? 3 : 1) << idle;
    EXPECT_EQ(s.wheel, kept ? 3 : 0) << idle;
  }
  // Of steps turned over many frames, only the last two frames' count.
  Machine m(QuietConfig());
  FrontPanel panel(m);
  ASSERT_EQ(m.MouseReset(), 0xFFFF);
  for (int frame = 0; frame < 6; ++frame) {
    panel.TurnMouseWheel(frame % 2 == 0 ? 1 : 10);
    m.AdvanceToNextFrame();
  }
  panel.TurnMouseWheel(100);
  EXPECT_EQ(m.MouseRead().wheel, 10 + 100);
  EXPECT_EQ(m.MouseRead().wheel, 0);
}

TEST(Mouse, NoDriverMeansResetReturnsZero) {
  MachineConfig config = QuietConfig();
  config.hasMouse = false;
  Machine m(config);
  EXPECT_EQ(m.MouseReset(), 0);
}

struct KeyFront : Front {
  std::function<void(FrontPanel&)> onFrame;
  void OnFrame(FrontPanel& panel) override { onFrame(panel); }
};

TEST(Keyboard, ReadsWaitFramesUntilAKeyOrClose) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  KeyFront front;
  front.onFrame = [](FrontPanel& panel) {
    if (panel.FrameCount() == 3) panel.PushKey(0x1769);  // 'i'
    if (panel.FrameCount() == 5) panel.PushKey(kKeyLeft);
    if (panel.FrameCount() == 8) panel.RequestClose();
  };
  panel.SetFront(&front);
  EXPECT_EQ(m.BiosReadKey(), 0x1769);
  EXPECT_EQ(panel.FrameCount(), 3u);
  EXPECT_EQ(m.DosReadKey(), 0x00);  // an extended key comes as 0, then its scan code
  EXPECT_EQ(m.DosReadKey(), 0x4B);
  EXPECT_EQ(m.DosReadKey(), -1);
  EXPECT_EQ(panel.FrameCount(), 8u);
  EXPECT_GE(panel.InputPolls(), 8u);
}

MachineConfig Xms(uint32_t freeKb, uint32_t largestKb) {
  MachineConfig config = QuietConfig();
  config.xmsFreeKb = freeKb;
  config.xmsLargestKb = largestKb;
  return config;
}

TEST(Xms, AllocationNeedsOneBlockLargeEnough) {
  struct Case {
    uint32_t freeKb, largestKb;
    bool fits;
  };
  const Case cases[] = {
      {302, 302, true}, {301, 301, false}, {600, 301, false}, {16384, 16384, true}};
  for (const auto& c : cases) {
    Machine m(Xms(c.freeKb, c.largestKb));
    ASSERT_TRUE(m.XmsInstalled());
    const XmsResult query = m.XmsCall(0x08);
    EXPECT_EQ(query.dx, c.freeKb);
    EXPECT_EQ(query.ax, c.largestKb);
    const XmsResult alloc = m.XmsCall(0x09, 302);
    EXPECT_EQ(alloc.ax, c.fits ? 1 : 0) << c.freeKb << "/" << c.largestKb;
    if (!c.fits) {
      EXPECT_EQ(alloc.bl, 0xA0);
    }
    if (c.fits) {
      EXPECT_EQ(m.XmsCall(0x08).dx, c.freeKb - 302);
      EXPECT_EQ(m.XmsCall(0x0A, alloc.dx).ax, 1);
      EXPECT_EQ(m.XmsCall(0x08).dx, c.freeKb);
    }
  }
}

TEST(Xms, NotInstalledWhenSwitchedOff) {
  MachineConfig config = QuietConfig();
  config.hasXms = false;
  Machine m(config);
  EXPECT_FALSE(m.XmsInstalled());
  EXPECT_EQ(m.XmsCall(0x09, 1).ax, 0);
}

TEST(Xms, MovesBetweenConventionalMemoryTheBlockAndTheWindow) {
  Machine m(QuietConfig());
  FrontPanel panel(m);
  m.BiosSetMode(0x4F02, 0x101);
  std::vector<uint8_t> staging(32768);
  for (std::size_t i = 0; i < staging.size(); ++i) staging[i] = static_cast<uint8_t>(i * 7);
  m.RegisterConventional(0xB000, staging);
  const uint16_t handle = m.XmsCall(0x09, 302).dx;

  XmsMove in{32768, 0, 0xB0000000u, handle, 65536};
  EXPECT_EQ(m.XmsMoveBlock(in).ax, 1);
  m.VesaSetWindow(0, 2 * 16);
  XmsMove out{32768, handle, 65536, 0, 0xA0008000u};
  EXPECT_EQ(m.XmsMoveBlock(out).ax, 1);
  EXPECT_EQ(panel.DisplayMemory()[2 * 65536 + 32768 + 5], staging[5]);

  XmsMove odd{3, 0, 0xB0000000u, handle, 0};
  EXPECT_EQ(m.XmsMoveBlock(odd).bl, 0xA7);
  XmsMove past{4, 0, 0xB0000000u, handle, 302u * 1024 - 2};
  EXPECT_EQ(m.XmsMoveBlock(past).bl, 0xA6);
  XmsMove unmapped{4, 0, 0x90000000u, handle, 0};
  EXPECT_EQ(m.XmsMoveBlock(unmapped).bl, 0xA4);
  XmsMove badHandle{4, 77, 0, handle, 0};
  EXPECT_EQ(m.XmsMoveBlock(badHandle).bl, 0xA3);
}

}  // namespace
}  // namespace zp::machine
