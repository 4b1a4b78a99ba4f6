/*
 * Produces the complete issue folder that the tests build from. The committed texts are copied in
 * first, then the modules, pictures and background are computed from fixed formulas, encoded, and
 * written beside them, so the bytes to encode are the same on every run. Pixel and sample data
 * pass from the generators through the S3M, PCX, CEL, IFF or PNG encoder to a file. The PNG
 * writers and the plain byte reader and writer also serve tests directly.
 */
#include "tests/common/FixtureAssets.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/common/SourceTree.h"
#include "tools/demo/music/S3mWriter.h"
#include "tools/zpissue/Images.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

fs::path FixtureSource() { return SourceTree() / "tests/fixtures/small-issue"; }

// `data` holds the rows from top to bottom without padding and must have width * height *
// bytesPerPixel bytes, as the size is not checked. `palette` is null except for indexed pictures.
// The folder must exist already: both callers create it, since fopen does not.
void WritePng(const fs::path& path, int width, int height, int colourType, int bytesPerPixel,
              const std::vector<uint8_t>& data,
              const std::vector<std::array<uint8_t, 3>>* palette) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, where cleanup happens before a C++ exception is
  // thrown. `png`, `info` and `file` are set before this point because a local changed after
  // setjmp has no reliable value once the jump is taken.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("PNG write failed");
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> plte;
  // The palette has to be set before png_write_info, which writes the chunks that precede the
  // image data.
  if (palette) {
    for (const auto& c : *palette) plte.push_back({c[0], c[1], c[2]});
    png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
  }
  png_write_info(png, info);
  // Row y starts y * width * bytesPerPixel bytes in: for a 640-pixel RGB picture, row 2 starts at
  // 3840.
  for (int y = 0; y < height; ++y)
    png_write_row(png, data.data() + static_cast<std::size_t>(y) * width * bytesPerPixel);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// A 640x480 or 320x200 picture with some structure and many runs.
issue::IndexedImage Pattern(int width, int height, int seed) {
  issue::IndexedImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  // Blocks of 16x8 pixels share a value, which gives the encoders runs; pixels whose x * y is a
  // multiple of 97 break them. With seed 1, (20, 9) gives (1 ^ 1) * 7 + 1 = 1, while (0, 0) gives
  // 1 + 0xC3 = 196. Sums above 255 wrap.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.pixels[y * width + x] =
          static_cast<uint8_t>(((x / 16) ^ (y / 8)) * 7 + seed + ((x * y) % 97 == 0 ? 0xC3 : 0));
  // Red rises as green falls, so no two of the 256 entries are the same colour.
  for (int i = 0; i < 256; ++i) {
    image.palette[3 * i] = static_cast<uint8_t>(i);
    image.palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
    image.palette[3 * i + 2] = static_cast<uint8_t>((i * 37 + seed) & 0xFF);
  }
  return image;
}

// An S3M module the player loads: one pattern that plays a note of a sample
// of `sampleBytes` bytes.
std::vector<uint8_t> Module(std::size_t sampleBytes, uint8_t seed) {
  namespace music = demo::music;
  music::Module module;
  module.title = "fixture tune";
  module.channels = 2;
  music::Sample sample;
  sample.name = "fixture sample";
  // % binds tighter than ^: for seed 13, byte 40 is (520 % 251) ^ 1 = 18 ^ 1 = 19.
  for (std::size_t i = 0; i < sampleBytes; ++i)
    sample.data.push_back(static_cast<int8_t>((i * seed) % 251 ^ (i >> 5)));
  module.samples.push_back(sample);
  music::Pattern pattern;
  pattern.rows[0][0].note = 0x40;  // C-4
  // S3M numbers instruments from 1, with 0 meaning none, so 1 is the sample added above.
  pattern.rows[0][0].instrument = 1;
  module.patterns.push_back(pattern);
  module.orders = {0};
  return music::WriteS3m(module);
}

}  // namespace

// An empty file gives an empty vector; one that cannot be opened throws.
std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates missing parent folders and replaces whatever the file held before.
void WriteFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void WriteRgbPng(const fs::path& path, int width, int height,
                 const std::vector<std::array<uint8_t, 3>>& pixels) {
  // Flattens the pixels to consecutive R, G, B bytes, so pixel i starts at byte 3 * i.
  std::vector<uint8_t> data;
  for (const auto& p : pixels) data.insert(data.end(), p.begin(), p.end());
  fs::create_directories(path.parent_path());
  WritePng(path, width, height, PNG_COLOR_TYPE_RGB, 3, data, nullptr);
}

