/*
 * Claims one private directory per object by trying numbered names until mkdir succeeds. The
 * constructor sweeps out dead processes' leftovers first; if no name can be made, path_ stays
 * empty and the destructor has nothing to delete.
 */
#include "machine/ScratchFolder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

namespace zp::machine {
namespace {

constexpr std::string_view kSuffix = ".scratch";

// Removes the folders ".STEM.PID.N.scratch" in `parent` whose process is gone.
void RemoveStaleScratch(const std::filesystem::path& parent, const std::string& stem) {
  const std::string prefix = "." + stem + ".";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) continue;
    const std::string_view digits = std::string_view(name).substr(prefix.size());
    long pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The name ends in ".scratch", so the number stops before the string does and *end can be
    // read.
    if (error != std::errc() || pid <= 0 || *end != '.' || pid == ::getpid()) continue;
    // Signal 0 delivers nothing and only tests for the process; a refusal such as EPERM means it
    // exists, so only ESRCH counts as gone.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat status {};
    // lstat does not follow links, so a symbolic link with a matching name is skipped.
    if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
    std::filesystem::remove_all(entry.path(), ec);  // links inside go, never their targets
  }
}

}  // namespace

ScratchFolder::ScratchFolder(const std::filesystem::path& parent, const std::string& stem) {
  RemoveStaleScratch(parent, stem);
  const std::string base = "." + stem + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::filesystem::path candidate =
        parent / (base + std::to_string(attempt) + std::string(kSuffix));
    if (::mkdir(candidate.c_str(), 0700) == 0) {
      path_ = std::move(candidate);
      return;
    }
    // Only a taken name is worth another number; other errors would repeat.
    if (errno != EEXIST) return;
  }
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace zp::machine
