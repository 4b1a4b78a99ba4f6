// The name under which a File entry of the contents is written.
#pragma once

#include <array>
#include <cstdint>

namespace zp {

struct ContentsEntry;

// Builds the name from the first 12 characters of the entry's title, without
// trailing spaces, zero-terminated into `name`. Returns false (and leaves an
// empty name) when the result is no name DOS could create (IsDosFileName: no
// path, no leading dot, no device name, only DOS's characters) or names one
// of the reader's own files (IsOwnFileName).
bool MakeFileEntryName(const ContentsEntry& entry, std::array<uint8_t, 13>& name);

}  // namespace zp
