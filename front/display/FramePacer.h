// The frame clock of a front that shows the machine in real time: virtual
// time paced to the wall clock (a frame is due once as much wall time has
// passed since the anchor as virtual time has), and the count of idle frames
// by which a front sleeps or batches while the program waits for input.
#pragma once

#include <cstdint>

namespace zp::front {

class FramePacer {
 public:
  // The wall time at which the frame that ends at `virtualNs` is due, at wall
  // time `wallNs`, for frames `frameNs` long (all in nanoseconds). A program
  // that fell behind by more than a frame (a long decode, a hidden tab) is
  // not made to race: the anchor moves to now instead, as it does on
  // `restart` (input ends any run-ahead, so what it changes shows in the next
  // frames rather than after the ones computed ahead).
  uint64_t DueNs(uint64_t virtualNs, uint64_t wallNs, uint64_t frameNs, bool restart = false) {
    const uint64_t paced = anchorWallNs_ + (virtualNs - anchorVirtualNs_);
    if (!anchored_ || restart || wallNs > paced + frameNs) {
      anchorVirtualNs_ = virtualNs;
      anchorWallNs_ = wallNs;
      anchored_ = true;
    }
    return anchorWallNs_ + (virtualNs - anchorVirtualNs_);
  }

  // Forgets the anchor: after the front has let time stand still (asleep
  // until input), the next frame is paced from the wall clock again.
  void Release() { anchored_ = false; }

  // Counts a frame as idle when the program polled for input in it (its poll
  // count `inputPolls` moved) and it was `quiet` (nothing shown changed, no
  // input came); returns the idle frames in a row.
  int CountIdle(uint64_t inputPolls, bool quiet) {
    const bool polled = inputPolls != lastPolls_;
    lastPolls_ = inputPolls;
    idleFrames_ = (polled && quiet) ? idleFrames_ + 1 : 0;
    return idleFrames_;
  }
  int IdleFrames() const { return idleFrames_; }
  // Input came: the run of idle frames ends.
  void EndIdle() { idleFrames_ = 0; }

 private:
  uint64_t anchorVirtualNs_ = 0;  // virtual time at the anchor
  uint64_t anchorWallNs_ = 0;     // wall time at the anchor
  bool anchored_ = false;
  uint64_t lastPolls_ = 0;
  int idleFrames_ = 0;
};

}  // namespace zp::front
