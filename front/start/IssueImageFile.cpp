/*
 * Loads an issue executable in two bounded reads from one descriptor, so that tables found in the
 * first part decide whether the rest may be read. ReadIssueImage takes type and size from fstat,
 * and a file that fits the program limit is finished after the first read. ReadMore appends both
 * parts to one vector, and Descriptor closes the file on every return.
 */
#include "front/start/IssueImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "archive/Tables.h"

namespace zp::front {
namespace {

// Reads `count` more bytes from `fd` onto the end of `bytes`.
bool ReadMore(int fd, std::vector<uint8_t>& bytes, std::size_t count) {
  const std::size_t start = bytes.size();
  bytes.resize(start + count);
  std::size_t got = 0;
  // One read may deliver less than asked, so the loop goes on from `got`; a read interrupted by a
  // signal is retried.
  while (got < count) {
    const ssize_t n = ::read(fd, bytes.data() + start + got, count - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      return false;  // shorter than it was a moment ago, or a failed read
    }
  }
  return true;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool ReadIssueImage(const std::filesystem::path& path, std::vector<uint8_t>& image,
                    std::string& error, const IssueTables* fallback) {
  image.clear();
  const std::string name = path.string();
  // O_NONBLOCK: a FIFO opens at once, and is then refused by its type.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0) {
    error = "cannot read " + name;
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    error = name + " is not a regular file";
    return false;
  }
  const uint64_t size = static_cast<uint64_t>(status.st_size);
  if (!ReadMore(fd.Get(), image,
                static_cast<std::size_t>(std::min<uint64_t>(size, kReaderProgramLimit)))) {
    error = "cannot read " + name;
    image.clear();
    return false;
  }
  if (size == image.size()) return true;
  std::optional<IssueTables> tables = FindTablesInImage(image);
  if (!tables && fallback) tables = *fallback;
  // The offset counts back from the file's end: -5000 means an archive of 5000 bytes. Without
  // tables the 0 is refused below.
  const int64_t archiveSize = tables ? -int64_t{tables->offsets.archiveStartFromEnd} : 0;
  // The sign is tested first, since a negative size would wrap in the cast. With 5000 archive
  // bytes, files up to 67108864 + 5000 = 67113864 bytes pass.
  if (archiveSize <= 0 || size > kReaderProgramLimit + static_cast<uint64_t>(archiveSize)) {
    error = name + " is longer than a reader with the archive its tables give";
    image.clear();
    return false;
  }
  if (!ReadMore(fd.Get(), image, static_cast<std::size_t>(size - image.size()))) {
    error = "cannot read " + name;
    image.clear();
    return false;
  }
  return true;
}

}  // namespace zp::front
