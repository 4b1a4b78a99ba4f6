// Screens compared as pixels: the difference between a reference and what a
// test saw, and an image that shows where they differ.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "front/display/DisplayImage.h"

namespace zp::test {

// Any PNG the builder can read, as display pixels (0xFFRRGGBB).
std::optional<front::DisplayImage> ReadPngImage(const std::filesystem::path& path);

// Pixels that differ, and the first of them as "x,y".
struct ImageDifference {
  std::size_t pixels = 0;
  std::string first;
};
ImageDifference Compare(const front::DisplayImage& expected, const front::DisplayImage& actual);
// The actual screen dimmed to a quarter, with each differing pixel in bright red.
front::DisplayImage DifferenceImage(const front::DisplayImage& expected,
                                    const front::DisplayImage& actual);

}  // namespace zp::test
