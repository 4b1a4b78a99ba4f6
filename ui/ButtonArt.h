// The twelve pictures of the button bar: each of the six buttons in its
// normal (raised) and pressed (sunken) look, 89 x 33 palette indices row by row;
// where they stand is in ui/ScreenLayout.h.
#pragma once

#include <array>
#include <cstdint>

#include "ui/ScreenLayout.h"

namespace zp {

using ButtonImage = std::array<uint8_t, kButtonWidth * kButtonHeight>;

// button 1-6, left to right; out-of-range numbers yield nullptr.
const ButtonImage* NormalButtonImage(int button);
const ButtonImage* PressedButtonImage(int button);

}  // namespace zp
