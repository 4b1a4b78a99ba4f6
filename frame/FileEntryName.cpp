#include "frame/FileEntryName.h"

#include <string_view>

#include "archive/OwnFileNames.h"
#include "archive/Tables.h"

namespace zp {

bool MakeFileEntryName(const ContentsEntry& entry, std::array<uint8_t, 13>& name) {
  name.fill(0);
  std::size_t length = 12;
  while (length > 0 && entry.title[length - 1] == ' ') --length;
  if (length == 0) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const uint8_t c = entry.title[i];
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    if (c == '.' && i + 1 < length && entry.title[i + 1] == '.') return false;
  }
  if (length == 1 && entry.title[0] == '.') return false;
  // Writing over the reader's own files would break the issue (the program
  // file is open while the entry is written) or its later starts.
  if (IsOwnFileName(std::string_view(reinterpret_cast<const char*>(entry.title.data()), length)))
    return false;
  for (std::size_t i = 0; i < length; ++i) name[i] = entry.title[i];
  return true;
}

}  // namespace zp
