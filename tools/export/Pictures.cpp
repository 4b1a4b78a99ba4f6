/*
 * Turns PCX, CEL and raw background data into one form: a palette index for each pixel plus a
 * table of 256 ARGB colours. Each decoder checks the stored length before it cuts out the pixels,
 * and returns no picture but a text in `error` when the data are too short. The PCX colours come
 * from the stream itself, the others from the palette the caller hands in. ToDisplayImage is the
 * last step, which replaces each index by its colour.
 */
#include "tools/export/Pictures.h"

#include <algorithm>

#include "machine/LittleEndian.h"

namespace zp::exporter {
namespace {

constexpr std::size_t kPcxHeaderSize = 128;
constexpr std::size_t kPcxPaletteSize = 768;
// The five 64 KB banks the viewer writes into; bytes beyond are dropped.
constexpr std::size_t kDisplayMemory = 5 * 65536;
constexpr std::size_t kCelHeaderSize = 800;
constexpr std::size_t kBackgroundBodyAt = 824;
constexpr std::size_t kScreenWidth = 640;
constexpr std::size_t kScreenHeight = 480;

using machine::ReadLe16;

std::array<uint32_t, 256> Colours6(const Palette& palette) { return front::DacLookup(palette); }

}  // namespace

std::optional<IndexedPicture> DecodePcx(std::span<const uint8_t> pcx, std::string& error) {
  if (pcx.size() < kPcxHeaderSize + kPcxPaletteSize) {
    error = "a PCX of " + std::to_string(pcx.size()) + " bytes has no room for its palette";
    return std::nullopt;
  }
  const uint16_t ymax = ReadLe16(pcx, 10);
  const uint16_t verticalResolution = ReadLe16(pcx, 14);
  const bool small = verticalResolution == 200 || ymax == 199;

  std::vector<uint8_t> screen(kDisplayMemory, 0);
  std::size_t at = 0;
  // Stops at the end of the display memory: with 10 bytes left, a run of 63 writes 10 and the rest
  // is lost.
  const auto put = [&](uint8_t value, unsigned count) {
    for (unsigned k = 0; k < count && at < screen.size(); ++k) screen[at++] = value;
  };
  // The run-length data run to the end of the stream, the palette included,
  // as in the viewer; those bytes land in rows the screen does not show.
  for (std::size_t i = kPcxHeaderSize; i < pcx.size() && at < screen.size(); ++i) {
    const uint8_t b = pcx[i];
    // The two top bits mark a run and the low six give its length: C5 07 puts five pixels of 7,
    // while C0 07 counts as a run of one. Pixel values from C0 up can therefore only be stored as
    // runs.
    if (b >= 0xC0) {
      if (i + 1 >= pcx.size()) break;  // a count without its value
      const unsigned count = (b & 0x3F) == 0 ? 1 : (b & 0x3F);
      put(pcx[++i], count);
    } else {
      put(b, 1);
    }
  }
  if (!small && ymax == 350)
    std::fill(screen.begin() + static_cast<std::ptrdiff_t>(kScreenWidth * 349), screen.end(), 0);

  IndexedPicture picture;
  picture.width = small ? 320 : static_cast<int>(kScreenWidth);
  picture.height = small ? 200 : static_cast<int>(kScreenHeight);
  // The copy stays inside the buffer, as 640 x 480 takes 307200 of its 327680 bytes. Pixels that
  // the stream did not reach keep index 0.
  picture.pixels.assign(
      screen.begin(), screen.begin() + static_cast<std::ptrdiff_t>(picture.width) * picture.height);
  const std::span<const uint8_t> palette = pcx.last(kPcxPaletteSize);
  // The components are used at their full 8 bits, with opaque alpha: FF 80 00 becomes 0xFFFF8000.
  for (int i = 0; i < 256; ++i)
    picture.colours[i] = 0xFF000000u | (uint32_t{palette[3 * i]} << 16) |
                         (uint32_t{palette[3 * i + 1]} << 8) | palette[3 * i + 2];
  return picture;
}

std::optional<IndexedPicture> DecodeCel(std::span<const uint8_t> cel, const Palette& palette,
                                        std::string& error) {
  if (cel.size() < kCelHeaderSize) {
    error = "a CEL of " + std::to_string(cel.size()) + " bytes is shorter than its header";
    return std::nullopt;
  }
  const int width = ReadLe16(cel, 2);
  const int height = ReadLe16(cel, 4);
  // Widened before the product, since two 16-bit sides can overflow an int: 65535 x 65535 is more
  // than 4 billion.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count == 0) {
    error = "a CEL of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    return std::nullopt;
  }
  // The header check above keeps this subtraction from wrapping. A 100x50 picture needs 5000 pixel
  // bytes, so 5800 in all; bytes beyond that are ignored.
  if (cel.size() - kCelHeaderSize < count) {
    error = "a CEL of " + std::to_string(width) + "x" + std::to_string(height) + " holds only " +
            std::to_string(cel.size() - kCelHeaderSize) + " pixel bytes";
    return std::nullopt;
  }
  IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  const auto pixels = cel.subspan(kCelHeaderSize, count);
  picture.pixels.assign(pixels.begin(), pixels.end());
  picture.colours = Colours6(palette);
  return picture;
}

std::optional<IndexedPicture> DecodeBackground(std::span<const uint8_t> archive, uint32_t offset,
                                               const Palette& palette, std::string& error) {
  const std::size_t body = kScreenWidth * kScreenHeight;
  // The offset is compared first, because the unsigned subtraction would wrap for one beyond the
  // end. From the offset on, 824 + 307200 = 308024 bytes must be there.
  if (offset > archive.size() || archive.size() - offset < kBackgroundBodyAt + body) {
    error = "the background at offset " + std::to_string(offset) +
            " is cut short by the end of the archive";
    return std::nullopt;
  }
  IndexedPicture picture;
  picture.width = static_cast<int>(kScreenWidth);
  picture.height = static_cast<int>(kScreenHeight);
  const auto pixels = archive.subspan(offset + kBackgroundBodyAt, body);
  picture.pixels.assign(pixels.begin(), pixels.end());
  picture.colours = Colours6(palette);
  return picture;
}

front::DisplayImage ToDisplayImage(const IndexedPicture& picture) {
  front::DisplayImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.argb.resize(picture.pixels.size());
  std::transform(picture.pixels.begin(), picture.pixels.end(), image.argb.begin(),
                 [&](uint8_t index) { return picture.colours[index]; });
  return image;
}

}  // namespace zp::exporter
