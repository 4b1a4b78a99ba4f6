/*
 * Reads a named file from a source folder, refusing anything outside it, not regular or too long.
 * The checks run from cheap to costly: first the path as text, then with links resolved, then the
 * opened file itself, and last the bytes read. Every refusal returns its reason and leaves `bytes`
 * empty.
 */
#include "tools/zpissue/SourceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "tools/zpissue/Numbers.h"

namespace zp::issue {
namespace {

namespace fs = std::filesystem;

// Owns the descriptor and closes it on every return path. Copying is deleted because two owners
// would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Why a file cannot be opened or looked up, for the error `code`.
std::string Unreadable(int code) {
  // ENOTDIR means that a folder in the path is really a file, so the named file cannot exist
  // either.
  if (code == ENOENT || code == ENOTDIR) return "does not exist";
  if (code == EACCES || code == EPERM) return "cannot be read: no permission";
  return "cannot be read: " + std::generic_category().message(code);
}

// Compares whole path components, so "/a/bc" is not within "/a/b". Both paths must already be
// canonical, as links and ".." are not resolved here.
bool IsWithin(const fs::path& root, const fs::path& path) {
  const auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return r == root.end();
}

}  // namespace

std::string ReadSourceFile(const fs::path& dir, const std::string& relative, SourceLimit limit,
                           std::vector<uint8_t>& bytes) {
  bytes.clear();
  const fs::path named(relative);
  if (named.is_absolute()) return "an absolute path: name files relative to the source folder";
  const fs::path normal = named.lexically_normal();
  // After normalising, any ".." that climbs out stands in front: "a/../../b" becomes "../b" and is
  // refused, while "a/../b" becomes "b" and passes.
  if (normal.empty() || *normal.begin() == "..") return "leads out of the source folder";
  std::error_code ec;
  const fs::path root = fs::canonical(dir, ec);
  if (ec) return "the source folder " + Unreadable(ec.value());
  // Links are followed, but only to files inside the folder.
  const fs::path resolved = fs::canonical(root / normal, ec);
  if (ec) return Unreadable(ec.value());
  if (!IsWithin(root, resolved)) return "leads out of the source folder (through a link)";

  // O_NONBLOCK: a FIFO opens at once and is then refused as not a regular file.
  const FileDescriptor fd(::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  // O_NOFOLLOW makes the open fail if the last component has turned into a link since it was
  // resolved.
  if (fd.Get() < 0) return Unreadable(errno);
  struct stat st {};
  // Asks the open descriptor, not the path, so the answer is about the very file that is read
  // below.
  if (::fstat(fd.Get(), &st) != 0) return Unreadable(errno);
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (!S_ISREG(st.st_mode)) return "is not a regular file (a device, FIFO or socket)";

  // Up to one byte more than the limit, to tell a file that is too big.
  const std::size_t wanted = limit.bytes + 1;
  const std::size_t size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
  // The spare byte leaves room for the read that finds the end: a 10-byte file gets 11, fills 10,
  // and the next read returns 0 without growing the buffer.
  bytes.resize(std::min(wanted, size + 1));
  std::size_t got = 0;
  while (got < wanted) {
    // The reported size is only a hint; a file that yields more doubles the buffer, up to
    // `wanted`.
    if (got == bytes.size()) bytes.resize(std::min(wanted, bytes.size() * 2));
    const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, since later calls may change errno.
      const int code = errno;
      bytes.clear();
      return Unreadable(code);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  if (got > limit.bytes) {
    bytes.clear();
    return "is larger than " + WithThousands(limit.bytes) + " bytes, " + limit.why;
  }
  return {};
}

}  // namespace zp::issue
