/*
 * Provides the colour arithmetic, random numbers, noise and palette reduction that the painters
 * build on. Colours are floats that may rise above 1 while a picture is being composed; Quantize
 * clamps them when it rounds to 6 bits. It then counts the distinct colours, splits them into
 * boxes by median cut and gives each box one palette entry. Random numbers and noise come from
 * integer hashing, so they depend only on the seed and the arguments.
 */
#include "tools/demo/art/Raster.h"

#include <algorithm>
#include <cmath>

namespace zp::demo::art {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float SmoothStep(float e0, float e1, float x) {
  // e0 and e1 must differ. The curve is flat at both ends: between 0.55 and 0.75, an x of 0.6
  // gives t = 0.25 and a result of about 0.16.
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

Colour Mix(Colour a, Colour b, float t) {
  // t is not clamped here, so values outside 0 to 1 extrapolate.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Colour Add(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

Colour Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f};
}

void RgbImage::Blend(int x, int y, Colour c, float a) {
  if (x < 0 || y < 0 || x >= width || y >= height || a <= 0) return;
  Colour& p = At(x, y);
  p = Mix(p, c, a > 1 ? 1 : a);
}

Colour EvalGradient(const std::vector<GradientStop>& stops, float t) {
  if (stops.empty()) return {};
  if (t <= stops.front().at) return stops.front().colour;
  // The stops must be in ascending order, because the first one at or beyond t ends the search.
  // Past the last stop its colour is held.
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      const float f = span > 0 ? (t - stops[i - 1].at) / span : 1.0f;
      return Mix(stops[i - 1].colour, stops[i].colour, f);
    }
  }
  return stops.back().colour;
}

uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result is just below 1 and rounding cannot
// reach it.
float Rng::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

int Rng::Range(int lo, int hi) {
  // hi must not be below lo. Range(3, 5) takes the remainder by 3 and adds 0, 1 or 2 to lo.
  return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

namespace {

float LatticeValue(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products are well
  // defined.
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace

float ValueNoise(float x, float y, uint32_t seed) {
  // floor rather than a plain cast keeps cells even across zero: -0.3 belongs to cell -1 with tx =
  // 0.7.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  float tx = x - fx;
  float ty = y - fy;
  // This curve has zero slope and curvature at 0 and 1, so neighbouring cells join without visible
  // creases.
  tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
  ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
  const float a = LatticeValue(ix, iy, seed);
  const float b = LatticeValue(ix + 1, iy, seed);
  const float c = LatticeValue(ix, iy + 1, seed);
  const float d = LatticeValue(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * tx;
  const float bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float Fbm(float x, float y, uint32_t seed, int octaves, float gain) {
  float sum = 0;
  float amp = 1;
  float norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed, and the uneven factor and shift below keep the lattices from
    // lining up.
    sum += amp * ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u);
    norm += amp;
    amp *= gain;
    x = x * 2.03f + 17.1f;
    y = y * 2.03f + 5.3f;
  }
  // Dividing by the summed weights keeps the range of a single octave; five octaves at gain 0.5
  // weigh 1.9375. At least one octave is needed, or this is 0 / 0.
  return sum / norm;
}

namespace {

struct Bin {
  uint32_t key;  // r6 << 12 | g6 << 6 | b6
  uint32_t count;
  int Channel(int c) const { return static_cast<int>((key >> (12 - 6 * c)) & 63); }
};

struct Box {
  // Half-open. Together the boxes always cover the bin list without overlap, so sorting inside one
  // leaves the others intact.
  std::size_t begin, end;  // range in the bin list
  uint64_t weight;
  int longest;  // channel with the widest span
  int span;
};

void Measure(const std::vector<Bin>& bins, Box& box) {
  int lo[3] = {63, 63, 63};
  int hi[3] = {0, 0, 0};
  box.weight = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], bins[i].Channel(c));
      hi[c] = std::max(hi[c], bins[i].Channel(c));
    }
    box.weight += bins[i].count;
  }
  box.longest = 0;
  // An empty box keeps this -1, since its hi - lo is -63, and so is never chosen for a split.
  box.span = -1;
  for (int c = 0; c < 3; ++c) {
    if (hi[c] - lo[c] > box.span) {
      box.span = hi[c] - lo[c];
      box.longest = c;
    }
  }
}

