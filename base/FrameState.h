// Run state of the program frame: a file entry's name and the configuration.
#pragma once

#include <array>
#include <cstdint>

namespace zp {

struct FrameState {
  std::array<uint8_t, 13> fileEntryName{};  // 12 characters and a zero byte
  std::array<uint8_t, 9> configRecord{};
};

}  // namespace zp
