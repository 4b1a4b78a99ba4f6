// Where `zpissue build` finds the blank reader it copies the issue into.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zp::issue {

// The places looked in, in order: beside zpissue (`self`), where the reader is
// installed relative to zpissue, and the build tree the tool was built in.
std::vector<std::filesystem::path> ReaderCandidates(const std::filesystem::path& self);

// The first of `places` that is a regular file; nullopt and a message naming
// the places and --reader otherwise.
std::optional<std::filesystem::path> FindReader(const std::vector<std::filesystem::path>& places,
                                                std::string& error);

}  // namespace zp::issue
