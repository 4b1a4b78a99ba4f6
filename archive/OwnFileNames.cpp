#include "archive/OwnFileNames.h"

#include <array>

#include "base/FileNames.h"
#include "machine/DosName.h"

namespace zp {
namespace {

// Matches `pattern` without regard to case; '#' in a save name's digits
// stands for any digit when `digits` is set.
bool Matches(std::string_view name, std::string_view pattern, bool digits) {
  if (name.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = machine::DosUpper(name[i]);
    if (digits && pattern[i] == '#') {
      if (c < '0' || c > '9') return false;
    } else if (c != machine::DosUpper(pattern[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsOwnFileName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  static constexpr std::array<std::string_view, 5> kFixed = {
      kProgramFileName, kTablesFileName, kConfigFileName, kModuleFile1, kModuleFile2};
  for (std::string_view fixed : kFixed)
    if (Matches(name, fixed, false)) return true;
  return Matches(name, kSavedArticlePattern, true) || Matches(name, kSavedPicturePattern, true);
}

}  // namespace zp
