#include "front/start/ReaderCommandLine.h"

#include <charconv>

#include "zp51/Version.h"

namespace zp::front {

std::optional<int> ParseBoundedInt(const std::string& text, int min, int max) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

std::string ReaderUsage() {
  return "usage: ZP#51.EXE [options]\n"
         "Opens the magazine issue in a window: the issue beside this program, or the one\n"
         "named by --dir. The reader writes its set-up, music and saved items there.\n"
         "  --dir DIR       run the issue in DIR (default: the current folder when it holds\n"
         "                  ZP#51.EXE, else the folder of this program)\n"
         "  --scale N       open the window at N times 640x480 (default: the largest that fits)\n"
         "  --integer       draw at whole multiples of 640x480 only, with black borders\n"
         "  --fullscreen    start in fullscreen\n"
         "  -h, --help      show this help\n"
         "  --version       show the version\n"
         "Keys: Left/PgUp previous page, Right/PgDn/Space next page, Home/End first/last\n"
         "page, M music menu, Esc back; the mouse wheel turns pages. Alt+Enter or F11:\n"
         "fullscreen; F12: screenshot (zp51-shot-NNN.png).\n";
}

std::string ReaderVersion() { return std::string("ZP#51.EXE (zp51) ") + kProjectVersion + "\n"; }

bool ParseReaderCommandLine(int argc, const char* const* argv, ReaderCommandLine& command,
                            std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool takesValue = arg == "--scale" || arg == "--dir";
    if (takesValue && i + 1 >= argc) {
      error = arg + " needs a value";
      return false;
    }
    if (arg == "-h" || arg == "--help") {
      command.help = true;
    } else if (arg == "--version") {
      command.version = true;
    } else if (arg == "--fullscreen") {
      command.window.fullscreen = true;
    } else if (arg == "--integer") {
      command.window.integer = true;
    } else if (arg == "--dir") {
      command.dir = argv[++i];
    } else if (arg == "--scale") {
      const std::string text = argv[++i];
      const auto scale = ParseBoundedInt(text, 1, kMaxScale);
      if (!scale) {
        error = "bad value for --scale: '" + text + "' (a whole number from 1 to " +
                std::to_string(kMaxScale) + ")";
        return false;
      }
      command.window.scale = *scale;
    } else {
      error = "unknown option: " + arg;
      return false;
    }
  }
  return true;
}

}  // namespace zp::front
