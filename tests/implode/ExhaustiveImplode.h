// A slow encoder that searches every distance at every position: the best
// parse the fixed codes allow. Tests measure the fast encoder against it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "implode/Encoder.h"

namespace zp::implode {

std::vector<uint8_t> ImplodeExhaustive(std::span<const uint8_t> input, LiteralMode mode,
                                       unsigned dictionarySize = 4096);

}  // namespace zp::implode
