// The text on show, as real text: in the text modes the console's screen, in
// the 640-pixel graphics modes the glyphs the program reported drawing that
// the display still shows (each checked against display memory, so a page
// repainted over old text drops it). The page mirrors it for screen readers
// and copying; nothing here changes what the program draws.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "machine/FrontPanel.h"
#include "screen/TextGrid.h"

namespace zp::web {

class TextMirror {
 public:
  // The reader's text grid: 80 columns, 30 rows.
  static constexpr int kColumns = static_cast<int>(kTextColumns);
  static constexpr int kRows = static_cast<int>(kScreenHeight / kCellHeight);

  void Drawn(std::span<const machine::DrawnCell> cells);
  // Recomputes the text from the display; true when it differs from the last
  // result. `pointerX`/`pointerY`: where the program's 16x16 pointer may
  // cover glyphs, which are kept as they were.
  bool Update(const machine::FrontPanel& machine, int pointerX, int pointerY);

  // kRows lines of kColumns characters (UTF-8), each ending in '\n'.
  const std::string& Text() const { return text_; }
  // The ink of each cell, row by row (0 where no reported glyph shows).
  const std::array<uint8_t, kColumns * kRows>& Colours() const { return shownColours_; }

 private:
  struct Cell {
    uint8_t code = 0;
    uint8_t colour = 0;
    bool drawn = false;
    bool shown = false;  // its ink was found on the display at the last check
  };
  bool StillShown(const machine::FrontPanel& machine, int column, int row, const Cell& cell,
                  int pointerX, int pointerY) const;

  std::array<Cell, kColumns * kRows> cells_{};
  std::array<uint8_t, kColumns * kRows> shownColours_{};
  std::string text_;
};

}  // namespace zp::web
