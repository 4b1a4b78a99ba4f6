/*
 * Paints two fractals, a spiral galaxy and a planet by working out a colour for each pixel from
 * its position. The fractals pass sub-pixel samples through Supersample: Escape turns a point of
 * the plane into a smooth count, and a gradient turns that count into a colour. The galaxy and the
 * planet are built directly on the canvas and depend on drawing order, since later layers cover or
 * add to what is already there. Star and noise seeds are written in as constants.
 */
#include <algorithm>
#include <cmath>

#include "tools/demo/art/Painters.h"

namespace zp::demo::art {

namespace {

float Fract(float v) { return v - std::floor(v); }

// Smooth escape count of z^2 + c, or -1 inside the set.
float Escape(double zx, double zy, double cx, double cy, int maxIter) {
  for (int i = 0; i < maxIter; ++i) {
    const double x2 = zx * zx, y2 = zy * zy;
    if (x2 + y2 > 256.0) {
      const double logZ = std::log(x2 + y2) * 0.5;
      // The part taken off makes the count continuous between neighbouring steps. Leaving just
      // past radius 16 at i = 9 gives 10 - log2(4) = 8, and leaving near 256 one step later gives
      // 11 - log2(8) = 8 as well.
      return static_cast<float>(i + 1 - std::log(logZ / std::log(2.0)) / std::log(2.0));
    }
    // zy must be updated first because it needs the old zx; zx then uses only the saved squares.
    zy = 2 * zx * zy + cy;
    zx = x2 - y2 + cx;
  }
  return -1.0f;
}

// 2x2 samples per pixel, averaged in colour.
template <typename Sample>
RgbImage Supersample(int w, int h, Sample sample) {
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Colour sum{};
      for (int s = 0; s < 4; ++s) {
        // The two bits of s choose the quarter of the pixel: s = 2 samples at x + 0.25, y + 0.75.
        sum = Add(sum, sample(x + 0.25f + 0.5f * (s & 1), y + 0.25f + 0.5f * (s >> 1)));
      }
      img.At(x, y) = Scale(sum, 0.25f);
    }
  }
  return img;
}

}  // namespace

RgbImage PaintMandelbrot(int w, int h) {
  const std::vector<GradientStop> stops = {{0.0f, Hex(0x0A0F3C)},  {0.25f, Hex(0x2266AA)},
                                           {0.45f, Hex(0xEDF7FF)}, {0.6f, Hex(0xFFB02E)},
                                           {0.8f, Hex(0x8A1E1E)},  {1.0f, Hex(0x0A0F3C)}};
  // The view is 3.1 units wide whatever w is, from about -2.27 to 0.83, and y uses the same scale
  // so the shape is not stretched.
  const double scale = 3.1 / w;
  const double x0 = -0.72 - scale * w / 2, y0 = -scale * h / 2;
  return Supersample(w, h, [&](float px, float py) {
    const double cx = x0 + px * scale, cy = y0 + py * scale;
    const float mu = Escape(0, 0, cx, cy, 400);
    if (mu < 0) return Hex(0x05030F);
    // The first and last stops share a colour, so the wrap from 1 back to 0 leaves no seam. A
    // count of 16 lands at 4 * 0.22 + 0.1 = 0.98, just before a wrap.
    return EvalGradient(stops, Fract(std::sqrt(mu) * 0.22f + 0.1f));
  });
}

RgbImage PaintJulia(int w, int h) {
  const std::vector<GradientStop> stops = {{0.0f, Hex(0x0A0420)},  {0.25f, Hex(0x4A1470)},
                                           {0.5f, Hex(0xD04A8A)},  {0.72f, Hex(0xFFC46B)},
                                           {0.86f, Hex(0xFFF8E0)}, {1.0f, Hex(0x0A0420)}};
  const double scale = 3.3 / w;
  return Supersample(w, h, [&](float px, float py) {
    const double zx = (px - w / 2.0) * scale, zy = (py - h / 2.0) * scale;
    const float mu = Escape(zx, zy, -0.7269, 0.1889, 300);
    if (mu < 0) return Hex(0x05020E);
    // Bands repeat on a logarithmic scale so they stay wide far from the set;
    // close to it the colour settles on cream, which keeps the fine dust calm.
    const float t = std::min(std::log(mu + 1.0f) * 0.85f, 2.86f);
    // The cap of 2.86 leaves the fraction 0.86, the position of the cream stop; counts from about
    // 28 upward reach it.
    return EvalGradient(stops, t - std::floor(t));
  });
}

