#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/BiosKeys.h"
#include "screen/Screen.h"
#include "tests/common/TablesOnlyRun.h"
#include "ui/Input.h"

namespace zp::test {
namespace {

struct PressCase {
  int x;
  int y;
  uint16_t buttons;
  UiEvent event;
};

// Presses and the events they make, at the edges of every region.
TEST(ReadUiEvent, ClassifiesPressesByRegion) {
  const PressCase cases[] = {
      {8, 96, 1, 0x0000},      // first cell of entry 0
      {320, 415, 1, 0x2700},   // last row of entry 39
      {312, 96, 1, 0x0000},    // column 39: still the left column
      {320, 96, 1, 0x1400},    // column 40: entry 20
      {200, 200, 2, 0x0600},   // the right button works too
      {623, 100, 1, 0x1400},   // the pointer's rightmost position
      {7, 200, 1, kNoEvent},   // left of the grid
      {100, 95, 1, kNoEvent},  // above the grid
      {16, 416, 1, kPreviousButton},
      {104, 464, 1, kPreviousButton},
      {120, 431, 1, kNextButton},  // above the picture, inside the band
      {224, 440, 1, kMenuButton},
      {328, 440, 1, kSaveButton},  // the disk
      {416, 440, 1, kSaveButton},
      {432, 440, 1, kMusicButton},  // ZENE
      {536, 440, 2, kExitButton},
      {623, 440, 1, kExitButton},
      {105, 440, 1, kNoEvent},  // between two buttons
      {119, 440, 1, kNoEvent},
      {10, 440, 1, kNoEvent},  // left of the first button
      {50, 465, 1, kNoEvent},  // below the band
      {50, 472, 1, kNoEvent},
  };
  for (const PressCase& c : cases) {
    TablesOnlyRun rig;
    InitMouse(*rig.run);
    rig.mouse.Click(c.x, c.y, c.buttons);
    EXPECT_EQ(ReadUiEvent(*rig.run), c.event) << "press at " << c.x << "," << c.y;
    EXPECT_EQ(rig.run->ui.clickButton, c.buttons);
  }
}

TEST(ReadUiEvent, BothButtonsWaitUntilOneIsReleased) {
  TablesOnlyRun rig;
  InitMouse(*rig.run);
  rig.mouse.steps = {{100, 150, 3}, {100, 150, 3}, {100, 150, 3}, {200, 200, 2}, {200, 200, 0}};
  EXPECT_EQ(ReadUiEvent(*rig.run), 0x0600);  // where the pointer is once only the right is held
  EXPECT_EQ(rig.run->ui.clickButton, 2);
  EXPECT_EQ(rig.run->ui.pointerX, 200);
}

// A press in the grid is reported at its first read; until its button is let
// go nothing more is reported, though it is held for many reads and the
// pointer moves. Reads left over close the window, so a wrong wait ends.
TEST(ReadUiEvent, ContentsPressIsReportedOnceUntilReleased) {
  struct Case {
    const char* what;
    std::vector<MouseScript::Step> steps;
    UiEvent second;  // the next event reported
    uint16_t secondButton;
    std::size_t stepsLeft;  // reads the second event left unused
  };
  std::vector<MouseScript::Step> heldLeft(30, {40, 100, 1});
  auto with = [](std::vector<MouseScript::Step> steps, std::vector<MouseScript::Step> more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  };
  const Case cases[] = {
      {"released, then a new press", with(heldLeft, {{40, 100, 0}, {40, 132, 1}, {40, 132, 0}}),
       0x0200, 1, 1},
      {"held while moved to a button",
       with(heldLeft, {{540, 440, 1}, {540, 440, 0}, {200, 200, 2}}), 0x0600, 2, 0},
      {"the other button joins and stays",
       with(heldLeft, {{40, 100, 3}, {40, 100, 3}, {40, 148, 2}}), 0x0300, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TablesOnlyRun rig;
    InitMouse(*rig.run);
    rig.mouse.steps.assign(c.steps.begin(), c.steps.end());
    rig.mouse.steps.push_back(rig.mouse.steps.back());
    rig.mouse.onPoll = [&](machine::FrontPanel& panel) {
      if (rig.mouse.steps.empty()) panel.RequestClose();
    };
    EXPECT_EQ(ReadUiEvent(*rig.run), 0x0000);
    EXPECT_EQ(rig.mouse.steps.size(), c.steps.size());  // at the first read
    UiEvent second = kNoEvent;
    EXPECT_EQ(rig.UntilExit([&] { second = ReadUiEvent(*rig.run); }), -1);
    EXPECT_EQ(second, c.second);
    EXPECT_EQ(rig.run->ui.clickButton, c.secondButton);
    EXPECT_EQ(rig.mouse.steps.size(), c.stepsLeft + 1);
  }
}

// A press on the bar waits for its release as before; when the other button
// ended the wait, the button still held is not reported again.
TEST(ReadUiEvent, BarPressEndedByTheOtherButtonIsNotReportedAgain) {
  TablesOnlyRun rig;
  InitMouse(*rig.run);
  rig.mouse.steps = {{540, 440, 1}, {540, 440, 1}, {540, 440, 3}, {200, 200, 1},
                     {200, 200, 1}, {200, 200, 0}, {40, 100, 2}};
  EXPECT_EQ(ReadUiEvent(*rig.run), kExitButton);
  EXPECT_EQ(ReadUiEvent(*rig.run), 0x0000);
  EXPECT_EQ(rig.run->ui.clickButton, 2);
  EXPECT_TRUE(rig.mouse.steps.empty());
}

TEST(ReadUiEvent, ButtonHeldShowsPressedLookAndOtherButtonReleases) {
  TablesOnlyRun rig;
  InitMouse(*rig.run);
  // Left press on the exit button, moved away while held, then the right
  // button joins: that counts as the release.
  rig.mouse.steps = {{540, 440, 1}, {300, 200, 1}, {300, 200, 3}, {300, 200, 0}};
  uint8_t seen = 0;
  // Column 4 of row 10 is light in the normal look, dark in the pressed one.
  rig.mouse.onPoll = [&](machine::FrontPanel&) { seen = rig.Pixel(536 + 4, 432 + 10); };
  EXPECT_EQ(ReadUiEvent(*rig.run), kExitButton);
  EXPECT_EQ(seen, 0x11);                          // pressed look while held
  EXPECT_EQ(rig.Pixel(536 + 4, 432 + 10), 0x1F);  // normal look afterwards
  EXPECT_EQ(rig.run->ui.pointerX, 540);           // the pointer did not follow
}

TEST(ReadUiEvent, ClosingTheWindowTakesTheOrderlyExit) {
  TablesOnlyRun rig;
  InitMouse(*rig.run);
  rig.Panel().RequestClose();
  EXPECT_EQ(rig.UntilExit([&] { ReadUiEvent(*rig.run); }), 0);
  EXPECT_EQ(rig.Panel().VideoMode(), 3);
}

// Any key ends the wait: typed keys and the reader's cursor and page keys,
// which the fronts queue apart.
TEST(InitMouse, WithoutMouseShowsMessageTakesAnyKeyAndExits) {
  const struct {
    uint16_t key;
    bool readerKey;
  } cases[] = {{machine::kKeyEnter, false},
               {machine::KeyOfCharacter('x'), false},
               {machine::kKeyLeft, true},
               {machine::kKeyPageDown, true},
               {machine::kKeyHome, true}};
  for (const auto& c : cases) {
    TablesOnlyRun rig(true, [](machine::MachineConfig& config) {
      config.hasMouse = false;
      config.maxFrames = 1000;  // a wait that misses the key ends here
    });
    if (c.readerKey) {
      rig.Panel().PushReaderKey(c.key);
    } else {
      rig.Panel().PushKey(c.key);
    }
    int code = -1;
    EXPECT_NO_THROW(code = rig.UntilExit([&] { InitMouse(*rig.run); })) << std::hex << c.key;
    EXPECT_EQ(code, 0);
    EXPECT_NE(rig.console.find("Nincs egér! (Lehet, hogy van, de nem találom!) "),
              std::string::npos)
        << rig.console;
    EXPECT_NE(rig.console.find("Használj MICROSOFT kompatibilis egeret!"), std::string::npos);
    EXPECT_EQ(rig.Panel().VideoMode(), 3);
  }
}

// Wheel steps turned while a bar button is held are kept for the next call.
TEST(ReadUiEvent, WheelTurnedDuringABarPressIsCounted) {
  TablesOnlyRun rig;
  InitMouse(*rig.run);
  rig.mouse.steps = {{150, 440, 1}, {150, 440, 1}, {150, 440, 1}, {150, 440, 0}};
  int reads = 0;
  rig.mouse.onPoll = [&](machine::FrontPanel& panel) {
    if (++reads == 3) panel.TurnMouseWheel(-1);  // the second read of the bar wait
    if (reads > 5) panel.RequestClose();         // so that a lost step ends the test
  };
  EXPECT_EQ(ReadUiEvent(*rig.run), kNextButton);
  EXPECT_EQ(reads, 4);
  UiEvent next = kNoEvent;
  EXPECT_EQ(rig.UntilExit([&] { next = ReadUiEvent(*rig.run); }), -1);
  EXPECT_EQ(next, kPreviousButton);  // the wheel step, turned away from the user
}

// Fills the screen with a pattern that differs from pixel to pixel.
void FillPattern(TablesOnlyRun& rig) {
  std::vector<uint8_t> row(640);
  for (uint32_t y = 0; y < 480; ++y) {
    for (uint32_t x = 0; x < 640; ++x) row[x] = static_cast<uint8_t>((x * 7 + y * 13) | 0x01);
    PutRectangle(*rig.run, 0, y, 640, 1, row.data(), 640);
  }
}

uint8_t Pattern(uint32_t x, uint32_t y) { return static_cast<uint8_t>((x * 7 + y * 13) | 0x01); }

// The arrow, the bar and the columns around the initials, as drawn.
const char* const kArrowRows[] = {
    "oo..............", "o#oo............", "o###oo..........", "o#####oo........",
    "o#######oo......", "o#########oo....", "oooo##oooooooo..", "....o##o........",
    ".....o##o.......", "oooooooooooooooo", "################", "oooooooooooooooo",
};

void ExpectNormalPointerAt(TablesOnlyRun& rig, uint32_t px, uint32_t py) {
  for (uint32_t r = 0; r < 12; ++r) {
    for (uint32_t c = 0; c < 16; ++c) {
      const char k = kArrowRows[r][c];
      const uint8_t want = k == 'o' ? 0xC5 : k == '#' ? 0xFE : Pattern(px + c, py + r);
      ASSERT_EQ(rig.Pixel(px + c, py + r), want) << "row " << r << " column " << c;
    }
  }
  int letterPixels = 0;
  for (uint32_t r = 12; r < 16; ++r) {
    for (uint32_t c = 0; c < 16; ++c) {
      const uint8_t p = rig.Pixel(px + c, py + r);
      if (c <= 1 || c >= 13) {
        ASSERT_EQ(p, Pattern(px + c, py + r)) << "row " << r << " column " << c;
      } else if (p == 0xFE) {
        ++letterPixels;
      } else {
        ASSERT_TRUE(p == 0xC5 || p == Pattern(px + c, py + r)) << "row " << r << " column " << c;
      }
    }
  }
  EXPECT_GT(letterPixels, 8);
}

TEST(PollMouse, DrawsPointerAndPutsSavedPixelsBack) {
  TablesOnlyRun rig;
  InitMouse(*rig.run);
  FillPattern(rig);
  InvalidateBank(*rig.run);
  // (250, 95) puts the box across the start of bank 1 at (256, 102).
  rig.mouse.steps = {{250, 95, 0}, {400, 300, 0}};
  PollMouse(*rig.run);
  ExpectNormalPointerAt(rig, 250, 95);
  PollMouse(*rig.run);
  ExpectNormalPointerAt(rig, 400, 300);
  for (uint32_t r = 0; r < 16; ++r) {
    for (uint32_t c = 0; c < 16; ++c)
      ASSERT_EQ(rig.Pixel(250 + c, 95 + r), Pattern(250 + c, 95 + r));
  }
}

TEST(PollMouse, NoMoveDrawsNothingAndStaleSavedPixelsAreNotWritten) {
  TablesOnlyRun rig;
  InitMouse(*rig.run);
  FillPattern(rig);
  rig.mouse.steps = {{100, 100, 0}, {100, 100, 0}, {100, 100, 0}, {120, 100, 0}};
  PollMouse(*rig.run);
  // Repaint under the pointer and mark the saved pixels stale, as a full
  // repaint does: the next move must not put the old pixels back.
  FillRectangle(*rig.run, 100, 100, 16, 16, 0x33);
  PollMouse(*rig.run);  // same place: nothing drawn
  EXPECT_EQ(rig.Pixel(100, 100), 0x33);
  rig.run->ui.saveUnderStale = true;
  PollMouse(*rig.run);
  PollMouse(*rig.run);  // moved to (120, 100)
  EXPECT_EQ(rig.Pixel(100, 100), 0x33);
  EXPECT_EQ(rig.Pixel(115, 115), 0x33);
  EXPECT_EQ(rig.Pixel(120, 100), 0xC5);
}

TEST(PointerShapes, SaveModePointerHoles) {
  const PointerShape& s = SaveModePointer;
  auto at = [&](int r, int c) { return s[static_cast<std::size_t>(r * 16 + c)]; };
  auto hole = [](int r, int c) {
    return ((r == 6 || r == 9) && (c == 7 || c == 8)) || ((r == 7 || r == 8) && c >= 6 && c <= 9) ||
           (r >= 11 && r <= 14 && (c == 7 || c == 8)) || (r == 4 && c >= 14);
  };
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const uint8_t p = at(r, c);
      const bool label = r >= 1 && r <= 4 && c >= 1 && c <= 9;
      if (hole(r, c)) {
        EXPECT_EQ(p, 0) << r << "," << c;
      } else if (label) {
        const bool edge = r == 1 || r == 4 || c == 1 || c == 9;
        EXPECT_TRUE(edge ? p == 0xE1 : (p == 0xE1 || p == 0x12)) << r << "," << c;
      } else {
        EXPECT_EQ(p, 0x06) << r << "," << c;
      }
    }
  }
  int marks = 0;
  for (uint8_t p : s) marks += p == 0x12;
  EXPECT_GT(marks, 4);
}

// The frame of a button picture as drawn on the screen, pixel by pixel.
enum class Px { Face, Dark, Light, Any };

Px NormalFrame(int r, int c) {
  if (r == 2 || r == 30) return c >= 3 && c <= 85 ? Px::Dark : Px::Face;
  if (c == 2) return r >= 3 && r <= 29 ? Px::Dark : Px::Face;
  if (r >= 3 && r <= 5) {
    const int lightEnd = 85 - (r - 3);
    if (c >= 3 && c <= lightEnd) return Px::Light;
    if (c > lightEnd && c <= 86) return Px::Dark;
    return Px::Face;
  }
  if (r >= 6 && r <= 26) {
    if (c >= 3 && c <= 5) return Px::Light;
    if (c >= 83 && c <= 86) return Px::Dark;
    return c >= 6 && c <= 82 ? Px::Any : Px::Face;
  }
  if (r >= 27 && r <= 29) {
    const int lightEnd = 5 - (r - 27);
    if (c >= 3 && c <= lightEnd) return Px::Light;
    if (c > lightEnd && c <= 86) return Px::Dark;
  }
  return Px::Face;
}

Px PressedFrame(int r, int c) {
  if (r == 2) return c >= 3 && c <= 85 ? Px::Dark : Px::Face;
  if (r == 3) return c >= 2 && c <= 85 ? Px::Dark : c == 86 ? Px::Light : Px::Face;
  if (r >= 4 && r <= 7)
    return c >= 2 && c <= 84 ? Px::Dark : c <= 86 && c >= 85 ? Px::Light : Px::Face;
  if (r >= 8 && r <= 28) {
    if (c >= 2 && c <= 7) return Px::Dark;
    if (c >= 85 && c <= 86) return Px::Light;
    return c >= 8 && c <= 84 ? Px::Any : Px::Face;
  }
  if (r == 29) return c >= 2 && c <= 3 ? Px::Dark : c >= 4 && c <= 86 ? Px::Light : Px::Face;
  if (r == 30) return c >= 3 && c <= 85 ? Px::Light : Px::Face;
  return Px::Face;
}

uint8_t Expected(Px p) { return p == Px::Dark ? 0x11 : p == Px::Light ? 0x1F : 0x18; }

struct FaceBox {
  int top, bottom, left, right;
};
// Where each button's artwork may lie in the normal picture.
constexpr FaceBox kFaceBoxes[6] = {
    {10, 22, 12, 78}, {10, 22, 10, 76}, {9, 21, 20, 67},
    {7, 25, 35, 53},  {10, 22, 22, 63}, {10, 22, 28, 61},
};

TEST(ButtonBar, FramesFacesAndPressedLookOnScreen) {
  TablesOnlyRun rig;
  DrawButtonBar(*rig.run);
  std::vector<std::vector<uint8_t>> normalFaces(6);
  for (int b = 1; b <= 6; ++b) {
    const uint32_t left = 16 + 104 * static_cast<uint32_t>(b - 1);
    const FaceBox box = kFaceBoxes[b - 1];
    int ink = 0;
    for (int r = 0; r < 33; ++r) {
      for (int c = 0; c < 89; ++c) {
        const uint8_t p =
            rig.Pixel(left + static_cast<uint32_t>(c), 432 + static_cast<uint32_t>(r));
        normalFaces[b - 1].push_back(p);
        const Px f = NormalFrame(r, c);
        if (f != Px::Any) {
          ASSERT_EQ(p, Expected(f)) << "button " << b << " row " << r << " column " << c;
        } else if (r < box.top || r > box.bottom || c < box.left || c > box.right) {
          ASSERT_EQ(p, 0x18) << "button " << b << " row " << r << " column " << c;
        } else if (p != 0x18) {
          ++ink;
          if (b == 4) {
            ASSERT_TRUE(p == 0x01 || p == 0x47 || p == 0x11);
          } else {
            ASSERT_EQ(p, 0x47);
          }
        }
      }
    }
    EXPECT_GT(ink, 60) << "button " << b;
  }
  for (int b = 1; b <= 6; ++b) {
    DrawButtonPressed(*rig.run, b);
    const uint32_t left = 16 + 104 * static_cast<uint32_t>(b - 1);
    for (int r = 0; r < 33; ++r) {
      for (int c = 0; c < 89; ++c) {
        const uint8_t p =
            rig.Pixel(left + static_cast<uint32_t>(c), 432 + static_cast<uint32_t>(r));
        const Px f = PressedFrame(r, c);
        const uint8_t want =
            f == Px::Any ? normalFaces[b - 1][static_cast<std::size_t>((r - 2) * 89 + c - 2)]
                         : Expected(f);
        ASSERT_EQ(p, want) << "pressed button " << b << " row " << r << " column " << c;
      }
    }
  }
  // Nothing outside the button pictures was touched.
  EXPECT_EQ(rig.Pixel(15, 440), 0);
  EXPECT_EQ(rig.Pixel(105, 440), 0);
  EXPECT_EQ(rig.Pixel(100, 431), 0);
  EXPECT_EQ(rig.Pixel(100, 465), 0);
}

TEST(ClearToBackground, MarksSavedPixelsStale) {
  TablesOnlyRun rig;
  rig.run->ui.saveUnderStale = false;
  ClearToBackground(*rig.run);
  EXPECT_TRUE(rig.run->ui.saveUnderStale);
}

}  // namespace
}  // namespace zp::test
