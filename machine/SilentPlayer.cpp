// The player that plays nothing: its fade still takes one frame per step.
#include "machine/Machine.h"

#include <algorithm>

namespace zp::machine {

void SilentPlayer::PlayerFadeOut(Machine& machine, std::span<uint8_t> block) {
  if (block.size() <= 0x30) return;
  while (block[0x30] > 0) {
    --block[0x30];
    machine.AdvanceToNextFrame();
  }
}

void SilentPlayer::Render(int16_t* stereo, std::size_t frames) {
  if (stereo) std::fill(stereo, stereo + frames * 2, int16_t{0});
}

}  // namespace zp::machine
