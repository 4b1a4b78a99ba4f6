#include "machine/FileBesideName.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

namespace zp::machine {
namespace {

// Errors that mean the disk (or the process's file size limit) has no room.
bool NoRoom(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT; }

// The process id in a temporary's name ".NAME.PID.N.part", or 0 when the name
// is not one of ours.
pid_t TemporaryOwner(std::string_view name) {
  constexpr std::string_view kSuffix = ".part";
  if (name.size() < 1 + kSuffix.size() || name[0] != '.' || !name.ends_with(kSuffix)) return 0;
  name.remove_suffix(kSuffix.size());
  const auto lastDot = name.rfind('.');  // before the attempt number
  if (lastDot == std::string_view::npos || lastDot + 1 == name.size()) return 0;
  for (char c : name.substr(lastDot + 1))
    if (c < '0' || c > '9') return 0;
  const auto pidDot = name.rfind('.', lastDot - 1);
  if (pidDot == std::string_view::npos || pidDot == 0) return 0;
  const std::string_view digits = name.substr(pidDot + 1, lastDot - pidDot - 1);
  long pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  const std::filesystem::path where = folder.empty() ? "." : folder;
  DIR* dir = ::opendir(where.c_str());
  if (!dir) return;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name);
    // Only a process that no longer runs leaves its temporary for good.
    if (owner == 0 || owner == self || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat status {};
    if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode))
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

bool FileBesideName::Create(const std::filesystem::path& target) {
  Abandon();
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0) {
    // Never through a link, never over a device, a FIFO or a folder.
    if (!S_ISREG(existing.st_mode)) return false;
    if (::access(target.c_str(), W_OK) != 0) return false;  // read-only, as DOS refuses it
  } else if (errno != ENOENT) {
    return false;
  }
  RemoveStaleTemporaries(target.parent_path());
  // A hidden name of its own in the same folder, so that the rename that puts
  // the file in place stays within one file system.
  const std::string stem =
      "." + target.filename().string() + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::filesystem::path temp = target.parent_path() / (stem + std::to_string(attempt) + ".part");
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      failed_ = false;
      written_ = 0;
      temp_ = std::move(temp);
      target_ = target;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

std::optional<std::size_t> FileBesideName::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return std::nullopt;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd_, bytes + done, size - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    failed_ = true;
    written_ += done;
    // A full disk stores what it can, as DOS reports it: a short count.
    if (done > 0 || (put < 0 && NoRoom(errno)) || put == 0) return done;
    return std::nullopt;
  }
  written_ += done;
  return done;
}

bool FileBesideName::Commit() {
  if (fd_ < 0) return false;
  bool stored = !failed_ && ::fsync(fd_) == 0;
  stored = ::close(fd_) == 0 && stored;
  fd_ = -1;
  // rename replaces the final name itself, also a link planted there since.
  if (stored && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    temp_.clear();
    return true;
  }
  ::unlink(temp_.c_str());
  temp_.clear();
  return false;
}

void FileBesideName::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace zp::machine
