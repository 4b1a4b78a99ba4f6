/*
 * Builds a save name by copying the kind's pattern and overwriting its three-digit field in place.
 */
#include "ui/SaveName.h"

#include <cstring>
#include <string_view>

#include "base/FileNames.h"

namespace zp {

static_assert(sizeof(kSavedArticlePattern) == 13 && sizeof(kSavedPicturePattern) == 13);

std::array<char, 13> SaveFileName(ItemKind kind, unsigned number) {
  std::array<char, 13> name{};
  const bool text = kind == ItemKind::Article;
  const std::string_view pattern = text ? kSavedArticlePattern : kSavedPicturePattern;
  std::memcpy(name.data(), pattern.data(), pattern.size());
  const std::size_t first = pattern.find('#');  // the three digits
  // Number 207 gives 2, 0, 7, and 7 gives 007; from 1000 up the higher digits drop out, so names
  // would repeat.
  name[first] = static_cast<char>('0' + number / 100 % 10);
  name[first + 1] = static_cast<char>('0' + number / 10 % 10);
  name[first + 2] = static_cast<char>('0' + number % 10);
  return name;
}

}  // namespace zp
