// File names of save mode: ZP51TEXT.nnn for articles, ZP51Gnnn.PCX for pictures.
#pragma once

#include <array>

#include "archive/Tables.h"

namespace zp {

// `number` is the entry's place in the contents, 0-319, written as three
// digits; `kind` Article or Picture. The result is zero-terminated.
std::array<char, 13> SaveFileName(ItemKind kind, unsigned number);

}  // namespace zp
