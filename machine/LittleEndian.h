// Little-endian 16- and 32-bit values in bytes, read and written byte by byte.
// The caller checks that `bytes` holds the value at `at`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zp::machine {

inline uint16_t ReadLe16(std::span<const uint8_t> bytes, std::size_t at = 0) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline uint32_t ReadLe32(std::span<const uint8_t> bytes, std::size_t at = 0) {
  return ReadLe16(bytes, at) | static_cast<uint32_t>(ReadLe16(bytes, at + 2)) << 16;
}

inline void WriteLe16(std::span<uint8_t> bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void WriteLe32(std::span<uint8_t> bytes, std::size_t at, uint32_t value) {
  WriteLe16(bytes, at, static_cast<uint16_t>(value));
  WriteLe16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace zp::machine
