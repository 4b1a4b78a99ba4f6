// The twelve pictures of the button bar: each of the six buttons in its
// normal (raised) and pressed (sunken) look, 89 x 33 palette indices row by row.
#pragma once

#include <array>
#include <cstdint>

namespace zp {

inline constexpr int kButtonCount = 6;
inline constexpr uint32_t kButtonWidth = 89;
inline constexpr uint32_t kButtonHeight = 33;
inline constexpr uint32_t kButtonTop = 432;
inline constexpr uint32_t kButtonStep = 104;
inline constexpr uint32_t kFirstButtonLeft = 16;

using ButtonImage = std::array<uint8_t, kButtonWidth * kButtonHeight>;

// button 1-6, left to right; out-of-range numbers yield nullptr.
const ButtonImage* NormalButtonImage(int button);
const ButtonImage* PressedButtonImage(int button);

inline constexpr uint32_t ButtonLeft(int button) {
  return kFirstButtonLeft + kButtonStep * static_cast<uint32_t>(button - 1);
}

}  // namespace zp
