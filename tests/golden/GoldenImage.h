// Screens as RGB pixels: read from PNG, written as palettized PNG (references)
// or RGB PNG (what a failed test saw, and its difference image).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
};

// Any 8-bit PNG (palette, grey or RGB, with or without alpha) as RGB.
std::optional<RgbImage> ReadPngAsRgb(const std::filesystem::path& path);
// With a palette when the image has at most 256 colours, else as RGB.
bool WriteReferencePng(const std::filesystem::path& path, const RgbImage& image);
bool WriteRgbPng(const std::filesystem::path& path, const RgbImage& image);

// Pixels that differ, and the first of them as "x,y".
struct ImageDifference {
  std::size_t pixels = 0;
  std::string first;
};
ImageDifference Compare(const RgbImage& expected, const RgbImage& actual);
// The actual screen dimmed to a quarter, with each differing pixel in bright red.
RgbImage DifferenceImage(const RgbImage& expected, const RgbImage& actual);

}  // namespace zp::test
