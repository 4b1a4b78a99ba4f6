#include "tools/demo/art/InlinePictures.h"

#include <algorithm>
#include <cmath>

#include "tools/demo/art/Painters.h"
#include "tools/demo/art/ReaderPalette.h"
#include "tools/demo/art/StrokeFont.h"

namespace zp::demo::art {

const std::vector<InlineRecipe>& InlineRecipes() {
  using K = InlineKind;
  // One picture of its own for each illustrated article, in the contents'
  // order: none repeats another's painting.
  static const std::vector<InlineRecipe> recipes = {
      {"inline/cel01a.cel", 200, 100, K::Badge, "JÁTÉK"},   {nullptr, 15, 11, K::Star, nullptr},
      {"inline/cel02a.cel", 112, 84, K::Tunnel, nullptr},   {"inline/cel02b.cel", 64, 48, K::Badge, "ÚJ!"},
      {"inline/cel03a.cel", 200, 120, K::Hills, nullptr},   {nullptr, 15, 11, K::Star, nullptr},
      {"inline/cel04a.cel", 256, 160, K::Saturn, nullptr},  {"inline/cel04b.cel", 96, 96, K::Star, nullptr},
      {"inline/cel05a.cel", 100, 75, K::Badge, "TIPP"},     {nullptr, 15, 11, K::Star, nullptr},
      {"inline/cel06a.cel", 180, 110, K::Sunset, nullptr},  {nullptr, 15, 11, K::Star, nullptr},
      {"inline/cel07a.cel", 160, 100, K::Plasma, nullptr},  {nullptr, 15, 11, K::Star, nullptr},
      {"inline/cel08a.cel", 320, 200, K::Fractal, nullptr}, {nullptr, 15, 11, K::Star, nullptr},
      {"inline/cel09a.cel", 160, 90, K::Rings, nullptr},    {nullptr, 15, 11, K::Star, nullptr},
      {"inline/cel10a.cel", 140, 100, K::Computer, nullptr}, {nullptr, 15, 11, K::Star, nullptr},
      {"inline/cel11a.cel", 80, 48, K::Badge, "486"},       {"inline/cel11b.cel", 128, 96, K::Disk, nullptr},
      {"inline/cel12a.cel", 96, 64, K::Note, nullptr},      {nullptr, 15, 11, K::Star, nullptr},
      {"inline/cel13a.cel", 120, 80, K::Sphere, nullptr},   {nullptr, 15, 11, K::Star, nullptr},
      {"inline/cel14a.cel", 48, 32, K::Badge, "!"},         {nullptr, 15, 11, K::Star, nullptr},
  };
  return recipes;
}

namespace {

void Frame(RgbImage& img, Colour c) {
  for (int x = 0; x < img.width; ++x) {
    img.At(x, 0) = c;
    img.At(x, img.height - 1) = c;
  }
  for (int y = 0; y < img.height; ++y) {
    img.At(0, y) = c;
    img.At(img.width - 1, y) = c;
  }
}

RgbImage Hills(int w, int h, uint32_t seed) {
  // Hills over a still lake that mirrors them, like a black-and-white photo.
  RgbImage img(w, h);
  const int shore = h * 68 / 100;
  PaintSky(img, shore, Hex(0x2A2A2A), Hex(0x9A9A9A), Hex(0xE8E8E8));
  PaintGlow(img, w * 0.3f, h * 0.3f, h * 0.12f, Hex(0xFFFFFF), 0.8f);
  for (int i = 0; i < 4; ++i) {
    const float t = i / 3.0f;
    const Colour c = Mix(Hex(0xB8B8B8), Hex(0x3A3A3A), t);
    for (int x = 0; x < w; ++x) {
      const float n = Fbm(x * (4.0f + 3 * t) / w + i * 7.0f, 0.3f, seed + i, 4);
      const float top = shore * (0.5f + 0.3f * t) - h * 0.16f * (n - 0.4f);
      for (int y = std::max(0, static_cast<int>(top)); y < shore; ++y) img.Blend(x, y, c, Clamp01(y + 1.0f - top));
    }
  }
  for (int y = shore; y < h; ++y) {
    const int mirrored = std::max(0, 2 * shore - y - 1);
    const float depth = static_cast<float>(y - shore) / (h - shore);
    for (int x = 0; x < w; ++x) {
      const int rx = std::clamp(x + static_cast<int>(std::lround(1.5f * std::sin(y * 1.7f))), 0, w - 1);
      img.At(x, y) = Scale(img.At(rx, mirrored), 0.9f - 0.3f * depth);
    }
  }
  Frame(img, Hex(0x000000));
  return img;
}

RgbImage Sphere(int w, int h) {
  RgbImage img(w, h);
  PaintSky(img, h, Hex(0x08040A), Hex(0x180A0A), Hex(0x2A1212));
  const float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.42f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float nx = (x + 0.5f - cx) / r, ny = (y + 0.5f - cy) / r;
      const float d2 = nx * nx + ny * ny;
      if (d2 >= 1) continue;
      const float nz = std::sqrt(1 - d2);
      const float l = std::max(0.0f, -0.5f * nx - 0.55f * ny + 0.67f * nz);
      const float shine = std::pow(std::max(0.0f, l), 24.0f);
      const Colour c = Add(Scale(Hex(0xF0A020), 0.1f + 0.9f * l), Scale(Hex(0xFFFFE0), shine));
      img.Blend(x, y, c, Clamp01((1 - std::sqrt(d2)) * r));
    }
  }
  return img;
}

