/*
 * Measures, wraps and adjusts UTF-8 text that may carry {{ }} highlights and [[x]] picture codes.
 * The scanning functions step over a whole character or code at a time, so a multi-byte letter is
 * not cut in valid text. WrapParagraph builds on the word splitter, DrawnWidth and the highlight
 * tracker, while FixArticles relies on ArticleFor to choose the Hungarian article. The functions
 * share no mutable state, only the constant table of accented letters.
 */
#include "tools/demo/TextUtil.h"

#include <array>
#include <cstdint>
#include <utility>

namespace zp::demo {
namespace {

// Length in bytes of the UTF-8 sequence starting with `lead`.
size_t SequenceLength(unsigned char lead) {
  // The byte 0xC5, which starts "ő", gives 2. A stray continuation byte or an invalid lead gives
  // 1, so a scan still moves forward.
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

bool IsMarkup(std::string_view s, size_t i) {
  return i + 1 < s.size() && ((s[i] == '{' && s[i + 1] == '{') || (s[i] == '}' && s[i + 1] == '}'));
}

// Exactly one byte stands between the brackets, and its value is not checked: "[[3]]" matches,
// "[[12]]" does not.
bool IsPictureCode(std::string_view s, size_t i) {
  return i + 5 <= s.size() && s[i] == '[' && s[i + 1] == '[' && s[i + 3] == ']' && s[i + 4] == ']';
}

// Serves both as the case mapping and as the list of accepted non-ASCII letters, so a new pair
// changes ToUpper and UsesMagazineLetters together.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kCase = {{
    {"á", "Á"},
    {"é", "É"},
    {"í", "Í"},
    {"ó", "Ó"},
    {"ö", "Ö"},
    {"ő", "Ő"},
    {"ú", "Ú"},
    {"ü", "Ü"},
    {"ű", "Ű"},
}};

// Splits text into words; each word carries the markup it contains.
std::vector<std::string> SplitWords(std::string_view text) {
  // Runs of spaces produce no empty words.
  std::vector<std::string> words;
  std::string current;
  for (char c : text) {
    if (c == ' ') {
      if (!current.empty()) words.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

// Whether a highlight is open after `word`, given whether it was before.
bool HighlightAfter(std::string_view word, bool open) {
  // The last marker in the word decides: "{{Jó" leaves the highlight open, "{{Jó}}" leaves it
  // closed.
  for (size_t i = 0; i + 1 < word.size(); ++i) {
    if (word[i] == '{' && word[i + 1] == '{') {
      open = true;
      ++i;
    } else if (word[i] == '}' && word[i + 1] == '}') {
      open = false;
      ++i;
    }
  }
  return open;
}

}  // namespace

// Highlights and picture codes take no cells, and a letter takes one whatever its byte length:
// "{{Válasz:}}" is 7 cells wide.
int DrawnWidth(std::string_view line) {
  int cells = 0;
  for (size_t i = 0; i < line.size();) {
    if (IsMarkup(line, i)) {
      i += 2;
      continue;
    }
    if (IsPictureCode(line, i)) {
      i += 5;
      continue;
    }
    i += SequenceLength(static_cast<unsigned char>(line[i]));
    ++cells;
  }
  return cells;
}

// Unlike in DrawnWidth, each highlight marker costs one byte and a picture code two, so
// "{{Válasz:}}" counts 9.
int EncodedLength(std::string_view line) {
  int bytes = 0;
  for (size_t i = 0; i < line.size();) {
    if (IsMarkup(line, i)) {
      i += 2;
      ++bytes;
      continue;
    }
    if (IsPictureCode(line, i)) {
      i += 5;
      bytes += 2;
      continue;
    }
    i += SequenceLength(static_cast<unsigned char>(line[i]));
    ++bytes;
  }
  return bytes;
}

// Newline and printable ASCII pass, as do the letters of kCase; a tab, a carriage return or a
// truncated sequence fails. Empty text passes.
bool UsesMagazineLetters(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++i;
      continue;
    }
    if (c >= 0x20 && c < 0x7F) {
      ++i;
      continue;
    }
    size_t n = SequenceLength(c);
    std::string_view seq = text.substr(i, n);
    bool known = false;
    for (const auto& [lower, upper] : kCase) known = known || seq == lower || seq == upper;
    if (!known) return false;
    i += n;
  }
  return true;
}

// Fills each line greedily and indents only the first. With width 10 and no indent, "abcd efghi
// jk" breaks after "efghi": 4 + 1 + 5 fits exactly, and " jk" would make 13. A word wider than the
// line is not split but overruns it. Text without words gives no lines, even with an indent.
std::vector<std::string> WrapParagraph(std::string_view text, int width, int indent) {
  std::vector<std::string> lines;
  std::string line(static_cast<size_t>(indent), ' ');
  int cells = indent;
  bool lineEmpty = true;
  bool open = false;  // highlight open at the current end of `line`
  for (const std::string& word : SplitWords(text)) {
    int w = DrawnWidth(word);
    if (!lineEmpty && cells + 1 + w > width) {
      // A highlight that spans the break is closed here and reopened on the next line, so that
      // each line is balanced by itself. The markers have no width, so `cells` restarts at 0.
      if (open) line += "}}";
      lines.push_back(std::move(line));
      line = open ? "{{" : "";
      cells = 0;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      line += ' ';
      ++cells;
    }
    line += word;
    cells += w;
    lineEmpty = false;
    open = HighlightAfter(word, open);
  }
  if (!lineEmpty) {
    if (open) line += "}}";
    lines.push_back(std::move(line));
  }
  return lines;
}

// A space is written only when another character follows it, which drops trailing blanks; the test
// for empty output drops leading ones.
std::string NormalizeSpaces(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// Looks at the first byte only: "torony" gives "a", "alma" and "érem" give "az". An empty word
// gives "a", and so does one starting with markup, so callers skip the markup first.
std::string ArticleFor(std::string_view word, bool capital) {
  static constexpr std::string_view kVowels = "aeiouAEIOU";
  bool vowel = false;
  if (!word.empty()) {
    unsigned char c = static_cast<unsigned char>(word[0]);
    if (c < 0x80) {
      vowel = kVowels.find(static_cast<char>(c)) != std::string_view::npos;
    } else {
      vowel = true;  // every non-ASCII letter of the set is an accented vowel
    }
  }
  std::string a = capital ? "A" : "a";
  if (vowel) a += 'z';
  return a;
}

// Corrects articles written in the text once the names after them are known: "a alma" becomes "az
// alma". Each letter is copied first, then the article just written is extended or taken back.
std::string FixArticles(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    const char c = text[i];
    if (c != 'a' && c != 'A') continue;
    const bool startsWord = i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' ||
                            text[i - 1] == '"' || (i >= 2 && text.compare(i - 2, 2, "{{") == 0);
    // Besides finding a lone article, this keeps `next` within size(), the last position that
    // compare accepts without throwing.
    if (!startsWord || i + 1 >= text.size() || text[i + 1] != ' ') continue;
    size_t next = i + 2;
    if (text.compare(next, 2, "{{") == 0) next += 2;
    // A title that brings its own article ("A Nyolcadik Torony") takes no second one.
    if (text.compare(next, 2, "A ") == 0 || text.compare(next, 3, "Az ") == 0) {
      // Removes the article and skips its space, so "a A Nyolcadik Torony" becomes "A Nyolcadik
      // Torony".
      out.pop_back();
      ++i;
      continue;
    }
    if (next < text.size() && ArticleFor(text.substr(next), false) == "az" &&
        static_cast<unsigned char>(text[next]) >= 'A') {
      out += 'z';
    }
  }
  return out;
}

// Maps ASCII letters and those of kCase, and copies other characters unchanged: "Öt kő" becomes
// "ÖT KŐ".
std::string ToUpper(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : static_cast<char>(c);
      ++i;
      continue;
    }
    size_t n = SequenceLength(c);
    std::string_view seq = text.substr(i, n);
    std::string_view mapped = seq;
    for (const auto& [lower, upper] : kCase) {
      if (seq == lower) mapped = upper;
    }
    out += mapped;
    i += n;
  }
  return out;
}

// Cuts or pads to exactly `cells` characters, which must not be negative. Markup characters count
// as cells here, unlike in DrawnWidth.
std::string PadRight(std::string_view text, int cells) {
  std::string out;
  int have = 0;
  for (size_t i = 0; i < text.size() && have < cells;) {
    size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
    out += text.substr(i, n);
    i += n;
    ++have;
  }
  out.append(static_cast<size_t>(cells - have), ' ');
  return out;
}

// Adds leading spaces only, rounding down: 7 cells in 10 get one. Text that is too wide comes back
// unchanged.
std::string Centre(std::string_view text, int cells) {
  int w = DrawnWidth(text);
  int lead = w < cells ? (cells - w) / 2 : 0;
  return std::string(static_cast<size_t>(lead), ' ') + std::string(text);
}

// Empty parts at the start add no space, because the separator waits until something has been
// written.
std::string JoinWords(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

}  // namespace zp::demo
