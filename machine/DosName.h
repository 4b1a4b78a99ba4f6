// File names as DOS compares them: without regard to case, where only a-z
// fold to A-Z and every other byte (those above 127 too) stands for itself.
#pragma once

#include <string_view>

namespace zp::machine {

constexpr char DosUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (DosUpper(a[i]) != DosUpper(b[i])) return false;
  return true;
}

}  // namespace zp::machine
