// The player that plays nothing: its fade still takes one frame per step.
#include <algorithm>

#include "machine/Machine.h"
#include "machine/PlayerFade.h"

namespace zp::machine {

void SilentPlayer::PlayerFadeOut(Machine& machine, std::span<uint8_t> block) {
  FadeGlobalVolume(machine, block, 0, [](float) {});
}

void SilentPlayer::Render(int16_t* stereo, std::size_t frames) {
  if (stereo) std::fill(stereo, stereo + frames * 2, int16_t{0});
}

}  // namespace zp::machine
