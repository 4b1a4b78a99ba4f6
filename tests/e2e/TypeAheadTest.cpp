// Input given while the reader reads none (the start-up pictures, fades, a
// black screen): a click or a wheel turn is forgotten two frames after it
// was made, so it does not act on the screen that follows, while one made
// just before a read still counts; keys typed ahead stay queued.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ReaderRun.h"
#include "machine/BiosKeys.h"

namespace zp::test {
namespace {

constexpr uint16_t kEsc = zp::machine::kKeyEscape;

// Input at set frames of virtual time, whatever the program is doing then.
// `onRead` sees each frame in which the program read its input (numbered
// from 0); the window is closed at read `closeAtRead`.
class TimedInput final : public machine::Front {
 public:
  void At(uint64_t frame, std::function<void(machine::FrontPanel&)> act) {
    inputs_.push_back({frame, std::move(act)});
  }
  void OnFrame(machine::FrontPanel& panel) override {
    for (const auto& [frame, act] : inputs_)
      if (frame == panel.FrameCount()) act(panel);
    if (panel.InputPolls() == lastPolls_) return;
    lastPolls_ = panel.InputPolls();
    readFrames.push_back(panel.FrameCount());
    if (onRead) onRead(panel, readFrames.size() - 1);
    if (readFrames.size() == closeAtRead) panel.RequestClose();
  }

  std::function<void(machine::FrontPanel&, std::size_t)> onRead;
  std::size_t closeAtRead = 4;
  std::vector<uint64_t> readFrames;

 private:
  std::vector<std::pair<uint64_t, std::function<void(machine::FrontPanel&)>>> inputs_;
  uint64_t lastPolls_ = 0;
};

// A press and its release within one frame at (x, y).
std::function<void(machine::FrontPanel&)> Tap(int x, int y, uint16_t button = 1) {
  return [=](machine::FrontPanel& panel) {
    panel.SetMousePixel(x, y);
    panel.MouseButtonDown(button);
    panel.MouseButtonUp(button);
  };
}

class TypeAhead : public ::testing::Test {
 protected:
  void SetUp() override { issue.WriteConfig(); }

  // What the screen shows at each read: 'P' a start-up picture or a picture
  // entry (their grey palette), 'C' a contents page (the master palette).
  std::string Screens(TimedInput& input) {
    std::string shown;
    input.onRead = [&](machine::FrontPanel& panel, std::size_t) {
      shown += panel.Dac() == PictureDac()                     ? 'P'
               : panel.Dac() == issue.rig.tables.masterPalette ? 'C'
                                                               : '?';
    };
    EXPECT_EQ(RunReaderOn(issue, input).exitCode, 0);
    return shown;
  }
  static std::array<uint8_t, 768> PictureDac() {
    std::array<uint8_t, 768> dac{};
    for (int i = 0; i < 768; ++i) dac[i] = static_cast<uint8_t>((i / 3) >> 2);
    return dac;
  }
  // The frames of the first reads of the second start-up picture and, after
  // a tap there, of the contents loop.
  std::pair<uint64_t, uint64_t> FirstReads() {
    TimedInput probe;
    probe.onRead = [&](machine::FrontPanel& panel, std::size_t read) {
      if (read == 0) Tap(320, 240)(panel);
    };
    EXPECT_EQ(RunReaderOn(issue, probe).exitCode, 0);
    return {probe.readFrames.at(0), probe.readFrames.at(1)};
  }

  SmallIssue issue;
};

TEST_F(TypeAhead, AClickWhileNothingReadsDoesNotEndTheSecondStartPicture) {
  const uint64_t first = FirstReads().first;
  ASSERT_GT(first, 300u);  // the first picture and the fades take that long
  const struct {
    uint64_t frame;  // of the tap
    const char* shown;
  } cases[] = {
      {20, "PPPP"},          // black, before the first picture
      {first / 2, "PPPP"},   // the first picture, which waits for nothing
      {first - 20, "PPPP"},  // black, between the pictures
      {first - 3, "PPPP"},   // three frames before the read: forgotten
      {first - 2, "PCCC"},   // two frames before: an instant click, counted
      {first, "PCCC"},
  };
  for (const auto& c : cases) {
    TimedInput input;
    input.At(c.frame, Tap(320, 240));
    EXPECT_EQ(Screens(input), c.shown) << "tap at frame " << c.frame << " of " << first;
  }
  // A click held for frames and let go while nothing reads is forgotten too.
  TimedInput held;
  held.At(first - 30, [](machine::FrontPanel& panel) { panel.SetMouseButtons(1); });
  held.At(first - 10, [](machine::FrontPanel& panel) { panel.SetMouseButtons(0); });
  EXPECT_EQ(Screens(held), "PPPP");
}

TEST_F(TypeAhead, AClickOrWheelDuringTheContentsFadeInDoesNotActOnTheContents) {
  const auto [first, contents] = FirstReads();
  const int x = EntryX(kPictureEntry), y = EntryY(kPictureEntry);
  const struct {
    uint64_t frame;  // of the right-button tap on the picture entry
    const char* shown;
  } cases[] = {{contents - 10, "PCCC"}, {contents - 1, "PCPP"}};
  for (const auto& c : cases) {
    TimedInput input;
    input.At(first, Tap(320, 240));
    input.At(c.frame, Tap(x, y, 2));
    EXPECT_EQ(Screens(input), c.shown) << "tap at frame " << c.frame << " of " << contents;
  }
  for (const uint64_t frame : {contents - 10, contents - 1}) {
    TimedInput input;
    input.At(first, Tap(320, 240));
    input.At(frame, [](machine::FrontPanel& panel) { panel.TurnMouseWheel(1); });
    std::string page;
    input.onRead = [&](machine::FrontPanel& panel, std::size_t read) {
      if (read == 3) page = ShownPageDigits(panel, issue.rig.background);
    };
    EXPECT_EQ(RunReaderOn(issue, input).exitCode, 0);
    EXPECT_EQ(page, frame == contents - 1 ? "02" : "01") << "wheel at frame " << frame;
  }
}

TEST_F(TypeAhead, KeysTypedWhileNothingReadsStayQueued) {
  const uint64_t first = FirstReads().first;
  TimedInput input;
  input.At(first - 20, [](machine::FrontPanel& panel) { panel.PushKey(kEsc); });
  EXPECT_EQ(Screens(input), "PCCC");
}

}  // namespace
}  // namespace zp::test
