/*
 * Finds the folder the reader runs in by looking for a regular file whose name matches the
 * program's as DOS compares names. ChooseIssueFolder puts its candidates through FindIssueProgram
 * in order and returns the first that passes. RunningExecutable supplies the path whose parent is
 * the last candidate.
 */
#include "front/start/IssueFolder.h"

#include "base/FileNames.h"
#include "machine/DosName.h"

namespace zp::front {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::optional<fs::path> FindIssueProgram(const fs::path& folder) {
  std::error_code ec;
  // A folder that cannot be opened yields an end iterator, so it counts as one without the
  // program.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (machine::SameDosName(entry.path().filename().string(), kProgramFileName) &&
        entry.is_regular_file(ec)) {
      return entry.path();
    }
  }
  return std::nullopt;
}

std::optional<fs::path> ChooseIssueFolder(const std::optional<fs::path>& dir, const fs::path& self,
                                          std::string& error) {
  if (dir) {
    // A given folder is the sole candidate; the checks below only choose the message.
    if (FindIssueProgram(*dir)) return *dir;
    std::error_code ec;
    if (!fs::exists(*dir, ec)) {
      error = "the folder " + dir->string() + " does not exist";
    } else if (!fs::is_directory(*dir, ec)) {
      error = dir->string() + " is not a folder";
    } else {
      error = "no " + std::string(kProgramFileName) + " in " + dir->string();
    }
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path current = fs::current_path(ec);
  if (FindIssueProgram(".")) return fs::path(".");
  const fs::path own = self.parent_path();
  if (!own.empty() && FindIssueProgram(own)) return own;
  error = "no " + std::string(kProgramFileName) + " in the current folder (" + current.string() +
          ") or beside the program (" + own.string() + "); name the issue's folder with --dir DIR";
  return std::nullopt;
}

fs::path RunningExecutable(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // A relative argv[0] is resolved against the current folder, so call this before changing
  // folder.
  if (ec || self.empty()) self = fs::absolute(argv0 ? argv0 : "", ec);
  return self;
}

}  // namespace zp::front
