// DOS files in the current directory, and the DOS text services.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "machine/CodePage.h"
#include "machine/DosName.h"
#include "machine/MachineImpl.h"

namespace zp::machine {
namespace {

// Serves DOS file calls from one host folder and DOS text calls from the console. Open and create
// check the name, translate it for the host and enter the file in a handle map that read, write,
// seek, stamp and close look up. A created file takes its final name only when DosClose commits
// it; DosExit drops those still open. File calls report failure as an empty optional or false, and
// text output ends in ConsoleOut.
bool PlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

// The host's name for a DOS name: a byte above 127 is the code page 437
// letter it shows, with the magazine's own letters in their slots (as its
// titles show them), written in UTF-8, so every name on the disk is valid
// UTF-8 and a title's name reads on the disk as on the screen.
std::string HostName(std::string_view name) {
  std::string host;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      host += c;
    } else {
      AppendUtf8(host, kMagazineCodePage[byte]);
    }
  }
  return host;
}

// The folder entry whose name matches without regard to case, whatever it
// is (a link is found as the link).
std::optional<std::filesystem::path> FindEntry(const std::filesystem::path& directory,
                                               std::string_view name) {
  std::error_code error;
  const auto exact = directory / std::string(name);
  // symlink_status does not follow links, so a dangling link still counts as an existing entry.
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
  // With the error code, a folder that cannot be opened gives an empty range, and the result is
  // simply no match.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (SameDosName(entry.path().filename().string(), name)) return entry.path();
  }
  return std::nullopt;
}

// The existing regular file (also through a link) whose name matches.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path& directory,
                                              std::string_view name) {
  std::error_code error;
  const auto exact = directory / std::string(name);
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string candidate = entry.path().filename().string();
    // A folder or device of the same name is passed over, and the search goes on to the next
    // entry.
    if (SameDosName(candidate, name) && entry.is_regular_file(error)) return entry.path();
  }
  return std::nullopt;
}

// Returns the lowest unused number from 5 up, since DOS gives 0 to 4 to the standard devices: with
// 5 and 7 taken it is 6. The callers' limit of 250 entries keeps handles at 254 or below.
uint16_t FreeHandle(const std::map<uint16_t, OpenFile>& files) {
  uint16_t handle = 5;
  while (files.count(handle)) ++handle;
  return handle;
}

}  // namespace

OpenFile::~OpenFile() {
  if (readFd >= 0) ::close(readFd);
}

std::optional<uint16_t> Machine::DosOpen(std::string_view name) {
  std::optional<uint16_t> result;
  if (PlainName(name) && impl_->files.size() < 250) {
    if (auto path = FindFile(config_.directory, HostName(name))) {
      const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) {
        result = FreeHandle(impl_->files);
        // The map entry now owns the descriptor, and erasing the entry closes it.
        impl_->files[*result].readFd = fd;
      }
    }
  }
  if (trace_) {
    Trace("dos open " + std::string(name) + " -> " + (result ? std::to_string(*result) : "fail"));
  }
  return result;
}

std::optional<uint16_t> Machine::DosCreate(std::string_view name) {
  std::optional<uint16_t> result;
  if (PlainName(name) && impl_->files.size() < 250) {
    // A file of the same name in another case is the same file to DOS.
    const std::string host = HostName(name);
    // FindEntry rather than FindFile, so that a link or folder of this name is found too and
    // Create can refuse it instead of a second name appearing beside it.
    auto path = FindEntry(config_.directory, host);
    const auto target = path ? *path : config_.directory / host;
    const uint16_t handle = FreeHandle(impl_->files);
    OpenFile& file = impl_->files[handle];
    if (file.created.Create(target)) {
      result = handle;
    } else {
      // The entry was made before Create ran, so a failure has to take it out again or the handle
      // would stay in use.
      impl_->files.erase(handle);
    }
  }
  if (trace_) {
    Trace("dos create " + std::string(name) + " -> " + (result ? std::to_string(*result) : "fail"));
  }
  return result;
}

