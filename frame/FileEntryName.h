// The name under which a File entry of the contents is written.
#pragma once

#include <array>
#include <cstdint>

namespace zp {

struct ContentsEntry;

// Builds the name from the first 12 characters of the entry's title, without
// trailing spaces, zero-terminated into `name`. Returns false (and leaves an
// empty name) when the result is empty or could reach outside the current
// directory or the file system's rules: a path separator, a drive colon,
// "..", a lone ".", or a control character; or when it names one of the
// reader's own files (IsOwnFileName).
bool MakeFileEntryName(const ContentsEntry& entry, std::array<uint8_t, 13>& name);

}  // namespace zp
