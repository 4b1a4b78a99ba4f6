// Decoder for the implode compressed-stream format: binary and ASCII literal
// modes, 1, 2 and 4 KB dictionaries.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace zp::implode {

// Read callback: fill `buffer` with up to `size` bytes (the decoder asks for
// 2,048); return the number delivered, 0 at the end of the input.
using ReadFunction = unsigned (*)(uint8_t* buffer, uint16_t size, void* param);
// Write callback: take `size` bytes from `buffer`; chunks come in output
// order. Return false to stop the decoding: no further read or write follows.
using WriteFunction = bool (*)(const uint8_t* buffer, uint16_t size, void* param);

inline constexpr std::size_t kDecoderWorkAreaSize = 35256;

// All decoder state lives here; nothing survives from one call to the next.
struct alignas(16) DecoderWorkArea {
  std::array<uint8_t, kDecoderWorkAreaSize> bytes;
};

// What a decoding came to. Whatever the result, every byte decoded before the
// end code or the fault has been written (unless a write stopped it).
enum class Result : uint8_t {
  Ok = 0,           // the stream was complete and valid
  BadHeader = 1,    // literal mode above 1, or dictionary code outside 4-6
  BadDistance = 2,  // a copy reaching back before the start of the output
  Truncated = 3,    // the input ended before the end code
  Stopped = 4,      // the write callback returned false (Explode: the output passed its limit)
};

// Decodes one stream: the first read comes before any write; stops at the end
// code, leaving any further input bytes unused; returns after the last write.
Result DecodeStream(ReadFunction read, WriteFunction write, DecoderWorkArea& work, void* param);

// Decodes one stream held in memory into `output`. Output that would grow
// past `limit` bytes stops the decoding (Stopped); `output` then holds the
// chunks that fitted. The decoder may read ahead, so how much of `stream` the
// stream took is not reported.
Result Explode(std::span<const uint8_t> stream, std::vector<uint8_t>& output,
               std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace zp::implode
