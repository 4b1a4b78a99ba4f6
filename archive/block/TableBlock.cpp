// The one place where the table block's marker stands in plain form.
#include "archive/TableBlock.h"

#include <algorithm>
#include <array>

#include "archive/Tables.h"

namespace zp {
namespace {

// Volatile: the builder rewrites these bytes in the executable file, so the
// compiler must read them at run time instead of folding the initial values.
// The marker, then the 32-bit length of the tables that follow (none until
// the block is patched).
// clang-format off
const volatile uint8_t kTableBlock[kTableBlockCapacity] = {
    'z', 'p', '5', '1', ':', 'T', 'A', 'B', 'L', 'E', 'B', 'L', 'O', 'C', 'K', '!',
    0, 0, 0, 0,
};
// clang-format on

}  // namespace

std::span<const uint8_t> EmbeddedTableBlock() {
  static const std::array<uint8_t, kTableBlockCapacity> copy = [] {
    std::array<uint8_t, kTableBlockCapacity> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = kTableBlock[i];
    return bytes;
  }();
  return copy;
}

}  // namespace zp
