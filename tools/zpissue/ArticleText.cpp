#include "tools/zpissue/ArticleText.h"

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

}  // namespace

ArticleText ConvertArticle(const std::string& utf8, const std::string& file, bool hasPictures) {
  ArticleText out;
  std::size_t pos = 0;
  if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;  // byte order mark
  int line = 1;
  std::size_t lineIndex = 0;
  while (pos < utf8.size()) {
    // One source line.
    std::size_t end = utf8.find('\n', pos);
    const bool lastWithoutEnd = end == std::string::npos;
    if (lastWithoutEnd) end = utf8.size();
    std::size_t stop = end;
    if (stop > pos && utf8[stop - 1] == '\r') --stop;
    const std::string_view text(utf8.data() + pos, stop - pos);
    const auto fail = [&](const std::string& message) -> void {
      throw IssueError(file, line, message);
    };
    const std::size_t lineStart = out.bytes.size();
    std::size_t drawn = 0;
    bool highlight = false;
    std::size_t i = 0;
    while (i < text.size()) {
      if (text.compare(i, 2, "{{") == 0) {
        if (highlight) fail("'{{' inside a highlight");
        highlight = true;
        out.bytes.push_back(kHighlightOn);
        i += 2;
        continue;
      }
      if (text.compare(i, 2, "}}") == 0) {
        if (!highlight) fail("'}}' without '{{'");
        highlight = false;
        out.bytes.push_back(kHighlightOff);
        i += 2;
        continue;
      }
      if (i + 5 <= text.size() && text.compare(i, 2, "[[") == 0 &&
          text.compare(i + 3, 2, "]]") == 0) {
        const char letter = text[i + 2];
        if (!hasPictures)
          fail("picture code [[" + std::string(1, letter) + "]] in an article without pictures");
        if (letter != 'A' && letter != 'B')
          fail("picture code [[" + std::string(1, letter) + "]]: only A and B name a picture");
        out.bytes.push_back(kPictureCode);
        out.bytes.push_back(static_cast<uint8_t>(letter));
        out.codes.push_back({letter - 'A', line, lineIndex, 0});
        i += 5;
        continue;
      }
      std::size_t at = i;
      const auto c = NextCodePoint(text, at);
      if (!c) fail("not valid UTF-8");
      if (*c == '\t') fail("a tab character: the reader draws no tabs, use spaces");
      const auto b = EncodeChar(*c);
      if (!b || IsReservedByte(*b)) fail("the reader's font has no character " + DescribeChar(*c));
      out.bytes.push_back(*b);
      ++drawn;
      i = at;
    }
    if (highlight) fail("a highlight opened with '{{' is not closed on its line");
    if (drawn > kMaxDrawnPerLine)
      fail("the line has " + std::to_string(drawn) + " characters, more than " +
           std::to_string(kMaxDrawnPerLine));
    for (PictureCode& code : out.codes)
      if (code.lineIndex == lineIndex) code.lineBytes = out.bytes.size() - lineStart;
    out.bytes.push_back(0x0D);
    out.bytes.push_back(0x0A);
    out.lineEnds.push_back(out.bytes.size());
    ++lineIndex;
    if (lineIndex > kMaxArticleLines)
      fail("the article has more than " + std::to_string(kMaxArticleLines) +
           " lines (the reader shows at most 50 pages)");
    pos = lastWithoutEnd ? utf8.size() : end + 1;
    ++line;
  }
  out.bytes.push_back(0x1A);
  return out;
}

}  // namespace zp::issue
