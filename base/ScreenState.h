// Run state of the screen: banks, palettes, text colour, background store,
// chipset choice.
#pragma once

#include <array>
#include <cstdint>

#include "base/IssueTables.h"

namespace zp {

inline constexpr uint8_t kNoBank = 10;

struct ScreenState {
  uint8_t currentBank = 0;  // the bank set last; kNoBank makes SelectBank set it again
  Palette workingPalette{};
  Palette fadePalette{};
  uint8_t savedColour = 0;  // the text colour from before a highlight
  uint8_t chipset = 0;
  std::array<uint16_t, 3> modeWords{};  // 640x480, 640x400, 800x600
  // The background picture in extended memory
  bool backgroundAllocated = false;
  uint16_t backgroundHandle = 0;
};

}  // namespace zp
