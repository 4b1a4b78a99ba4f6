// Screens of the reviewed demos, each one of the effects the review describes.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/demo/art/InlinePainters.h"
#include "tools/demo/art/Painters.h"
#include "tools/demo/art/Sketch.h"
#include "tools/demo/art/StrokeFont.h"

namespace zp::demo::art {

namespace {

constexpr float kPi = 3.14159265f;

struct Vec3 {
  float x, y, z;
};

Vec3 Rotate(Vec3 v, float ax, float ay) {
  const float y1 = v.y * std::cos(ax) - v.z * std::sin(ax), z1 = v.y * std::sin(ax) + v.z * std::cos(ax);
  const float x2 = v.x * std::cos(ay) + z1 * std::sin(ay), z2 = -v.x * std::sin(ay) + z1 * std::cos(ay);
  return {x2, y1, z2};
}

}  // namespace

// Ébredés: the opening scene, the sun rising over the sea under the demo's
// name.
RgbImage PaintDemoSunrise(int w, int h) {
  Sketch s(w, h);
  const float horizon = 0.66f;
  s.Background(Sketch::Vertical(Hex(0x101848), Hex(0xF08850), 0.0f, horizon));
  s.Glow(0.5f, horizon, 0.3f, Hex(0x803020), 0.7f);
  s.Disc(0.5f, horizon, 0.2f, Hex(0xFFE090));
  s.Rect(0, horizon, 1, 1, Sketch::Vertical(Hex(0x402850), Hex(0x081030), horizon, 1.0f));
  // The sun's path on the waves.
  for (int i = 0; i < 7; ++i) {
    const float y = horizon + 0.03f + 0.045f * i, half = 0.12f - 0.012f * i;
    s.Rect(0.5f - half, y, 0.5f + half, y + 0.015f, Hex(0xF0C070));
  }
  s.Text("ÉBREDÉS", 0.5f, 0.12f, 0.16f, Hex(0xF8F0FF), 1.3f);
  return s.Take();
}

// Ébredés: raster bars behind a scroller waving along a sine.
RgbImage PaintSineScroller(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Solid(Hex(0x000000)));
  const Colour bars[] = {Hex(0xF04040), Hex(0xF0C040), Hex(0x4080F0), Hex(0xC060F0)};
  for (int i = 0; i < 4; ++i) {
    const float cy = 0.15f + 0.23f * i;
    s.Rect(0, cy - 0.07f, 1, cy + 0.07f, [c = bars[i], cy](float, float y) {
      return Scale(c, 1.0f - std::fabs(y - cy) / 0.07f);
    });
  }
  Mask m(w, h);
  const std::string text = "HELLO ";
  const float unit = h / 22.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const float x = 0.04f * w + i * unit * 5.5f;
    const float y = h * 0.42f + std::sin(i * 1.1f) * h * 0.2f;
    DrawText(m, text.substr(i, 1), x, y, unit, 1.4f);
  }
  RgbImage& img = s.Image();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      img.Blend(x + 1, y + 1, Hex(0x000000), m.At(x, y));
      img.Blend(x, y, Mix(Hex(0xFFFFFF), Hex(0x60F0F0), static_cast<float>(y) / h), m.At(x, y));
    }
  return s.Take();
}

// Lángoló Rácsok: the fire effect burning over a glowing grid.
RgbImage PaintFireGrid(int w, int h) {
  Sketch s(w, h);
  RgbImage& img = s.Image();
  const std::vector<GradientStop> fire = {
      {0.0f, Hex(0x000000)}, {0.3f, Hex(0x600000)}, {0.55f, Hex(0xE03000)}, {0.8f, Hex(0xF0C020)}, {1.0f, Hex(0xFFFFC0)}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fy = static_cast<float>(y) / h;
      const float n = Fbm(x * 8.0f / w, fy * 3.0f - 0.0f, 11, 4);
      const float heat = Clamp01(fy * 1.5f - 0.45f + (n - 0.5f) * 0.9f);
      img.At(x, y) = EvalGradient(fire, heat);
    }
  // The grid the flames stand on, in perspective.
  for (int i = 0; i <= 10; ++i) {
    const float x = i / 10.0f;
    s.Line(0.5f + (x - 0.5f) * 0.3f, 0.7f, x * 1.6f - 0.3f, 1.0f, 0.012f, Hex(0x40A0F0));
  }
  for (int i = 0; i < 5; ++i) {
    const float y = 0.7f + 0.3f * std::pow(i / 4.0f, 1.6f);
    s.Line(0, y, 1, y, 0.012f, Hex(0x40A0F0));
  }
  return s.Take();
}

// Lángoló Rácsok: the chequered floor flying towards a red horizon.
RgbImage PaintChequerFloor(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x200010), Hex(0xF04010), 0.0f, 0.45f));
  RgbImage& img = s.Image();
  const int horizon = h * 45 / 100;
  for (int y = horizon + 1; y < h; ++y) {
    const float depth = static_cast<float>(h) / (y - horizon);
    for (int x = 0; x < w; ++x) {
      const float u = (x - w * 0.5f) / h * depth * 1.5f;
      const float v = depth * 1.2f + 0.3f;
      const bool tile = (static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v))) % 2 == 0;
      const Colour c = tile ? Hex(0xF0E0D0) : Hex(0xC02020);
      img.At(x, y) = Mix(c, Hex(0xF04010), Clamp01(depth / 14.0f));
    }
  }
  return s.Take();
}

