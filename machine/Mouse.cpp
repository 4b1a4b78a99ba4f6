// The mouse driver (interrupt 33h) and the pointer the front moves: two
// driver units per screen pixel.
#include <algorithm>

#include "machine/FrontPanel.h"
#include "machine/MachineImpl.h"

namespace zp::machine {
namespace {

// How long a latched press and turned wheel steps wait for a read, in
// display frames after the release or the turn: long enough that a click
// made and let go between two polls counts, too short to carry a click made
// while nothing reads (a fade, a black screen) over to the next screen.
constexpr uint64_t kKeptFrames = 2;

void Clamp(MachineState& s) {
  s.mouseX = std::clamp(s.mouseX, s.minX, s.maxX);
  s.mouseY = std::clamp(s.mouseY, s.minY, s.maxY);
}

bool StillKept(uint64_t since, uint64_t now) { return now - since <= kKeptFrames; }

}  // namespace

uint16_t Machine::MouseReset() {
  if (trace_) Trace("int33 ax=0000");
  if (!config_.hasMouse) return 0;
  auto& s = *impl_;
  // The driver's defaults: the screen's range (640x480 in the 480-line
  // modes, 640x200 otherwise), the pointer hidden in the middle.
  const int rows = s.displayRows == 480 || s.displayRows == 30 ? 480 : 200;
  s.minX = 0;
  s.maxX = 639;
  s.minY = 0;
  s.maxY = rows - 1;
  s.mouseX = 320;
  s.mouseY = rows / 2;
  s.cursorShown = -1;
  s.pressLatch = 0;  // presses before the reset are forgotten; held buttons stay down
  s.wheel = {};
  return 0xFFFF;
}

void Machine::MouseShow() {
  if (trace_) Trace("int33 ax=0001");
  if (impl_->cursorShown < 0) ++impl_->cursorShown;
}

void Machine::MouseHide() {
  if (trace_) Trace("int33 ax=0002");
  --impl_->cursorShown;
}

MouseState Machine::MouseRead() {
  if (trace_) Trace("int33 ax=0003");
  ++inputPolls_;
  AdvanceToNextFrame();
  auto& s = *impl_;
  if (!config_.hasMouse) return MouseState{0, 0, 0};
  // A button pressed since the last read is down for this one, even when it
  // was released again before it, if that release is recent: no click is
  // lost between two reads, and none waits for a read that comes much later.
  uint16_t buttons = s.buttons;
  for (unsigned b = 0; b < s.releasedAtFrame.size(); ++b) {
    const uint16_t bit = static_cast<uint16_t>(1u << b);
    if ((s.pressLatch & bit) && StillKept(s.releasedAtFrame[b], frameCount_)) buttons |= bit;
  }
  s.pressLatch = 0;
  int steps = 0;
  for (const auto& turns : s.wheel)
    if (StillKept(turns.frame, frameCount_)) steps += turns.steps;
  s.wheel = {};
  const auto wheel =
      static_cast<int16_t>(std::clamp(steps, -128, 127));  // BH, as wheel drivers give it
  return MouseState{buttons, static_cast<uint16_t>(s.mouseX), static_cast<uint16_t>(s.mouseY),
                    wheel};
}

void Machine::MouseSetPosition(uint16_t x, uint16_t y) {
  if (trace_) Trace("int33 ax=0004 cx=" + Hex(x, 4) + " dx=" + Hex(y, 4));
  impl_->mouseX = static_cast<int16_t>(x);
  impl_->mouseY = static_cast<int16_t>(y);
  Clamp(*impl_);
}

void Machine::MouseSetXRange(uint16_t min, uint16_t max) {
  if (trace_) Trace("int33 ax=0007 cx=" + Hex(min, 4) + " dx=" + Hex(max, 4));
  auto& s = *impl_;
  s.minX = std::min<int16_t>(static_cast<int16_t>(min), static_cast<int16_t>(max));
  s.maxX = std::max<int16_t>(static_cast<int16_t>(min), static_cast<int16_t>(max));
  Clamp(s);
}

void Machine::MouseSetYRange(uint16_t min, uint16_t max) {
  if (trace_) Trace("int33 ax=0008 cx=" + Hex(min, 4) + " dx=" + Hex(max, 4));
  auto& s = *impl_;
  s.minY = std::min<int16_t>(static_cast<int16_t>(min), static_cast<int16_t>(max));
  s.maxY = std::max<int16_t>(static_cast<int16_t>(min), static_cast<int16_t>(max));
  Clamp(s);
}

void FrontPanel::SetMousePixel(int x, int y) {
  auto& s = *machine_.impl_;
  s.mouseX = std::clamp(x, -16384, 16383) * 2;
  s.mouseY = std::clamp(y, -16384, 16383) * 2;
  Clamp(s);
}

void FrontPanel::MouseButtonDown(uint16_t buttons) {
  auto& s = *machine_.impl_;
  s.buttons |= buttons & 0x07;
  s.pressLatch |= buttons & 0x07;
}

void FrontPanel::MouseButtonUp(uint16_t buttons) {
  auto& s = *machine_.impl_;
  for (unsigned b = 0; b < s.releasedAtFrame.size(); ++b)
    if (buttons & s.buttons & (1u << b)) s.releasedAtFrame[b] = machine_.frameCount_;
  s.buttons = static_cast<uint16_t>(s.buttons & ~buttons);
}

void FrontPanel::SetMouseButtons(uint16_t buttons) {
  MouseButtonDown(static_cast<uint16_t>(buttons & ~machine_.impl_->buttons));
  MouseButtonUp(static_cast<uint16_t>(~buttons));
}

void FrontPanel::TurnMouseWheel(int steps) {
  const uint64_t frame = machine_.frameCount_;
  auto& turns = machine_.impl_->wheel[frame % machine_.impl_->wheel.size()];
  if (turns.frame != frame) turns = {frame, 0};
  turns.steps = std::clamp(turns.steps + std::clamp(steps, -128, 127), -128, 127);
}

}  // namespace zp::machine
