// The module player in the browser: the page's libopenmpt (an AudioWorklet)
// plays the bytes of the program's module block; the fade lowers its volume
// one step per display frame, as the block's global-volume byte goes down.
#pragma once

#include <memory>

#include "machine/ModulePlayer.h"

namespace zp::web {

std::unique_ptr<machine::ModulePlayer> MakeWebPlayer(bool soundAvailable);

}  // namespace zp::web
