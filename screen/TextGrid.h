// The screen the reader draws on: 640 x 480 pixels, a grid of 80 text
// columns of 8 x 16-pixel cells, and the colour that a highlight code in a
// string switches to.
#pragma once

#include <cstdint>

namespace zp {

inline constexpr uint32_t kScreenWidth = 640;
inline constexpr uint32_t kScreenHeight = 480;
inline constexpr uint32_t kCellWidth = 8;
inline constexpr uint32_t kCellHeight = 16;
inline constexpr unsigned kTextColumns = kScreenWidth / kCellWidth;  // 80

inline constexpr uint8_t kHighlightColour = 0xFA;

}  // namespace zp