RgbImage Plasma(int w, int h) {
  RgbImage img(w, h);
  const std::vector<GradientStop> stops = {{0.0f, Hex(0x140820)}, {0.4f, Hex(0x6A3A98)}, {0.7f, Hex(0xE8C8FF)},
                                           {1.0f, Hex(0x140820)}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = x * 64.0f / w, fy = y * 48.0f / h;
      const float v = std::sin(fx * 0.21f) + std::sin(fy * 0.27f + fx * 0.09f) + std::sin(std::hypot(fx - 40, fy - 20) * 0.3f);
      const float t = (v + 3) / 6;
      img.At(x, y) = EvalGradient(stops, t - std::floor(t));
    }
  }
  return img;
}

RgbImage Badge(int w, int h, const char* label) {
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float t = static_cast<float>(y) / h;
      img.At(x, y) = Mix(Hex(0x6A2A2A), Hex(0x2A1010), t);
    }
  }
  Mask m(w, h);
  const float unit = std::min(h / 9.0f, w / (TextWidth(label ? label : "", 1.0f) + 2.0f));
  DrawTextCentred(m, label ? label : "", w * 0.5f, (h - unit * 6) * 0.5f, unit, 1.1f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float t = static_cast<float>(y) / h;
      img.Blend(x + 1, y + 1, Hex(0x000000), m.At(x, y) * 0.7f);
      img.Blend(x, y, Mix(Hex(0xFFF0A0), Hex(0xE09020), t), m.At(x, y));
    }
  }
  Frame(img, Hex(0xE09020));
  return img;
}

RgbImage Fractal(int w, int h) {
  RgbImage img(w, h);
  const double scale = 2.8 / w;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double cx = -0.65 + (x - w / 2.0) * scale, cy = (y - h / 2.0) * scale;
      double zx = 0, zy = 0;
      int i = 0;
      for (; i < 120 && zx * zx + zy * zy < 16; ++i) {
        const double t = zx * zx - zy * zy + cx;
        zy = 2 * zx * zy + cy;
        zx = t;
      }
      if (i == 120) {
        img.At(x, y) = Hex(0x000000);
      } else {
        const float v = std::sqrt(static_cast<float>(i) / 120.0f);
        img.At(x, y) = Mix(Hex(0x041030), Hex(0xD0F0FF), v);
      }
    }
  }
  return img;
}

