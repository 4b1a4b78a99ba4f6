/*
 * Turns queued keys and wheel steps into the events that clicks give, so ReadUiEvent can return
 * either kind alike. TakeKeyEvent fetches the input, EventOfKey and EventOfWheel translate it for
 * the screen held in run.ui.keyScreen, and the matching mouse button goes into run.ui.clickButton.
 * KeyScreenScope sets that screen and puts the former one back when it ends, so scopes have to
 * nest.
 */
#include "ui/Keys.h"

#include "base/Run.h"
#include "machine/BiosKeys.h"

namespace zp {
namespace {

using machine::AsciiOf;
using machine::ScanCodeOf;

constexpr uint16_t kLeft = 1, kRight = 2;

// The event that a click goes back with, on each screen.
std::optional<KeyEvent> BackEvent(KeyScreen screen) {
  switch (screen) {
    case KeyScreen::Reader:
    case KeyScreen::Picture: return KeyEvent{kMenuButton, kLeft};
    case KeyScreen::MusicMenu: return KeyEvent{kMusicButton, kLeft};
    case KeyScreen::SaveMode: return KeyEvent{kSaveButton, kLeft};
    // The contents page has nowhere to go back to, so Esc gives no event there.
    case KeyScreen::Contents: break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> EventOfKey(KeyScreen screen, uint16_t key) {
  const uint8_t ascii = AsciiOf(key);
  const uint8_t scan = ScanCodeOf(key);
  // Esc is tested before the picture screen is ruled out, because it is the one key that counts
  // there.
  if (ascii == AsciiOf(machine::kKeyEscape)) return BackEvent(screen);
  if (screen == KeyScreen::Picture) return std::nullopt;
  // A BIOS code with 0x00 or 0xE0 as its character is told apart by its scan code. A keypad digit
  // shares the scan code but carries its character, so it does not turn pages.
  if (ascii == 0x00 || ascii == 0xE0) {  // cursor and page keys
    switch (scan) {
      case ScanCodeOf(machine::kKeyLeft):
      case ScanCodeOf(machine::kKeyPageUp): return KeyEvent{kPreviousButton, kLeft};
      case ScanCodeOf(machine::kKeyRight):
      case ScanCodeOf(machine::kKeyPageDown): return KeyEvent{kNextButton, kLeft};
      case ScanCodeOf(machine::kKeyHome): return KeyEvent{kPreviousButton, kRight};
      case ScanCodeOf(machine::kKeyEnd): return KeyEvent{kNextButton, kRight};
      default: return std::nullopt;
    }
  }
  if (ascii == AsciiOf(machine::kKeySpace)) return KeyEvent{kNextButton, kLeft};
  if (ascii == 'm' || ascii == 'M') return KeyEvent{kMusicButton, kLeft};
  return std::nullopt;
}

std::optional<KeyEvent> EventOfWheel(KeyScreen screen, int direction) {
  if (screen == KeyScreen::Picture || direction == 0) return std::nullopt;
  return KeyEvent{direction < 0 ? kPreviousButton : kNextButton, kLeft};
}

std::optional<UiEvent> TakeKeyEvent(Run& run) {
  UiState& ui = run.ui;
  std::optional<KeyEvent> found;
  // Keys without an event are dropped until one fits or the queue is empty, which a negative value
  // reports.
  while (!found) {
    const int key = run.machine.TakeKey();
    if (key < 0) break;
    found = EventOfKey(ui.keyScreen, static_cast<uint16_t>(key));
  }
  if (!found && ui.wheelSteps != 0) {
    const int direction = ui.wheelSteps < 0 ? -1 : 1;
    // The step is used up even if the screen ignores it, so steps do not pile up behind a picture:
    // -3 becomes -2.
    ui.wheelSteps -= direction;
    found = EventOfWheel(ui.keyScreen, direction);
  }
  if (!found) return std::nullopt;
  ui.clickButton = found->button;
  return found->event;
}

KeyScreenScope::KeyScreenScope(Run& run, KeyScreen screen)
    : run_(run), previous_(run.ui.keyScreen) {
  run.ui.keyScreen = screen;
}

KeyScreenScope::~KeyScreenScope() { run_.ui.keyScreen = previous_; }

}  // namespace zp
