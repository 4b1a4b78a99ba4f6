// A 16-bit stereo 48 kHz WAV file written as the player renders, in
// virtual time.
#pragma once

#include <cstdint>
#include <filesystem>

#include "machine/FileBesideName.h"
#include "machine/FrontPanel.h"

namespace zp::headless {

class WavWriter {
 public:
  bool Open(const std::filesystem::path& path);
  // Renders the audio due up to the machine's present time.
  void CatchUp(machine::FrontPanel& machine);
  // Writes the header's sizes and puts the whole file in place; false when
  // any write failed (the name then keeps an older file).
  bool Close();
  uint64_t Frames() const { return frames_; }

 private:
  machine::FileBesideName file_;
  uint64_t frames_ = 0;
};

}  // namespace zp::headless
