// Decoder for the "implode" compressed-stream format: binary and
// ASCII literal modes, 1, 2 and 4 KB dictionaries.
#pragma once

#include <array>
#include <cstdint>

namespace zp::implode {

// Read callback: fill `buffer` with up to `size` bytes (the decoder asks for
// 2,048); return the number delivered, 0 at the end of the input.
using ReadFunction = unsigned (*)(uint8_t* buffer, uint16_t& size, void* param);
// Write callback: take `size` bytes from `buffer`. Chunks come in output order.
using WriteFunction = void (*)(const uint8_t* buffer, uint16_t& size, void* param);

inline constexpr std::size_t kDecoderWorkAreaSize = 35256;

// All decoder state lives here; nothing survives from one call to the next.
struct alignas(16) DecoderWorkArea {
  std::array<uint8_t, kDecoderWorkAreaSize> bytes;
};

// Result codes. 0 exactly when the stream was complete and valid.
enum DecodeResult : uint16_t {
  kDecodeOk = 0,
  kDecodeBadHeader = 1,     // literal mode or dictionary code out of range
  kDecodeBadDistance = 2,   // a copy reaching before the start of the output
  kDecodeTruncated = 3,     // the input ended before the end code
  kDecodeBadCode = 4,       // a code that the tables do not hold
};

// Decodes one stream: the first read comes before any write; stops at the end
// code, leaving any further input bytes unused; returns after the last write.
uint16_t DecodeStream(ReadFunction read, WriteFunction write, DecoderWorkArea& work,
                      void* param);

}  // namespace zp::implode