RgbImage Sunset(int w, int h) {
  RgbImage img(w, h);
  const int horizon = h * 62 / 100;
  const std::vector<GradientStop> sky = {
      {0.0f, Hex(0x081640)}, {0.45f, Hex(0x3A2A6A)}, {0.78f, Hex(0xB04A40)}, {1.0f, Hex(0xF0B050)}};
  for (int y = 0; y < horizon; ++y)
    for (int x = 0; x < w; ++x) img.At(x, y) = EvalGradient(sky, static_cast<float>(y) / horizon);
  const float sx = w * 0.62f, sy = horizon - h * 0.1f, sr = h * 0.14f;
  PaintGlow(img, sx, sy, sr * 2.0f, Hex(0x803020), 0.5f);
  for (int y = 0; y < horizon; ++y)
    for (int x = 0; x < w; ++x) img.Blend(x, y, Hex(0xFFF0A0), Clamp01(sr - std::hypot(x - sx, y - sy)));
  for (int y = horizon; y < h; ++y) {
    const float t = static_cast<float>(y - horizon) / (h - horizon);
    for (int x = 0; x < w; ++x) {
      Colour c = Mix(Hex(0x4A3060), Hex(0x061030), t);
      if (std::sin(y * 1.3f + x * 0.05f) > 0.3f && std::fabs(x - sx) < sr * (1.2f + 2 * t)) c = Hex(0xF0C060);
      img.At(x, y) = c;
    }
  }
  return img;
}

RgbImage Rings(int w, int h) {
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float d = std::hypot(x - w * 0.5f, (y - h * 0.5f) * 1.2f);
      const float v = 0.5f + 0.5f * std::cos(d * 0.35f);
      img.At(x, y) = Scale(Hex(0xFFFFFF), v * Clamp01(1.2f - d / (w * 0.6f)));
    }
  }
  return img;
}

RgbImage Note(int w, int h) {
  RgbImage img(w, h);
  PaintSky(img, h, Hex(0x061438), Hex(0x0C2A5A), Hex(0x183A6A));
  const float u = h / 10.0f;
  auto disc = [&](float cx, float cy, float rx, float ry) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
        img.Blend(x, y, Hex(0xFFD060), Clamp01((1 - std::sqrt(dx * dx + dy * dy)) * rx));
      }
  };
  const float x1 = w * 0.5f - 1.8f * u, x2 = w * 0.5f + 2.2f * u;
  disc(x1, 7.2f * u, 1.3f * u, 0.95f * u);
  disc(x2, 6.4f * u, 1.3f * u, 0.95f * u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const bool stem1 = fx > x1 + 0.9f * u && fx < x1 + 1.35f * u && fy > 2.4f * u && fy < 7.2f * u;
      const bool stem2 = fx > x2 + 0.9f * u && fx < x2 + 1.35f * u && fy > 1.6f * u && fy < 6.4f * u;
      const float beamTop = 2.4f * u - (fx - x1) * 0.8f / 4.0f;
      const bool beam = fx > x1 + 0.9f * u && fx < x2 + 1.35f * u && fy > beamTop && fy < beamTop + 0.9f * u;
      if (stem1 || stem2 || beam) img.At(x, y) = Hex(0xFFD060);
    }
  return img;
}

RgbImage Disk(int w, int h) {
  RgbImage img(w, h);
  PaintSky(img, h, Hex(0x303030), Hex(0x202020), Hex(0x101010));
  const int s = std::min(w, h) * 8 / 10;
  const int x0 = (w - s) / 2, y0 = (h - s) / 2;
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      Colour c = Hex(0x1A3A7A);
      if (y < s * 4 / 10 && x > s * 2 / 10 && x < s * 8 / 10) c = Hex(0xB8B8B8);
      if (y < s * 4 / 10 && x > s * 6 / 10 && x < s * 7 / 10 && y > s / 20) c = Hex(0x1A3A7A);
      if (y > s * 55 / 100 && x > s * 15 / 100 && x < s * 85 / 100 && y < s * 97 / 100) c = Hex(0xF0F0F0);
      if (y > s * 65 / 100 && y < s * 95 / 100 && x > s * 20 / 100 && x < s * 80 / 100 &&
          ((y - s * 65 / 100) % std::max(2, s / 12)) == 0)
        c = Hex(0x5A6A9A);
      if (x + y > 2 * s - s / 8) continue;
      img.At(x0 + x, y0 + y) = c;
    }
  }
  return img;
}

