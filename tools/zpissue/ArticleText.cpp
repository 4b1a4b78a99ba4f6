#include "tools/zpissue/ArticleText.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "tools/zpissue/Diagnostics.h"
#include "tools/zpissue/Encoding.h"
#include "tools/zpissue/IssueError.h"

namespace zp::issue {
namespace {

constexpr uint8_t kHighlightOn = 0x02;
constexpr uint8_t kHighlightOff = 0x01;
constexpr uint8_t kPictureCode = 0xFD;

// Bytes that the reader takes as codes or ends, never as characters.
bool IsReservedByte(uint8_t b) {
  return b == 0x00 || b == 0x01 || b == 0x02 || b == 0x0A || b == 0x0D || b == 0x1A || b == 0xFD ||
         b == 0xFF;
}

// One line of the source, without its line end.
struct SourceLine {
  std::string text;
  int line = 0;
};

std::vector<SourceLine> SplitLines(const std::string& utf8) {
  std::vector<SourceLine> lines;
  std::size_t pos = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // byte order mark
  int line = 1;
  while (pos < utf8.size()) {
    std::size_t end = utf8.find('\n', pos);
    const bool lastWithoutEnd = end == std::string::npos;
    if (lastWithoutEnd) end = utf8.size();
    std::size_t stop = end;
    if (stop > pos && utf8[stop - 1] == '\r') --stop;
    lines.push_back({utf8.substr(pos, stop - pos), line++});
    pos = lastWithoutEnd ? utf8.size() : end + 1;
  }
  return lines;
}

// A picture code at `i`: "[[L]]", or "[[L at X]]" placing the picture's left
// edge at x = X.
struct PictureMarkup {
  char letter = 0;
  std::optional<int> leftEdge;
  std::size_t length = 0;  // of the markup in the source
};

std::optional<PictureMarkup> PictureAt(std::string_view text, std::size_t i) {
  if (text.compare(i, 2, "[[") != 0 || i + 5 > text.size()) return std::nullopt;
  PictureMarkup m;
  m.letter = text[i + 2];
  if (text.compare(i + 3, 2, "]]") == 0) {
    m.length = 5;
    return m;
  }
  if (text.compare(i + 3, 4, " at ") != 0) return std::nullopt;
  const std::size_t digits = i + 7;
  const std::size_t close = text.find("]]", digits);
  if (close == std::string_view::npos || close == digits || close - digits > 4) return std::nullopt;
  int x = 0;
  const auto [end, ec] = std::from_chars(text.data() + digits, text.data() + close, x);
  if (ec != std::errc() || end != text.data() + close) return std::nullopt;
  m.leftEdge = x;
  m.length = close + 2 - i;
  return m;
}

bool HasPictureCode(std::string_view text) {
  for (std::size_t i = text.find("[["); i != std::string_view::npos; i = text.find("[[", i + 1))
    if (PictureAt(text, i)) return true;
  return false;
}

// Cells a piece of source text takes on the screen: highlight markup takes none.
std::size_t Cells(std::string_view text) {
  std::size_t cells = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "{{") == 0 || text.compare(i, 2, "}}") == 0) {
      i += 2;
      continue;
    }
    if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) ++cells;
    ++i;
  }
  return cells;
}

// Paragraph mode: runs of lines are joined and wrapped at the line width. A
// blank line, a line that begins with a space and a line with a picture code
// stay as they are. A highlight that a wrap cuts is closed at the end of its
// line and opened again on the next.
std::vector<SourceLine> WrapParagraphs(const std::vector<SourceLine>& lines) {
  std::vector<SourceLine> out;
  struct Word {
    std::string text;
    int line;
  };
  std::vector<Word> words;
  const auto flush = [&] {
    SourceLine current;
    std::size_t cells = 0;
    bool highlight = false;  // open at the end of `current`
    bool open = false;       // open at the start of `current`
    const auto finish = [&] {
      if (highlight) current.text += "}}";
      out.push_back(current);
      open = highlight;
      current = SourceLine{};
      current.text = open ? "{{" : "";
      cells = 0;
    };
    for (const Word& w : words) {
      const std::size_t width = Cells(w.text);
      const bool first = cells == 0 && current.line == 0;
      if (!first && cells + 1 + width > kMaxDrawnPerLine) finish();
      if (current.line == 0) {
        current.line = w.line;
      } else {
        current.text += ' ';
        ++cells;
      }
      current.text += w.text;
      cells += width;
      for (std::size_t i = 0; i + 1 < w.text.size(); ++i) {
        if (w.text.compare(i, 2, "{{") == 0)
          highlight = true, ++i;
        else if (w.text.compare(i, 2, "}}") == 0)
          highlight = false, ++i;
      }
    }
    if (current.line != 0) {
      highlight = false;  // an unclosed highlight is reported on its line
      out.push_back(current);
    }
    words.clear();
  };
  for (const SourceLine& l : lines) {
    const std::size_t last = l.text.find_last_not_of(' ');
    if (last == std::string::npos || l.text[0] == ' ' || HasPictureCode(l.text)) {
      flush();
      out.push_back(last == std::string::npos ? SourceLine{"", l.line} : l);
      continue;
    }
    for (std::size_t i = 0; i <= last;) {
      const std::size_t end = std::min(l.text.find(' ', i), last + 1);
      if (end > i) words.push_back({l.text.substr(i, end - i), l.line});
      i = end + 1;
    }
  }
  flush();
  return out;
}

