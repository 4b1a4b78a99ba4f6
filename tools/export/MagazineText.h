// The magazine's texts as the reader draws them: bytes in the font's encoding
// with highlight codes (0x02 on, 0x01 off) and picture codes (0xFD, letter),
// split into lines the way the article reader splits them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zp::exporter {

// The character a byte of the font shows, as UTF-8: code page 437 with the
// magazine's letters, and the display alphabet at 0xE0-0xF3 as plain letters.
std::string_view GlyphUtf8(uint8_t code);

struct TextRun {
  std::string utf8;
  bool highlighted = false;
};

struct PictureMark {
  char letter = 'A';
  // Bytes of the line, its terminator included: the count by which the
  // reader places the picture (InlinePictureX, ui/ScreenLayout.h).
  std::size_t lineBytes = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  std::vector<PictureMark> pictures;
  bool terminated = true;  // false for a last line without its line end
};

// The drawn runs of one string: highlight codes switch the colour, picture
// codes are collected into `pictures` (when given) and draw nothing.
std::vector<TextRun> DrawnRuns(std::span<const uint8_t> bytes, std::size_t lineBytes,
                               std::vector<PictureMark>* pictures);

// An article's lines: each ends at CR (or 0x00) and the next starts two bytes
// behind it; the text ends at 0x1A or 0xFF.
std::vector<TextLine> SplitArticle(std::span<const uint8_t> text);

// The lines as UTF-8 text with LF line ends, codes dropped.
std::string PlainText(const std::vector<TextLine>& lines);

// A contents title: its 31 bytes up to a 0x00, trailing spaces dropped.
std::vector<TextRun> TitleRuns(std::span<const uint8_t> title);
std::string TitleText(std::span<const uint8_t> title);

}  // namespace zp::exporter
