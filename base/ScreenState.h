// Run state of the screen: banks, palettes, text colour, background store,
// chipset choice.
#pragma once

#include <array>
#include <cstdint>

#include "base/IssueTables.h"

namespace zp {

inline constexpr uint8_t kNoBank = 10;

struct ScreenState {
  uint8_t currentBank = 0;           // CurrentBank
  Palette workingPalette{};          // WorkingPalette
  Palette fadePalette{};             // FadePalette
  uint8_t savedColour = 0;           // SavedColour
  uint8_t chipset = 0;               // Chipset
  std::array<uint16_t, 3> modeWords{};  // ModeWords: 640x480, 640x400, 800x600
  // BackgroundStore
  bool backgroundAllocated = false;
  uint16_t backgroundHandle = 0;
};

}  // namespace zp
