#include "ui/SaveName.h"

#include <cstring>

namespace zp {

std::array<char, 13> SaveFileName(ItemKind kind, unsigned number) {
  std::array<char, 13> name{};
  const bool text = kind == ItemKind::Article;
  std::memcpy(name.data(), text ? "ZP51TEXT.000" : "ZP51G000.PCX", 12);
  const std::size_t first = text ? 9 : 5;  // the three digits
  name[first] = static_cast<char>('0' + number / 100 % 10);
  name[first + 1] = static_cast<char>('0' + number / 10 % 10);
  name[first + 2] = static_cast<char>('0' + number % 10);
  return name;
}

}  // namespace zp
