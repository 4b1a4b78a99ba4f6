/*
 * Reads PNG files into opaque 32-bit pixels and compares two images word by word, alpha included,
 * so the 0xFF that ReadPngImage puts in each alpha byte has to be there in the other image too.
 */
#include "GoldenImage.h"

#include <algorithm>

#include "tools/zpissue/Images.h"

namespace zp::test {

std::optional<front::DisplayImage> ReadPngImage(const std::filesystem::path& path) {
  std::string error;
  const auto png = issue::ReadPng(path, error);
  if (!png) return std::nullopt;
  front::DisplayImage image;
  image.width = png->width;
  image.height = png->height;
  image.argb.reserve(png->rgb.size());
  for (const issue::Rgb& p : png->rgb)
    image.argb.push_back(0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
  return image;
}

ImageDifference Compare(const front::DisplayImage& expected, const front::DisplayImage& actual) {
  ImageDifference d;
  if (expected.width != actual.width || expected.height != actual.height) {
    // With unequal sizes an index names different places, so no pixel is compared and the larger
    // image counts as wholly different: 320x200 against 640x480 gives 307200.
    d.pixels = std::max(expected.argb.size(), actual.argb.size());
    d.first = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
              " instead of " + std::to_string(expected.width) + "x" +
              std::to_string(expected.height);
    return d;
  }
  for (std::size_t i = 0; i < actual.argb.size(); ++i) {
    if (expected.argb[i] == actual.argb[i]) continue;
    if (d.pixels++ == 0) {
      const auto w = static_cast<std::size_t>(actual.width);
      // Index 1283 at width 640 gives "3,2".
      d.first = std::to_string(i % w) + "," + std::to_string(i / w);
    }
  }
  return d;
}

front::DisplayImage DifferenceImage(const front::DisplayImage& expected,
                                    const front::DisplayImage& actual) {
  front::DisplayImage out = actual;
  const bool sameSize = expected.argb.size() == actual.argb.size();
  for (std::size_t i = 0; i < out.argb.size(); ++i) {
    if (!sameSize || expected.argb[i] != actual.argb[i]) {
      out.argb[i] = 0xFFFF0000u;
    } else {
      // The mask drops the two bits that each channel shifts into the one below it: 0x808080
      // becomes 0x202020.
      out.argb[i] = 0xFF000000u | (actual.argb[i] >> 2 & 0x3F3F3Fu);
    }
  }
  return out;
}

}  // namespace zp::test
