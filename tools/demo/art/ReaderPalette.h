// The reader's palette as the demo issue sets it up: the background's colour
// map (which supplies entries 0x00-0x0E, 0x10-0x1F and 0xC1-0xFF) and the
// palette the reader shows articles and inline pictures with.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/demo/art/Raster.h"

namespace zp::demo::art {

// Ramps of the colour map, darkest first.
inline constexpr uint8_t kWarmRamp[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                        0x0B, 0x0C, 0x0D, 0x0E, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                                        0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
inline constexpr uint8_t kPurpleFirst = 0xC1, kPurpleLast = 0xCC;
inline constexpr uint8_t kGoldFirst = 0xCD, kGoldLast = 0xE0;
inline constexpr uint8_t kBlueFirst = 0xE2, kBlueLast = 0xF9;
inline constexpr uint8_t kGreyFirst = 0x21, kGreyLast = 0xBF;  // 62 falling to 0

// 256 x (r, g, b), 8-bit components whose top six bits are the reader's values.
std::array<uint8_t, 768> BackgroundColourMap();
// 256 x (r, g, b), 6-bit components.
std::array<uint8_t, 768> ReaderPalette();

// Maps an RGB picture onto the nearest of the given reader-palette entries;
// with `dither`, a 4x4 ordered pattern spreads the steps between levels.
std::vector<uint8_t> MapToReaderPalette(const RgbImage& image, const std::vector<uint8_t>& allowed,
                                        bool dither = false);

// Entry lists for MapToReaderPalette.
std::vector<uint8_t> GreyEntries();
std::vector<uint8_t> RangeEntries(uint8_t first, uint8_t last);
std::vector<uint8_t> WarmEntries();
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b);

}  // namespace zp::demo::art