// Ötödik Dimenzió: the turning tesseract in wireframe, its inner cube
// smaller.
RgbImage PaintTesseract(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x000010), Hex(0x100830), 0.0f, 1.0f));
  std::vector<Point> p(16);
  for (int i = 0; i < 16; ++i) {
    const float x = i & 1 ? 1.f : -1.f, y = i & 2 ? 1.f : -1.f, z = i & 4 ? 1.f : -1.f, ww = i & 8 ? 1.f : -1.f;
    // Rotation in the x-w plane, then perspective from four dimensions to three.
    const float a = 0.5f;
    const float xr = x * std::cos(a) - ww * std::sin(a), wr = x * std::sin(a) + ww * std::cos(a);
    const float k = 1.0f / (2.6f - wr);
    const Vec3 v = Rotate({xr * k, y * k, z * k}, 0.55f, 0.7f);
    const float q = 1.0f / (2.8f - v.z);
    p[static_cast<std::size_t>(i)] = {0.5f + v.x * q * 0.9f * h / w, 0.5f + v.y * q * 0.9f};
  }
  for (int i = 0; i < 16; ++i)
    for (int bit = 1; bit < 16; bit <<= 1) {
      const int j = i | bit;
      if (j == i) continue;
      const Point a = p[static_cast<std::size_t>(i)], b = p[static_cast<std::size_t>(j)];
      s.Line(a.x, a.y, b.x, b.y, 0.022f, bit == 8 ? Hex(0xC060F0) : Hex(0x60E0F0));
    }
  for (const Point& q : p) s.Disc(q.x, q.y, 0.025f, Hex(0xFFFFFF));
  return s.Take();
}

// Ötödik Dimenzió: the dot sphere warping through a starfield.
RgbImage PaintDotSphere(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Solid(Hex(0x000008)));
  PaintStars(s.Image(), 19, w * h / 60, h);
  for (int lat = 1; lat < 10; ++lat)
    for (int lon = 0; lon < 16; ++lon) {
      const float th = lat * kPi / 10, ph = lon * 2 * kPi / 16;
      const float wobble = 1.0f + 0.12f * std::sin(3 * th + 2 * ph);
      Vec3 v{std::sin(th) * std::cos(ph) * wobble, std::cos(th) * wobble, std::sin(th) * std::sin(ph) * wobble};
      v = Rotate(v, 0.4f, 0.3f);
      const float q = 1.0f / (3.0f - v.z);
      const float bright = Clamp01(0.35f + 0.5f * (v.z + 1));
      s.Disc(0.5f + v.x * q * 1.05f * h / w, 0.5f + v.y * q * 1.05f, 0.008f + 0.01f * bright,
             Scale(Hex(0xF0F0A0), bright));
    }
  return s.Take();
}

// Csigaház: the demo's golden snail, its shell a spiral of chambers.
RgbImage PaintSnail(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x102040), Hex(0x305080), 0.0f, 1.0f));
  s.Rect(0, 0.86f, 1, 1, Hex(0x2A4A2A));
  // The body with its eye stalks.
  s.Polygon({{0.12f, 0.88f}, {0.2f, 0.74f}, {0.82f, 0.74f}, {0.9f, 0.88f}}, Hex(0xC8B890));
  s.Oval(0.83f, 0.76f, 0.06f, 0.1f, Hex(0xC8B890));
  s.Line(0.83f, 0.7f, 0.86f, 0.46f, 0.03f, Hex(0xC8B890));
  s.Line(0.86f, 0.7f, 0.93f, 0.5f, 0.03f, Hex(0xC8B890));
  s.Disc(0.86f, 0.46f, 0.03f, Hex(0x1A1A1A));
  s.Disc(0.93f, 0.5f, 0.03f, Hex(0x1A1A1A));
  // The shell: a logarithmic spiral whose turns shade from gold to brown.
  RgbImage& img = s.Image();
  const float cx = w * 0.45f, cy = h * 0.48f, r0 = h * 0.36f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, r = std::hypot(dx, dy);
      if (r > r0) continue;
      const float a = std::atan2(dy, dx);
      const float turn = std::log(std::max(r, 0.5f) / r0) / 0.25f - a / (2 * kPi);
      const float f = turn - std::floor(turn);
      const Colour c = Mix(Hex(0xF0C050), Hex(0x6A3A10), f);
      img.Blend(x, y, Scale(c, 0.6f + 0.4f * std::cos(a - 2.3f)), Clamp01(r0 - r));
      if (f > 0.92f) img.Blend(x, y, Hex(0x3A1A08), 0.9f);
    }
  return s.Take();
}

// Csigaház: the twister, a square column twisting as it sways.
RgbImage PaintTwister(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x100818), Hex(0x301040), 0.0f, 1.0f));
  RgbImage& img = s.Image();
  const Colour faces[] = {Hex(0xF04080), Hex(0x40C0F0), Hex(0xF0D040), Hex(0x80F060)};
  for (int y = 0; y < h; ++y) {
    const float fy = static_cast<float>(y) / h;
    const float angle = fy * 5.0f + std::sin(fy * 3.0f) * 1.5f;
    const float centre = w * 0.5f + std::sin(fy * 4.0f) * w * 0.12f, radius = h * 0.28f;
    for (int k = 0; k < 4; ++k) {
      const float a0 = angle + k * kPi / 2, a1 = a0 + kPi / 2;
      const float x0 = centre + std::sin(a0) * radius, x1 = centre + std::sin(a1) * radius;
      if (x1 <= x0) continue;  // a face turned away
      const float light = 0.4f + 0.6f * std::cos((a0 + a1) / 2);
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
        if (x >= 0 && x < w) img.At(x, y) = Scale(faces[k], Clamp01(light));
    }
  }
  return s.Take();
}

}  // namespace zp::demo::art
