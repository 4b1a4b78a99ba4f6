// Text helpers for the demo material: UTF-8 measuring in screen cells and in
// bytes of the magazine's encoding, word wrapping with highlight markup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zp::demo {

// Cells a line takes on screen: code points, with the markup "{{", "}}" and
// "[[X]]" taking none.
int DrawnWidth(std::string_view line);

// Bytes the line has once converted to the magazine's encoding (CR excluded):
// every code point one byte, "{{" and "}}" one byte each, "[[X]]" two bytes.
int EncodedLength(std::string_view line);

// True when every character is printable ASCII or one of the magazine's
// Hungarian letters (áéíóöőúüű and their capitals).
bool UsesMagazineLetters(std::string_view text);

// Wraps a paragraph into lines of at most `width` cells. A highlight that
// spans a line break is closed at the end of the line and reopened on the
// next, so that every line starts in the text colour. `indent` spaces begin
// the first line.
std::vector<std::string> WrapParagraph(std::string_view text, int width, int indent = 0);

// Collapses runs of white space (line breaks included) into single spaces
// and trims both ends.
std::string NormalizeSpaces(std::string_view text);

// "a" or "az" before a word, by its first letter (Hungarian article).
std::string ArticleFor(std::string_view word, bool capital);

// Turns the article "a"/"A" into "az"/"Az" before a word that starts with a
// vowel (highlight markup skipped), as Hungarian spelling wants it after names
// have been filled in; drops it before a title that starts with its own
// article ("a {{A Nyolcadik Torony}}" becomes "{{A Nyolcadik Torony}}").
std::string FixArticles(std::string_view text);

// Upper-cases ASCII and the magazine's Hungarian letters.
std::string ToUpper(std::string_view text);

// Pads with spaces (or cuts) to exactly `cells` cells; markup-free text only.
std::string PadRight(std::string_view text, int cells);

// Centres text in `cells` cells with leading spaces (no trailing padding).
std::string Centre(std::string_view text, int cells);

// The parts joined by single spaces.
std::string JoinWords(const std::vector<std::string>& parts);

}  // namespace zp::demo
