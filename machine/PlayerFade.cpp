/*
 * Counts a byte inside the caller's block down in place, reporting each step through a callback
 * before waiting out a frame.
 */
#include "machine/PlayerFade.h"

#include <algorithm>

#include "machine/Machine.h"

namespace zp::machine {

void FadeGlobalVolume(Machine& machine, std::span<uint8_t> block, uint8_t initialVolume,
                      const std::function<void(float)>& setGain) {
  if (block.size() > kGlobalVolumeOffset) {
    uint8_t& volume = block[kGlobalVolumeOffset];
    while (volume > 0) {
      --volume;
      // From a start of 64 with 48 left, the first step gives 47/64, about 0.73.
      const float gain =
          initialVolume == 0
              ? (volume == 0 ? 0.0f : 1.0f)
              : std::min(1.0f, static_cast<float>(volume) / static_cast<float>(initialVolume));
      setGain(gain);
      machine.AdvanceToNextFrame();  // one step per display frame
    }
  }
  setGain(0.0f);
}

}  // namespace zp::machine
