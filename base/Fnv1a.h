// The 64-bit FNV-1a hash: a quick fingerprint of bytes for digests and change
// checks (not a guard against tampering).
#pragma once

#include <cstdint>
#include <span>

namespace zp {

constexpr uint64_t kFnv1aStart = 1469598103934665603ull;

constexpr uint64_t Fnv1aStep(uint64_t hash, uint8_t byte) {
  return (hash ^ byte) * 1099511628211ull;
}

constexpr uint64_t Fnv1a(std::span<const uint8_t> bytes) {
  uint64_t hash = kFnv1aStart;
  for (const uint8_t byte : bytes) hash = Fnv1aStep(hash, byte);
  return hash;
}

}  // namespace zp
