// Encoder for the "implode" compressed-stream format, for the issue builder and users.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zp::implode {

enum class LiteralMode : uint8_t { Binary = 0, Ascii = 1 };

// Compresses `input` into one complete stream (header, codes, end code).
// dictionarySize is 1024, 2048 or 4096; any other size, or a mode other than
// the two above, throws std::invalid_argument.
std::vector<uint8_t> Implode(std::span<const uint8_t> input, LiteralMode mode,
                             unsigned dictionarySize = 4096);

// Convenience over DecodeStream: decodes one stream from memory; returns the
// DecodeStream result and the output; `consumed` is not reported (the
// decoder may read ahead).
uint16_t Explode(std::span<const uint8_t> stream, std::vector<uint8_t>& output);

}  // namespace zp::implode
