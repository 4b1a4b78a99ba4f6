/*
 * Reads and writes whole files, reporting failure as false. WriteWholeFile truncates the target in
 * place, so a failed write loses the old content; ReplaceWholeFile writes to a separate file and
 * commits it last.
 */
#include "tools/zpissue/WholeFile.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "machine/FileBesideName.h"

namespace zp::issue {

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so it must come before the check. A failed open also shows there.
  out.close();
  return !out.fail();
}

bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                      bool executable) {
  machine::FileBesideName file;
  if (!file.Create(path)) return false;
  const auto stored = file.Write(bytes.data(), bytes.size());
  if (!stored || *stored != bytes.size()) return false;  // the part file goes with `file`
  if (executable) {
    // Adds execute permission to the mode the file has, so 0644 becomes 0755. It precedes Commit,
    // so a failure here leaves the file uncommitted.
    struct stat status {};
    if (::fstat(file.Descriptor(), &status) != 0 ||
        ::fchmod(file.Descriptor(), (status.st_mode & 07777) | S_IXUSR | S_IXGRP | S_IXOTH) != 0)
      return false;
  }
  return file.Commit();
}

}  // namespace zp::issue
