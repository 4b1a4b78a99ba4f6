/*
 * Reads and replaces whole files through POSIX calls, reporting every failure as false. The reader
 * works on one open descriptor, while new files go through a FileBesideName that takes the
 * target's name only at Commit. BesideNameBuffer puts a stream in front of such a file: full
 * buffers leave through overflow, the rest through sync, so a writer must flush the stream before
 * committing.
 */
#include "machine/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zp::machine {

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                   std::size_t limit) {
  bytes.clear();
  // O_NONBLOCK: a FIFO opens at once, and is then refused by its type.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  // Type and size come from the open descriptor, not the path, so they belong to the very file
  // that is read even if the name is given to another one meanwhile.
  bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
            static_cast<uint64_t>(status.st_size) <= limit;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n > 0) {
        got += static_cast<std::size_t>(n);
      } else if (n == 0) {
        break;  // shorter than it was: take what is there
      } else if (errno != EINTR) {
        ok = false;
        break;
      }
    }
    bytes.resize(got);
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                      bool executable) {
  FileBesideName file;
  if (!file.Create(path)) return false;
  const auto stored = file.Write(bytes.data(), bytes.size());
  if (!stored || *stored != bytes.size()) return false;  // the part file goes with `file`
  if (executable) {
    struct stat status {};
    // The bits are set before Commit, so the file is never seen under its name without them. The
    // mask drops the file type: 0100644 becomes 0755.
    if (::fstat(file.Descriptor(), &status) != 0 ||
        ::fchmod(file.Descriptor(), (status.st_mode & 07777) | S_IXUSR | S_IXGRP | S_IXOTH) != 0)
      return false;
  }
  return file.Commit();
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool MakeFolder(const std::filesystem::path& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool BesideNameBuffer::Drain() {
  const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
  // The buffer is emptied before the write, so bytes of a failed write are dropped, not tried
  // again.
  setp(buffer_, buffer_ + sizeof buffer_);
  if (size == 0) return true;
  const auto put = file_.Write(buffer_, size);
  return put && *put == size;
}

BesideNameBuffer::int_type BesideNameBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // An eof argument asks only for a flush; not_eof reports success without storing a character.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int BesideNameBuffer::sync() { return Drain() ? 0 : -1; }

}  // namespace zp::machine
