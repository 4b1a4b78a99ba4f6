// Run state of the program frame: the contents page and the configuration.
#pragma once

#include <array>
#include <cstdint>

namespace zp {

struct FrameState {
  uint16_t contentsPageNumber = 0;             // ContentsPageNumber
  uint16_t savedPointerX = 0;
  uint16_t savedPointerY = 0;
  std::array<uint8_t, 13> fileEntryName{};     // 12 characters and a zero byte
  std::array<uint8_t, 9> configRecord{};       // ConfigRecord
};

}  // namespace zp
