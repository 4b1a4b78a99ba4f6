// The reader's page: shows the display on the page's canvas, takes pointer and
// keys from the page into the machine, and paces virtual time to real time.
// Each frame it gives the page its turn (the program's waits yield there).
#pragma once

#include <cstdint>
#include <vector>

#include "front/display/DisplayImage.h"
#include "front/display/DisplayWatch.h"
#include "front/display/FramePacer.h"
#include "front/web/TextMirror.h"
#include "machine/FrontPanel.h"

namespace zp::web {

class WebFront final : public machine::Front {
 public:
  void OnFrame(machine::FrontPanel& machine) override;
  void OnTextDrawn(std::span<const machine::DrawnCell> cells) override { mirror_.Drawn(cells); }

 private:
  void Present(const machine::FrontPanel& machine);
  // Applies the input the page has queued since the last frame.
  void TakeInput(machine::FrontPanel& machine);
  void TrackIdle(const machine::FrontPanel& machine, bool changed);
  void YieldUntilDue(const machine::FrontPanel& machine);

  front::DisplayWatch watch_;
  front::DisplayImage image_;
  std::vector<uint32_t> rgba_;  // the image in the canvas's byte order
  TextMirror mirror_;
  int pointerX_ = 0, pointerY_ = 0;  // where the page last put the pointer

  bool inputTaken_ = false;
  front::FramePacer pacer_;  // its idle frames are the frames the page is told are stable
};

}  // namespace zp::web