// One byte per pixel, each an index into `palette`; an index must be below the palette's size.
void WriteIndexedPng(const fs::path& path, int width, int height,
                     const std::vector<uint8_t>& indices,
                     const std::vector<std::array<uint8_t, 3>>& palette) {
  fs::create_directories(path.parent_path());
  WritePng(path, width, height, PNG_COLOR_TYPE_PALETTE, 1, indices, &palette);
}

void MakeFixtureIssue(const fs::path& dir) {
  fs::create_directories(dir);
  // overwrite_existing lets the fixture be made again in a folder that already has these files;
  // without it the copy would throw.
  fs::copy(FixtureSource(), dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  WriteFileBytes(dir / "music/one.s3m", Module(400, 13));
  WriteFileBytes(dir / "music/two.s3m", Module(4000, 7));
  // The seeds differ so that the two pictures, alike in size, can be told apart.
  WriteFileBytes(dir / "pictures/start1.pcx", issue::EncodePcx(Pattern(640, 480, 1)));
  WriteFileBytes(dir / "pictures/big.pcx", issue::EncodePcx(Pattern(640, 480, 2)));
  // Start picture 2: an RGB PNG of more than 256 colours (reduced by median cut).
  std::vector<std::array<uint8_t, 3>> rgb(640 * 480);
  // 32 steps of red, 32 of green and 3 of blue give 3,072 colours, as each 20x15 block contains
  // all three blues. The largest value, 31 * 8 = 248, still fits a byte.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      rgb[y * 640 + x] = {static_cast<uint8_t>(x / 20 * 8), static_cast<uint8_t>(y / 15 * 8),
                          static_cast<uint8_t>((x + y) % 3 * 100)};
  WriteRgbPng(dir / "pictures/start2.png", 640, 480, rgb);
  // The 320x200 picture: an RGB PNG of few colours (an exact palette).
  std::vector<std::array<uint8_t, 3>> small(320 * 200);
  // Eight steps across and eight down make 64 colours, well under the 256 a palette holds.
  for (int i = 0; i < 320 * 200; ++i)
    small[i] = {static_cast<uint8_t>((i % 320) / 40 * 30), 90,
                static_cast<uint8_t>((i / 320) / 25 * 30)};
  WriteRgbPng(dir / "pictures/small.png", 320, 200, small);
  // Inline picture A: a CEL of 40x30; B: a 48x32 RGB PNG.
  std::vector<uint8_t> cel(40 * 30);
  for (std::size_t i = 0; i < cel.size(); ++i) cel[i] = static_cast<uint8_t>(0x21 + i % 150);
  std::vector<uint8_t> celPalette(768);
  // Values stay within 0 to 63, the six-bit range of VGA palettes.
  for (std::size_t i = 0; i < 768; ++i) celPalette[i] = static_cast<uint8_t>(i % 64);
  WriteFileBytes(dir / "inline/a.cel", issue::EncodeCel(40, 30, cel, celPalette));
  std::vector<std::array<uint8_t, 3>> b(48 * 32);
  for (int i = 0; i < 48 * 32; ++i)
    b[i] = {static_cast<uint8_t>(i % 48 * 5), static_cast<uint8_t>(i / 48 * 8), 200};
  WriteRgbPng(dir / "inline/b.png", 48, 32, b);
  // Background: 640x480 IFF with a colour map of 8-bit values: a dark pattern
  // (the reader's greys 10 to 0), and in the slots the reader draws with the
  // colours the original issue has there, so that its text stays readable.
  issue::IndexedImage bg = Pattern(640, 480, 3);
  // Folds the pattern into slots 0xA4 to 0xBF, for example 200 to 0xA4 + 4 = 0xA8. None of the
  // reader's slots below lies in that range, so setting their colours leaves the picture
  // unchanged.
  for (uint8_t& p : bg.pixels) p = static_cast<uint8_t>(0xA4 + p % 28);
  const std::pair<uint8_t, std::array<uint8_t, 3>> readerSlots[] = {
      {0x01, {0, 0, 0}},    {0x06, {9, 4, 4}},    {0x11, {29, 14, 14}}, {0x12, {31, 15, 15}},
      {0x18, {42, 20, 20}}, {0x1F, {55, 27, 27}}, {0xC5, {27, 15, 39}}, {0xE1, {27, 39, 51}},
      {0xFA, {36, 36, 63}}, {0xFE, {52, 52, 52}}};
  // The table has six-bit values and the IFF colour map eight-bit ones, hence the shift: 42
  // becomes 168 and 63 becomes 252.
  for (const auto& [slot, rgb6] : readerSlots)
    for (int ch = 0; ch < 3; ++ch) bg.palette[3 * slot + ch] = static_cast<uint8_t>(rgb6[ch] << 2);
  WriteFileBytes(dir / "background.iff", issue::EncodeIff(bg.pixels, bg.palette));
}

}  // namespace zp::test
