/*
 * Translates between UTF-8 text and the reader's single-byte characters, both ways through the one
 * table kGlyphs. NextCodePoint takes characters from the text one at a time and EncodeChar looks
 * up a byte for each; characters without one can be gathered in MissingCharacters and named in one
 * message. The display alphabet works in one direction only: its bytes decode to letters, but no
 * character encodes to them.
 */
#include "tools/zpissue/Encoding.h"

#include <array>
#include <cstdio>

#include "machine/CodePage.h"

namespace zp::issue {
namespace {

// The character of every byte that text can ask for; 0 for 0x00 and the
// display alphabet, which only the decoding direction shows.
constexpr std::array<char32_t, 256> kGlyphs = [] {
  std::array<char32_t, 256> table = machine::kMagazineCodePage;
  table[0] = 0;
  for (unsigned b = 0xE0; b <= 0xF3; ++b)
    if (machine::IsDisplayAlphabet(static_cast<uint8_t>(b))) table[b] = 0;
  return table;
}();

using machine::AppendUtf8;

}  // namespace

// `pos` must be inside the text. A malformed sequence moves it one byte only, so the caller always
// advances and can pick up at the next good character.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t b0 = byte(pos);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    ++pos;
    return std::nullopt;
  }
  // The last byte needed is at `pos + extra`. Three bytes starting at 5 need index 7, so a text of
  // 7 bytes is cut short.
  if (pos + extra >= text.size()) {
    ++pos;
    return std::nullopt;
  }
  for (int i = 1; i <= extra; ++i) {
    const uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return std::nullopt;
    }
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Refuses values written longer than needed (C0 80 gives 0, below 0x80), values past the Unicode
  // range and surrogates.
  if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return std::nullopt;
  }
  pos += extra + 1;
  return c;
}

std::optional<uint8_t> EncodeChar(char32_t c) {
  // Zero marks the table's unusable slots, so without this test it would match the first of them.
  if (c == 0) return std::nullopt;
  for (std::size_t b = 0; b < kGlyphs.size(); ++b)
    if (kGlyphs[b] == c) return static_cast<uint8_t>(b);
  return std::nullopt;
}

std::string DecodeByte(uint8_t b) {
  char32_t c = kGlyphs[b];
  // These slots are blank in kGlyphs, so their letters come from the alphabet itself, which starts
  // at 0xE0.
  if (machine::IsDisplayAlphabet(b))
    c = static_cast<unsigned char>(machine::kDisplayAlphabet[b - 0xE0]);
  std::string out;
  AppendUtf8(out, c);
  return out;
}

std::string DecodeToUtf8(std::span<const uint8_t> bytes) {
  std::string out;
  for (uint8_t b : bytes) out += DecodeByte(b);
  return out;
}

std::string DescribeChar(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  std::string out = code;
  // Control characters are named by code only, since printing them could upset the terminal.
  if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
    out += " '";
    AppendUtf8(out, c);
    out += "'";
  }
  return out;
}

// Keeps the first column of each character, in the order found; repeats are dropped.
void MissingCharacters::Add(char32_t c, std::size_t column) {
  for (const auto& [seen, at] : found_)
    if (seen == c) return;
  found_.push_back({c, column});
}

std::string MissingCharacters::Message() const {
  std::vector<std::string> named;
  std::string tab;
  for (const auto& [c, column] : found_) {
    const std::string at = " (column " + std::to_string(column) + ")";
    if (c == '\t') {
      tab = "a tab character" + at + ": the reader draws no tabs, use spaces";
    } else {
      named.push_back(DescribeChar(c) + at);
    }
  }
  std::string message;
  if (!named.empty()) {
    message = "the reader's font has no character ";
    // Three characters are joined as "A, B or C". The tab has its own wording and follows after a
    // semicolon.
    for (std::size_t i = 0; i < named.size(); ++i)
      message += (i == 0 ? "" : i + 1 == named.size() ? " or " : ", ") + named[i];
  }
  if (!tab.empty()) message += (message.empty() ? "" : "; ") + tab;
  return message;
}

}  // namespace zp::issue