std::optional<uint16_t> Machine::DosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
  std::optional<uint16_t> result;
  auto it = impl_->files.find(handle);
  // A null buffer is accepted only when there is nothing to transfer.
  if (it != impl_->files.end() && (buffer || count == 0)) {
    const int fd = it->second.Descriptor();
    std::size_t got = 0;
    bool failed = false;
    // The host may return fewer bytes than asked, so the loop goes on until count is reached or
    // the file ends. At the end of the file the result is a short count, down to 0, and not a
    // failure.
    while (got < count) {
      const ssize_t n = ::read(fd, buffer + got, count - got);
      if (n > 0) {
        got += static_cast<std::size_t>(n);
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        failed = true;
        break;
      }
    }
    if (!failed) result = static_cast<uint16_t>(got);
  }
  if (trace_) {
    Trace("dos read " + std::to_string(handle) + " " + std::to_string(count) + " -> " +
          (result ? std::to_string(*result) : "fail"));
  }
  return result;
}

std::optional<uint16_t> Machine::DosWrite(uint16_t handle, const uint8_t* buffer, uint16_t count) {
  std::optional<uint16_t> result;
  // Handles 1 and 2, standard output and error, both go to the text screen and never touch the
  // file map.
  if (handle == 1 || handle == 2) {
    for (uint16_t i = 0; i < count && buffer; ++i) ConsoleOut(buffer[i]);
    result = buffer ? count : 0;
  } else if (auto it = impl_->files.find(handle);
             it != impl_->files.end() && it->second.Writable() && (buffer || count == 0)) {
    FileBesideName& file = it->second.created;
    uint16_t allowed = count;
    if (config_.diskFreeBytes) {
      // Room left under the configured limit. With 1000 bytes free, 900 used and a count of 300,
      // room is 100: 100 bytes are written and the result is 100. The comparison keeps the
      // unsigned subtraction from wrapping.
      const uint64_t room = *config_.diskFreeBytes > impl_->diskBytesUsed
                                ? *config_.diskFreeBytes - impl_->diskBytesUsed
                                : 0;
      if (room < allowed) allowed = static_cast<uint16_t>(room);
    }
    const auto put = allowed ? file.Write(buffer, allowed) : std::optional<std::size_t>{0};
    if (put) {
      impl_->diskBytesUsed += *put;
      if (*put < count) file.Fail();
      result = static_cast<uint16_t>(*put);
    }
  }
  if (trace_) {
    Trace("dos write " + std::to_string(handle) + " " + std::to_string(count) + " -> " +
          (result ? std::to_string(*result) : "fail"));
  }
  return result;
}

std::optional<uint32_t> Machine::DosSeek(uint16_t handle, int32_t distance, SeekOrigin origin) {
  std::optional<uint32_t> result;
  auto it = impl_->files.find(handle);
  if (it != impl_->files.end()) {
    const int fd = it->second.Descriptor();
    int64_t base = 0;
    if (origin == SeekOrigin::Current) {
      base = ::lseek(fd, 0, SEEK_CUR);
    } else if (origin == SeekOrigin::End) {
      struct stat info {};
      // The size comes from fstat rather than a seek to the end, so a refused request leaves the
      // file position where it was. A base of -1 marks a failed lookup.
      base = ::fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
    }
    // Worked out in 64 bits so that it cannot overflow. From the end of a 100-byte file, a
    // distance of -10 gives 90, while -101 gives -1 and is refused. Targets beyond the end are
    // allowed up to what the 32-bit result can hold.
    const int64_t target = base + distance;
    if (base >= 0 && target >= 0 && target <= int64_t{0xFFFFFFFF} &&
        ::lseek(fd, static_cast<off_t>(target), SEEK_SET) == static_cast<off_t>(target)) {
      result = static_cast<uint32_t>(target);
    }
  }
  if (trace_) {
    Trace("dos seek " + std::to_string(handle) + " " + std::to_string(distance) + " " +
          std::to_string(static_cast<int>(origin)) + " -> " +
          (result ? std::to_string(*result) : "fail"));
  }
  return result;
}

