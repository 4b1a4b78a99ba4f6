// Bytes in memory as a decoder's input: each read takes the next bytes, and 0
// once they are all taken.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace zp::implode {

struct MemoryInput {
  std::span<const uint8_t> bytes;
  std::size_t position = 0;

  unsigned Read(uint8_t* buffer, uint16_t size) {
    const std::size_t n = std::min<std::size_t>(size, bytes.size() - position);
    if (n > 0) std::memcpy(buffer, bytes.data() + position, n);
    position += n;
    return static_cast<unsigned>(n);
  }
};

}  // namespace zp::implode
