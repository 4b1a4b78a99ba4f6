// What the program's text drawing reports it drew: one cell of the 80-column
// grid per glyph (code page 437 code and colour), for fronts that mirror the
// text on show as real text. A convenience that changes no pixel.
#pragma once

#include <cstdint>

namespace zp::machine {

struct DrawnCell {
  uint8_t column = 0;
  uint8_t row = 0;     // text rows of 16 pixels; may lie below the screen
  uint8_t code = 0;    // the glyph drawn
  uint8_t colour = 0;  // its ink
};

}  // namespace zp::machine
