// The headless machine's script: one command a line, '#' starts a comment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp::headless {

enum class CommandKind : uint8_t {
  Move,     // a, b: pointer pixel position
  Press,    // a: button mask
  Release,  // a: button mask
  Key,      // a: scan << 8 | ascii
  Wheel,    // a: wheel steps, towards the user positive
  Wait,     // a: display frames
  Idle,
  Shot,  // path: PNG of the display
  Mem,   // path: the display memory
  Dac,   // path: the 768 DAC bytes
  Text,  // path: the text screen as UTF-8
  Close,
};

struct Command {
  CommandKind kind = CommandKind::Close;
  int a = 0;
  int b = 0;
  std::string path;
  int line = 0;
};

struct ParseError {
  int line = 0;
  std::string message;
};

// Parses the whole script; `click X Y [button]` becomes move, press, wait 2,
// release, wait 2, and `tap X Y [button]` move, press, release, wait 2.
std::vector<Command> ParseScript(std::string_view text, std::optional<ParseError>& error);

// The key code the BIOS would queue for a `key` argument (a character, ESC,
// ENTER, SPACE, TAB or BACKSPACE); nullopt when it names no key.
std::optional<uint16_t> KeyCode(std::string_view name);

}  // namespace zp::headless
