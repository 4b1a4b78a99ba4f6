// The text screen (mode 3: 80x25, mode 0x12: 80x30) with cursor, CR, LF and
// scrolling. Everything written also goes to a sink as UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zp::machine {

// Code page 437 with the magazine's own letters in their slots, to UTF-8.
// One code: its glyph (0x01-0x1F are the pictographs, 0x00 a blank).
std::string_view Cp437ToUtf8(uint8_t code);
// Text: CR and LF stay line ends, every other code becomes its glyph.
std::string Cp437ToUtf8(std::string_view bytes);

class Console {
 public:
  Console();
  void Reset(int columns, int rows);  // clears, cursor home
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Teletype output: CR, LF, BS and BEL act, everything else is a glyph.
  // The sink receives the glyph as UTF-8, or CR, LF and BS as themselves.
  void Write(uint8_t c, uint8_t attribute = 0x07);
  void PutAt(int row, int column, uint8_t c, uint8_t attribute);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  void SetCursor(int row, int column);
  uint8_t CharAt(int row, int column) const;
  uint8_t AttributeAt(int row, int column) const;
  // The screen as UTF-8, one line per row, trailing spaces kept.
  std::string ToUtf8() const;
  void SetSink(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }
  // Ends the sink's last line when text was left on it, so that what a
  // terminal prints next (an error, the shell's prompt) starts on a line of
  // its own; the text screen is unchanged.
  void EndSinkLine();

 private:
  void Scroll();
  int columns_ = 80;
  int rows_ = 25;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  std::vector<uint16_t> cells_;  // char | attribute << 8
  std::function<void(std::string_view)> sink_;
  bool sinkLineOpen_ = false;  // the sink's last byte was not a line feed
};

}  // namespace zp::machine
