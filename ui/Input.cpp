// Mouse start-up, the software pointer, the button bar and the input reader.
#include "ui/Input.h"

#include <algorithm>

#include "base/Run.h"
#include "screen/BackgroundStore.h"
#include "screen/Screen.h"
#include "ui/ButtonArt.h"
#include "ui/Keys.h"
#include "ui/PointerDraw.h"
#include "ui/ScreenLayout.h"

namespace zp {
namespace {

constexpr uint16_t kMouseXMax = 1247;
constexpr uint16_t kMouseYMax = 944;
constexpr uint16_t kPointerXMax = kMouseXMax / 2;  // 623
constexpr uint16_t kPointerYMax = kMouseYMax / 2;  // 472
constexpr uint32_t kPointerSize = 16;

// A press above the first pixel row below the contents grid (416) picks an
// entry; one from there to row 464 a button, by its columns.
constexpr uint16_t kContentsAreaBottom = kCellHeight * (kFirstTextRow + kEntriesPerPage / 2);
constexpr uint16_t kButtonBandBottom = 464;

// Code page 437, ended by '$' for the print-string service.
constexpr char kNoMouseMessage[] =
    "\r\nNincs eg\x82r! (Lehet, hogy van, de nem tal\xA0lom!) \r\n"
    "Haszn\xA0lj MICROSOFT kompatibilis egeret!$";

// Event codes by the button's place on the bar: the fourth (the disk) saves,
// the fifth (ZENE) opens the music menu.
constexpr uint8_t kButtonEvents[kButtonCount] = {kPreviousButton, kNextButton,  kMenuButton,
                                                 kSaveButton,     kMusicButton, kExitButton};

const PointerShape& CurrentShape(const Run& run) {
  return run.ui.pointerShape ? *run.ui.pointerShape : NormalPointer;
}

void ExitIfClosed(Run& run) {
  if (run.machine.CloseRequested()) run.ExitProgram();
}

// A mouse read for the input step: the wheel steps it reports are kept for
// the key step, whichever read took them.
machine::MouseState ReadMouse(Run& run) {
  const machine::MouseState state = run.machine.MouseRead();
  ExitIfClosed(run);
  run.ui.wheelSteps =
      std::clamp(run.ui.wheelSteps + state.wheel, -kWheelStepsKept, kWheelStepsKept);
  return state;
}

// The button (1-6) whose columns hold x, or 0.
int ButtonAt(uint16_t x) {
  for (int b = 1; b <= kButtonCount; ++b) {
    const uint32_t left = ButtonLeft(b);
    if (x >= left && x <= left + kButtonWidth - 1) return b;
  }
  return 0;
}

// The event of a press at (x, y) that is reported at once, without waiting
// for its release: the contents grid, or nothing.
UiEvent ImmediateEvent(uint16_t x, uint16_t y) {
  if (y >= kContentsAreaBottom) return kNoEvent;
  const uint16_t column = x / kCellWidth;
  const uint16_t row = y / kCellHeight;
  constexpr uint16_t kPerColumn = kEntriesPerPage / 2;
  if (column < 1 || column > 78 || row < kFirstTextRow || row > kFirstTextRow + kPerColumn)
    return kNoEvent;
  const uint16_t index = column <= 39 ? row - kFirstTextRow : row - kFirstTextRow + kPerColumn;
  return static_cast<UiEvent>(index << 8 | kEntryClick);
}

void DrawButtonImage(Run& run, int button, const ButtonImage* image) {
  if (!image) return;
  PutRectangle(run, ButtonLeft(button), kButtonTop, kButtonWidth, kButtonHeight, image->data(),
               kButtonWidth);
}

}  // namespace

void InitMouse(Run& run) {
  machine::Machine& m = run.machine;
  if (m.MouseReset() != 0xFFFF) {
    m.DosPrintString(reinterpret_cast<const uint8_t*>(kNoMouseMessage));
    m.BiosReadKey();
    run.ExitProgram();
  }
  m.MouseShow();
  m.MouseSetXRange(0, kMouseXMax);
  m.MouseSetYRange(0, kMouseYMax);
}

void MovePointerTo(Run& run, uint16_t x, uint16_t y) {
  UiState& ui = run.ui;
  if (ui.saveUnderStale) {
    ui.saveUnderStale = false;
  } else {
    PutRectangle(run, ui.pointerX, ui.pointerY, kPointerSize, kPointerSize, ui.saveUnder.data(),
                 kPointerSize);
  }
  GetRectangle(run, x, y, kPointerSize, kPointerSize, ui.saveUnder.data(), kPointerSize);
  ui.pointerX = x;
  ui.pointerY = y;
  PutRectangle(run, x, y, kPointerSize, kPointerSize, CurrentShape(run).data(), kPointerSize,
               /*skipZero=*/true);
}

uint16_t PollMouse(Run& run) {
  const machine::MouseState state = ReadMouse(run);
  // The driver keeps the position within the ranges set by InitMouse; the
  // clamp keeps the pointer box on the screen memory whatever it reports.
  const uint16_t x = std::min<uint16_t>(state.x / 2, kPointerXMax);
  const uint16_t y = std::min<uint16_t>(state.y / 2, kPointerYMax);
  if (x != run.ui.pointerX || y != run.ui.pointerY) MovePointerTo(run, x, y);
  return state.buttons;
}

UiEvent ReadUiEvent(Run& run) {
  UiState& ui = run.ui;
  uint16_t b = 0;
  for (;;) {
    b = PollMouse(run) & 3;
    if (const auto key = TakeKeyEvent(run)) return *key;  // a key or a wheel step
    // A press reported before its release is reported once: until its
    // button is let go nothing counts, however long the work after it took.
    if (ui.unreleasedButton != 0) {
      if ((b & ui.unreleasedButton) != 0) continue;
      ui.unreleasedButton = 0;
    }
    if (b == 1 || b == 2) break;
  }
  ui.clickButton = b;
  const uint16_t x = ui.pointerX;
  const uint16_t y = ui.pointerY;

  const int button = y >= kContentsAreaBottom && y <= kButtonBandBottom ? ButtonAt(x) : 0;
  if (button == 0) {
    ui.unreleasedButton = b;
    return ImmediateEvent(x, y);
  }

  DrawButtonPressed(run, button);
  uint16_t state = b;
  while (state == b) state = ReadMouse(run).buttons & 3;
  // The other button's press also ends the wait; the one still held made
  // this press and is not reported again.
  if ((state & b) != 0) ui.unreleasedButton = b;
  DrawButtonNormal(run, button);
  return kButtonEvents[button - 1];
}

void DrawButtonNormal(Run& run, int button) {
  DrawButtonImage(run, button, NormalButtonImage(button));
}

void DrawButtonPressed(Run& run, int button) {
  DrawButtonImage(run, button, PressedButtonImage(button));
}

void DrawButtonBar(Run& run) {
  InvalidateBank(run);
  for (int b = 1; b <= kButtonCount; ++b) DrawButtonNormal(run, b);
}

void ClearToBackground(Run& run) {
  run.ui.saveUnderStale = true;
  RestoreBackground(run);
}

void SavePointer(Run& run) {
  run.ui.savedPointerX = run.ui.pointerX;
  run.ui.savedPointerY = run.ui.pointerY;
}

void RestorePointer(Run& run) {
  run.machine.MouseSetPosition(static_cast<uint16_t>(2 * run.ui.savedPointerX),
                               static_cast<uint16_t>(2 * run.ui.savedPointerY));
}

}  // namespace zp
