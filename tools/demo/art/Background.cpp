#include "tools/demo/art/Background.h"

#include <algorithm>
#include <cmath>

#include "tools/demo/art/Painters.h"
#include "tools/demo/art/ReaderPalette.h"
#include "tools/demo/art/StrokeFont.h"

namespace zp::demo::art {

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// Areas where the reader draws text stay this dark (6-bit red at most ~10).
void PaintBase(RgbImage& img) {
  for (int y = 0; y < kH; ++y) {
    const float t = static_cast<float>(y) / kH;
    const Colour c = t < 0.5f ? Mix(Hex(0x1A0A24), Hex(0x12070E), t * 2)
                              : Mix(Hex(0x12070E), Hex(0x1E0A08), (t - 0.5f) * 2);
    for (int x = 0; x < kW; ++x) {
      const float dx = (x - kW * 0.5f) / (kW * 0.5f);
      const float dy = (y - kH * 0.5f) / (kH * 0.5f);
      const float vignette = 1.0f - 0.35f * Clamp01(dx * dx * 0.6f + dy * dy * 0.5f);
      img.At(x, y) = Scale(c, vignette);
    }
  }
}

void Rect(RgbImage& img, int x0, int y0, int x1, int y1, Colour c, float a) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) img.Blend(x, y, c, a);
}

void Frame(RgbImage& img, int x0, int y0, int x1, int y1, Colour light, Colour dark) {
  Rect(img, x0, y0, x1, y0, light, 1);
  Rect(img, x0, y0, x0, y1, light, 1);
  Rect(img, x0, y1, x1, y1, dark, 1);
  Rect(img, x1, y0, x1, y1, dark, 1);
  Rect(img, x0 + 1, y0 + 1, x1 - 1, y0 + 1, dark, 1);
  Rect(img, x0 + 1, y0 + 1, x0 + 1, y1 - 1, dark, 1);
  Rect(img, x0 + 1, y1 - 1, x1 - 1, y1 - 1, light, 1);
  Rect(img, x1 - 1, y0 + 1, x1 - 1, y1 - 1, light, 1);
}

void Diamond(RgbImage& img, float cx, float cy, float r, Colour c) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y) {
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const float d = std::fabs(x + 0.5f - cx) + std::fabs(y + 0.5f - cy);
      img.Blend(x, y, c, Clamp01(r - d + 0.5f));
    }
  }
}

}  // namespace

std::vector<uint8_t> PaintBackground() {
  RgbImage img(kW, kH);
  PaintBase(img);
  // A faint warm light in the middle of the text area.
  PaintGlow(img, kW * 0.5f, kH * 0.52f, 230.0f, Hex(0x140606), 0.9f);
  // Heading band: a deeper purple behind the magazine's name in gold.
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < kW; ++x)
      img.Blend(x, y, Hex(0x1E0C30), 0.55f * (1.0f - static_cast<float>(y) / 60.0f));
  }
  Mask name(kW, kH);
  DrawTextCentred(name, "ZEPHYRILLON", kW * 0.5f, 13.0f, 5.5f, 1.1f, 0.12f);
  const Mask glow = Blur(name, 6);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < kW; ++x) {
      img.At(x, y) = Add(img.At(x, y), Scale(Hex(0x8A3A10), glow.At(x, y) * 0.9f));
      img.Blend(x, y + 2, Hex(0x000000), name.At(x, y) * 0.6f);
    }
  }
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < kW; ++x) {
      const float a = name.At(x, y);
      if (a <= 0) continue;
      const float t = Clamp01((y - 13.0f) / 33.0f);
      const Colour gold = t < 0.5f ? Mix(Hex(0xFFF0B0), Hex(0xE8A030), t * 2)
                                   : Mix(Hex(0x9A5410), Hex(0xF0C050), (t - 0.5f) * 2);
      img.Blend(x, y, gold, a);
    }
  }
  Mask issue(kW, kH);
  DrawText(issue, "#51", 548.0f, 22.0f, 3.5f, 1.0f, 0.12f);
  DrawText(issue, "#51", 48.0f, 22.0f, 3.5f, 1.0f, 0.12f);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < kW; ++x) img.Blend(x, y, Hex(0xB0503A), issue.At(x, y));
  // Gold rule under the heading, fading toward both ends, with a jewel.
  for (int x = 0; x < kW; ++x) {
    const float fade = 1.0f - std::pow(std::fabs(x - kW * 0.5f) / (kW * 0.5f), 2.0f);
    img.Blend(x, 57, Hex(0xE0A040), fade * 0.9f);
    img.Blend(x, 58, Hex(0x6A3010), fade * 0.9f);
  }
  Diamond(img, kW * 0.5f, 57.5f, 5.0f, Hex(0xD09030));
  Diamond(img, kW * 0.5f, 57.5f, 2.0f, Hex(0xFFF0B0));
  // A bevelled frame round the text area, a faint rule between the two
  // contents columns and a tray behind the buttons.
  Frame(img, 6, 86, 633, 419, Hex(0x3A1A1A), Hex(0x080304));
  for (int y = 100; y <= 406; ++y) {
    const float fade = 1.0f - std::pow(std::fabs(y - 253.0f) / 153.0f, 2.0f);
    img.Blend(316, y, Hex(0x2A1410), fade * 0.8f);
  }
  Frame(img, 4, 424, 635, 473, Hex(0x4A2020), Hex(0x0A0404));
  Rect(img, 6, 426, 633, 471, Hex(0x160808), 0.6f);
  // Studs in the gaps beside the buttons (x 16 + 104 k, 89 wide).
  for (float cx : {10.0f, 112.5f, 216.5f, 320.5f, 424.5f, 528.5f, 630.0f})
    Diamond(img, cx, 448.5f, 3.0f, Hex(0xB07828));
  for (const auto& [cx, cy] :
       {std::pair{6.0f, 86.0f}, {633.0f, 86.0f}, {6.0f, 419.0f}, {633.0f, 419.0f}}) {
    // Small enough to stay clear of the text rows (y 96-415).
    Diamond(img, cx, cy, 3.0f, Hex(0xD09030));
    Diamond(img, cx, cy, 1.2f, Hex(0xFFF0B0));
  }
  std::vector<uint8_t> allowed = Join(WarmEntries(), RangeEntries(kPurpleFirst, kPurpleLast));
  allowed = Join(allowed, RangeEntries(kGoldFirst, kGoldLast));
  allowed = Join(allowed, GreyEntries());
  return MapToReaderPalette(img, allowed, true);
}

}  // namespace zp::demo::art
