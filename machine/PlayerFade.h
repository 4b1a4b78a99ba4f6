// The players' fade: the module block's global-volume byte goes down by one
// per display frame until it is 0.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace zp::machine {

class Machine;

inline constexpr std::size_t kGlobalVolumeOffset = 0x30;

// Steps the block's global volume down to 0, one step per frame of `machine`'s
// clock. After each step `setGain` gets the volume as a share of
// `initialVolume` (the volume the tune started with), and 0 at the end; a
// block too short to hold the byte goes silent at once.
void FadeGlobalVolume(Machine& machine, std::span<uint8_t> block, uint8_t initialVolume,
                      const std::function<void(float)>& setGain);

}  // namespace zp::machine
