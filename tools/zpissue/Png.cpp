// PNG input through libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "tools/zpissue/Images.h"
#include "tools/zpissue/SourceFile.h"
#include "tools/zpissue/WholeFile.h"

namespace zp::issue {
namespace {

// The read position libpng gets through its io pointer. It borrows the bytes, so both must live
// until reading has ended.
struct MemoryInput {
  std::span<const uint8_t> bytes;
  std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto& in = *static_cast<MemoryInput*>(png_get_io_ptr(png));
  // `at` never passes the size, so the subtraction cannot wrap. png_error does not return: it
  // jumps to the setjmp in ReadPng, and the copy is not reached.
  if (length > in.bytes.size() - in.at) png_error(png, "truncated");
  std::memcpy(out, in.bytes.data() + in.at, length);
  in.at += length;
}

}  // namespace

bool IsPngFile(std::span<const uint8_t> bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

std::optional<PngImage> ReadPng(const std::filesystem::path& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, kPictureLimit.bytes)) {
    error = "cannot be read";
    return std::nullopt;
  }
  return ReadPng(bytes, error);
}

std::optional<PngImage> ReadPng(std::span<const uint8_t> bytes, std::string& error) {
  MemoryInput input{bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // Stays null if either structure could not be created, so one test covers both;
  // png_destroy_read_struct accepts a null png.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return std::nullopt;
  }
  // Declared before setjmp, so that a jump back from libpng does not pass over their construction.
  PngImage image;
  std::vector<png_bytep> rows;
  std::vector<uint8_t> data;
  // Returns 0 at first and non-zero when libpng reports an error in one of the calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "not a readable PNG";
    return std::nullopt;
  }
  png_set_read_fn(png, &input, ReadFromMemory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // Bounds the buffers before they are allocated: 4096 x 4096 pixels of three bytes are 50,331,648
  // bytes.
  if (width == 0 || height == 0 || width > 4096 || height > 4096) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "PNG size out of range";
    return std::nullopt;
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
  if (image.indexed) {
    png_colorp plte = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &plte, &count);
    for (int i = 0; i < count; ++i)
      image.palette.push_back({plte[i].red, plte[i].green, plte[i].blue});
    // Unpacks to one byte a pixel, without scaling the values. The copy into `indices` takes
    // `width` bytes a row, more than a packed row has.
    if (depth < 8) png_set_packing(png);
  } else {
    // These steps bring the other colour types to 8-bit RGB, three bytes a pixel.
    if (depth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
      if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
      png_set_gray_to_rgb(png);
    }
    // Alpha is dropped, not blended: a transparent pixel keeps its stored colour.
    png_set_strip_alpha(png);
  }
  // Has to follow the transformations and precede png_get_rowbytes, which then gives the size of
  // the converted rows.
  png_read_update_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  data.resize(rowBytes * height);
  rows.resize(height);
  // The rows point into `data`, so it must not be resized from here on.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = data.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  image.rgb.resize(pixels);
  if (image.indexed) {
    image.indices.resize(pixels);
    for (png_uint_32 y = 0; y < height; ++y)
      std::memcpy(image.indices.data() + y * width, rows[y], width);
    for (std::size_t i = 0; i < pixels; ++i) {
      // A palette may have fewer than 256 colours; an index beyond it shows as black in `rgb` but
      // stays unchanged in `indices`.
      const uint8_t index = image.indices[i];
      image.rgb[i] = index < image.palette.size() ? image.palette[index] : Rgb{0, 0, 0};
    }
  } else {
    // The copy below reads three bytes a pixel, so shorter rows are refused first.
    if (rowBytes < static_cast<std::size_t>(width) * 3) {
      error = "unsupported PNG pixel layout";
      return std::nullopt;
    }
    for (png_uint_32 y = 0; y < height; ++y)
      for (png_uint_32 x = 0; x < width; ++x)
        std::memcpy(image.rgb[y * width + x].data(), rows[y] + 3 * x, 3);
  }
  return image;
}

}  // namespace zp::issue
