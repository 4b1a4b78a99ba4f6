// CEL pictures drawn into article texts.
#include <algorithm>

#include "tools/zpissue/Images.h"

namespace zp::issue {
namespace {

constexpr uint16_t kCelMagic = 0x9119;

uint16_t Get16(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::vector<uint8_t> EncodeCel(int width, int height, std::span<const uint8_t> pixels,
                               std::span<const uint8_t> palette6) {
  std::vector<uint8_t> out(kCelHeaderSize + pixels.size(), 0);
  const auto put16 = [&](std::size_t at, unsigned v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(0, kCelMagic);
  put16(2, width);
  put16(4, height);
  out[10] = 8;  // bits per pixel; compression 0
  const uint32_t size = static_cast<uint32_t>(width) * height;
  for (int i = 0; i < 4; ++i) out[12 + i] = static_cast<uint8_t>(size >> (8 * i));
  std::copy(palette6.begin(), palette6.begin() + 768, out.begin() + 32);
  std::copy(pixels.begin(), pixels.end(), out.begin() + kCelHeaderSize);
  return out;
}

std::string CheckCel(std::span<const uint8_t> cel) {
  if (cel.size() < 2 || Get16(cel, 0) != kCelMagic) return NotThisFormat(cel, "CEL");
  if (cel.size() < kCelHeaderSize) return "too short for a CEL picture";
  const auto [width, height] = CelSize(cel);
  if (width == 0 || height == 0) return "a CEL picture without pixels";
  if (width > 640 || height > 480) return "larger than the screen";
  if (cel.size() < kCelHeaderSize + static_cast<std::size_t>(width) * height)
    return "the pixel data end early";
  return {};
}

std::pair<int, int> CelSize(std::span<const uint8_t> cel) { return {Get16(cel, 2), Get16(cel, 4)}; }

}  // namespace zp::issue
