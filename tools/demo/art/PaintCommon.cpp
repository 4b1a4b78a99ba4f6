/*
 * Backdrop steps that draw into an image the caller owns. The sky overwrites every pixel and so
 * has to come first; stars and glows are then laid over what is there.
 */
#include <algorithm>
#include <cmath>

#include "tools/demo/art/Painters.h"

namespace zp::demo::art {

// Reaches the middle colour at 60% of the way to the horizon. Rows below the horizon keep the
// bottom colour, as does the whole image when horizon is zero or negative.
void PaintSky(RgbImage& img, int horizon, Colour top, Colour middle, Colour bottom) {
  for (int y = 0; y < img.height; ++y) {
    const float t =
        horizon > 0 ? Clamp01(static_cast<float>(y) / static_cast<float>(horizon)) : 1.0f;
    const Colour c = t < 0.6f ? Mix(top, middle, t / 0.6f) : Mix(middle, bottom, (t - 0.6f) / 0.4f);
    for (int x = 0; x < img.width; ++x) img.At(x, y) = c;
  }
}

void PaintStars(RgbImage& img, uint64_t seed, int count, int maxY) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const int x = rng.Range(0, img.width - 1);
    const int y = rng.Range(0, std::max(0, maxY - 1));
    // Multiplying two random numbers favours small values, so few stars are bright enough for the
    // cross of light below.
    const float b = 0.35f + 0.65f * rng.Unit() * rng.Unit();
    const Colour star = Mix(Hex(0xBFD0FF), Hex(0xFFF4D0), rng.Unit());
    img.Blend(x, y, star, b);
    if (b > 0.8f) {
      img.Blend(x + 1, y, star, b * 0.4f);
      img.Blend(x - 1, y, star, b * 0.4f);
      img.Blend(x, y + 1, star, b * 0.4f);
      img.Blend(x, y - 1, star, b * 0.4f);
    }
  }
}

void PaintGlow(RgbImage& img, float cx, float cy, float radius, Colour colour, float strength) {
  // At three radii the glow has fallen to exp(-9), about 0.0001, so the box cuts off nothing
  // visible.
  const int x0 = std::max(0, static_cast<int>(cx - radius * 3));
  const int x1 = std::min(img.width - 1, static_cast<int>(cx + radius * 3));
  const int y0 = std::max(0, static_cast<int>(cy - radius * 3));
  const int y1 = std::min(img.height - 1, static_cast<int>(cy + radius * 3));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = (static_cast<float>(x) - cx) / radius;
      const float dy = (static_cast<float>(y) - cy) / radius;
      const float g = strength * std::exp(-(dx * dx + dy * dy));
      Colour& p = img.At(x, y);
      p = Add(p, Scale(colour, g));
    }
  }
}

}  // namespace zp::demo::art
