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
  const float y1 = v.y * std::cos(ax) - v.z * std::sin(ax),
              z1 = v.y * std::sin(ax) + v.z * std::cos(ax);
  const float x2 = v.x * std::cos(ay) + z1 * std::sin(ay),
              z2 = -v.x * std::sin(ay) + z1 * std::cos(ay);
  return {x2, y1, z2};
}

}  // namespace

// Ébredés: the opening scene, the sun rising over the sea under the demo's
// name.
void PaintDemoSunrise(Sketch& s) {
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
}

// Ébredés: the spinning globe with a map stretched over it, lit by a light
// that circles it to the music.
void PaintLitGlobe(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Vertical(Hex(0x0A0820), Hex(0x281848), 0.0f, 1.0f));
  PaintStars(s.Image(), 23, w * h / 80, h);
  RgbImage& img = s.Image();
  const float cx = w * 0.5f, cy = h * 0.5f, r = h * 0.4f;
  const Vec3 light = {-0.6f, -0.45f, 0.66f};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float nx = (x + 0.5f - cx) / r, ny = (y + 0.5f - cy) / r, d2 = nx * nx + ny * ny;
      if (d2 >= 1) continue;
      const float nz = std::sqrt(1 - d2);
      // Longitude turns with the globe; land where the noise rises.
      const float lon = std::atan2(nx, nz) + 0.8f, lat = std::asin(ny);
      const float land = Fbm(lon * 1.6f + 5, lat * 2.2f + 5, 41, 4);
      Colour c =
          land > 0.55f ? Mix(Hex(0x3A8A30), Hex(0xB0A060), (land - 0.55f) * 3) : Hex(0x1A4AA0);
      if (std::fabs(lat) > 1.2f) c = Hex(0xF0F0F0);
      const float lit = std::max(0.0f, nx * light.x + ny * light.y + nz * light.z);
      img.Blend(x, y, Scale(c, 0.12f + 0.88f * lit), Clamp01((1 - std::sqrt(d2)) * r));
    }
  s.Disc(0.5f + light.x * 0.48f * h / w * 1.2f, 0.5f + light.y * 0.55f, 0.05f, Hex(0xFFF4C0));
  s.Glow(0.5f + light.x * 0.48f * h / w * 1.2f, 0.5f + light.y * 0.55f, 0.1f, Hex(0xF0C060), 0.8f);
}

// Lángoló Rácsok: the fire effect burning over a glowing grid.
void PaintFireGrid(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  RgbImage& img = s.Image();
  const std::vector<GradientStop> fire = {{0.0f, Hex(0x000000)},
                                          {0.3f, Hex(0x600000)},
                                          {0.55f, Hex(0xE03000)},
                                          {0.8f, Hex(0xF0C020)},
                                          {1.0f, Hex(0xFFFFC0)}};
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
}

// Lángoló Rácsok: the fire burning along the outlines of the letters as
// they drift away.
void PaintBurningLetters(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Solid(Hex(0x000000)));
  Mask letters(w, h);
  const float unit = std::min(h / 10.0f, w / (TextWidth("TŰZ", 1.0f) + 4.0f));
  DrawTextCentred(letters, "TŰZ", w * 0.5f, h * 0.45f, unit, 1.6f);
  const Mask glow = Blur(letters, std::max(2, h / 24));
  const std::vector<GradientStop> fire = {{0.0f, Hex(0x000000)},
                                          {0.3f, Hex(0x700800)},
                                          {0.6f, Hex(0xF04000)},
                                          {0.85f, Hex(0xF0C020)},
                                          {1.0f, Hex(0xFFFFD0)}};
  RgbImage& img = s.Image();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Flames rise from below each point: the glow a few rows down, torn by noise.
      float heat = 0;
      for (int k = 0; k < 6; ++k)
        heat = std::max(heat, glow.At(x, y + k * h / 40) * (1.0f - k * 0.12f));
      heat *= 0.6f + 0.8f * Fbm(x * 6.0f / w, y * 5.0f / h, 13, 3);
      img.At(x, y) = EvalGradient(fire, Clamp01(heat * 1.6f));
    }
  // The letters themselves, charred.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Blend(x, y, Hex(0x200404), letters.At(x, y) * 0.85f);
}

// Ötödik Dimenzió: the slowly turning white wireframe, a tesseract whose
// inner cube is the smaller.
void PaintTesseract(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Vertical(Hex(0x000010), Hex(0x100830), 0.0f, 1.0f));
  std::vector<Point> p(16);
  for (int i = 0; i < 16; ++i) {
    const float x = i & 1 ? 1.f : -1.f, y = i & 2 ? 1.f : -1.f, z = i & 4 ? 1.f : -1.f,
                ww = i & 8 ? 1.f : -1.f;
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
      s.Line(a.x, a.y, b.x, b.y, 0.022f, bit == 8 ? Hex(0xA0A0C8) : Hex(0xF0F0FF));
    }
  for (const Point& q : p) s.Disc(q.x, q.y, 0.025f, Hex(0xFFFFFF));
}

// Ötödik Dimenzió: the demo's own lettering waving across the screen in
// changing colours, over blue and purple fog.
void PaintWavyLetters(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  RgbImage& img = s.Image();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fog = Fbm(x * 3.0f / w, y * 3.0f / h, 17, 4);
      img.At(x, y) = Mix(Hex(0x0A0830), Hex(0x5A3A90), fog);
    }
  const char* word[] = {"D", "I", "M", "E", "N", "Z", "I", "Ó"};
  const Colour inks[] = {Hex(0xF06060), Hex(0xF0B040), Hex(0xF0F060), Hex(0x60F060),
                         Hex(0x60F0F0), Hex(0x6080F0), Hex(0xC060F0), Hex(0xF060C0)};
  const float unit = w / 52.0f;
  for (int i = 0; i < 8; ++i) {
    Mask m(w, h);
    const float x = w * 0.06f + i * unit * 5.8f;
    const float y = h * 0.38f + std::sin(i * 0.9f) * h * 0.2f;
    DrawText(m, word[i], x, y, unit, 1.4f);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        img.Blend(px + 1, py + 1, Hex(0x000000), m.At(px, py) * 0.8f);
        img.Blend(px, py, inks[i], m.At(px, py));
      }
  }
}

// Csigaház: the demo's golden snail, its shell a spiral of chambers.
void PaintSnail(Sketch& s) {
  const int w = s.Width(), h = s.Height();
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
}

// Csigaház: the opening, circular waves spreading from a single point as
// if a pebble had been dropped into a pond.
void PaintRipples(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  RgbImage& img = s.Image();
  const float cx = w * 0.5f, cy = h * 0.55f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = std::hypot(x + 0.5f - cx, (y + 0.5f - cy) * 1.6f) / h;
      const float wave = std::cos(d * 38.0f) * std::exp(-d * 2.2f);
      img.At(x, y) = Mix(Hex(0x0A2050), Hex(0x8AC8F0), Clamp01(0.35f + 0.5f * wave));
    }
  s.Glow(0.5f, 0.55f, 0.06f, Hex(0xFFFFFF), 1.0f);
}

}  // namespace zp::demo::art
