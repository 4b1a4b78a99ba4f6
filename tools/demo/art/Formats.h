// Byte layouts of the demo's picture files: PCX (version 5, RLE, 8 bits, one
// plane, 256-colour palette at the end), Autodesk Animator CEL and the
// background's IFF PBM.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/demo/art/Raster.h"

namespace zp::demo::art {

std::vector<uint8_t> EncodePcx(const IndexedImage& image);

// palette6: 256 x (r, g, b), 6-bit components.
std::vector<uint8_t> EncodeCel(int width, int height, const std::vector<uint8_t>& pixels,
                               const std::array<uint8_t, 768>& palette6);

// 640x480 body of palette indices; colourMap8: 256 x (r, g, b), 8-bit.
std::vector<uint8_t> EncodeIffPbm(const std::vector<uint8_t>& body,
                                  const std::array<uint8_t, 768>& colourMap8);

}  // namespace zp::demo::art
