// Video mode setting and bank switching for the 22 display chipsets.
#pragma once

#include <array>
#include <cstdint>

namespace zp {

struct Run;

inline constexpr int kChipsetCount = 22;
// ChipsetModeTable: per chipset code the mode words for 640x480, 640x400, 800x600.
extern const std::array<std::array<uint16_t, 3>, kChipsetCount> ChipsetModeTable;

// resolution 1 = 640x400, 3 = 800x600, anything else 640x480.
void SetVideoMode(Run& run, uint16_t resolution);
void SwitchBank(Run& run, uint16_t bank);

}  // namespace zp
