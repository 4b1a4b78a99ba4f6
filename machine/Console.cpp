// The BIOS text screen: teletype output with cursor, wrap and scrolling.
#include "machine/Console.h"

#include <algorithm>

namespace zp::machine {
namespace {

// Keeps a grid of 16-bit cells, attribute above character, and a cursor that stays inside it.
// Write stores glyphs through PutAt, advances the cursor and scrolls when it would leave the last
// row. It also feeds the sink, while PutAt and SetCursor change only the screen. Reset sets the
// size that bounds later accesses.
constexpr uint16_t Blank(uint8_t attribute) { return static_cast<uint16_t>(0x20 | attribute << 8); }

}  // namespace

Console::Console() { Reset(80, 25); }

void Console::Reset(int columns, int rows) {
  columns_ = std::clamp(columns, 1, 132);
  rows_ = std::clamp(rows, 1, 60);
  cells_.assign(static_cast<std::size_t>(columns_) * rows_, Blank(0x07));
  cursorRow_ = 0;
  cursorColumn_ = 0;
}

// Cells lie row after row, so dropping the first columns_ cells moves the text up one row. The
// cursor is left alone; Write puts it back on the last row.
void Console::Scroll() {
  std::copy(cells_.begin() + columns_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - columns_, cells_.end(), Blank(0x07));
}

void Console::EndSinkLine() {
  if (!sinkLineOpen_) return;
  sinkLineOpen_ = false;
  if (sink_) sink_("\n");
}

void Console::Write(uint8_t c, uint8_t attribute) {
  switch (c) {
    case '\r':
      cursorColumn_ = 0;
      if (sink_) sink_("\r");
      sinkLineOpen_ = true;
      return;
    // A line feed keeps the column; returning to column 0 takes a separate CR.
    case '\n':
      if (++cursorRow_ >= rows_) {
        Scroll();
        cursorRow_ = rows_ - 1;
      }
      if (sink_) sink_("\n");
      sinkLineOpen_ = false;
      return;
    case 0x08:
      if (cursorColumn_ > 0) --cursorColumn_;
      if (sink_) sink_("\b");
      sinkLineOpen_ = true;
      return;
    case 0x07: return;
    default: break;
  }
  PutAt(cursorRow_, cursorColumn_, c, attribute);
  if (sink_) sink_(Cp437ToUtf8(c));
  sinkLineOpen_ = true;
  // The wrap comes as soon as the last column is filled: at 80 columns, a glyph at column 79
  // leaves the cursor at column 0 of the next row. The sink gets no line feed for it.
  if (++cursorColumn_ >= columns_) {
    cursorColumn_ = 0;
    if (++cursorRow_ >= rows_) {
      Scroll();
      cursorRow_ = rows_ - 1;
    }
  }
}

void Console::PutAt(int row, int column, uint8_t c, uint8_t attribute) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
  cells_[static_cast<std::size_t>(row) * columns_ + column] =
      static_cast<uint16_t>(c | attribute << 8);
}

void Console::SetCursor(int row, int column) {
  cursorRow_ = std::clamp(row, 0, rows_ - 1);
  cursorColumn_ = std::clamp(column, 0, columns_ - 1);
}

uint8_t Console::CharAt(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return 0x20;
  return static_cast<uint8_t>(cells_[static_cast<std::size_t>(row) * columns_ + column] & 0xFF);
}

uint8_t Console::AttributeAt(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return 0x07;
  return static_cast<uint8_t>(cells_[static_cast<std::size_t>(row) * columns_ + column] >> 8);
}

std::string Console::ToUtf8() const {
  std::string out;
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) out += Cp437ToUtf8(CharAt(row, column));
    out += '\n';
  }
  return out;
}

}  // namespace zp::machine
