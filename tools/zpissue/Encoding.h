// The magazine's 8-bit encoding: code page 437 with Hungarian letters in a
// few slots and a display alphabet in place of the Greek letters.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zp::issue {

// Decodes the next UTF-8 code point at `pos` and advances it; nullopt on a
// malformed sequence (pos is then advanced by one byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos);

// The byte of a character in the reader's font, or nullopt when the font has
// no glyph for it. Control characters other than those with code page 437
// glyphs have none.
std::optional<uint8_t> EncodeChar(char32_t c);

// The character a byte shows, as UTF-8 (the display alphabet as plain letters).
std::string DecodeByte(uint8_t b);
std::string DecodeToUtf8(std::span<const uint8_t> bytes);

// "U+201E „" for messages.
std::string DescribeChar(char32_t c);

// The characters of one line that the reader cannot draw, each named once
// with the column (1-based, in characters) where it first stands.
class MissingCharacters {
 public:
  void Add(char32_t c, std::size_t column);
  bool Empty() const { return found_.empty(); }
  // "the reader's font has no character U+201D '”' (column 5) or U+2013 '–'
  // (column 9)", and for tabs that the reader draws none.
  std::string Message() const;

 private:
  std::vector<std::pair<char32_t, std::size_t>> found_;
};

}  // namespace zp::issue
