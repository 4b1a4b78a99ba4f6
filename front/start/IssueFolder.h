// Where a front runs the reader: the folder that holds the issue's ZP#51.EXE.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zp::front {

// The file named ZP#51.EXE (in any case, as DOS matches names) in `folder`.
std::optional<std::filesystem::path> FindIssueProgram(const std::filesystem::path& folder);

// `dir` when given (and holding an issue); otherwise the current folder when
// it holds one, else the folder of the running executable `self` when that
// does. nullopt and a one-line `error` naming the folders looked in otherwise.
std::optional<std::filesystem::path> ChooseIssueFolder(
    const std::optional<std::filesystem::path>& dir, const std::filesystem::path& self,
    std::string& error);

// The running executable (through /proc/self/exe, else argv[0] made absolute).
std::filesystem::path RunningExecutable(const char* argv0);

}  // namespace zp::front
