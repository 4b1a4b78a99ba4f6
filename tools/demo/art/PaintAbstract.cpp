/*
 * Computes four pictures from formulas on the pixel position, each function filling a new image of
 * the requested size and returning it. The plasma and the interference picture add waves into one
 * number and look it up in a gradient. The lava lamp paints a backdrop first and blends glass, wax
 * and metal over it, while the tunnel turns distance from a centre into depth. They share no
 * state, so they can run in any order.
 */
#include <algorithm>
#include <cmath>

#include "tools/demo/art/Painters.h"

namespace zp::demo::art {

namespace {

constexpr float kPi = 3.14159265f;

float Fract(float v) { return v - std::floor(v); }

}  // namespace

RgbImage PaintPlasma(int w, int h) {
  RgbImage img(w, h);
  const std::vector<GradientStop> stops = {{0.00f, Hex(0x120A3A)}, {0.18f, Hex(0x5B1A8C)},
                                           {0.36f, Hex(0xD2407A)}, {0.52f, Hex(0xFF9A3C)},
                                           {0.66f, Hex(0xFFE7A0)}, {0.80f, Hex(0x3FA7A8)},
                                           {0.92f, Hex(0x1C3F7A)}, {1.00f, Hex(0x120A3A)}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      const float dx = fx - w * 0.62f;
      const float dy = fy - h * 0.40f;
      float v = std::sin(fx * 0.0105f + 1.3f) + std::sin(fy * 0.0131f + fx * 0.0047f) +
                std::sin(std::sqrt(dx * dx + dy * dy) * 0.0185f) +
                std::sin((fx * 0.7f - fy * 1.1f) * 0.0082f + 2.0f);
      // The four sines add up to -4..4, which becomes 0..1.6 and wraps at 1. The gradient begins
      // and ends with the same colour, so the wrap leaves no edge; keep those two stops equal. A v
      // of 2 gives 1.2, hence t = 0.2.
      const float t = Fract((v + 4.0f) / 8.0f * 1.6f);
      img.At(x, y) = EvalGradient(stops, t);
    }
  }
  return img;
}

RgbImage PaintInterference(int w, int h) {
  RgbImage img(w, h);
  const std::vector<GradientStop> stops = {{0.0f, Hex(0x02061A)},
                                           {0.35f, Hex(0x0B3A6E)},
                                           {0.6f, Hex(0x1F8FB0)},
                                           {0.8f, Hex(0x9BE7E0)},
                                           {1.0f, Hex(0xFFFFF0)}};
  const float ax = w * 0.33f, ay = h * 0.42f, bx = w * 0.70f, by = h * 0.60f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float d1 = std::sqrt((fx - ax) * (fx - ax) + (fy - ay) * (fy - ay));
      const float d2 = std::sqrt((fx - bx) * (fx - bx) + (fy - by) * (fy - by));
      // Two ring patterns, each repeating about every 108 pixels whatever the image size. Their
      // sum lies in -2..2 and is then rounded down to 28ths: 0.1 gives 14.7, so t is 14/28 = 0.5.
      const float v = std::cos(d1 * 0.058f) + std::cos(d2 * 0.058f);
      // Banded like a copper gradient: fewer distinct shades, longer runs.
      const float t = std::floor((v + 2.0f) / 4.0f * 28.0f) / 28.0f;
      img.At(x, y) = EvalGradient(stops, t);
    }
  }
  return img;
}

