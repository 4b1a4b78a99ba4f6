/*
 * Paints five landscapes, each on a sky that is laid down first because it fills the whole image.
 * The terrain is traced column by column from near to far, so each row is painted once by the
 * nearest ground. Mountains and dunes work the other way, with far layers first and nearer ones
 * covering them. The two sunsets split at the horizon: sun and sky details above, a formula for
 * each pixel of water or grid below.
 */
#include <algorithm>
#include <cmath>

#include "tools/demo/art/Painters.h"

namespace zp::demo::art {

namespace {

float Ridge1d(float x, uint32_t seed, int octaves) { return Fbm(x, 0.5f, seed, octaves, 0.5f); }

}  // namespace

RgbImage PaintTerrain(int w, int h) {
  RgbImage img(w, h);
  const int horizon = h * 42 / 100;
  PaintSky(img, horizon + 40, Hex(0x1B3A78), Hex(0x6E9AD0), Hex(0xF2C89A));
  const float sunX = w * 0.7f, sunY = horizon - 30.0f;
  PaintGlow(img, sunX, sunY, 90.0f, Hex(0xFFB060), 0.45f);
  PaintGlow(img, sunX, sunY, 16.0f, Hex(0xFFF2D0), 1.2f);
  // The power flattens low ground and steepens peaks: a noise value of 0.5 gives a height of about
  // 113, 0.7 about 237.
  auto height = [](float x, float z) {
    const float n = Fbm(x * 0.0045f, z * 0.0045f, 3, 6, 0.48f);
    return std::pow(n, 2.2f) * 520.0f;
  };
  const float camX = 0.0f, camZ = 0.0f, camH = 190.0f;
  const float focal = w * 0.7f;
  for (int col = 0; col < w; ++col) {
    const float dx = (col - w * 0.5f) / focal;
    int yTop = h;  // lowest row not yet painted from the bottom up
    Colour previous{};
    bool first = true;
    // Steps lengthen with distance, from about 0.7 to 16, since far ground takes up fewer rows.
    for (float z = 30.0f; z < 2600.0f; z += 0.5f + z * 0.006f) {
      const float wx = camX + dx * z, wz = camZ + z;
      const float hgt = height(wx, wz);
      // Ground as high as the camera lands on the horizon, lower ground below it. With w = 640, a
      // height of 100 at z = 200 lies 90 * 448 / 200 * 0.55, about 110 rows under it.
      const int ys = static_cast<int>(horizon + (camH - hgt) * focal / z * 0.55f);
      // Positive where the ground rises to the right or away from the viewer; such slopes are
      // darkened.
      const float slope = height(wx + 6.0f, wz) - hgt + (hgt - height(wx, wz - 6.0f)) * 0.6f;
      Colour c;
      if (hgt < 40.0f)
        c = Mix(Hex(0x2F5A2A), Hex(0x4E7A34), hgt / 40.0f);
      else if (hgt < 170.0f)
        c = Mix(Hex(0x4E7A34), Hex(0x7A6248), (hgt - 40.0f) / 130.0f);
      else
        c = Mix(Hex(0x7A6248), Hex(0x9A9088), Clamp01((hgt - 170.0f) / 70.0f));
      c = Mix(c, Hex(0xF0F2FA),
              SmoothStep(225.0f, 250.0f, hgt + 30.0f * ValueNoise(wx * 0.05f, wz * 0.05f, 8)));
      const float light = Clamp01(0.78f - slope * 0.05f);
      c = Scale(c, 0.35f + 0.75f * light);
      const float fog = SmoothStep(300.0f, 2600.0f, z);
      c = Mix(c, Hex(0xC8B8B0), fog * 0.85f);
      if (first) previous = c;
      first = false;
      // Samples come nearest first, so one that doesn't rise above yTop is hidden by ground
      // already painted.
      if (ys < yTop) {
        // Shade the newly seen span from this sample's colour to the last one.
        const int top = std::max(ys, 0);
        for (int y = top; y < yTop; ++y) {
          // Measured from the unclipped ys, so a span that starts above the image keeps its proper
          // shading. t is 0 at the top, giving this sample's colour, and nears 1 at the bottom.
          const float t =
              yTop - ys > 1 ? static_cast<float>(y - ys) / static_cast<float>(yTop - ys) : 0.0f;
          img.At(col, y) = Mix(c, previous, t);
        }
        yTop = top;
        if (yTop == 0) break;
      }
      // Updated for hidden samples too, so a ridge emerging behind a hill blends from the ground
      // just before it, not from the hill.
      previous = c;
    }
  }
  return img;
}

RgbImage PaintMountains(int w, int h) {
  RgbImage img(w, h);
  const int horizon = h * 62 / 100;
  PaintSky(img, horizon, Hex(0x1A1040), Hex(0x8A3A6A), Hex(0xFFB070));
  const float sunX = w * 0.38f, sunY = horizon - 150.0f;
  PaintGlow(img, sunX, sunY, 140.0f, Hex(0xFF9050), 0.35f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = x - sunX, dy = y - sunY;
      const float d = std::sqrt(dx * dx + dy * dy);
      img.Blend(x, y, Hex(0xFFF0C0), Clamp01(34.0f - d));
    }
  }
  const Colour nearColour = Hex(0x120818), farColour = Hex(0xB0628A);
  const int layers = 6;
  // From the farthest layer (t = 0) to the nearest (t = 1). The order matters, because each layer
  // is filled down to the bottom of the image and covers those behind it.
  for (int i = 0; i < layers; ++i) {
    const float t = static_cast<float>(i) / (layers - 1);
    const Colour c = Mix(farColour, nearColour, std::pow(t, 0.8f));
    const float base = horizon - 70.0f + t * 230.0f;
    const float amp = 90.0f + 50.0f * t;
    const float freq = 0.004f + 0.003f * t;
    for (int x = 0; x < w; ++x) {
      const float n = Ridge1d(x * freq + i * 13.0f, 100u + static_cast<uint32_t>(i), 5);
      const float top = base - amp * (n - 0.3f);
      for (int y = std::max(0, static_cast<int>(top)); y < h; ++y) {
        const float mist =
            SmoothStep(top, top + 120.0f, static_cast<float>(y)) * (1.0f - t) * 0.18f;
        // Coverage of the crest's pixel: a top of 100.25 gives row 100 an alpha of 0.75 and row
        // 101 the full 1.
        const float a = Clamp01(static_cast<float>(y) + 1.0f - top);
        img.Blend(x, y, Mix(c, Hex(0xFFC0A0), mist), a);
      }
    }
  }
  return img;
}

