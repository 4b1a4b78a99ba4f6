// Files a program names on its command line or writes as its output, read and
// written whole: the one way every program of the project puts a file in
// place (beside its name, then renamed), and reads one with a bound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <streambuf>
#include <vector>

#include "machine/FileBesideName.h"

namespace zp::machine {

// Reads all of `path` into `bytes`. False when it is not a regular file (a
// directory, a device, or a FIFO, which is opened without waiting for a
// writer), is longer than `limit` (refused before anything is read), cannot
// be opened or fails while being read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                   std::size_t limit);

// Writes `bytes` beside `path` and gives them its name only once all are
// stored: a failure, a full disk say, leaves an older file whole and no part
// of the new one behind. A link, folder or anything else but a regular file
// at `path` is refused, not written through. `executable` adds the execute
// bits. False when refused or failed.
bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                      bool executable = false);

// True when both paths exist and name the same file (through links too), as
// an output that would replace its own input.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Makes `path` a folder, or takes the folder already there; false when
// something else is there (a link, even to a folder, is refused so that no
// file goes through it) or it cannot be made. Its parent must exist.
bool MakeFolder(const std::filesystem::path& path);

// An output stream's buffer over a FileBesideName, for writers that stream
// (a trace, a decompressed file): a failed write fails the stream.
class BesideNameBuffer : public std::streambuf {
 public:
  explicit BesideNameBuffer(FileBesideName& file) : file_(file) {
    setp(buffer_, buffer_ + sizeof buffer_);
  }
  BesideNameBuffer(const BesideNameBuffer&) = delete;
  BesideNameBuffer& operator=(const BesideNameBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Drain();
  FileBesideName& file_;
  char buffer_[64 * 1024];
};

}  // namespace zp::machine
