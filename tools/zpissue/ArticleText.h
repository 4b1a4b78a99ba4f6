// Article texts: UTF-8 with {{ }} highlights and [[A]] picture codes, to the
// reader's text format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ScreenLayout.h"

namespace zp::issue {

inline constexpr std::size_t kMaxDrawnPerLine = kTextLineCells;
inline constexpr std::size_t kMaxArticleLines = 999;  // 50 pages of 20 lines

// Where a picture code stands; where the reader draws its picture follows
// from the line (ui/ScreenLayout.h).
struct PictureCode {
  int letter = 0;         // 0 for A, 1 for B
  int line = 0;           // 1-based source line
  std::size_t lineIndex;  // 0-based line of the article
  std::size_t lineBytes;  // bytes of the line before its CR
};

struct ArticleText {
  std::vector<uint8_t> bytes;  // CR LF line ends, final 0x1A
  std::vector<PictureCode> codes;
  // Output size after each line (line n at index n - 1), for size messages.
  std::vector<std::size_t> lineEnds;
  std::vector<int> sourceLines;  // the source line of each line
};

// The columns of the text grid where line `index` (0-based) of `text` draws
// a visible character: from column 2, codes take none, spaces are left out.
std::vector<std::size_t> InkColumns(const ArticleText& text, std::size_t index);

class Diagnostics;

struct ArticleLayout {
  bool hasPictures = false;  // picture codes are refused without
  bool paragraphs = false;   // wrap runs of lines at kMaxDrawnPerLine cells
};

// Converts `utf8` (read from `file`, named in messages) and checks every
// line, reporting each refused line to `diagnostics` (and leaving it empty).
// "[[A at X]]" pads its line so that the picture's left edge is at x = X.
ArticleText ConvertArticle(const std::string& utf8, const std::string& file,
                           const ArticleLayout& layout, Diagnostics& diagnostics);
// The same, throwing the first refusal (IssueError).
ArticleText ConvertArticle(const std::string& utf8, const std::string& file, bool hasPictures);

}  // namespace zp::issue