// Appends one line's bytes to `out`, checking it; throws IssueError.
void ConvertLine(const SourceLine& source, const std::string& file, bool hasPictures,
                 std::size_t lineIndex, ArticleText& out) {
  const std::string_view text = source.text;
  const auto fail = [&](const std::string& message) -> void {
    throw IssueError(file, source.line, message);
  };
  const std::size_t lineStart = out.bytes.size();
  std::size_t drawn = 0;
  bool highlight = false;
  std::optional<int> leftEdge;  // from a placed picture code
  std::size_t padAt = 0;        // where the padding for it goes
  MissingCharacters missing;
  std::size_t column = 0;  // of the source line, in characters
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "{{") == 0) {
      if (highlight) fail("'{{' inside a highlight");
      highlight = true;
      out.bytes.push_back(kHighlightOn);
      i += 2;
      column += 2;
      continue;
    }
    if (text.compare(i, 2, "}}") == 0) {
      if (!highlight) fail("'}}' without '{{'");
      highlight = false;
      out.bytes.push_back(kHighlightOff);
      i += 2;
      column += 2;
      continue;
    }
    if (const auto picture = PictureAt(text, i)) {
      const std::string letter(1, picture->letter);
      if (!hasPictures) fail("picture code [[" + letter + "]] in an article without pictures");
      if (letter != "A" && letter != "B")
        fail("picture code [[" + letter + "]]: only A and B name a picture");
      if (picture->leftEdge) {
        if (leftEdge && *leftEdge != *picture->leftEdge)
          fail("two pictures placed at different left edges on one line (they share its x)");
        leftEdge = picture->leftEdge;
        padAt = out.bytes.size();
      }
      out.bytes.push_back(kPictureCode);
      out.bytes.push_back(static_cast<uint8_t>(picture->letter));
      out.codes.push_back({picture->letter - 'A', source.line, lineIndex, 0});
      i += picture->length;
      column += picture->length;
      continue;
    }
    std::size_t at = i;
    const auto c = NextCodePoint(text, at);
    if (!c) fail("not valid UTF-8");
    ++column;
    const auto b = EncodeChar(*c);
    if (*c == '\t' || !b || IsReservedByte(*b)) {
      missing.Add(*c, column);
    } else {
      out.bytes.push_back(*b);
      ++drawn;
    }
    i = at;
  }
  if (!missing.Empty()) fail(missing.Message());
  if (highlight) fail("a highlight opened with '{{' is not closed on its line");
  if (leftEdge) {
    // The reader draws the line's pictures at x = 8 * (bytes of the line + 3).
    const int x = *leftEdge;
    const std::size_t bytes = out.bytes.size() - lineStart;
    if (x % 8 != 0) fail("picture left edge " + std::to_string(x) + " is not a multiple of 8");
    if (x / 8 < static_cast<int>(bytes) + 3)
      fail("picture left edge " + std::to_string(x) + ": the line's text already puts it at x " +
           std::to_string(8 * (bytes + 3)));
    const std::size_t pad = static_cast<std::size_t>(x / 8 - 3) - bytes;
    out.bytes.insert(out.bytes.begin() + static_cast<std::ptrdiff_t>(padAt), pad, ' ');
    drawn += pad;
  }
  if (drawn > kMaxDrawnPerLine)
    fail("the line has " + std::to_string(drawn) + " characters, more than " +
         std::to_string(kMaxDrawnPerLine));
  for (PictureCode& code : out.codes)
    if (code.lineIndex == lineIndex) code.lineBytes = out.bytes.size() - lineStart;
}

}  // namespace

ArticleText ConvertArticle(const std::string& utf8, const std::string& file,
                           const ArticleLayout& layout, Diagnostics& diagnostics) {
  ArticleText out;
  std::vector<SourceLine> lines = SplitLines(utf8);
  if (layout.paragraphs) lines = WrapParagraphs(lines);
  std::size_t lineIndex = 0;
  for (const SourceLine& line : lines) {
    if (lineIndex == kMaxArticleLines) {
      diagnostics.Error(IssueError(file, line.line,
                                   "the article has more than " + std::to_string(kMaxArticleLines) +
                                       " lines (the reader shows at most 50 pages)"));
      break;
    }
    // A refused line is reported and left empty; the next lines are still checked.
    const std::size_t lineStart = out.bytes.size();
    try {
      ConvertLine(line, file, layout.hasPictures, lineIndex, out);
    } catch (const IssueError& e) {
      diagnostics.Error(e);
      out.bytes.resize(lineStart);
      std::erase_if(out.codes, [&](const PictureCode& c) { return c.lineIndex == lineIndex; });
    }
    out.bytes.push_back(0x0D);
    out.bytes.push_back(0x0A);
    out.lineEnds.push_back(out.bytes.size());
    out.sourceLines.push_back(line.line);
    ++lineIndex;
  }
  out.bytes.push_back(0x1A);
  return out;
}

std::vector<std::size_t> InkColumns(const ArticleText& text, std::size_t index) {
  std::vector<std::size_t> columns;
  if (index >= text.lineEnds.size()) return columns;
  const std::size_t begin = index == 0 ? 0 : text.lineEnds[index - 1];
  const std::size_t end = text.lineEnds[index] - 2;  // before CR LF
  std::size_t column = 2;
  for (std::size_t i = begin; i < end; ++i) {
    const uint8_t b = text.bytes[i];
    if (b == kHighlightOn || b == kHighlightOff) continue;
    if (b == kPictureCode) {
      ++i;  // and its letter
      continue;
    }
    if (b != ' ') columns.push_back(column);
    ++column;
  }
  return columns;
}

ArticleText ConvertArticle(const std::string& utf8, const std::string& file, bool hasPictures) {
  Diagnostics firstError(true);
  return ConvertArticle(utf8, file, ArticleLayout{hasPictures, false}, firstError);
}

}  // namespace zp::issue
