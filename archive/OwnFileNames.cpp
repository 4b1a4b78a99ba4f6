#include "archive/OwnFileNames.h"

#include <array>

namespace zp {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Matches `pattern` (upper case; '#' in a save name's digits stands for any
// digit when `digits` is set) without regard to case.
bool Matches(std::string_view name, std::string_view pattern, bool digits) {
  if (name.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = Upper(name[i]);
    if (digits && pattern[i] == '#') {
      if (c < '0' || c > '9') return false;
    } else if (c != pattern[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsOwnFileName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  static constexpr std::array<std::string_view, 5> kFixed = {
      "ZP#51.EXE", "TABLES.BIN", "ZP#51.CFG", "ZP_51_1.S3M", "ZP_51_2.S3M"};
  for (std::string_view fixed : kFixed)
    if (Matches(name, fixed, false)) return true;
  return Matches(name, "ZP51TEXT.###", true) || Matches(name, "ZP51G###.PCX", true);
}

}  // namespace zp
