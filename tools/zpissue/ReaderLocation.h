// Where `zpissue build` finds the blank reader it copies the issue into.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zp::issue {

// The places looked in, in order: beside zpissue (`self`; the build tree links
// its reader there) and where the reader is installed relative to zpissue.
std::vector<std::filesystem::path> ReaderCandidates(const std::filesystem::path& self);

// The first of `places` that is a regular file; nullopt and a message naming
// the places and --reader otherwise.
std::optional<std::filesystem::path> FindReader(const std::vector<std::filesystem::path>& places,
                                                std::string& error);

// The browser page's folders `zpissue web` looks in: "web" beside zpissue
// (the build tree links its page there) and where the page is installed.
std::vector<std::filesystem::path> WebPageCandidates(const std::filesystem::path& self);

// A folder holding the page and its compiled program.
bool IsWebPage(const std::filesystem::path& folder);

// The first of `places` that holds the page; nullopt and a message naming the
// places and --page otherwise.
std::optional<std::filesystem::path> FindWebPage(const std::vector<std::filesystem::path>& places,
                                                 std::string& error);

}  // namespace zp::issue