RgbImage PaintLavaLamp(int w, int h) {
  // A lava lamp: warm wax drops rising in a tapered glass between a metal cap
  // and base, glowing into a dark room.
  RgbImage img(w, h);
  PaintSky(img, h, Hex(0x0A0612), Hex(0x140A1A), Hex(0x1A0C10));
  const float cx = w * 0.5f;
  // The lamp is measured for a height of 480. Its widths scale by the height too, so it keeps its
  // shape at any aspect ratio.
  const float sy = h / 480.0f;
  PaintGlow(img, cx, h * 0.55f, 190.0f * sy, Hex(0x6A2410), 0.55f);
  const float glassTop = 70 * sy, glassBottom = 400 * sy;
  auto glassRadius = [&](float y) {
    const float t = (y - glassTop) / (glassBottom - glassTop);
    return (55.0f + 60.0f * std::sin(t * 2.2f)) * sy;  // widest low down
  };
  struct Drop {
    float x, y, r;
  };
  Rng rng(51051);
  std::vector<Drop> drops;
  for (int i = 0; i < 8; ++i) {
    const float y = glassTop + (glassBottom - glassTop) * (0.12f + 0.8f * rng.Unit());
    const float room = glassRadius(y) * 0.55f;
    // Braces evaluate left to right, so each drop draws y, then x, then its radius; another order
    // would change the picture.
    drops.push_back({cx + room * (2 * rng.Unit() - 1), y, (9.0f + 12.0f * rng.Unit()) * sy});
  }
  drops.push_back({cx, glassBottom + 10 * sy, 44.0f * sy});  // the pool at the bottom
  const std::vector<GradientStop> wax = {
      {0.0f, Hex(0x6A0A2A)}, {0.5f, Hex(0xE0401A)}, {0.8f, Hex(0xFF9A2A)}, {1.0f, Hex(0xFFE6A0)}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fy = static_cast<float>(y), fx = static_cast<float>(x);
      if (fy >= glassTop && fy <= glassBottom) {
        const float r = glassRadius(fy);
        const float u = (fx - cx) / r;  // -1..1 across the glass
        if (std::fabs(u) < 1.0f) {
          float field = 0;
          for (const Drop& d : drops) {
            const float dx = fx - d.x, dy = fy - d.y;
            // About 1 at the edge of a lone drop and higher inside. Contributions of neighbouring
            // drops add up, so the gap between close ones also passes 1 and they flow together.
            // The added 1 prevents a division by zero at a drop's centre.
            field += d.r * d.r / (dx * dx + dy * dy + 1.0f);
          }
          Colour c = Mix(Hex(0x5A1050), Hex(0x2A0620), std::fabs(u));
          c = Mix(c, EvalGradient(wax, Clamp01((field - 1.0f) * 0.25f + 0.5f)),
                  SmoothStep(0.85f, 1.05f, field));
          // Glass: darker toward its rim, a highlight down the left side.
          c = Scale(c, 1.0f - 0.45f * u * u);
          c = Add(c, Scale(Hex(0xFFD8E0), 0.35f * SmoothStep(0.12f, 0.0f, std::fabs(u + 0.6f))));
          // (1 - |u|) * r is roughly the distance to the glass wall in pixels, so only the last
          // pixel is partly covered and the edge looks smooth.
          img.Blend(x, y, c, Clamp01((1.0f - std::fabs(u)) * r));
        }
      }
      // Cap above the glass and base below it, brushed metal.
      auto metal = [&](float y0, float y1, float r0, float r1) {
        if (fy < y0 || fy > y1) return;
        const float t = (fy - y0) / (y1 - y0);
        const float r = r0 + (r1 - r0) * t;
        const float u = (fx - cx) / r;
        if (std::fabs(u) >= 1.0f) return;
        // Brightest at u = -0.35. Near the right rim the base of the power drops to -0.35, which
        // is defined only because the exponent is a whole number; a fractional one would give NaN
        // there.
        const float shine = 0.35f + 0.65f * std::pow(1.0f - std::fabs(u + 0.35f), 3.0f);
        const Colour c = Scale(Mix(Hex(0x8A8A9A), Hex(0x3A3440), t * 0.5f), std::max(0.15f, shine));
        img.Blend(x, y, Add(c, Scale(Hex(0x4A1A0A), 0.5f * (1.0f - t))),
                  Clamp01((1.0f - std::fabs(u)) * r));
      };
      metal(20 * sy, glassTop, 30 * sy, 56 * sy);
      metal(glassBottom, 470 * sy, 78 * sy, 135 * sy);
    }
  }
  return img;
}

RgbImage PaintTunnel(int w, int h) {
  RgbImage img(w, h);
  const float cx = w * 0.54f, cy = h * 0.46f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = x - cx, dy = (y - cy) * 1.08f;
      const float r = std::sqrt(dx * dx + dy * dy) + 0.001f;
      const float a = std::atan2(dy, dx) / (2 * kPi) + 0.5f;
      const float depth = 2600.0f / r;
      // Twelve sectors to a turn: an even number, so the checker's parity still matches where the
      // angle wraps from 1 to 0. At r = 100 the depth is 26, which shifts u by 0.52 and puts v at
      // 9.1.
      const float u = a * 12.0f + depth * 0.02f;  // gentle twist
      const float v = depth * 0.35f;
      const bool checker =
          (static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v))) % 2 == 0;
      const Colour base = checker ? Hex(0x2F6BD8) : Hex(0xE8A53A);
      // Light falls off into the depth; a rim near the viewer brightens.
      const float light = Clamp01((r - 18.0f) / 260.0f);
      const float rim = 0.75f + 0.25f * std::cos(a * 2 * kPi * 2.0f + 1.0f);
      Colour c = Scale(base, std::pow(light, 1.3f) * rim);
      const float haze = SmoothStep(60.0f, 0.0f, r);
      // Mixed in after the lighting, because light is zero within 18 pixels of the centre and
      // would leave it black.
      c = Mix(c, Hex(0x6A1F7A), haze * 0.6f);
      img.At(x, y) = c;
    }
  }
  return img;
}

}  // namespace zp::demo::art
