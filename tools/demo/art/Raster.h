// Raster types shared by the demo artwork: an RGB canvas for drawing, an
// indexed picture for writing, a seeded random source and smooth noise.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zp::demo::art {

struct Colour {
  float r = 0, g = 0, b = 0;  // 0..1
};

Colour Mix(Colour a, Colour b, float t);
Colour Scale(Colour c, float k);
Colour Add(Colour a, Colour b);
Colour Hex(uint32_t rgb);  // 0xRRGGBB
float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Colour> px;
  RgbImage(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w) * h) {}
  Colour& At(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }
  const Colour& At(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
  // Blends c over the pixel with coverage a (0..1); ignores points outside.
  void Blend(int x, int y, Colour c, float a);
};

// One byte per pixel; palette as 256 x (r, g, b) 8-bit components.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette{};
};

// Colour stops along 0..1, evaluated with linear interpolation.
struct GradientStop {
  float at;
  Colour colour;
};
Colour EvalGradient(const std::vector<GradientStop>& stops, float t);

// splitmix64: the same sequence on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  float Unit();               // [0, 1)
  int Range(int lo, int hi);  // [lo, hi]
 private:
  uint64_t state_;
};

// Smooth value noise on an integer lattice hashed with a seed, and its sum
// over octaves. Results lie roughly in [0, 1].
float ValueNoise(float x, float y, uint32_t seed);
float Fbm(float x, float y, uint32_t seed, int octaves, float gain = 0.5f);

// Reduces to at most 256 colours at 6 bits per component (the reader's DAC
// depth) by median cut; smooth areas keep their runs of equal indices.
IndexedImage Quantize(const RgbImage& image);

}  // namespace zp::demo::art
