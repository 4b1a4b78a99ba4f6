#include "screen/Text.h"

#include "frame/Run.h"
#include "screen/Screen.h"

namespace zp {

namespace {

constexpr uint8_t kHighlightColour = 0xFA;
constexpr uint8_t kEndOfText = 0x00;
constexpr uint8_t kRestoreColour = 0x01;
constexpr uint8_t kHighlight = 0x02;
constexpr uint8_t kInlinePicture = 0xFD;
constexpr uint32_t kLastBank = 4;
constexpr unsigned kColumns = 80;

}  // namespace

void DrawGlyph(Run& run, uint16_t x, uint16_t y, uint8_t code, uint8_t colour) {
  const uint8_t* glyph = ScreenFont.data() + 16u * code;
  ScreenCursor c = ScreenCursor::At(x, y);
  for (unsigned r = 0; r < 16; ++r) {
    uint8_t bits = glyph[r];
    for (unsigned bit = 0; bit < 8; ++bit, bits = uint8_t(bits << 1), c.Advance(1)) {
      if (!(bits & 0x80)) continue;
      if (c.bank > kLastBank) return;  // below the display memory: dropped
      SelectBank(run, uint8_t(c.bank));
      run.machine.Window()[c.offset] = colour;
    }
    c.Advance(640 - 8);
  }
}

void DrawString(Run& run, const uint8_t* text, uint8_t column, uint8_t row, uint8_t colour) {
  unsigned col = column;
  unsigned line = row;
  for (const uint8_t* p = text;; ++p) {
    const uint8_t byte = *p;
    if (byte == kEndOfText) return;
    if (byte == kInlinePicture) {
      const uint8_t letter = p[1];
      if (letter == kEndOfText) return;  // the text ends where the letter should be
      ++p;
      if (run.hooks.placeInlinePicture) run.hooks.placeInlinePicture(run, letter);
      continue;
    }
    if (byte == kHighlight) {
      run.screen.savedColour = colour;
      colour = kHighlightColour;
      continue;
    }
    if (byte == kRestoreColour) {
      colour = run.screen.savedColour;
      continue;
    }
    // Rows far below the screen cannot be drawn (DrawGlyph drops them); keep
    // the pixel position inside 16 bits.
    if (line < 4096 / 16) DrawGlyph(run, uint16_t(8 * col), uint16_t(16 * line), byte, colour);
    if (++col == kColumns) {
      col = 0;
      ++line;
    }
  }
}

}  // namespace zp