RgbImage Star(int w, int h) {
  RgbImage img(w, h);
  PaintSky(img, h, Hex(0x1A0A2A), Hex(0x2A0A3A), Hex(0x3A1040));
  const float cx = w * 0.5f, cy = h * 0.52f, r = std::min(w, h) * 0.46f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float a = std::atan2(dy, dx) + 1.5707963f;
      const float k = std::cos(std::fmod(a + 6.2831853f * 10, 1.2566371f) - 0.6283185f);
      const float edge = r * (0.45f + 0.55f * std::pow(std::max(0.0f, k), 14.0f));
      const float d = std::hypot(dx, dy);
      img.Blend(x, y, Mix(Hex(0xFFF4B0), Hex(0xE08A20), Clamp01(d / r)), Clamp01(edge - d + 0.5f));
    }
  }
  return img;
}

RgbImage Saturn(int w, int h) {
  RgbImage img(w, h);
  PaintSky(img, h, Hex(0x02040C), Hex(0x040A1E), Hex(0x081430));
  PaintStars(img, static_cast<uint64_t>(w) * 7 + h, w * h / 300, h);
  const float cx = w * 0.5f, cy = h * 0.52f, r = h * 0.3f;
  const float tilt = 0.28f;
  auto ring = [&](int x, int y, bool front) {
    const float dx = (x + 0.5f - cx) / (r * 2.1f), dy = (y + 0.5f - cy) / (r * 2.1f * tilt);
    const float d = std::sqrt(dx * dx + dy * dy);
    if ((y + 0.5f > cy) != front) return;
    if (d > 0.62f && d < 1.0f && !(d > 0.8f && d < 0.84f)) {
      img.Blend(x, y, Mix(Hex(0xF0C060), Hex(0x8A5A20), (d - 0.62f) / 0.38f), 0.9f);
    }
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ring(x, y, false);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float nx = (x + 0.5f - cx) / r, ny = (y + 0.5f - cy) / r;
      const float d2 = nx * nx + ny * ny;
      if (d2 >= 1) continue;
      const float nz = std::sqrt(1 - d2);
      const float l = std::max(0.0f, -0.6f * nx - 0.3f * ny + 0.74f * nz);
      const float band = 0.5f + 0.5f * std::sin(ny * 9.0f);
      const Colour c = Mix(Hex(0x3A6AB0), Hex(0x9AC8F0), band);
      img.Blend(x, y, Scale(c, 0.08f + 0.92f * l), Clamp01((1 - std::sqrt(d2)) * r));
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ring(x, y, true);
  return img;
}

RgbImage Computer(int w, int h) {
  RgbImage img(w, h);
  PaintSky(img, h, Hex(0x2A2A2A), Hex(0x1A1A1A), Hex(0x0A0A0A));
  auto box = [&](float x0, float y0, float x1, float y1, Colour top, Colour bottom) {
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
        img.Blend(x, y, Mix(top, bottom, (y - y0) / std::max(1.0f, y1 - y0)), 1.0f);
  };
  // Monitor, screen, stand and keyboard.
  box(w * 0.18f, h * 0.06f, w * 0.82f, h * 0.68f, Hex(0xD8D8D8), Hex(0x9A9A9A));
  box(w * 0.24f, h * 0.12f, w * 0.76f, h * 0.58f, Hex(0x0C2A6A), Hex(0x143A8A));
  box(w * 0.42f, h * 0.68f, w * 0.58f, h * 0.76f, Hex(0x8A8A8A), Hex(0x6A6A6A));
  box(w * 0.08f, h * 0.8f, w * 0.92f, h * 0.94f, Hex(0xC8C8C8), Hex(0x8A8A8A));
  for (int k = 0; k < 12; ++k) {
    const float x0 = w * (0.11f + 0.066f * k);
    box(x0, h * 0.83f, x0 + w * 0.05f, h * 0.87f, Hex(0x5A5A5A), Hex(0x4A4A4A));
  }
  Mask m(w, h);
  const float unit = std::min(h * 0.05f, w * 0.36f / TextWidth("ZP51", 1.0f));
  DrawTextCentred(m, "ZP51", w * 0.5f, h * 0.35f - unit * 3, unit, 1.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Blend(x, y, Hex(0xB8E0FF), m.At(x, y));
  return img;
}

RgbImage Tunnel(int w, int h) {
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = x + 0.5f - w * 0.5f, dy = y + 0.5f - h * 0.5f;
      const float r = std::sqrt(dx * dx + dy * dy) + 0.01f;
      const float a = std::atan2(dy, dx) / 6.2831853f + 0.5f;
      const float v = w * 6.0f / r;
      const bool checker = (static_cast<int>(std::floor(a * 12)) + static_cast<int>(std::floor(v * 0.3f))) % 2 == 0;
      const Colour c = checker ? Hex(0x3A6AD8) : Hex(0xF0B040);
      img.At(x, y) = Scale(c, Clamp01((r - 4.0f) / (w * 0.45f)));
    }
  }
  return img;
}

}  // namespace

