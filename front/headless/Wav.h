// A 16-bit stereo 48 kHz WAV file written as the player renders, in
// virtual time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "machine/Machine.h"

namespace zp::headless {

class WavWriter {
 public:
  bool Open(const std::filesystem::path& path);
  // Renders the audio due up to the machine's present time.
  void CatchUp(machine::Machine& machine);
  // Writes the header's sizes; the file is complete afterwards.
  bool Close();
  uint64_t Frames() const { return frames_; }

 private:
  std::ofstream out_;
  uint64_t frames_ = 0;
};

}  // namespace zp::headless
