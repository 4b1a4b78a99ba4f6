// An issue's ZP#51.EXE read into memory for its tables and its archive, with a
// bound: the reader program in front of the archive is read up to a size no
// reader reaches, the archive only as far as the tables give its extent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/IssueTables.h"

namespace zp::front {

// The most a reader program (without the issue appended to it) may take.
inline constexpr std::size_t kReaderProgramLimit = 64 << 20;

// Reads the issue executable at `path` into `image`. Its tables are those in
// its table block, else `fallback` (a tables.bin beside it), else none: then
// the file is read only when it is no longer than a reader program. A file
// longer than the reader program plus the archive its tables give, one that
// is not a regular file (a FIFO, device or folder) or that cannot be read
// gives false and a one-line `error` naming the path.
bool ReadIssueImage(const std::filesystem::path& path, std::vector<uint8_t>& image,
                    std::string& error, const IssueTables* fallback = nullptr);

}  // namespace zp::front