bool Machine::DosClose(uint16_t handle) {
  auto it = impl_->files.find(handle);
  bool ok = it != impl_->files.end();
  std::filesystem::path written;  // a created file now in place
  if (ok) {
    FileBesideName& file = it->second.created;
    if (file.IsOpen()) {
      const std::size_t bytes = file.Written();
      ok = file.Commit();
      if (ok) {
        written = file.Target();
      } else {
        // A failed commit removes the temporary file, so its bytes are given back to the disk
        // allowance. The minimum keeps the unsigned total from wrapping below 0.
        impl_->diskBytesUsed -= std::min<uint64_t>(bytes, impl_->diskBytesUsed);
      }
    }
    impl_->files.erase(it);
  }
  if (trace_) Trace("dos close " + std::to_string(handle) + (ok ? "" : " -> fail"));
  // Called last, when the file has its final name and the handle is free again. The path was
  // copied out because the map entry is already gone.
  if (!written.empty() && fileClosed_) fileClosed_(written);
  return ok;
}

std::optional<DosFileStamp> Machine::DosStamp(uint16_t handle) {
  auto it = impl_->files.find(handle);
  struct stat info {};
  if (it == impl_->files.end() || ::fstat(it->second.Descriptor(), &info) != 0) return std::nullopt;
  // The modification time is in nanoseconds, widened before the multiplication: 2 s and 5 ns
  // become 2000000005. Device and inode together identify the file whatever its name.
  return DosFileStamp{static_cast<uint64_t>(info.st_size),
                      int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec,
                      static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

void Machine::ReportProblem(std::string_view line) {
  if (trace_) Trace("problem " + std::string(line));
  if (problems_) {
    problems_(line);
  } else {
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

void Machine::DosPrintString(const uint8_t* text) {
  if (trace_) Trace("dos print");
  if (!text) return;
  // A string without its '$' stops after 64 KB, the most one segment holds.
  for (uint32_t i = 0; i < 0x10000 && text[i] != '$'; ++i) ConsoleOut(text[i]);
}

void Machine::DosPrintString(std::string_view text) {
  if (trace_) Trace("dos print");
  for (char c : text) {
    if (c == '$') break;
    ConsoleOut(static_cast<uint8_t>(c));
  }
}

void Machine::DosWriteChar(uint8_t c) {
  if (trace_) Trace("dos putc " + Hex(c, 2));
  ConsoleOut(c);
}

void Machine::ConsoleOut(uint8_t c) {
  // Counts every byte sent, even a BEL that changes no cell.
  ++displayWrites_;
  console_.Write(c, 0x07);
}

// A key without an ASCII code takes two calls, as in DOS: for the left arrow, 0x4B00, the first
// returns 0 and the next returns 0x4B from pendingScan without waiting. A negative result from
// WaitForKey is returned as -1.
int Machine::DosReadKey() {
  if (trace_) Trace("dos getkey");
  if (impl_->pendingScan >= 0) {
    const int scan = impl_->pendingScan;
    impl_->pendingScan = -1;
    return scan;
  }
  const int key = WaitForKey(false);
  if (key < 0) return -1;
  const int ascii = key & 0xFF;
  if (ascii == 0) impl_->pendingScan = (key >> 8) & 0xFF;
  return ascii;
}

void Machine::DosExit(int code) {
  if (trace_) Trace("dos exit " + std::to_string(code));
  // The program's files are closed; one it created and left open is
  // unfinished and never takes its name.
  for (auto& [handle, file] : impl_->files) {
    const std::size_t bytes = file.created.Written();
    if (file.created.IsOpen())
      impl_->diskBytesUsed -= std::min<uint64_t>(bytes, impl_->diskBytesUsed);
  }
  // Has to come before the throw, which leaves the map itself in place. The exception means
  // DosExit never returns to its caller.
  impl_->files.clear();
  throw ProgramExit{code};
}

}  // namespace zp::machine
