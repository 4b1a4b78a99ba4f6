// Code page 437 to UTF-8, with the magazine's own letters in their slots.
#include <array>

#include "machine/CodePage.h"
#include "machine/Console.h"

namespace zp::machine {
namespace {

struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<uint8_t, 256> length{};
};

constexpr Utf8Table BuildTable() {
  Utf8Table table;
  for (int i = 0; i < 256; ++i) {
    // 0x00 shows as a blank cell.
    const char32_t c = i == 0 ? U' ' : kMagazineCodePage[i];
    char bytes[4] = {};
    table.length[i] = static_cast<uint8_t>(EncodeUtf8(c, bytes));
    for (int k = 0; k < 4; ++k) table.bytes[i][k] = bytes[k];
  }
  return table;
}

constexpr Utf8Table kUtf8 = BuildTable();

}  // namespace

std::string_view Cp437ToUtf8(uint8_t code) {
  return std::string_view(kUtf8.bytes[code].data(), kUtf8.length[code]);
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto code = static_cast<uint8_t>(c);
    if (code == '\r' || code == '\n') {
      out += c;
    } else {
      out += Cp437ToUtf8(code);
    }
  }
  return out;
}

}  // namespace zp::machine
