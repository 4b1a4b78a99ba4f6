// The windowed reader's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zp::front {

inline constexpr int kMaxScale = 64;

struct WindowOptions {
  int scale = 0;  // 0: the largest whole multiple that fits the screen
  bool fullscreen = false;
  bool integer = false;  // whole multiples of 640x480 only
};

struct ReaderCommandLine {
  WindowOptions window;
  std::optional<std::filesystem::path> dir;
  bool help = false;
  bool version = false;
};

// False with `error` set for an unknown option or a bad value.
bool ParseReaderCommandLine(int argc, const char* const* argv, ReaderCommandLine& command,
                            std::string& error);
std::string ReaderUsage();
std::string ReaderVersion();

// A whole number from `min` to `max` written in plain decimal digits.
std::optional<int> ParseBoundedInt(const std::string& text, int min, int max);

}  // namespace zp::front
