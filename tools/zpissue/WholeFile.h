// Files a command names, such as a built issue's files, the blank reader or
// a picture, read into memory whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zp::issue {

// Reads all of `path` into `bytes`. False when it is not a regular file (a
// directory, or a FIFO that would wait for a writer), cannot be opened or
// fails while being read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

}  // namespace zp::issue
