// CEL pictures drawn into article texts.
#include <algorithm>

#include "machine/LittleEndian.h"
#include "tools/zpissue/Images.h"

namespace zp::issue {
namespace {

// First two bytes of a CEL header, stored low byte first, so a file begins 0x19, 0x91.
constexpr uint16_t kCelMagic = 0x9119;

}  // namespace

// The palette goes to bytes 32 to 799 of the header, so `palette6` must hold at least 768 bytes.
// The buffer is sized by `pixels`, while the size field comes from width times height; callers
// keep the two equal.
std::vector<uint8_t> EncodeCel(int width, int height, std::span<const uint8_t> pixels,
                               std::span<const uint8_t> palette6) {
  std::vector<uint8_t> out(kCelHeaderSize + pixels.size(), 0);
  machine::WriteLe16(out, 0, kCelMagic);
  machine::WriteLe16(out, 2, static_cast<uint16_t>(width));
  machine::WriteLe16(out, 4, static_cast<uint16_t>(height));
  out[10] = 8;  // bits per pixel; compression 0
  const uint32_t size = static_cast<uint32_t>(width) * height;
  machine::WriteLe32(out, 12, size);
  std::copy(palette6.begin(), palette6.begin() + 768, out.begin() + 32);
  std::copy(pixels.begin(), pixels.end(), out.begin() + kCelHeaderSize);
  return out;
}

// Returns an empty string for a good picture, else the reason. The header length is checked before
// CelSize reads from it.
std::string CheckCel(std::span<const uint8_t> cel) {
  if (cel.size() < 2 || machine::ReadLe16(cel, 0) != kCelMagic) return NotThisFormat(cel, "CEL");
  if (cel.size() < kCelHeaderSize) return "too short for a CEL picture";
  const auto [width, height] = CelSize(cel);
  if (width == 0 || height == 0) return "a CEL picture without pixels";
  if (width > 640 || height > 480) return "larger than the screen";
  if (cel.size() < kCelHeaderSize + static_cast<std::size_t>(width) * height)
    return "the pixel data end early";
  return {};
}

// Reads bytes 2 to 5 unchecked, so the caller makes sure they exist.
std::pair<int, int> CelSize(std::span<const uint8_t> cel) {
  return {machine::ReadLe16(cel, 2), machine::ReadLe16(cel, 4)};
}

}  // namespace zp::issue
