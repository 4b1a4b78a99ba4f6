// Tells whether what the display shows has changed since the last look: the
// mode, display refresh, the text screen, or display memory and the DAC.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/Machine.h"

namespace zp::front {

class DisplayWatch {
 public:
  // True on the first call and whenever the display differs from the last call.
  bool Changed(const machine::Machine& machine);

 private:
  std::vector<uint8_t> shownMemory_;
  std::array<uint8_t, 768> shownDac_{};
  uint16_t shownMode_ = 0xFFFF;
  bool shownDisplayOn_ = false;
  uint64_t shownConsole_ = 0;
};

}  // namespace zp::front
