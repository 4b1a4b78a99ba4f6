// The adapter's own 8x16 text font in code page 437 order (generated at build
// time from a free console font).
#pragma once

#include <array>
#include <cstdint>

namespace zp::machine {

extern const std::array<uint8_t, 4096> RomFont;

}  // namespace zp::machine
