// The module player over libopenmpt: plays an S3M module from the bytes of
// the program's module block, fades by the block's global-volume byte.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "machine/ModulePlayer.h"

namespace zp::machine {

// soundAvailable: an audio device (or a sink such as the WAV writer) takes
// the output. Without one PlayerInit reports 0xFFFF and Render is silent.
std::unique_ptr<ModulePlayer> MakeOpenmptPlayer(bool soundAvailable);

// True when the player can load `module` (a module file's bytes); one that it
// cannot load plays as silence.
bool OpenmptCanLoad(std::span<const uint8_t> module);

// How long one pass through the module's orders plays, in seconds, as the
// player plays it; 0 when the library refuses the module.
double ModuleLoopSeconds(std::span<const uint8_t> module);

}  // namespace zp::machine
