// The first-run chipset probe and menu (mode 0x12).
#pragma once

namespace zp {

struct Run;

void DetectChipset(Run& run);
// Sets Chipset and ModeWords; Esc ends the run (text mode 3, exit code 0).
void ChooseChipset(Run& run);

}  // namespace zp
