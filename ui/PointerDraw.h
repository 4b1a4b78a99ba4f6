// Drawing the software pointer; shared by the input reader and save mode.
#pragma once

#include <cstdint>

namespace zp {

struct Run;

// Puts the saved pixels back (unless they are stale), saves the box at (x, y),
// makes (x, y) the pointer position and draws the current shape there.
void MovePointerTo(Run& run, uint16_t x, uint16_t y);

}  // namespace zp
