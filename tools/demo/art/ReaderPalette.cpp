/*
 * Builds the reader's fixed 256-colour palette and maps pictures onto chosen entries of it.
 * ColourMap6 holds the shared 6-bit colours; BackgroundColourMap widens them to 8 bits, while
 * ReaderPalette stays at 6 bits and adds white, a grey ramp and a few single entries.
 * MapToReaderPalette then picks, for each pixel, the closest entry from a list the caller
 * assembles with the small functions at the end. Those lists hold palette indices, not colours.
 */
#include "tools/demo/art/ReaderPalette.h"

#include <cmath>

namespace zp::demo::art {

namespace {

struct Rgb6 {
  int r, g, b;
};

Rgb6 Lerp6(const std::vector<Rgb6>& stops, int i, int n) {
  // i in 0..n-1 along the stops, evenly spread.
  const int segments = static_cast<int>(stops.size()) - 1;
  // Integer arithmetic throughout, so no float rounding is involved. n must be at least 2, or den
  // is 0.
  const int num = i * segments;
  const int den = n - 1;
  const int s = num / den;
  // The last i falls exactly on the final stop, where there is no s + 1 to read.
  if (s >= segments) return stops.back();
  const int rem = num % den;  // fraction rem / den of segment s
  // Adding den before dividing by 2 * den rounds rising values to the nearest step. Entry 1 of the
  // 20 gold ones has rem 5 of 19, so red is 6 + 18 * 5 / 19, rounded to 11.
  auto mix = [&](int a, int b) { return a + ((b - a) * rem * 2 + den) / (2 * den); };
  return {mix(stops[s].r, stops[s + 1].r), mix(stops[s].g, stops[s + 1].g),
          mix(stops[s].b, stops[s + 1].b)};
}

void Put6(std::array<uint8_t, 768>& pal, int index, Rgb6 c) {
  pal[index * 3] = static_cast<uint8_t>(c.r);
  pal[index * 3 + 1] = static_cast<uint8_t>(c.g);
  pal[index * 3 + 2] = static_cast<uint8_t>(c.b);
}

// The colour map entries as 6-bit values; the other entries stay 0.
std::array<uint8_t, 768> ColourMap6() {
  std::array<uint8_t, 768> pal{};
  // Warm red-brown ramp through the button colours (0x11, 0x12, 0x18, 0x1F)
  // and the save pointer's body (0x06); green and blue are half the red.
  static constexpr int kRed[] = {0,  0,  2,  4,  5,  7,  9,  11, 13, 14, 16, 18, 20, 22, 23, -1,
                                 27, 29, 31, 33, 35, 37, 38, 40, 42, 44, 46, 48, 49, 51, 53, 55};
  for (int i = 0; i < 32; ++i) {
    // A negative red marks an entry the ramp must not set. Here that is 0x0F, which stays black in
    // the background map and becomes white in ReaderPalette.
    if (kRed[i] < 0) continue;
    Put6(pal, i, {kRed[i], kRed[i] / 2, kRed[i] / 2});
  }
  // Must follow the loop, which has just written 42, 21, 21 to this entry.
  Put6(pal, 0x18, {42, 20, 20});  // the button face is a shade less yellow
  // Purple ramp, 0xC5 being the normal pointer's outline.
  static constexpr Rgb6 kPurple[] = {{5, 2, 8},    {10, 5, 15},  {16, 9, 23},  {21, 12, 31},
                                     {27, 15, 39}, {32, 19, 45}, {37, 24, 50}, {42, 29, 54},
                                     {47, 34, 58}, {52, 40, 61}, {57, 47, 63}, {61, 55, 63}};
  for (int i = 0; i < 12; ++i) Put6(pal, kPurpleFirst + i, kPurple[i]);
  const std::vector<Rgb6> gold = {{6, 2, 0},    {24, 9, 1},   {44, 24, 4},
                                  {58, 42, 12}, {63, 56, 30}, {63, 63, 52}};
  for (int i = 0; i < 20; ++i) Put6(pal, kGoldFirst + i, Lerp6(gold, i, 20));
  Put6(pal, 0xE1, {27, 39, 51});  // label of the save pointer
  const std::vector<Rgb6> blue = {{1, 2, 8},    {3, 8, 22},   {10, 20, 38},
                                  {24, 38, 54}, {42, 54, 62}, {58, 62, 63}};
  for (int i = 0; i < 24; ++i) Put6(pal, kBlueFirst + i, Lerp6(blue, i, 24));
  Put6(pal, 0xFA, {36, 36, 63});  // highlighted text
  Put6(pal, 0xFB, {8, 20, 6});
  Put6(pal, 0xFC, {18, 34, 10});
  Put6(pal, 0xFD, {34, 48, 20});
  Put6(pal, 0xFE, {52, 52, 52});  // contents titles
  Put6(pal, 0xFF, {63, 58, 40});
  return pal;
}

}  // namespace

std::array<uint8_t, 768> BackgroundColourMap() {
  std::array<uint8_t, 768> map6 = ColourMap6();
  std::array<uint8_t, 768> map8{};
  for (std::size_t i = 0; i < map8.size(); ++i) {
    const unsigned v = map6[i];
    map8[i] = static_cast<uint8_t>(v << 2 | v >> 4);
  }
  return map8;
}

std::array<uint8_t, 768> ReaderPalette() {
  std::array<uint8_t, 768> pal = ColourMap6();
  Put6(pal, 0x0F, {63, 63, 63});
  Put6(pal, 0x20, {25, 12, 12});
  int index = kGreyFirst;
  for (int level = 62; level >= 10; --level) {
    // Writes 132 entries for levels 62 to 10, and the tail below adds 27. The total of 159 has to
    // agree with kGreyFirst and kGreyLast, because GreyIndex searches between those two.
    const int copies = (level % 2 == 0) ? 2 : 3;
    for (int k = 0; k < copies; ++k) Put6(pal, index++, {level, level, level});
  }
  static constexpr int kTail[][2] = {{9, 2}, {8, 3}, {7, 2}, {6, 3}, {5, 2},
                                     {4, 3}, {3, 2}, {2, 3}, {1, 4}, {0, 3}};
  for (const auto& [level, copies] : kTail) {
    for (int k = 0; k < copies; ++k) Put6(pal, index++, {level, level, level});
  }
  Put6(pal, 0xC0, {15, 33, 15});
  return pal;
}

namespace {

// First grey-ramp entry of a level 0..62.
uint8_t GreyIndex(int level) {
  // The ramp has no level 63, so the brightest grey it can return is 62.
  if (level < 0) level = 0;
  if (level > 62) level = 62;
  const std::array<uint8_t, 768> pal = ReaderPalette();
  for (int i = kGreyFirst; i <= kGreyLast; ++i) {
    // Testing red alone is enough, as the ramp's three components are equal. The ramp repeats
    // levels, and the first match fixes one index for each.
    if (pal[i * 3] == level) return static_cast<uint8_t>(i);
  }
  return kGreyLast;
}

}  // namespace

std::vector<uint8_t> MapToReaderPalette(const RgbImage& image, const std::vector<uint8_t>& allowed,
                                        bool dither) {
  static constexpr int kBayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
  const std::array<uint8_t, 768> pal = ReaderPalette();
  std::vector<uint8_t> out(image.px.size());
  // One slot for each possible 6-bit colour, so the search through allowed runs once per distinct
  // colour. The cache is valid only for this call's list.
  std::vector<int> cache(1u << 18, -1);
  for (std::size_t i = 0; i < image.px.size(); ++i) {
    const Colour& c = image.px[i];
    const int x = static_cast<int>(i % static_cast<std::size_t>(image.width));
    const int y = static_cast<int>(i / static_cast<std::size_t>(image.width));
    // Up to two 6-bit steps of spread: the colour-map ramps are coarser than 1/63.
    const float offset =
        dither ? (static_cast<float>(kBayer[(y & 3) * 4 + (x & 3)]) - 7.5f) / 16.0f * 2.0f / 63.0f
               : 0.0f;
    const int r = static_cast<int>(std::lround(Clamp01(c.r + offset) * 63));
    const int g = static_cast<int>(std::lround(Clamp01(c.g + offset) * 63));
    const int b = static_cast<int>(std::lround(Clamp01(c.b + offset) * 63));
    const std::size_t key = static_cast<std::size_t>(r << 12 | g << 6 | b);
    if (cache[key] < 0) {
      // With an empty list each pixel becomes index 0.
      int best = allowed.empty() ? 0 : allowed[0];
      int bestDist = 1 << 30;
      for (uint8_t e : allowed) {
        const int dr = pal[e * 3] - r;
        const int dg = pal[e * 3 + 1] - g;
        const int db = pal[e * 3 + 2] - b;
        // The weights make a green error count most and a blue one least. The sum is at most 9 *
        // 63² = 35721, far below the starting value.
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // Strictly less, so on equal distance the entry listed first wins; the order of allowed
        // therefore matters.
        if (d < bestDist) {
          bestDist = d;
          best = e;
        }
      }
      cache[key] = best;
    }
    out[i] = static_cast<uint8_t>(cache[key]);
  }
  return out;
}

std::vector<uint8_t> GreyEntries() {
  // One entry per level keeps equal greys on one index.
  std::vector<uint8_t> out;
  // Gives 63 entries, lightest first.
  for (int level = 62; level >= 0; --level) out.push_back(GreyIndex(level));
  return out;
}

std::vector<uint8_t> RangeEntries(uint8_t first, uint8_t last) {
  std::vector<uint8_t> out;
  // The counter is an int because a uint8_t would wrap and never pass a last of 255. A first above
  // last gives an empty list.
  for (int i = first; i <= last; ++i) out.push_back(static_cast<uint8_t>(i));
  return out;
}

std::vector<uint8_t> WarmEntries() {
  return std::vector<uint8_t>(std::begin(kWarmRamp), std::end(kWarmRamp));
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  // Duplicates are kept; they do not change the mapping, since a repeated entry can only tie with
  // itself. Entries of a come first and so win ties against b.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace zp::demo::art
