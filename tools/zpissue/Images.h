// Picture formats of the issue: PCX (full-screen pictures), CEL (inline
// pictures), IFF PBM (the background), and PNG as an input for all three.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zp::issue {

using Rgb = std::array<uint8_t, 3>;

// A decoded PNG: RGB pixels always; palette indices as well when indexed.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> rgb;
  bool indexed = false;
  std::vector<uint8_t> indices;
  std::vector<Rgb> palette;  // 8-bit components
};

// Reads a PNG from a file or from its bytes; nullopt with `error` set when it
// cannot be read.
std::optional<PngImage> ReadPng(const std::filesystem::path& path, std::string& error);
std::optional<PngImage> ReadPng(std::span<const uint8_t> bytes, std::string& error);
bool IsPngFile(std::span<const uint8_t> bytes);
// Why a file is refused that is neither `wanted` (PCX, CEL, IFF) nor a PNG:
// names a picture format it has the signature of (GIF, JPEG, BMP, ...).
std::string NotThisFormat(std::span<const uint8_t> bytes, const std::string& wanted);

// One palette index a pixel with a palette of up to 256 8-bit colours.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette{};  // 8-bit components
};

// Reduces an RGB image to at most `colours` (up to 256): exact when it has
// that few, median cut otherwise. The palette's first entries are used.
IndexedImage ReduceColours(int width, int height, const std::vector<Rgb>& rgb,
                           std::size_t colours = 256);
// The palette index nearest to each pixel; `palette6` has 6-bit components.
std::vector<uint8_t> MapToPalette(const std::vector<Rgb>& rgb, std::span<const uint8_t> palette6);

// ---- PCX: version 5, RLE, 8 bits, one plane, 256-colour palette at the end ----
std::vector<uint8_t> EncodePcx(const IndexedImage& image);
// Checks a PCX as the reader shows it: 640x480, or 320x200 when `allowSmall`;
// returns an error message, empty when fine.
std::string CheckPcx(std::span<const uint8_t> pcx, bool allowSmall);

// ---- CEL: 32-byte header (0x9119), 768-byte 6-bit palette, w*h pixels ----
inline constexpr std::size_t kCelHeaderSize = 800;
std::vector<uint8_t> EncodeCel(int width, int height, std::span<const uint8_t> pixels,
                               std::span<const uint8_t> palette6);
std::string CheckCel(std::span<const uint8_t> cel);
// Width and height of a checked CEL.
std::pair<int, int> CelSize(std::span<const uint8_t> cel);

// ---- IFF PBM in the reader's fixed layout ----
inline constexpr std::size_t kIffSize = 308024;
inline constexpr std::size_t kIffColourMapAt = 48;
std::vector<uint8_t> EncodeIff(std::span<const uint8_t> pixels640x480,
                               std::span<const uint8_t> colourMap768);
std::string CheckIff(std::span<const uint8_t> iff);

}  // namespace zp::issue
