// The 8x16 font and text drawing on the 80x30 grid.
#pragma once

#include <array>
#include <cstdint>

namespace zp {

struct Run;

// ScreenFont: 256 glyphs of 16 bytes, code page 437 order with the magazine's
// letters; bit 7 is the leftmost pixel.
extern const std::array<uint8_t, 4096> ScreenFont;

void DrawGlyph(Run& run, uint16_t x, uint16_t y, uint8_t code, uint8_t colour);
// Places inline picture `letter` where the text has its picture code (0xFD
// and the letter).
using InlinePicturePlacer = void (*)(Run& run, uint8_t letter);

// Draws `text` up to its 0x00 from (column, row), wrapping after column 79.
// Code 0x02 switches to the highlight colour and 0x01 back; at a picture code
// `placeInlinePicture`, when given, places the picture, and the code and its
// letter take no cell.
void DrawString(Run& run, const uint8_t* text, uint8_t column, uint8_t row, uint8_t colour,
                InlinePicturePlacer placeInlinePicture = nullptr);

}  // namespace zp