RgbImage PaintGalaxy(int w, int h) {
  RgbImage img(w, h);
  const std::vector<GradientStop> stops = {{0.0f, Hex(0x000004)},  {0.2f, Hex(0x0C0C3A)},
                                           {0.45f, Hex(0x5A2A8A)}, {0.7f, Hex(0xE07AB0)},
                                           {0.88f, Hex(0xFFE6C8)}, {1.0f, Hex(0xFFFFFF)}};
  const float cx = w * 0.5f, cy = h * 0.5f;
  const float tilt = 0.55f, rot = 0.35f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx0 = x - cx, dy0 = y - cy;
      const float dx = dx0 * std::cos(rot) + dy0 * std::sin(rot);
      // Dividing after the rotation squashes the disk along its own short axis to 0.55 of its
      // width.
      const float dy = (-dx0 * std::sin(rot) + dy0 * std::cos(rot)) / tilt;
      const float r = std::sqrt(dx * dx + dy * dy) + 1.0f;
      const float a = std::atan2(dy, dx);
      // Doubling the angle gives two arms and also hides the jump of atan2 at half a turn. The
      // logarithm winds the arms, and the 1 added to r keeps it from falling below 0 at the
      // centre.
      const float arm = std::pow(0.5f + 0.5f * std::cos(2.0f * (a - 2.0f * std::log(r))), 4.0f);
      const float disk = std::exp(-r / 230.0f);
      const float core = std::exp(-r / 42.0f);
      const float v = Clamp01(0.9f * core + 0.75f * arm * disk + 0.15f * disk);
      img.At(x, y) = EvalGradient(stops, v);
    }
  }
  PaintStars(img, 777, 260, h);
  return img;
}

RgbImage PaintPlanet(int w, int h) {
  RgbImage img(w, h);
  PaintSky(img, h, Hex(0x010108), Hex(0x030418), Hex(0x08062A));
  PaintStars(img, 4242, 320, h);
  const float pcx = w * 0.62f, pcy = h * 0.58f, pr = h * 0.40f;
  const float lx = -0.62f, ly = -0.45f, lz = 0.64f;
  PaintGlow(img, pcx, pcy, pr * 1.05f, Hex(0x1A3A8A), 0.35f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float nx = (x - pcx) / pr, ny = (y - pcy) / pr;
      const float d2 = nx * nx + ny * ny;
      // Beyond the unit circle there is no sphere surface, and the root below would be of a
      // negative number.
      if (d2 >= 1.0f) continue;
      const float nz = std::sqrt(1.0f - d2);
      const float lon = std::atan2(nx, nz) + 0.6f;
      const float lat = std::asin(ny);
      const float land = Fbm(lon * 2.2f + 10.0f, lat * 2.6f + 3.0f, 91, 5);
      const float cloud = Fbm(lon * 3.0f + 4.0f, lat * 7.0f, 17, 4);
      Colour c = land > 0.55f ? Mix(Hex(0x3F7A2A), Hex(0xB8A06A), SmoothStep(0.55f, 0.75f, land))
                              : Mix(Hex(0x0A2A6A), Hex(0x1F5FA8), SmoothStep(0.3f, 0.55f, land));
      // Noise of 0 to 1 adds up to 0.25, so the ice edge wanders and can begin at a latitude of
      // 0.95 instead of 1.2 radians.
      const float cap = std::fabs(lat) + 0.25f * ValueNoise(lon * 3.0f, lat * 3.0f, 44);
      c = Mix(c, Hex(0xE8F0FF), SmoothStep(1.2f, 1.26f, cap));
      c = Mix(c, Hex(0xF4F8FF), SmoothStep(0.58f, 0.72f, cloud) * 0.85f);
      const float lambert = std::max(0.0f, nx * lx + ny * ly + nz * lz);
      const float shade = 0.04f + 0.96f * lambert;
      c = Scale(c, shade);
      const float rim = std::pow(1.0f - nz, 3.0f);
      // The rim light is added after shading so that the night side keeps 0.3 of it.
      c = Add(c, Scale(Hex(0x5A9AFF), rim * (0.3f + 0.7f * lambert)));
      // This is the distance to the outline in pixels, so only the outermost pixel is partly
      // transparent.
      const float edge = Clamp01((1.0f - std::sqrt(d2)) * pr);
      img.Blend(x, y, c, edge);
    }
  }
  // A small moon in front, lit from the same side.
  const float mcx = w * 0.18f, mcy = h * 0.26f, mr = 34.0f;
  // The box may reach past the canvas on small sizes; Blend drops those points.
  for (int y = static_cast<int>(mcy - mr - 2); y <= static_cast<int>(mcy + mr + 2); ++y) {
    for (int x = static_cast<int>(mcx - mr - 2); x <= static_cast<int>(mcx + mr + 2); ++x) {
      const float nx = (x - mcx) / mr, ny = (y - mcy) / mr;
      const float d2 = nx * nx + ny * ny;
      if (d2 >= 1.0f) continue;
      const float nz = std::sqrt(1.0f - d2);
      const float lambert = std::max(0.0f, nx * lx + ny * ly + nz * lz);
      const float tone = 0.75f + 0.25f * ValueNoise(nx * 4 + 7, ny * 4 + 1, 5);
      img.Blend(x, y, Scale(Hex(0xC8C0B8), tone * (0.05f + 0.95f * lambert)),
                Clamp01((1.0f - std::sqrt(d2)) * mr));
    }
  }
  return img;
}

}  // namespace zp::demo::art
