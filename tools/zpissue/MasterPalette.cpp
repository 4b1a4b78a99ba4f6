// The reader's MasterPalette: the background's colours in the slots the
// background uses, and the reader's own colours and grey ramp in the rest.
#include "tools/zpissue/Builder.h"

namespace zp::issue {
namespace {

void Set(Palette& p, unsigned index, uint8_t r, uint8_t g, uint8_t b) {
  p[3 * index] = r;
  p[3 * index + 1] = g;
  p[3 * index + 2] = b;
}

}  // namespace

Palette BuildMasterPalette(std::span<const uint8_t> colourMap768) {
  Palette p{};
  for (unsigned i = 0; i < 256; ++i) {
    const bool fromMap = i <= 0x0E || (i >= 0x10 && i <= 0x1F) || i >= 0xC1;
    if (fromMap)
      for (int ch = 0; ch < 3; ++ch) p[3 * i + ch] = colourMap768[3 * i + ch] >> 2;
  }
  Set(p, 0x0F, 63, 63, 63);
  Set(p, 0x20, 25, 12, 12);
  // Grey ramp 0x21-0xBF: from 62 down to 10 the even levels take two
  // entries and the odd ones three; then 9 x2, 8 x3, 7 x2, 6 x3, 5 x2, 4 x3,
  // 3 x2, 2 x3, 1 x4, 0 x3.
  unsigned index = 0x21;
  const auto grey = [&](uint8_t level, int count) {
    for (int k = 0; k < count; ++k, ++index) Set(p, index, level, level, level);
  };
  for (int level = 62; level >= 10; --level)
    grey(static_cast<uint8_t>(level), level % 2 == 0 ? 2 : 3);
  const int tail[][2] = {{9, 2}, {8, 3}, {7, 2}, {6, 3}, {5, 2},
                         {4, 3}, {3, 2}, {2, 3}, {1, 4}, {0, 3}};
  for (const auto& [level, count] : tail) grey(static_cast<uint8_t>(level), count);
  Set(p, 0xC0, 15, 33, 15);
  return p;
}

}  // namespace zp::issue
