/*
 * Keeps a grid of the glyphs reported as drawn and turns what is on the display into lines of
 * UTF-8 text. Drawn() records glyphs as they come, and Update() later compares them with display
 * memory and builds the text and its colours. Outside the 256-colour graphics mode the console's
 * characters are used and the recorded glyphs are dropped.
 */
#include "front/web/TextMirror.h"

#include <algorithm>

#include "machine/Console.h"
#include "screen/Text.h"
#include "screen/TextGrid.h"

namespace zp::web {
namespace {

constexpr int kPointerSize = 16;
// The reader's text grid (screen/TextGrid.h) in the signed arithmetic of
// pointer positions.
constexpr int kCellWidth = static_cast<int>(zp::kCellWidth);
constexpr int kCellHeight = static_cast<int>(zp::kCellHeight);
constexpr int kPixelsPerRow = static_cast<int>(zp::kScreenWidth);
constexpr uint8_t kSpace = 0x20;

}  // namespace

void TextMirror::Drawn(std::span<const machine::DrawnCell> cells) {
  for (const machine::DrawnCell& drawn : cells) {
    if (drawn.column >= kColumns || drawn.row >= kRows) continue;
    Cell& cell = cells_[drawn.row * kColumns + drawn.column];
    // Marked as shown at once, so a glyph drawn under the pointer counts as visible until a check
    // can see it.
    cell = {drawn.code, drawn.colour, true, true};
  }
}

bool TextMirror::StillShown(const machine::FrontPanel& machine, int column, int row,
                            const Cell& cell, int pointerX, int pointerY) const {
  // The overlap test below leaves out touching edges: with cells 8 pixels wide, column 3 covers x
  // 24 to 31, and a pointer at x 32 does not cover it.
  const int left = column * kCellWidth, top = row * kCellHeight;
  // Under the pointer the glyph cannot be seen whole; it keeps its last state.
  if (left < pointerX + kPointerSize && pointerX < left + kCellWidth &&
      top < pointerY + kPointerSize && pointerY < top + kCellHeight)
    return cell.shown;
  const auto& memory = machine.DisplayMemory();
  // A glyph is 16 bytes, one per pixel row, with the leftmost pixel in the top bit; code 65 starts
  // at byte 1040. Only ink pixels are compared, so the background may have any colour and a glyph
  // without ink always matches.
  const uint8_t* glyph = ScreenFont.data() + 16u * cell.code;
  for (int y = 0; y < kCellHeight; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(top + y) * kPixelsPerRow + left;
    // Checked before each row is read, so a cell beyond the end of display memory counts as not
    // shown.
    if (rowStart + kCellWidth > memory.size()) return false;
    for (int x = 0; x < kCellWidth; ++x)
      if ((glyph[y] & (0x80u >> x)) && memory[rowStart + x] != cell.colour) return false;
  }
  return true;
}

bool TextMirror::Update(const machine::FrontPanel& machine, int pointerX, int pointerY) {
  std::string text;
  // Cleared first because only cells that show a glyph are filled in below; in console modes all
  // stay 0.
  shownColours_.fill(0);
  if (machine.GraphicsMode256()) {
    // A 400-line display with 16-line cells has 25 text rows; the rest are written as spaces,
    // keeping the text at kRows lines.
    const int rows = std::min(kRows, machine.DisplayRows() / kCellHeight);
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        Cell& cell = cells_[row * kColumns + column];
        if (cell.drawn && row < rows)
          cell.shown = StillShown(machine, column, row, cell, pointerX, pointerY);
        // A glyph that fails the check stays recorded, so it returns to the text if its ink is
        // found again.
        const bool show = cell.drawn && cell.shown && row < rows;
        text += machine::Cp437ToUtf8(show ? cell.code : kSpace);
        if (show) shownColours_[row * kColumns + column] = cell.colour;
      }
      text += '\n';
    }
  } else {
    // Text modes and the 16-colour menu mode: the console is the screen.
    cells_.fill(Cell{});
    const machine::Console& console = machine.TextConsole();
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const bool inside = row < console.Rows() && column < console.Columns();
        text += machine::Cp437ToUtf8(inside ? console.CharAt(row, column) : kSpace);
      }
      text += '\n';
    }
  }
  // The first call always reports a change, as `text_` starts empty and the new text has at least
  // its line ends.
  if (text == text_) return false;
  text_ = std::move(text);
  return true;
}

}  // namespace zp::web
