// Colour reduction: exact palettes, median cut, nearest-colour mapping.
#include <algorithm>
#include <map>

#include "tools/zpissue/Images.h"

namespace zp::issue {
namespace {

// Packs a colour as 0xRRGGBB, so (18, 52, 86) becomes 0x123456. Maps keyed by it run in order of
// red, then green, then blue.
uint32_t Key(const Rgb& c) { return (c[0] << 16) | (c[1] << 8) | c[2]; }

struct Box {
  std::vector<std::pair<Rgb, uint32_t>> colours;  // colour and pixel count
  // Widest difference within one channel. An empty box would give -255, but MedianCut asks only
  // boxes with two or more colours.
  int Range(int channel) const {
    uint8_t lo = 255, hi = 0;
    for (const auto& [c, n] : colours) {
      lo = std::min(lo, c[channel]);
      hi = std::max(hi, c[channel]);
    }
    return hi - lo;
  }
};

// Starts with one box of all colours and splits until there are `wanted` boxes, then averages each
// into a palette entry. No box is ever empty.
std::vector<Rgb> MedianCut(const std::map<uint32_t, uint32_t>& histogram, std::size_t wanted) {
  std::vector<Box> boxes(1);
  for (const auto& [key, n] : histogram)
    boxes[0].colours.push_back({Rgb{uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)}, n});
  while (boxes.size() < wanted) {
    // Split the box with the widest channel range.
    int best = -1, bestRange = 0, bestChannel = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].colours.size() < 2) continue;
      for (int ch = 0; ch < 3; ++ch) {
        const int r = boxes[i].Range(ch);
        // Strictly greater, so on a tie the earlier box and the earlier channel win and the result
        // stays repeatable.
        if (r > bestRange) {
          bestRange = r;
          best = static_cast<int>(i);
          bestChannel = ch;
        }
      }
    }
    if (best < 0) break;
    auto& colours = boxes[best].colours;
    std::sort(colours.begin(), colours.end(), [&](const auto& a, const auto& b) {
      return a.first[bestChannel] < b.first[bestChannel];
    });
    uint64_t total = 0;
    for (const auto& c : colours) total += c.second;
    uint64_t half = 0;
    std::size_t cut = 0;
    while (cut < colours.size() - 1 && (half += colours[cut].second) < total / 2) ++cut;
    // Turns the index where half the pixels are reached into a count, leaving both sides at least
    // one colour. Pixel counts 1, 1, 10 stop at index 2; 3 is clamped to 2, so the last colour
    // gets its own box.
    cut = std::clamp<std::size_t>(cut + 1, 1, colours.size() - 1);
    Box upper;
    upper.colours.assign(colours.begin() + cut, colours.end());
    colours.resize(cut);
    // Comes last because it may move the boxes in memory, which leaves the `colours` reference
    // dangling.
    boxes.push_back(std::move(upper));
  }
  std::vector<Rgb> palette;
  for (const Box& box : boxes) {
    uint64_t sum[3] = {0, 0, 0}, n = 0;
    for (const auto& [c, count] : box.colours) {
      for (int ch = 0; ch < 3; ++ch) sum[ch] += uint64_t(c[ch]) * count;
      n += count;
    }
    // Mean weighted by pixels and rounded down: three pixels of 10 and one of 20 give 50 / 4 = 12.
    palette.push_back({uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n)});
  }
  return palette;
}

int Distance(const Rgb& a, const Rgb& b) {
  int d = 0;
  for (int ch = 0; ch < 3; ++ch) d += (a[ch] - b[ch]) * (a[ch] - b[ch]);
  return d;
}

// Searches the palette once per distinct colour and remembers the answer. Ties go to the lowest
// index. Indices are bytes, so the palette may hold at most 256 entries.
std::vector<uint8_t> MapNearest(const std::vector<Rgb>& rgb, const std::vector<Rgb>& palette) {
  std::map<uint32_t, uint8_t> cache;
  std::vector<uint8_t> out(rgb.size());
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const uint32_t key = Key(rgb[i]);
    auto it = cache.find(key);
    if (it == cache.end()) {
      std::size_t best = 0;
      for (std::size_t p = 1; p < palette.size(); ++p)
        if (Distance(rgb[i], palette[p]) < Distance(rgb[i], palette[best])) best = p;
      it = cache.emplace(key, static_cast<uint8_t>(best)).first;
    }
    out[i] = it->second;
  }
  return out;
}

}  // namespace

// A picture with few enough colours keeps them exactly, in key order; only a richer one goes
// through MedianCut.
IndexedImage ReduceColours(int width, int height, const std::vector<Rgb>& rgb,
                           std::size_t colours) {
  colours = std::clamp<std::size_t>(colours, 1, 256);
  std::map<uint32_t, uint32_t> histogram;
  for (const Rgb& c : rgb) ++histogram[Key(c)];
  std::vector<Rgb> palette;
  if (histogram.size() <= colours) {
    for (const auto& [key, n] : histogram)
      palette.push_back({uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)});
  } else {
    palette = MedianCut(histogram, colours);
  }
  IndexedImage image;
  image.width = width;
  image.height = height;
  image.pixels = MapNearest(rgb, palette);
  for (std::size_t i = 0; i < palette.size(); ++i)
    std::copy(palette[i].begin(), palette[i].end(), image.palette.begin() + 3 * i);
  return image;
}

std::vector<uint8_t> MapToPalette(const std::vector<Rgb>& rgb, std::span<const uint8_t> palette6) {
  std::vector<Rgb> palette(256);
  for (std::size_t i = 0; i < 256; ++i)
    for (int ch = 0; ch < 3; ++ch) {
      const uint8_t v = palette6[3 * i + ch] & 0x3F;
      // Widens 6 bits to 8 by repeating the top bits below, so 0 stays 0, 32 becomes 130 and 63
      // becomes the full 255.
      palette[i][ch] = static_cast<uint8_t>((v << 2) | (v >> 4));
    }
  return MapNearest(rgb, palette);
}

}  // namespace zp::issue
