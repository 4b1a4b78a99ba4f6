#include "front/display/Png.h"

#include <png.h>
#include <zlib.h>

#include <functional>
#include <unordered_map>
#include <vector>

#include "machine/FileBesideName.h"

namespace zp::front {
namespace {

static_assert(PngDeflate::kDefaultStrategy == Z_DEFAULT_STRATEGY);

void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<machine::FileBesideName*>(png_get_io_ptr(png));
  const auto put = file->Write(data, length);
  if (!put || *put != length) png_error(png, "write cut short");
}

void FlushNothing(png_structp) {}

// One 8-bit PNG of `colourType`, its rows made by `row(y)`; `palette` for a
// palette image (written without row filters, which rarely help indices);
// `deflate` when not libpng's own choice.
// Written beside its name and put in place only when complete: a full disk
// leaves no truncated picture and no older one lost, and a link planted under
// the name is refused, never written through.
bool WriteRows(const std::filesystem::path& path, int width, int height, int colourType,
               const std::vector<png_color>& palette, const PngDeflate* deflate,
               const std::function<const uint8_t*(int y)>& row) {
  machine::FileBesideName file;
  if (!file.Create(path)) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &file, WriteToFile, FlushNothing);
  if (deflate) {
    png_set_compression_level(png, deflate->level);
    png_set_compression_strategy(png, deflate->strategy);
  }
  png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file.Commit();
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const DisplayImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  std::vector<uint8_t> row(static_cast<std::size_t>(image.width) * 3);
  return WriteRows(path, image.width, image.height, PNG_COLOR_TYPE_RGB, {}, nullptr, [&](int y) {
    const uint32_t* src = &image.argb[static_cast<std::size_t>(y) * image.width];
    for (int x = 0; x < image.width; ++x) {
      row[x * 3] = static_cast<uint8_t>(src[x] >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(src[x]);
    }
    return row.data();
  });
}

bool WritePalettePng(const std::filesystem::path& path, const DisplayImage& image,
                     const std::optional<PngDeflate>& deflate) {
  if (image.width <= 0 || image.height <= 0) return false;
  std::unordered_map<uint32_t, uint8_t> index;
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels(image.argb.size());
  uint32_t last = 0;
  uint8_t lastIndex = 0;
  for (std::size_t i = 0; i < image.argb.size(); ++i) {
    const uint32_t colour = image.argb[i] & 0xFFFFFFu;
    if (i == 0 || colour != last) {
      const auto found = index.find(colour);
      if (found != index.end()) {
        lastIndex = found->second;
      } else {
        if (palette.size() == 256) return WritePng(path, image);
        lastIndex = static_cast<uint8_t>(palette.size());
        index.emplace(colour, lastIndex);
        palette.push_back({static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                           static_cast<png_byte>(colour)});
      }
      last = colour;
    }
    pixels[i] = lastIndex;
  }
  const PngDeflate* settings = deflate ? &*deflate : nullptr;
  return WriteRows(path, image.width, image.height, PNG_COLOR_TYPE_PALETTE, palette, settings,
                   [&](int y) { return &pixels[static_cast<std::size_t>(y) * image.width]; });
}

bool WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const uint8_t> pixels, std::span<const uint8_t> palette768) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height ||
      palette768.size() != 768)
    return false;
  std::vector<png_color> palette(256);
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = {palette768[3 * i], palette768[3 * i + 1], palette768[3 * i + 2]};
  return WriteRows(path, width, height, PNG_COLOR_TYPE_PALETTE, palette, nullptr,
                   [&](int y) { return &pixels[static_cast<std::size_t>(y) * width]; });
}

}  // namespace zp::front