std::vector<uint8_t> PaintInline(const InlineRecipe& recipe, uint32_t seed) {
  const int w = recipe.width, h = recipe.height;
  const std::vector<uint8_t> greys = GreyEntries();
  const std::vector<uint8_t> warm = WarmEntries();
  const std::vector<uint8_t> gold = RangeEntries(kGoldFirst, kGoldLast);
  const std::vector<uint8_t> blue = RangeEntries(kBlueFirst, kBlueLast);
  const std::vector<uint8_t> purple = RangeEntries(kPurpleFirst, kPurpleLast);
  switch (recipe.kind) {
    case InlineKind::Hills: return MapToReaderPalette(Hills(w, h, seed), greys, true);
    case InlineKind::Sphere: return MapToReaderPalette(Sphere(w, h), Join(Join(gold, warm), {0x01}), true);
    case InlineKind::Plasma: return MapToReaderPalette(Plasma(w, h), Join(purple, greys));
    case InlineKind::Badge: return MapToReaderPalette(Badge(w, h, recipe.label), Join(gold, warm));
    case InlineKind::Fractal: return MapToReaderPalette(Fractal(w, h), Join(blue, {0x01}));
    case InlineKind::Sunset:
      return MapToReaderPalette(Sunset(w, h), Join(Join(blue, gold), Join(purple, warm)), true);
    case InlineKind::Rings: return MapToReaderPalette(Rings(w, h), greys);
    case InlineKind::Note: return MapToReaderPalette(Note(w, h), Join(blue, gold));
    case InlineKind::Disk: return MapToReaderPalette(Disk(w, h), Join(greys, blue));
    case InlineKind::Star: return MapToReaderPalette(Star(w, h), Join(Join(gold, purple), warm));
    case InlineKind::Saturn: return MapToReaderPalette(Saturn(w, h), Join(Join(blue, gold), {0x01}));
    case InlineKind::Computer: return MapToReaderPalette(Computer(w, h), Join(greys, blue));
    case InlineKind::Tunnel: return MapToReaderPalette(Tunnel(w, h), Join(Join(blue, gold), {0x01}));
  }
  return std::vector<uint8_t>(static_cast<std::size_t>(w) * h, 0x01);
}

}  // namespace zp::demo::art
