// The pictures as the reader shows them, as indexed images with the
// colours they are shown in: full-screen PCX pictures with their own palette,
// inline CEL pictures and the background with MasterPalette.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/Tables.h"
#include "front/display/DisplayImage.h"

namespace zp::exporter {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;          // width * height palette indices
  std::array<uint32_t, 256> colours{};  // 0xAARRGGBB of each index
};

// A PCX as the picture viewer lays it out: the run-length data fill the
// screen linearly from its first pixel, whatever the header's width; 320x200
// when the header asks for the small mode (vertical resolution 200 or Ymax
// 199), 640x480 otherwise; the palette is the stream's last 768 bytes (8-bit
// components). Too short for a header and a palette: nullopt with `error`.
std::optional<IndexedPicture> DecodePcx(std::span<const uint8_t> pcx, std::string& error);

// A CEL picture drawn with `palette` (its own palette is not used).
std::optional<IndexedPicture> DecodeCel(std::span<const uint8_t> cel, const Palette& palette,
                                        std::string& error);

// The background's pixel body, 824 bytes behind `offset`, drawn with `palette`.
std::optional<IndexedPicture> DecodeBackground(std::span<const uint8_t> archive, uint32_t offset,
                                               const Palette& palette, std::string& error);

front::DisplayImage ToDisplayImage(const IndexedPicture& picture);

}  // namespace zp::exporter
