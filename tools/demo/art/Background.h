// The reader's background picture: palette indices of the reader's palette.
#pragma once

#include <cstdint>
#include <vector>

namespace zp::demo::art {

// 640 x 480 palette indices, top row first.
std::vector<uint8_t> PaintBackground();

}  // namespace zp::demo::art
