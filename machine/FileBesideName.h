// A new file written beside its final name: the bytes go to a temporary file
// in the same folder, which takes the final name only once every byte is
// stored. A failure on the way (a full disk) leaves no truncated or empty
// file behind and keeps an older file of that name whole. The temporary is
// named ".NAME.PID.N.part"; one that a killed process left behind is removed
// when a file is next written in that folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

namespace zp::machine {

// Removes the temporaries in `folder` that processes no longer running left
// behind: regular files named as FileBesideName names them, nothing else.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

class FileBesideName {
 public:
  FileBesideName() = default;
  FileBesideName(const FileBesideName&) = delete;
  FileBesideName& operator=(const FileBesideName&) = delete;
  ~FileBesideName() { Abandon(); }

  // Starts the file that is to become `target`. Refused (false) when `target`
  // is a symbolic link, a directory or another file that is not a regular
  // one, an existing file that may not be written, or when its folder takes
  // no new file.
  bool Create(const std::filesystem::path& target);
  // Writes the bytes and returns how many were stored: fewer when the disk is
  // full, nullopt on any other error. Either marks the file as failed.
  std::optional<std::size_t> Write(const void* data, std::size_t size);
  // Marks the file as failed (a write that its caller cut short).
  void Fail() { failed_ = true; }
  // Stores the file and gives it its final name. False when a write failed
  // or the file could not be stored whole: the temporary file is removed and
  // the final name stays as it was.
  bool Commit();
  // Removes the temporary file; the final name stays as it was.
  void Abandon();

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }  // for reading back and seeking
  std::size_t Written() const { return written_; }
  const std::filesystem::path& Target() const { return target_; }

 private:
  int fd_ = -1;
  bool failed_ = false;
  std::size_t written_ = 0;
  std::filesystem::path temp_;
  std::filesystem::path target_;
};

}  // namespace zp::machine
