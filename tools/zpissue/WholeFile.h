// Files a command names, such as a built issue's files, the blank reader or
// a picture, read and written whole by the machine layer's one writer.
#pragma once

#include "machine/WholeFile.h"

namespace zp::issue {

using machine::MakeFolder;
using machine::ReadWholeFile;
using machine::ReplaceWholeFile;
using machine::SameFile;

// The most a command reads whole of a table file.
inline constexpr std::size_t kTableFileLimit = 1 << 20;

}  // namespace zp::issue
