#include "frame/FileEntryName.h"

#include <string_view>

#include "archive/DosFileName.h"
#include "archive/OwnFileNames.h"
#include "archive/Tables.h"

namespace zp {

bool MakeFileEntryName(const ContentsEntry& entry, std::array<uint8_t, 13>& name) {
  name.fill(0);
  std::size_t length = 12;
  while (length > 0 && entry.title[length - 1] == ' ') --length;
  const std::string_view plain(reinterpret_cast<const char*>(entry.title.data()), length);
  // Only a name DOS could have made: no path, no hidden or device name.
  if (!IsDosFileName(plain)) return false;
  // Writing over the reader's own files would break the issue (the program
  // file is open while the entry is written) or its later starts.
  if (IsOwnFileName(plain)) return false;
  for (std::size_t i = 0; i < length; ++i) name[i] = entry.title[i];
  return true;
}

}  // namespace zp
