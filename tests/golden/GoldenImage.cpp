#include "GoldenImage.h"

#include <png.h>

#include <cstdio>
#include <map>
#include <memory>

namespace zp::test {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File Open(const std::filesystem::path& path, const char* mode) {
  return File(std::fopen(path.c_str(), mode), &std::fclose);
}

bool Write(const std::filesystem::path& path, const RgbImage& image,
           const std::vector<png_color>* palette, const std::vector<uint8_t>& rows,
           std::size_t rowBytes) {
  File file = Open(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, image.width, image.height, 8,
               palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) png_set_PLTE(png, info, palette->data(), static_cast<int>(palette->size()));
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) png_write_row(png, rows.data() + y * rowBytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}

}  // namespace

std::optional<RgbImage> ReadPngAsRgb(const std::filesystem::path& path) {
  File file = Open(path, "rb");
  if (!file) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::nullopt;
  }
  RgbImage image;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(image.width) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y)
    png_read_row(png, image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

bool WriteReferencePng(const std::filesystem::path& path, const RgbImage& image) {
  std::map<uint32_t, uint8_t> slots;
  std::vector<png_color> palette;
  std::vector<uint8_t> indices(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const uint8_t* p = &image.rgb[3 * i];
    const uint32_t key = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    auto [slot, added] = slots.try_emplace(key, static_cast<uint8_t>(palette.size()));
    if (added) {
      if (palette.size() == 256) return WriteRgbPng(path, image);
      palette.push_back({p[0], p[1], p[2]});
    }
    indices[i] = slot->second;
  }
  return Write(path, image, &palette, indices, static_cast<std::size_t>(image.width));
}

bool WriteRgbPng(const std::filesystem::path& path, const RgbImage& image) {
  return Write(path, image, nullptr, image.rgb, static_cast<std::size_t>(image.width) * 3);
}

ImageDifference Compare(const RgbImage& expected, const RgbImage& actual) {
  ImageDifference d;
  if (expected.width != actual.width || expected.height != actual.height) {
    d.pixels = static_cast<std::size_t>(std::max(expected.width * expected.height,
                                                 actual.width * actual.height));
    d.first = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
              " instead of " + std::to_string(expected.width) + "x" +
              std::to_string(expected.height);
    return d;
  }
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const std::size_t at = 3 * (static_cast<std::size_t>(y) * actual.width + x);
      if (expected.rgb[at] == actual.rgb[at] && expected.rgb[at + 1] == actual.rgb[at + 1] &&
          expected.rgb[at + 2] == actual.rgb[at + 2])
        continue;
      if (d.pixels++ == 0) d.first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  return d;
}

RgbImage DifferenceImage(const RgbImage& expected, const RgbImage& actual) {
  RgbImage out = actual;
  const bool sameSize = expected.width == actual.width && expected.height == actual.height;
  for (std::size_t i = 0; i + 2 < out.rgb.size(); i += 3) {
    const bool differs = !sameSize || expected.rgb[i] != actual.rgb[i] ||
                         expected.rgb[i + 1] != actual.rgb[i + 1] ||
                         expected.rgb[i + 2] != actual.rgb[i + 2];
    if (differs) {
      out.rgb[i] = 255;
      out.rgb[i + 1] = 0;
      out.rgb[i + 2] = 0;
    } else {
      for (int c = 0; c < 3; ++c) out.rgb[i + c] = static_cast<uint8_t>(actual.rgb[i + c] / 4);
    }
  }
  return out;
}

}  // namespace zp::test
