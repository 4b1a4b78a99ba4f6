/*
 * Turns the windowed reader's arguments into a ReaderCommandLine and builds its help and version
 * texts. OptionReader walks the arguments and keeps the first problem, and the parser tries the
 * known names on each argument before refusing it. ParseBoundedInt checks the number given to
 * --scale. Asking for help or the version only sets a flag, so printing is left to the caller.
 */
#include "front/start/ReaderCommandLine.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "base/FileNames.h"
#include "front/start/OptionReader.h"
#include "zp51/Version.h"

namespace zp::front {

std::optional<int> ParseBoundedInt(const std::string& text, int min, int max) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: "12x" stops before `end`, "+5" and " 5" do not start a
  // number for from_chars, and a value too large for int comes back as an error. "64" passes for 1
  // to 64, "0" and "65" do not.
  if (text.empty() || error != std::errc() || stop != end || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

std::string ReaderUsage() {
  const std::string program = kProgramFileName;
  return "usage: " + program +
         " [options]\n"
         "Opens the magazine issue in a window: the issue beside this program, or the one\n"
         "named by --dir. The reader writes its set-up, music and saved items there.\n"
         "  --dir DIR       run the issue in DIR (default: the current folder when it holds\n"
         "                  " +
         program +
         ", else the folder of this program)\n"
         "  --scale N       open the window at N times 640x480 (default: the largest that fits)\n"
         "  --integer       draw at whole multiples of 640x480 only, with black borders\n"
         "  --fullscreen    start in fullscreen\n"
         "  -h, --help      show this help\n"
         "  --version       show the version\n"
         "Keys: Left/PgUp previous page, Right/PgDn/Space next page, Home/End first/last\n"
         "page, M music menu, Esc back; the mouse wheel turns pages. Alt+Enter or F11:\n"
         "fullscreen; F12: screenshot (zp51-shot-NNN.png).\n";
}

std::string ReaderVersion() {
  return std::string(kProgramFileName) + " (zp51) " + kProjectVersion + "\n";
}

bool ParseReaderCommandLine(int argc, const char* const* argv, ReaderCommandLine& command,
                            std::string& error) {
  // Skips the program name. With argc 0 the minimum is 0, so the range is empty instead of
  // starting past its end.
  OptionReader options(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  std::string value;
  while (options.Next()) {
    if (options.Switch("-h") || options.Switch("--help")) {
      command.help = true;
    } else if (options.Switch("--version")) {
      command.version = true;
    } else if (options.Switch("--fullscreen")) {
      command.window.fullscreen = true;
    } else if (options.Switch("--integer")) {
      command.window.integer = true;
    } else if (options.Valued("--dir", value)) {
      // A repeated option overwrites the earlier value, so the last --dir wins.
      command.dir = value;
    } else if (options.Valued("--scale", value)) {
      const auto scale = ParseBoundedInt(value, 1, kMaxScale);
      if (scale) {
        command.window.scale = *scale;
      } else {
        // Once this is kept, Next() returns false and the loop ends. Fail() does not replace an
        // earlier message, such as one for a missing value.
        options.Fail("bad value for --scale: '" + value + "' (a whole number from 1 to " +
                     std::to_string(kMaxScale) + ")");
      }
    } else if (options.IsOption()) {
      options.RejectUnknown();
    } else {
      // Plain words land here, and so do a lone "-" and an unknown dashed word after "--", since
      // IsOption() is false for them.
      options.Fail("unexpected argument: " + options.Argument());
    }
  }
  // Set on success too, where it becomes empty. After a failure `command` still holds the options
  // read before the problem.
  error = options.Error();
  return !options.Failed();
}

}  // namespace zp::front
