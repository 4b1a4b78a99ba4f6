// Files a command names, such as a built issue's files, the blank reader or
// a picture, read and written whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zp::issue {

// Reads all of `path` into `bytes`. False when it is not a regular file (a
// directory, or a FIFO that would wait for a writer), cannot be opened or
// fails while being read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

// Writes `bytes` to `path`, replacing it. False when it cannot be created or
// a write, or the close that flushes the last of them, fails.
bool WriteWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Writes `bytes` beside `path` and gives them its name only once all are
// stored: a failure, a full disk say, leaves an older file whole and no part
// of the new one behind. A link, folder or anything else but a regular file
// at `path` is refused, not written through. `executable` adds the execute
// bits. False when refused or failed.
bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                      bool executable = false);

}  // namespace zp::issue
