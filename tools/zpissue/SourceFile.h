// Reading the files an issue source names: only regular files inside the
// source folder, and never more than an item can use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zp::issue {

// The most the builder reads of a source file, and why; a file one byte
// longer is refused without reading on.
struct SourceLimit {
  std::size_t bytes;
  const char* why;
};

inline constexpr SourceLimit kListLimit{1 << 20, "too long for a contents list"};
inline constexpr SourceLimit kTextLimit{256 << 10, "too long for an article"};
inline constexpr SourceLimit kPictureLimit{16 << 20,
                                           "too large for a picture of the screen's size"};
inline constexpr SourceLimit kFileEntryLimit{64 << 20, "the most a file entry may hold"};

// Reads `relative` (as the source names it) from the source folder `dir` into
// `bytes`. Returns an empty string on success, else why the file is refused:
// an absolute path, a path or link that leads out of the folder, a file that
// is missing or not a regular file (a directory, device or FIFO, which is
// opened without waiting), or one longer than the limit.
std::string ReadSourceFile(const std::filesystem::path& dir, const std::string& relative,
                           SourceLimit limit, std::vector<uint8_t>& bytes);

}  // namespace zp::issue
