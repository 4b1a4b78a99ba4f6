// Tells whether what the display shows has changed since the last look: the
// mode, display refresh, the text screen, or display memory and the DAC. A
// frame with no display writes since the last look costs no comparison.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/FrontPanel.h"

namespace zp::front {

class DisplayWatch {
 public:
  // True on the first call and whenever the display differs from the last call.
  bool Changed(const machine::FrontPanel& machine);

 private:
  std::vector<uint8_t> shownMemory_;
  std::array<uint8_t, 768> shownDac_{};
  uint16_t shownMode_ = 0xFFFF;
  bool shownDisplayOn_ = false;
  uint64_t shownConsole_ = 0;
  bool looked_ = false;
  uint64_t lookedAtWrites_ = 0;  // the machine's display writes at the last look
};

}  // namespace zp::front
