// Whether the reader's own drawing stands out from the issue's background,
// and how well its palette shows an inline picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/Tables.h"

namespace zp::issue {

// An sRGB component (0-1) in linear light.
double LinearLight(double srgb);
// Relative luminance (0-1) of a colour with 8-bit sRGB components.
double Luminance8(const std::array<uint8_t, 3>& rgb);

// Contrast ratio of two colours (6-bit components) by their relative
// luminance in sRGB: (lighter + 0.05) / (darker + 0.05), 1 to 21.
double ContrastRatio(const uint8_t* rgb6a, const uint8_t* rgb6b);

// Below these the builder refuses (unreadable) and warns (hard to read):
// text at 3:1, the pointers and the buttons' large lettering and icons at 2:1.
inline constexpr double kUnreadableContrast = 1.5;
inline constexpr double kLowTextContrast = 3.0;
inline constexpr double kLowShapeContrast = 2.0;
// Share of an area's pixels whose contrast counts: the figure of an area is
// the contrast that all but this share of its background pixels reach.
inline constexpr double kContrastShare = 0.1;

struct ContrastFinding {
  uint8_t slot = 0;
  std::string use;   // "contents titles"
  std::string area;  // "the text area"
  double contrast = 0;
  bool text = true;    // text, or a pointer or button shape
  bool area10 = true;  // measured on the worst tenth of an area (else one pair)
};

// Whether the reader draws text at screen pixel (x, y): the status line and
// the text area of the contents, articles and the music menu.
bool UnderReaderText(int x, int y);

// Every colour the reader draws with, against the background pixels (640 x
// 480 palette indices) where it is drawn, with `master` as the palette.
std::vector<ContrastFinding> MeasureContrasts(const Palette& master,
                                              std::span<const uint8_t> pixels);

// The worst colour error of an inline picture shown with `master`: the
// largest distance (8-bit RGB, 0-441) between a pixel's own colour and the
// reader's colour of its index.
struct ColourError {
  double worst = 0;
  int x = 0, y = 0;
  uint32_t wanted = 0, shown = 0;  // 0xRRGGBB
};
ColourError WorstColourError(const Palette& master, std::span<const uint8_t> indices, int width,
                             std::span<const std::array<uint8_t, 3>> wanted);
inline constexpr double kColourErrorWarning = 48;

}  // namespace zp::issue
