#include "screen/Text.h"

#include <bit>
#include <cstring>
#include <span>

#include "base/Run.h"
#include "screen/Screen.h"
#include "screen/TextGrid.h"

namespace zp {

namespace {

constexpr uint8_t kEndOfText = 0x00;
constexpr uint8_t kRestoreColour = 0x01;
constexpr uint8_t kHighlight = 0x02;
constexpr uint8_t kInlinePicture = 0xFD;
constexpr uint32_t kLastBank = 4;
constexpr unsigned kColumns = kTextColumns;

// Byte masks of the eight pixels of a glyph row, pixel 0 (bit 7) first in
// memory.
constexpr std::array<uint64_t, 256> MakeInkMasks() {
  std::array<uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (unsigned b = 0; b < 8; ++b)
      if (bits & (0x80u >> b)) {
        const unsigned byte = std::endian::native == std::endian::little ? b : 7 - b;
        masks[bits] |= 0xFFull << (8 * byte);
      }
  return masks;
}
constexpr std::array<uint64_t, 256> kInkMasks = MakeInkMasks();

// Writes the ink of one glyph row onto eight pixels, leaving the others.
inline void WriteInk(uint8_t* pixels, uint8_t bits, uint64_t ink) {
  uint64_t row;
  std::memcpy(&row, pixels, 8);
  const uint64_t mask = kInkMasks[bits];
  row = (row & ~mask) | (ink & mask);
  std::memcpy(pixels, &row, 8);
}

// Collects the glyphs one DrawString call draws and tells the machine, which
// passes them to the front (the browser mirrors the text on show).
class DrawnTextReport {
 public:
  explicit DrawnTextReport(machine::Machine& machine) : machine_(machine) {}
  ~DrawnTextReport() { Flush(); }
  DrawnTextReport(const DrawnTextReport&) = delete;
  DrawnTextReport& operator=(const DrawnTextReport&) = delete;

  void Add(unsigned column, unsigned row, uint8_t code, uint8_t colour) {
    if (count_ == cells_.size()) Flush();
    cells_[count_++] = {uint8_t(column), uint8_t(row), code, colour};
  }

 private:
  void Flush() {
    if (count_) machine_.ReportDrawnText(std::span(cells_.data(), count_));
    count_ = 0;
  }
  machine::Machine& machine_;
  std::array<machine::DrawnCell, 128> cells_{};
  std::size_t count_ = 0;
};

}  // namespace

void DrawGlyph(Run& run, uint16_t x, uint16_t y, uint8_t code, uint8_t colour) {
  const uint8_t* glyph = ScreenFont.data() + 16u * code;
  const uint64_t ink = 0x0101010101010101ull * colour;
  ScreenCursor c = ScreenCursor::At(x, y);
  uint32_t windowBank = ~0u;  // the bank `window` shows; nothing else switches meanwhile
  uint8_t* window = nullptr;
  for (unsigned r = 0; r < 16; ++r, c.Advance(640)) {
    const uint8_t bits = glyph[r];
    if (bits == 0) continue;
    if (c.bank > kLastBank) return;  // below the display memory: dropped
    if (c.offset <= 0x10000u - 8) {
      // The row lies in one bank.
      if (c.bank != windowBank) {
        SelectBank(run, uint8_t(c.bank));
        windowBank = c.bank;
        window = run.machine.Window();
      }
      WriteInk(window + c.offset, bits, ink);
      continue;
    }
    // The row straddles a bank boundary: pixel by pixel with the carry.
    ScreenCursor p = c;
    for (unsigned b = 0; b < 8; ++b, p.Advance(1)) {
      if (!(bits & (0x80u >> b))) continue;
      if (p.bank > kLastBank) return;
      SelectBank(run, uint8_t(p.bank));
      run.machine.Window()[p.offset] = colour;
    }
    windowBank = ~0u;
  }
}

void DrawString(Run& run, const uint8_t* text, uint8_t column, uint8_t row, uint8_t colour,
                InlinePicturePlacer placeInlinePicture) {
  unsigned col = column;
  unsigned line = row;
  DrawnTextReport report(run.machine);
  for (const uint8_t* p = text;; ++p) {
    const uint8_t byte = *p;
    if (byte == kEndOfText) return;
    if (byte == kInlinePicture) {
      const uint8_t letter = p[1];
      if (letter == kEndOfText) return;  // the text ends where the letter should be
      ++p;
      if (placeInlinePicture) placeInlinePicture(run, letter);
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
    if (line < 4096 / 16) {
      DrawGlyph(run, uint16_t(8 * col), uint16_t(16 * line), byte, colour);
      report.Add(col, line, byte, colour);
    }
    if (++col == kColumns) {
      col = 0;
      ++line;
    }
  }
}

}  // namespace zp