RgbImage PaintDesert(int w, int h) {
  RgbImage img(w, h);
  const int horizon = h * 58 / 100;
  PaintSky(img, horizon, Hex(0x02031A), Hex(0x0E1A4A), Hex(0x3A4A7A));
  PaintStars(img, 90210, 380, horizon);
  const float mx = w * 0.76f, my = h * 0.2f, mr = 38.0f;
  PaintGlow(img, mx, my, 80.0f, Hex(0x5A6A9A), 0.35f);
  for (int y = static_cast<int>(my - mr - 2); y <= static_cast<int>(my + mr + 2); ++y) {
    for (int x = static_cast<int>(mx - mr - 2); x <= static_cast<int>(mx + mr + 2); ++x) {
      const float d = std::sqrt((x - mx) * (x - mx) + (y - my) * (y - my));
      const float crater = ValueNoise(x * 0.09f, y * 0.09f, 12);
      img.Blend(x, y, Mix(Hex(0xE8E4D0), Hex(0xB8B4A8), SmoothStep(0.5f, 0.8f, crater)),
                Clamp01(mr - d));
    }
  }
  for (int i = 0; i < 5; ++i) {
    const float t = i / 4.0f;
    const float base = horizon - 20.0f + t * 190.0f;
    const float amp = 22.0f + 26.0f * t;
    const Colour lit = Mix(Hex(0x5A5A7A), Hex(0x9A7A5A), t);
    const Colour shadow = Mix(Hex(0x2A2A4A), Hex(0x2A1A22), t);
    for (int x = 0; x < w; ++x) {
      const float ph = x * (0.008f + 0.004f * t) + i * 1.7f;
      const float ridge = std::sin(ph) + 0.45f * std::sin(ph * 2.3f + 1.0f);
      // The derivative of ridge with respect to ph, the factor 2.3 coming from the inner term.
      // Change the two lines together, or light and shadow will no longer follow the dune's shape.
      const float slope = std::cos(ph) + 0.45f * 2.3f * std::cos(ph * 2.3f + 1.0f);
      const float top = base - amp * ridge;
      const Colour c = Mix(shadow, lit, SmoothStep(-1.3f, 1.3f, slope));
      for (int y = std::max(0, static_cast<int>(top)); y < h; ++y) {
        const float fade = SmoothStep(top, top + 90.0f, static_cast<float>(y));
        img.Blend(x, y, Mix(c, Scale(c, 0.55f), fade), Clamp01(y + 1.0f - top));
      }
    }
  }
  return img;
}

