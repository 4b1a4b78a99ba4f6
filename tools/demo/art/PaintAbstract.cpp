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
  const std::vector<GradientStop> stops = {
      {0.00f, Hex(0x120A3A)}, {0.18f, Hex(0x5B1A8C)}, {0.36f, Hex(0xD2407A)}, {0.52f, Hex(0xFF9A3C)},
      {0.66f, Hex(0xFFE7A0)}, {0.80f, Hex(0x3FA7A8)}, {0.92f, Hex(0x1C3F7A)}, {1.00f, Hex(0x120A3A)}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      const float dx = fx - w * 0.62f;
      const float dy = fy - h * 0.40f;
      float v = std::sin(fx * 0.0105f + 1.3f) + std::sin(fy * 0.0131f + fx * 0.0047f) +
                std::sin(std::sqrt(dx * dx + dy * dy) * 0.0185f) + std::sin((fx * 0.7f - fy * 1.1f) * 0.0082f + 2.0f);
      const float t = Fract((v + 4.0f) / 8.0f * 1.6f);
      img.At(x, y) = EvalGradient(stops, t);
    }
  }
  return img;
}

RgbImage PaintInterference(int w, int h) {
  RgbImage img(w, h);
  const std::vector<GradientStop> stops = {{0.0f, Hex(0x02061A)}, {0.35f, Hex(0x0B3A6E)}, {0.6f, Hex(0x1F8FB0)},
                                           {0.8f, Hex(0x9BE7E0)}, {1.0f, Hex(0xFFFFF0)}};
  const float ax = w * 0.33f, ay = h * 0.42f, bx = w * 0.70f, by = h * 0.60f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float d1 = std::sqrt((fx - ax) * (fx - ax) + (fy - ay) * (fy - ay));
      const float d2 = std::sqrt((fx - bx) * (fx - bx) + (fy - by) * (fy - by));
      const float v = std::cos(d1 * 0.058f) + std::cos(d2 * 0.058f);
      // Banded like a copper gradient: fewer distinct shades, longer runs.
      const float t = std::floor((v + 2.0f) / 4.0f * 28.0f) / 28.0f;
      img.At(x, y) = EvalGradient(stops, t);
    }
  }
  return img;
}

RgbImage PaintGlowingDrops(int w, int h) {
  RgbImage img(w, h);
  struct Ball {
    float x, y, r;
  };
  Rng rng(51051);
  std::vector<Ball> balls;
  for (int i = 0; i < 11; ++i) {
    balls.push_back({w * (0.12f + 0.76f * rng.Unit()), h * (0.1f + 0.8f * rng.Unit()), 30.0f + 50.0f * rng.Unit()});
  }
  const std::vector<GradientStop> stops = {{0.0f, Hex(0x14031E)}, {0.35f, Hex(0x4A0A3A)}, {0.62f, Hex(0xB3202A)},
                                           {0.78f, Hex(0xF06A1C)}, {0.9f, Hex(0xFFC340)},   {1.0f, Hex(0xFFF6D8)}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float f = 0;
      for (const Ball& b : balls) {
        const float dx = x - b.x, dy = y - b.y;
        f += b.r * b.r / (dx * dx + dy * dy + 1.0f);
      }
      const float bg = 0.12f * static_cast<float>(y) / h;
      const float t = f < 1.0f ? 0.55f * std::pow(f, 1.6f) : 0.62f + 0.38f * Clamp01((f - 1.0f) / 2.5f);
      img.At(x, y) = EvalGradient(stops, std::max(t, bg));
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
      const float u = a * 12.0f + depth * 0.02f;  // gentle twist
      const float v = depth * 0.35f;
      const bool checker = (static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v))) % 2 == 0;
      const Colour base = checker ? Hex(0x2F6BD8) : Hex(0xE8A53A);
      // Light falls off into the depth; a rim near the viewer brightens.
      const float light = Clamp01((r - 18.0f) / 260.0f);
      const float rim = 0.75f + 0.25f * std::cos(a * 2 * kPi * 2.0f + 1.0f);
      Colour c = Scale(base, std::pow(light, 1.3f) * rim);
      const float haze = SmoothStep(60.0f, 0.0f, r);
      c = Mix(c, Hex(0x6A1F7A), haze * 0.6f);
      img.At(x, y) = c;
    }
  }
  return img;
}

}  // namespace zp::demo::art
