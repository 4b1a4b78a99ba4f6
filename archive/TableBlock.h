// The reserved table block compiled into the reader executable: the marker,
// a 32-bit length and room for the tables, patched by the issue builder.
#pragma once

#include <cstdint>
#include <span>

namespace zp {

// The block's bytes as they stand in the running executable (library
// zp_tableblock; only the reader links it).
std::span<const uint8_t> EmbeddedTableBlock();

}  // namespace zp