RgbImage PaintSeaSunset(int w, int h) {
  RgbImage img(w, h);
  const int horizon = h * 55 / 100;
  PaintSky(img, horizon, Hex(0x2A1450), Hex(0xD0507A), Hex(0xFFC070));
  const float sunX = w * 0.5f, sunY = horizon - 38.0f, sunR = 46.0f;
  PaintGlow(img, sunX, sunY, 160.0f, Hex(0xFF8040), 0.3f);
  // The sun reaches 8 rows below the horizon; ending the loop there cuts it off so that it appears
  // to be setting.
  for (int y = 0; y < horizon; ++y) {
    for (int x = 0; x < w; ++x) {
      const float d = std::sqrt((x - sunX) * (x - sunX) + (y - sunY) * (y - sunY));
      img.Blend(x, y, Mix(Hex(0xFFF8D8), Hex(0xFFC060), Clamp01((y - sunY + sunR) / (2 * sunR))),
                Clamp01(sunR - d));
      // Long thin clouds.
      const float band = Fbm(x * 0.004f, y * 0.05f, 33, 4);
      const float cl =
          SmoothStep(0.55f, 0.75f, band) * SmoothStep(0.0f, 80.0f, static_cast<float>(y)) *
          (1.0f - SmoothStep(horizon - 60.0f, static_cast<float>(horizon), static_cast<float>(y)));
      img.Blend(x, y, Mix(Hex(0x6A2A5A), Hex(0xFF9A7A), Clamp01(1.0f - std::fabs(x - sunX) / w)),
                cl * 0.8f);
    }
  }
  for (int y = horizon; y < h; ++y) {
    const float t = static_cast<float>(y - horizon) / (h - horizon);
    const Colour water = Mix(Hex(0xB05070), Hex(0x1A0A30), std::pow(t, 0.6f));
    for (int x = 0; x < w; ++x) {
      Colour c = water;
      const float spread = 20.0f + t * 140.0f;
      const float stripe = std::sin(y * 0.9f + std::sin(x * 0.02f + y * 0.3f) * 2.0f);
      // Falls from 1 under the sun to 0 at spread, which widens toward the viewer. Halfway down
      // spread is 90, so 45 columns off gives 0.5 and a glitter strength of 0.5 * 0.7 = 0.35.
      const float near = Clamp01(1.0f - std::fabs(x - sunX) / spread);
      if (stripe > 0.2f) c = Mix(c, Hex(0xFFD890), near * (1.0f - t * 0.6f));
      img.At(x, y) = c;
    }
  }
  return img;
}

RgbImage PaintRetroSunset(int w, int h) {
  RgbImage img(w, h);
  const int horizon = h * 60 / 100;
  PaintSky(img, horizon, Hex(0x0A0420), Hex(0x5A1060), Hex(0xFF6A5A));
  PaintStars(img, 1984, 70, horizon / 2);
  const float sunX = w * 0.5f, sunY = horizon - h * 0.22f, sunR = h * 0.25f;
  PaintGlow(img, sunX, sunY, sunR * 1.3f, Hex(0xFF3A7A), 0.35f);
  // A 320x200 screen is shown at 4:3, so its pixels are 1.2 times as tall as
  // wide: the sun is drawn that much wider to look round.
  const float pixelAspect = (w == 320 && h == 200) ? 1.2f : 1.0f;
  for (int y = 0; y < horizon; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = (x - sunX) / pixelAspect;
      const float d = std::sqrt(dx * dx + (y - sunY) * (y - sunY));
      const float v = (y - (sunY - sunR)) / (2 * sunR);
      // Horizontal gaps in the lower half, wider toward the bottom.
      const float gapPhase = std::fmod(y - sunY + 400.0f, 8.0f);
      // Out of every 8 rows the gap takes 1 at v = 0.45 and about 5 at v = 0.9.
      const bool gap = v > 0.45f && gapPhase < 1.0f + (v - 0.45f) * 9.0f;
      if (!gap) img.Blend(x, y, Mix(Hex(0xFFE85A), Hex(0xFF3A8A), Clamp01(v)), Clamp01(sunR - d));
    }
  }
  for (int x = 0; x < w; ++x) {
    const float n = Ridge1d(x * 0.03f, 8, 4);
    // The skyline stands at least 8 rows above the horizon; a noise value of 0.6 adds 17 more.
    const float top = horizon - 8.0f - 34.0f * std::max(0.0f, n - 0.35f) * 2.0f;
    for (int y = static_cast<int>(top); y < horizon; ++y)
      img.Blend(x, y, Hex(0x1A0630), Clamp01(y + 1.0f - top));
  }
  for (int y = horizon; y < h; ++y) {
    // Starts at 1, not 0, because the projection below divides by it.
    const float depth = static_cast<float>(y - horizon + 1);
    for (int x = 0; x < w; ++x) {
      Colour c = Mix(Hex(0x2A0838), Hex(0x0A0214), Clamp01(depth / (h - horizon)));
      const float worldX = (x - w * 0.5f) / depth * 40.0f;
      const float worldZ = 600.0f / depth;
      // Distance to the nearest lengthwise grid line, turned back into pixels so that lines keep
      // their thickness at any depth. They lie depth pixels apart: 50 columns at depth 50.
      const float lx =
          std::fabs(worldX / 40.0f - std::round(worldX / 40.0f)) * 40.0f * depth / 40.0f;
      // The same for the crosswise lines. One row covers about 600 / depth² of worldZ, hence the
      // division by that. Lines fall where 600 / depth is a multiple of 4: at depths 150, 75, 50
      // and so on.
      const float lz =
          std::fabs(worldZ / 4.0f - std::round(worldZ / 4.0f)) * 4.0f * depth * depth / 600.0f;
      const float line = std::max(Clamp01(1.2f - lx), Clamp01(1.2f - lz));
      // Fades the grid in over the first 14 rows, where its lines would crowd together.
      c = Mix(c, Hex(0xFF40C0), line * Clamp01(depth / 14.0f));
      img.At(x, y) = c;
    }
  }
  return img;
}

}  // namespace zp::demo::art
