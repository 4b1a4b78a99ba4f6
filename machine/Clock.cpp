// Virtual time: display frames, the retrace bit and busy delays.
//
// Modes with 480 lines (0x12 and the 640x480 256-colour modes) refresh at
// 60 Hz, the others (text mode 3, mode 0x13, 640x400) at 70 Hz. Each frame
// starts with the vertical retrace, which lasts the first 1/20 of the frame.
#include "machine/FrontPanel.h"
#include "machine/MachineImpl.h"
#include "machine/VgaPorts.h"

namespace zp::machine {

uint64_t FramePeriodNs(ModeKind kind, int rows) {
  const bool sixty = kind == ModeKind::Text30 || (kind == ModeKind::Linear640 && rows == 480);
  return sixty ? 1'000'000'000ull / 60 : 1'000'000'000ull / 70;
}

double FrontPanel::RefreshHz() const { return 1e9 / static_cast<double>(machine_.impl_->periodNs); }

void Machine::AdvanceTo(uint64_t ns) {
  auto& s = *impl_;
  while (s.nextFrameNs <= ns) {
    nowNs_ = s.nextFrameNs;
    s.frameStartNs = s.nextFrameNs;
    s.nextFrameNs += s.periodNs;
    ++frameCount_;
    if (config_.maxFrames != 0 && frameCount_ > config_.maxFrames) {
      throw MachineHalt{kExitFrameLimit};
    }
    if (trace_) Trace("frame " + std::to_string(frameCount_));
    if (front_ && !s.inFrame) {
      s.inFrame = true;
      try {
        FrontPanel panel(*this);
        front_->OnFrame(panel);
      } catch (...) {
        s.inFrame = false;
        throw;
      }
      s.inFrame = false;
    }
  }
  if (ns > nowNs_) nowNs_ = ns;
  s.statusJustRead = false;
}

void Machine::AdvanceToNextFrame() { AdvanceTo(impl_->nextFrameNs); }

void Machine::BusyDelay(uint32_t iterations) { AdvanceBy(uint64_t{iterations} * 100); }

// Input status 1: bit 3 vertical retrace, bit 0 display disabled (set with it).
// A read costs 1 us. Reading "no retrace" again at once jumps to the start of
// the next retrace, so a wait loop spins only a few times per frame. During
// the retrace repeated reads keep their 1 us pace for a while (a loop that
// counts reads finding the bit set still sees them within one retrace), then
// jump to its end.
uint8_t Machine::ReadInputStatus() {
  constexpr int kRetraceReadsBeforeJump = 128;
  auto& s = *impl_;
  const uint64_t retraceEnd = s.frameStartNs + s.periodNs / 20;
  const bool inRetrace = nowNs_ < retraceEnd;
  const uint8_t current = inRetrace ? (kVerticalRetraceBit | kDisplayInactiveBit) : 0x00;
  const bool repeat = s.statusJustRead && s.statusReadAt == nowNs_ && current == s.statusLast;
  s.statusRepeats = repeat ? s.statusRepeats + 1 : 0;
  if (repeat && !inRetrace) {
    AdvanceTo(s.nextFrameNs);
  } else if (repeat && s.statusRepeats >= kRetraceReadsBeforeJump) {
    AdvanceTo(retraceEnd);
  } else {
    AdvanceBy(1000);
  }
  const bool nowRetrace = nowNs_ < s.frameStartNs + s.periodNs / 20;
  const uint8_t value = nowRetrace ? 0x09 : 0x00;
  if (value != current) s.statusRepeats = 0;
  s.statusJustRead = true;
  s.statusReadAt = nowNs_;
  s.statusLast = value;
  return value;
}

}  // namespace zp::machine
