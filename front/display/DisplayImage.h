// What the display shows, as 32-bit pixels, in the mode's own resolution:
// 640x480 for the 640x480 256-colour modes and mode 0x12, 320x200 for mode
// 0x13, 640x400 for text mode 3. A display with refresh off is black.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/FrontPanel.h"

namespace zp::front {

struct DisplayImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // 0xAARRGGBB, row by row
  // True when the picture has the 4:3 aspect of a 320x200 or 640x400 mode
  // stretched to 480 lines on a real monitor.
  bool stretched = false;
};

// 6-bit DAC component to 8 bits.
constexpr uint8_t DacTo8(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// The 256-entry colour lookup from the DAC.
std::array<uint32_t, 256> DacLookup(const std::array<uint8_t, 768>& dac);

void ComposeDisplay(const machine::FrontPanel& machine, DisplayImage& out);

// The picture as a capture shows it: 320x200 at 4:3 as 640x480 (nearest
// neighbour: each column twice, each row two or three times); other sizes unchanged.
DisplayImage ScaleForCapture(const DisplayImage& image);

}  // namespace zp::front
