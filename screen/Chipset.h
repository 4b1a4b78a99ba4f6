// The first-run chipset probe and menu (mode 0x12).
#pragma once

#include <array>
#include <cstdint>

namespace zp {

struct Run;

// Chipset and ModeWords (640x480, 640x400, 800x600), as the configuration keeps them.
struct ChipsetChoice {
  uint8_t chipset = 0;
  std::array<uint16_t, 3> modeWords{};
};
ChipsetChoice CurrentChipsetChoice(const Run& run);
void SetChipsetChoice(Run& run, const ChipsetChoice& choice);

void DetectChipset(Run& run);
// Sets Chipset and ModeWords; Esc ends the run (text mode 3, exit code 0).
void ChooseChipset(Run& run);

}  // namespace zp
