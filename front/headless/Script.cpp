// Parsing of headless scripts.
#include "front/headless/Script.h"

#include <charconv>
#include <sstream>

#include "machine/BiosKeys.h"

namespace zp::headless {
namespace {

// Turns script text into a flat list of commands for the front to run in order. ParseScript cuts
// each line at its first '#', splits the rest at white space and checks the verb and its
// arguments, using Number, Button and KeyCode for the values. The first mistake ends the parse
// with an error and an empty list, so no part of a wrong script is run. There is no quoting, so a
// file name can hold neither spaces nor '#'.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Both bounds are allowed values. The whole word must be used up, so \"12x\" is refused, and so is
// \"+5\", because from_chars takes no plus sign.
std::optional<int> Number(const std::string& word, int min, int max) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

// The values are single bits of the button mask that Press and Release carry, not button numbers.
std::optional<int> Button(const std::string& word) {
  if (word == "left") return 1;
  if (word == "right") return 2;
  if (word == "middle") return 4;
  return std::nullopt;
}

}  // namespace

std::optional<uint16_t> KeyCode(std::string_view name) {
  for (const machine::NamedKey& key : machine::kNamedKeys)
    if (key.name == name) return key.code;
  // Names from the table are matched first and exactly, including case. A single character must
  // lie from 0x21 to 0x7E, so a space can only be given by name.
  if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F) return machine::KeyOfCharacter(name[0]);
  return std::nullopt;
}

std::vector<Command> ParseScript(std::string_view text, std::optional<ParseError>& error) {
  std::vector<Command> commands;
  error.reset();
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline still counts as a line.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so messages give the line as an editor
    // shows it.
    ++lineNumber;
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    // Splitting at white space also drops the carriage return of a CRLF line end.
    const auto words = Words(line);
    if (words.empty()) {
      if (end == text.size()) break;
      continue;
    }
    // Returns an empty list in place of the commands gathered so far. Callers must look at
    // `error`, since an empty script gives the same list.
    auto fail = [&](const std::string& message) {
      error = ParseError{lineNumber, message};
      return std::vector<Command>{};
    };
    const std::string& verb = words[0];
    const std::size_t args = words.size() - 1;
    Command c;
    c.line = lineNumber;
    constexpr int kMaxCoordinate = 4095;
    if (verb == "move" || verb == "click" || verb == "tap") {
      if (args < 2 || args > (verb == "move" ? 2u : 3u)) return fail("usage: " + verb + " X Y");
      const auto x = Number(words[1], 0, kMaxCoordinate);
      const auto y = Number(words[2], 0, kMaxCoordinate);
      if (!x || !y) return fail("bad position");
      c.kind = CommandKind::Move;
      c.a = *x;
      c.b = *y;
      commands.push_back(c);
      if (verb != "move") {
        const auto button = args == 3 ? Button(words[3]) : std::optional<int>(1);
        // words[3] exists here: without a third argument the button is the left one and this test
        // cannot fail.
        if (!button) return fail("bad button '" + words[3] + "'");
        // The parts of a click share its line number. `click 10 20 right` becomes a move to 10,20,
        // press 2, wait 2, release 2, wait 2.
        commands.push_back(Command{CommandKind::Press, *button, 0, {}, lineNumber});
        // A click holds the button for 2 frames; a tap lets it go in the same frame.
        if (verb == "click") commands.push_back(Command{CommandKind::Wait, 2, 0, {}, lineNumber});
        commands.push_back(Command{CommandKind::Release, *button, 0, {}, lineNumber});
        commands.push_back(Command{CommandKind::Wait, 2, 0, {}, lineNumber});
      }
    } else if (verb == "press" || verb == "release") {
      if (args != 1) return fail("usage: " + verb + " left|right");
      const auto button = Button(words[1]);
      if (!button) return fail("bad button '" + words[1] + "'");
      c.kind = verb == "press" ? CommandKind::Press : CommandKind::Release;
      c.a = *button;
      commands.push_back(c);
    } else if (verb == "key") {
      if (args != 1) {
        return fail(
            "usage: key C|ESC|ENTER|SPACE|TAB|BACKSPACE|LEFT|RIGHT|UP|DOWN|PGUP|PGDN|HOME|END");
      }
      const auto key = KeyCode(words[1]);
      if (!key) return fail("bad key '" + words[1] + "'");
      c.kind = CommandKind::Key;
      c.a = *key;
      commands.push_back(c);
    } else if (verb == "wheel") {
      // Without a count the wheel turns one step; a count of 0 is refused.
      const auto steps = args == 2 ? Number(words[2], 1, 127) : std::optional<int>(1);
      if (args < 1 || args > 2 || !steps || (words[1] != "up" && words[1] != "down")) {
        return fail("usage: wheel up|down [N]");
      }
      c.kind = CommandKind::Wheel;
      // Up is negative: `wheel up 3` gives -3.
      c.a = words[1] == "up" ? -*steps : *steps;
      commands.push_back(c);
    } else if (verb == "wait") {
      // 0 is accepted and lets the script go on in the same frame. The upper bound fits an int,
      // which is what Command holds.
      const auto frames = args == 1 ? Number(words[1], 0, 100'000'000) : std::nullopt;
      if (!frames) return fail("usage: wait N");
      c.kind = CommandKind::Wait;
      c.a = *frames;
      commands.push_back(c);
    } else if (verb == "idle" || verb == "close") {
      if (args != 0) return fail(verb + " takes no argument");
      c.kind = verb == "idle" ? CommandKind::Idle : CommandKind::Close;
      commands.push_back(c);
    } else if (verb == "shot" || verb == "mem" || verb == "dac" || verb == "text") {
      if (args != 1) return fail("usage: " + verb + " FILE");
      c.kind = verb == "shot"  ? CommandKind::Shot
               : verb == "mem" ? CommandKind::Mem
               : verb == "dac" ? CommandKind::Dac
                               : CommandKind::Text;
      c.path = words[1];
      commands.push_back(c);
    } else {
      return fail("unknown command '" + verb + "'");
    }
    if (end == text.size()) break;
  }
  return commands;
}

}  // namespace zp::headless