int Quantise6(float v) { return static_cast<int>(std::lround(Clamp01(v) * 63.0f)); }

}  // namespace

IndexedImage Quantize(const RgbImage& image) {
  IndexedImage out;
  out.width = image.width;
  out.height = image.height;
  out.pixels.resize(image.px.size());
  std::vector<uint32_t> keys(image.px.size());
  std::vector<uint32_t> histogram(1u << 18, 0);
  for (std::size_t i = 0; i < image.px.size(); ++i) {
    const Colour& c = image.px[i];
    keys[i] = static_cast<uint32_t>(Quantise6(c.r) << 12 | Quantise6(c.g) << 6 | Quantise6(c.b));
    ++histogram[keys[i]];
  }
  std::vector<Bin> bins;
  for (uint32_t k = 0; k < histogram.size(); ++k) {
    if (histogram[k] != 0) bins.push_back({k, histogram[k]});
  }
  std::vector<Box> boxes;
  Box first{0, bins.size(), 0, 0, 0};
  Measure(bins, first);
  boxes.push_back(first);
  while (boxes.size() < 256) {
    // Split the box whose weight times span is largest: big areas with any
    // spread get more colours, flat ones stay single.
    std::size_t pick = boxes.size();
    double best = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].span <= 0 || boxes[i].end - boxes[i].begin < 2) continue;
      // The root weakens the effect of area: 10000 pixels with span 4 score 400, the same as 100
      // pixels with span 40.
      const double score = std::sqrt(static_cast<double>(boxes[i].weight)) * boxes[i].span;
      if (score > best) {
        best = score;
        pick = i;
      }
    }
    // Nothing is left to split. A picture with at most 256 distinct 6-bit colours ends here with
    // one entry for each.
    if (pick == boxes.size()) break;
    Box box = boxes[pick];
    const int ch = box.longest;
    std::sort(bins.begin() + static_cast<std::ptrdiff_t>(box.begin),
              bins.begin() + static_cast<std::ptrdiff_t>(box.end),
              [ch](const Bin& a, const Bin& b) {
                const int ca = a.Channel(ch);
                const int cb = b.Channel(ch);
                // Comparing keys on a tie makes the order complete, so the result does not depend
                // on how std::sort treats equal elements.
                return ca != cb ? ca < cb : a.key < b.key;
              });
    uint64_t acc = 0;
    std::size_t cut = box.begin + 1;
    // Stopping before the last bin leaves at least one for the right box. Counts of 1, 1 and 10
    // cut after the second, although half the weight is not reached.
    for (std::size_t i = box.begin; i < box.end - 1; ++i) {
      acc += bins[i].count;
      cut = i + 1;
      if (acc * 2 >= box.weight) break;
    }
    Box left{box.begin, cut, 0, 0, 0};
    Box right{cut, box.end, 0, 0, 0};
    Measure(bins, left);
    Measure(bins, right);
    boxes[pick] = left;
    boxes.push_back(right);
  }
  std::vector<uint8_t> indexOf(1u << 18, 0);
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    uint64_t sum[3] = {0, 0, 0};
    uint64_t n = 0;
    for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
      for (int c = 0; c < 3; ++c)
        sum[c] += static_cast<uint64_t>(bins[i].Channel(c)) * bins[i].count;
      n += bins[i].count;
      indexOf[bins[i].key] = static_cast<uint8_t>(b);
    }
    for (int c = 0; c < 3; ++c) {
      const uint64_t v = n ? (sum[c] + n / 2) / n : 0;
      // Repeating the top bits stretches 0..63 to the full byte: 63 becomes 255 and 32 becomes
      // 130.
      out.palette[b * 3 + c] = static_cast<uint8_t>(v << 2 | v >> 4);
    }
  }
  for (std::size_t i = 0; i < keys.size(); ++i) out.pixels[i] = indexOf[keys[i]];
  return out;
}

}  // namespace zp::demo::art
