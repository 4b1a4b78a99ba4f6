// PNG files of display images.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "front/display/DisplayImage.h"

namespace zp::front {

// Writes the image as an 8-bit RGB PNG; false when the file cannot be written
// whole (nothing is left behind then, and an older file stays) or the name is
// a link or other than a regular file.
bool WritePng(const std::filesystem::path& path, const DisplayImage& image);

// zlib's level (0-9) and strategy for a PNG's image data.
struct PngDeflate {
  static constexpr int kDefaultStrategy = 0;  // zlib's Z_DEFAULT_STRATEGY
  int level = 6;
  int strategy = kDefaultStrategy;
};

// The same pixels as an 8-bit palette PNG when the image has at most 256
// colours (smaller and quicker to write), else as WritePng does; with
// `deflate` when given, else with libpng's own choice.
bool WritePalettePng(const std::filesystem::path& path, const DisplayImage& image,
                     const std::optional<PngDeflate>& deflate = std::nullopt);

// Palette indices (width x height, row by row) and a palette of 256 colours
// (768 8-bit components), written as they are: an 8-bit palette PNG.
bool WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const uint8_t> pixels, std::span<const uint8_t> palette768);

}  // namespace zp::front
