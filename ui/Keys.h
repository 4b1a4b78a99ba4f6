// The reader's keys and mouse wheel, a convenience of this reader: on each
// screen a key gives the event of the click it stands for, and ClickButton
// as that click would set it; the pointer does not move.
//   Left, PgUp          previous button        Home  previous, right button
//   Right, PgDn, Space  next button            End   next, right button
//   M                   music button           Esc   back, where a click goes back
//   wheel away / towards the user: previous / next button
// On a full-screen picture only Esc counts (it leaves, as a click does).
#pragma once

#include <cstdint>
#include <optional>

#include "base/UiState.h"

namespace zp {

struct Run;

// Steps of the wheel kept for later events (a fast spin turns a few pages).
inline constexpr int kWheelStepsKept = 4;

struct KeyEvent {
  UiEvent event;
  uint16_t button;  // the ClickButton of the matching click: 1 left, 2 right
};

// The event of a BIOS key code (scan << 8 | ascii) on `screen`; nullopt for
// a key that has no matching click there.
std::optional<KeyEvent> EventOfKey(KeyScreen screen, uint16_t key);
// The event of one wheel step (negative: away from the user).
std::optional<KeyEvent> EventOfWheel(KeyScreen screen, int direction);

// Takes queued keys, then one wheel step, until one gives an event; sets
// ClickButton for it. nullopt when none does.
std::optional<UiEvent> TakeKeyEvent(Run& run);

// Names the screen in use for its lifetime, and restores the one before.
class KeyScreenScope {
 public:
  KeyScreenScope(Run& run, KeyScreen screen);
  ~KeyScreenScope();
  KeyScreenScope(const KeyScreenScope&) = delete;
  KeyScreenScope& operator=(const KeyScreenScope&) = delete;

 private:
  Run& run_;
  KeyScreen previous_;
};

}  // namespace zp
