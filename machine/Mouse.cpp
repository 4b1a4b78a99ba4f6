// The mouse driver (interrupt 33h): two driver units per screen pixel.
#include <algorithm>

#include "machine/MachineImpl.h"

namespace zp::machine {
namespace {

void Clamp(MachineState& s) {
  s.mouseX = std::clamp(s.mouseX, s.minX, s.maxX);
  s.mouseY = std::clamp(s.mouseY, s.minY, s.maxY);
}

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
  // was released again before it: no click is lost between two reads.
  const uint16_t buttons = s.buttons | s.pressLatch;
  s.pressLatch = 0;
  const auto wheel = static_cast<int16_t>(std::clamp(s.wheel, -128, 127));  // BH, as wheel drivers give it
  s.wheel = 0;
  return MouseState{buttons, static_cast<uint16_t>(s.mouseX), static_cast<uint16_t>(s.mouseY), wheel};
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

void Machine::SetMousePixel(int x, int y) {
  auto& s = *impl_;
  s.mouseX = std::clamp(x, -16384, 16383) * 2;
  s.mouseY = std::clamp(y, -16384, 16383) * 2;
  Clamp(s);
}

void Machine::MouseButtonDown(uint16_t buttons) {
  impl_->buttons |= buttons & 0x07;
  impl_->pressLatch |= buttons & 0x07;
}

void Machine::MouseButtonUp(uint16_t buttons) {
  impl_->buttons = static_cast<uint16_t>(impl_->buttons & ~buttons);
}

void Machine::SetMouseButtons(uint16_t buttons) {
  MouseButtonDown(static_cast<uint16_t>(buttons & ~impl_->buttons));
  MouseButtonUp(static_cast<uint16_t>(~buttons));
}

void Machine::TurnMouseWheel(int steps) {
  impl_->wheel = std::clamp(impl_->wheel + std::clamp(steps, -128, 127), -128, 127);
}

}  // namespace zp::machine
