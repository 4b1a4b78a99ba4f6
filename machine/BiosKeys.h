// The key codes the keyboard BIOS queues and its key reads return: the scan
// code in the high byte, the ASCII code in the low byte (0 for the cursor and
// page keys). The fronts queue them, the reader reads them, and the browser
// page's table is written from this file when the page is built.
#pragma once

#include <cstdint>
#include <string_view>

namespace zp::machine {

inline constexpr uint16_t kKeyEscape = 0x011B;
inline constexpr uint16_t kKeyEnter = 0x1C0D;
inline constexpr uint16_t kKeySpace = 0x3920;
inline constexpr uint16_t kKeyTab = 0x0F09;
inline constexpr uint16_t kKeyBackspace = 0x0E08;
// The cursor and page keys: the scan code with ASCII 0.
inline constexpr uint16_t kKeyLeft = 0x4B00;
inline constexpr uint16_t kKeyRight = 0x4D00;
inline constexpr uint16_t kKeyUp = 0x4800;
inline constexpr uint16_t kKeyDown = 0x5000;
inline constexpr uint16_t kKeyPageUp = 0x4900;
inline constexpr uint16_t kKeyPageDown = 0x5100;
inline constexpr uint16_t kKeyHome = 0x4700;
inline constexpr uint16_t kKeyEnd = 0x4F00;

constexpr uint8_t ScanCodeOf(uint16_t key) { return static_cast<uint8_t>(key >> 8); }
constexpr uint8_t AsciiOf(uint16_t key) { return static_cast<uint8_t>(key & 0xFF); }

// The keys by the names headless scripts and the browser page give them.
struct NamedKey {
  std::string_view name;
  uint16_t code;
};
inline constexpr NamedKey kNamedKeys[] = {
    {"ESC", kKeyEscape},
    {"ENTER", kKeyEnter},
    {"SPACE", kKeySpace},
    {"TAB", kKeyTab},
    {"BACKSPACE", kKeyBackspace},
    {"LEFT", kKeyLeft},
    {"RIGHT", kKeyRight},
    {"UP", kKeyUp},
    {"DOWN", kKeyDown},
    {"PGUP", kKeyPageUp},
    {"PGDN", kKeyPageDown},
    {"HOME", kKeyHome},
    {"END", kKeyEnd},
};

// The key code of a printable ASCII character typed on the US keyboard: its
// key's scan code (0 for a character off the letter and digit rows) with the
// character.
constexpr uint16_t KeyOfCharacter(char c) {
  constexpr std::string_view kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr uint8_t kFirstScanCode[] = {0x02, 0x10, 0x1E, 0x2C};
  const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  uint8_t scan = 0;
  for (int row = 0; row < 4 && scan == 0; ++row) {
    const auto at = kRows[row].find(lower);
    if (at != std::string_view::npos) scan = static_cast<uint8_t>(kFirstScanCode[row] + at);
  }
  return static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(c));
}

}  // namespace zp::machine
