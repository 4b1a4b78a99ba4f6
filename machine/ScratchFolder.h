// A folder a program makes for its own use beside its output and always
// removes: made fresh under a name of its own (".STEM.PID.N.scratch"), so it
// never takes over or deletes a folder it did not make. One that a killed
// process left behind is removed when the next is made in that place.
#pragma once

#include <filesystem>
#include <string>

namespace zp::machine {

class ScratchFolder {
 public:
  // Makes the folder in `parent`; Made() tells whether that worked.
  ScratchFolder(const std::filesystem::path& parent, const std::string& stem);
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zp::machine
