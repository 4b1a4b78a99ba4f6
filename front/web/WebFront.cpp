#include "front/web/WebFront.h"

#include <emscripten.h>

#include <algorithm>

#include "front/web/PageCalls.h"

namespace zp::web {
namespace {

constexpr int kIdleBeforeBatching = 8;
constexpr int kIdleBatchFrames = 4;

}  // namespace

void WebFront::OnFrame(machine::FrontPanel& machine) {
  const bool changed = watch_.Changed(machine);
  if (changed) Present(machine);
  if (changed && mirror_.Update(machine, pointerX_, pointerY_))
    page::ShowText(mirror_.Text().c_str(), mirror_.Colours().data(),
                   TextMirror::kColumns * TextMirror::kRows);
  inputTaken_ = false;
  TakeInput(machine);
  TrackIdle(machine, changed);
  YieldUntilDue(machine);
}

void WebFront::Present(const machine::FrontPanel& machine) {
  front::ComposeDisplay(machine, image_);
  rgba_.resize(image_.argb.size());
  // 0xAARRGGBB to the bytes R, G, B, A as the canvas takes them.
  for (std::size_t i = 0; i < rgba_.size(); ++i) {
    const uint32_t v = image_.argb[i];
    rgba_[i] = 0xFF000000u | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
  }
  page::Present(rgba_.data(), image_.width, image_.height, image_.stretched);
}

void WebFront::TakeInput(machine::FrontPanel& machine) {
  page::InputEvent event;
  while (page::TakeInput(event)) {
    inputTaken_ = true;
    switch (event.kind) {
      case page::InputKind::Move:
        machine.SetMousePixel(event.a, event.b);
        pointerX_ = event.a;
        pointerY_ = event.b;
        break;
      case page::InputKind::Buttons:
        // Presses and releases of the difference: the mouse latches a press,
        // so a click that begins and ends within one frame is still seen.
        machine.SetMousePixel(event.b, event.c);
        machine.SetMouseButtons(static_cast<uint16_t>(event.a));
        pointerX_ = event.b;
        pointerY_ = event.c;
        break;
      case page::InputKind::Key:
        // The cursor and page keys (ASCII 0) are the reader's conveniences.
        if ((event.a & 0xFF) == 0) {
          machine.PushReaderKey(static_cast<uint16_t>(event.a));
        } else {
          machine.PushKey(static_cast<uint16_t>(event.a));
        }
        break;
      case page::InputKind::Wheel: machine.TurnMouseWheel(event.a); break;
    }
  }
}

// The program is idle when it has polled for input for some frames in a row
// with nothing changing on the display: the page's tests wait for that.
void WebFront::TrackIdle(const machine::FrontPanel& machine, bool changed) {
  page::ReportFrame(pacer_.CountIdle(machine.InputPolls(), !changed && !inputTaken_));
}

void WebFront::YieldUntilDue(const machine::FrontPanel& machine) {
  // Input ends any run-ahead.
  const double frameMs = 1000.0 / machine.RefreshHz();
  const uint64_t now = static_cast<uint64_t>(emscripten_get_now() * 1e6);
  const uint64_t frameNs = static_cast<uint64_t>(frameMs * 1e6);
  const uint64_t due = pacer_.DueNs(machine.NowNs(), now, frameNs, inputTaken_);
  const double aheadMs = (static_cast<double>(due) - static_cast<double>(now)) / 1e6;
  // A program that waits for input with nothing changing may run a few
  // frames ahead of the clock, so the page wakes less often; input wakes it
  // at once. Otherwise every frame yields, even one already due: the page
  // takes its input and paints between the program's frames.
  const bool idle = pacer_.IdleFrames() >= kIdleBeforeBatching;
  if (idle && aheadMs < (kIdleBatchFrames - 1) * frameMs) return;
  page::Wait(std::max(0.0, aheadMs));
}

}  // namespace zp::web
