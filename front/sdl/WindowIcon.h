// The window's icon: the desktop icon's art, painted at build time into the
// reader (tools/icon writes its source).
#pragma once

#include <cstdint>

namespace zp::front {

struct WindowIconImage {
  int width;
  int height;
  const uint32_t* argb;  // width * height pixels, row by row, 0xAARRGGBB
};

WindowIconImage WindowIcon();

}  // namespace zp::front
