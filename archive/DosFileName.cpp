/*
 * Splits a name at its first dot and tests both parts, lengths first, then characters, and last
 * compares the part before the dot with the device names.
 */
#include "archive/DosFileName.h"

#include <array>
#include <string>

#include "machine/DosName.h"

namespace zp {
namespace {

bool AllowedCharacter(unsigned char c) {
  if (c >= 0x80) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsDeviceName(std::string_view base) {
  std::string upper;
  for (char c : base) upper += machine::DosUpper(c);
  static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kDevices)
    if (upper == device) return true;
  // The length test comes first so that upper[3] exists; COM0 and COM10 are no devices here and
  // pass.
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

bool IsDosFileName(std::string_view name) {
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  // "A.B.C" gives base "A" and extension "B.C", short enough to pass the length test and refused
  // by the character loop.
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  // "README" and "README." both have an empty extension; only the one with a dot is refused.
  if (dot != std::string_view::npos && extension.empty()) return false;
  for (char c : base)
    if (!AllowedCharacter(static_cast<unsigned char>(c))) return false;
  for (char c : extension)
    if (!AllowedCharacter(static_cast<unsigned char>(c))) return false;  // a second dot too
  return !IsDeviceName(base);
}

}  // namespace zp
