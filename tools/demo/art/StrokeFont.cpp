/*
 * Draws text by measuring how far each pixel lies from the strokes of a glyph. The text is decoded
 * to code points, each is looked up as a list of strokes on a small grid, and DrawText scales
 * these to pixels and raises the mask's coverage near them. TextWidth and DrawText step by the
 * same Advance, so centring matches what is drawn. Blur is a separate step on a finished mask and
 * returns a new one.
 */
#include "tools/demo/art/StrokeFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zp::demo::art {

namespace {

// Each glyph: strokes separated by spaces, each stroke a run of points
// written as two digits "xy" on a grid x 0-4, y 0-9 (capitals span y 2-8,
// accents sit at y 0-1, descending commas reach y 9).
struct Glyph {
  char32_t code;
  const char* strokes;
};

constexpr const char* kAcute = "2130";
constexpr const char* kDots = "1111 3131";
constexpr const char* kDoubleAcute = "1120 3140";

// L, "020848", runs (0,2), (0,8), (4,8). Dots are strokes whose two points coincide, such as
// "1818", which the round caps turn into a disc.
constexpr Glyph kGlyphs[] = {
    {U'A', "0804224448 0646"},
    {U'B', "08023243443505 3546473808"},
    {U'C', "4332120307183847"},
    {U'D', "02324347380802"},
    {U'E', "42020848 0535"},
    {U'F', "420208 0535"},
    {U'G', "43321203071838474525"},
    {U'H', "0208 4248 0545"},
    {U'I', "1232 2228 1838"},
    {U'J', "224247381807"},
    {U'K', "0208 051542 1548"},
    {U'L', "020848"},
    {U'M', "0802254248"},
    {U'N', "08024842"},
    {U'O', "123243473818070312"},
    {U'P', "08023243443505"},
    {U'Q', "123243473818070312 2648"},
    {U'R', "08023243443505 2548"},
    {U'S', "433212030415354647381807"},
    {U'T', "0242 2228"},
    {U'U', "020718384742"},
    {U'V', "0205284542"},
    {U'W', "0208254842"},
    {U'X', "02034748 42430708"},
    {U'Y', "0203254342 2528"},
    {U'Z', "024243070848"},
    {U'0', "123243473818070312 1733"},
    {U'1', "132228 1838"},
    {U'2', "03123243440848"},
    {U'3', "03123243443515 354647381807"},
    {U'4', "38320646"},
    {U'5', "420205354647381807"},
    {U'6', "4332120307183847463505"},
    {U'7', "02424318"},
    {U'8', "123243443515040312 1506071838474635"},
    {U'9', "4515040312324347381807"},
    {U'#', "1317 3337 0444 0646"},
    {U'.', "1818"},
    {U',', "1809"},
    {U':', "1515 1818"},
    {U'!', "1216 1818"},
    {U'?', "03123243442526 2828"},
    {U'-', "1535"},
    {U'+', "2426 1535"},
    {U'/', "0842"},
    {U'\'', "1213"},
    {U'(', "32232738"},
    {U')', "12232718"},
    {U'*', "2426 1436 3416"},
};

// Holds grid units in parsed strokes and pixels in DrawText. Including Sketch.h here would make
// the name ambiguous in DrawText, as that header declares another Point in the enclosing
// namespace.
struct Point {
  float x, y;
};
using Stroke = std::vector<Point>;

// Appends to `out` without clearing it, which lets GlyphFor add an accent to the strokes of its
// base letter.
void ParseStrokes(const char* text, std::vector<Stroke>& out) {
  Stroke current;
  for (const char* p = text; *p != '\0';) {
    if (*p == ' ') {
      if (!current.empty()) out.push_back(current);
      current.clear();
      ++p;
      continue;
    }
    // A malformed pair ends the parse; the points read before it are kept.
    if (p[1] == '\0' || p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') break;
    current.push_back({static_cast<float>(p[0] - '0'), static_cast<float>(p[1] - '0')});
    p += 2;
  }
  if (!current.empty()) out.push_back(current);
}

// An unknown character, like the space, gives an empty list, which Advance and DrawText treat as a
// blank.
std::vector<Stroke> Find(char32_t code) {
  std::vector<Stroke> strokes;
  for (const Glyph& g : kGlyphs) {
    if (g.code == code) {
      ParseStrokes(g.strokes, strokes);
      return strokes;
    }
  }
  return strokes;
}

// Upper-cases the Hungarian letters and splits accented capitals into base
// letter plus accent strokes.
std::vector<Stroke> GlyphFor(char32_t c) {
  // Folds plain a-z only; the accented letters match either case through the table below.
  if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
  struct Accented {
    char32_t lower, upper, base;
    const char* accent;
  };
  static constexpr Accented kAccented[] = {
      {U'á', U'Á', U'A', kAcute}, {U'é', U'É', U'E', kAcute}, {U'í', U'Í', U'I', kAcute},
      {U'ó', U'Ó', U'O', kAcute}, {U'ö', U'Ö', U'O', kDots},  {U'ő', U'Ő', U'O', kDoubleAcute},
      {U'ú', U'Ú', U'U', kAcute}, {U'ü', U'Ü', U'U', kDots},  {U'ű', U'Ű', U'U', kDoubleAcute},
  };
  for (const Accented& a : kAccented) {
    if (c == a.lower || c == a.upper) {
      std::vector<Stroke> strokes = Find(a.base);
      // The accents lie within the x range of their base letters, so an accented capital advances
      // exactly as far as the plain one.
      ParseStrokes(a.accent, strokes);
      return strokes;
    }
  }
  return Find(c);
}

// The lead byte gives the number of following bytes, and each of those adds six bits. For example
// 0xC5 0x91 starts as 5 and becomes 5 * 64 + 0x11 = 0x151, the letter ő.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<uint8_t>(s[i]);
    int extra = 0;
    char32_t c = b;
    if (b >= 0xF0) {
      extra = 3;
      c = b & 0x07;
    } else if (b >= 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if (b >= 0xC0) {
      extra = 1;
      c = b & 0x1F;
    }
    ++i;
    // The size check stops a sequence cut off at the end of the text from reading past it.
    for (int k = 0; k < extra && i < s.size(); ++k, ++i)
      c = (c << 6) | (static_cast<uint8_t>(s[i]) & 0x3F);
    out.push_back(c);
  }
  return out;
}

// Both are in grid units. The spacing is added after each drawn glyph, while a blank advances by
// its own figure alone.
constexpr float kSpacing = 1.7f;
constexpr float kSpaceAdvance = 3.0f;

struct Metrics {
  float minX, maxX;
};

// The starting values give way to the first point; callers test for an empty list first, since it
// would leave the range inverted.
Metrics Measure(const std::vector<Stroke>& strokes) {
  Metrics m{1e9f, -1e9f};
  for (const Stroke& s : strokes) {
    for (const Point& p : s) {
      m.minX = std::min(m.minX, p.x);
      m.maxX = std::max(m.maxX, p.x);
    }
  }
  return m;
}

float Advance(const std::vector<Stroke>& strokes) {
  if (strokes.empty()) return kSpaceAdvance;
  const Metrics m = Measure(strokes);
  return m.maxX - m.minX + kSpacing;
}

float SegmentDistance(float px, float py, Point a, Point b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = px - (a.x + t * dx);
  const float ey = py - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

float TextWidth(std::string_view text, float unit) {
  float w = 0;
  for (char32_t c : DecodeUtf8(text)) w += Advance(GlyphFor(c));
  // The gap after the last glyph does not count: "II" is 3.7 + 3.7 - 1.7 = 5.7 units. The width
  // runs between stroke centres, so thickness and slant are not in it.
  return (w - kSpacing) * unit;
}

void DrawText(Mask& mask, std::string_view text, float x, float y, float unit, float thickness,
              float slant) {
  const float half = thickness * unit * 0.5f;
  float penX = x;
  for (char32_t c : DecodeUtf8(text)) {
    std::vector<Stroke> strokes = GlyphFor(c);
    if (strokes.empty()) {
      penX += kSpaceAdvance * unit;
      continue;
    }
    const Metrics m = Measure(strokes);
    // Glyph points in pixels: y 2 of the grid is the capital top at y.
    std::vector<std::vector<Point>> px;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Stroke& s : strokes) {
      std::vector<Point> line;
      for (const Point& p : s) {
        const float gy = (p.y - 2.0f) * unit + y;
        // Subtracting minX puts the glyph's leftmost point at the pen. Slant pivots on the
        // baseline, y 8: with slant 0.2 and unit 10 the capital top moves 12 pixels right, and a
        // comma's tail at y 9 moves 2 left.
        const float gx = penX + (p.x - m.minX) * unit + slant * (8.0f - p.y) * unit;
        line.push_back({gx, gy});
        x0 = std::min(x0, gx);
        x1 = std::max(x1, gx);
        y0 = std::min(y0, gy);
        y1 = std::max(y1, gy);
      }
      px.push_back(line);
    }
    // The box takes in the stroke's half width plus a margin for the soft edge, and is clipped so
    // that the index into the mask stays in range.
    const int bx0 = std::max(0, static_cast<int>(std::floor(x0 - half - 2)));
    const int bx1 = std::min(mask.width - 1, static_cast<int>(std::ceil(x1 + half + 2)));
    const int by0 = std::max(0, static_cast<int>(std::floor(y0 - half - 2)));
    const int by1 = std::min(mask.height - 1, static_cast<int>(std::ceil(y1 + half + 2)));
    for (int yy = by0; yy <= by1; ++yy) {
      for (int xx = bx0; xx <= bx1; ++xx) {
        const float cx = static_cast<float>(xx) + 0.5f;
        const float cy = static_cast<float>(yy) + 0.5f;
        float d = 1e9f;
        for (const auto& line : px) {
          // The segment loop below starts at the second point, so a lone point needs its own test.
          if (line.size() == 1) {
            d = std::min(d, SegmentDistance(cx, cy, line[0], line[0]));
          }
          for (std::size_t i = 1; i < line.size(); ++i)
            d = std::min(d, SegmentDistance(cx, cy, line[i - 1], line[i]));
        }
        // The edge fades over one pixel: with half = 2, a distance of 1.5 or less gives full
        // coverage, 2.2 gives 0.3 and 2.5 gives none.
        const float cover = std::clamp(half - d + 0.5f, 0.0f, 1.0f);
        float& dst = mask.a[static_cast<std::size_t>(yy) * mask.width + xx];
        // Taking the maximum instead of adding keeps overlapping glyphs, and text already in the
        // mask, from building up at their soft edges.
        dst = std::max(dst, cover);
      }
    }
    penX += Advance(strokes) * unit;
  }
}

void DrawTextCentred(Mask& mask, std::string_view text, float cx, float y, float unit,
                     float thickness, float slant) {
  DrawText(mask, text, cx - TextWidth(text, unit) * 0.5f, y, unit, thickness, slant);
}

Mask Blur(const Mask& mask, int radius) {
  Mask cur = mask;
  if (radius <= 0) return cur;
  const int w = mask.width, h = mask.height;
  // The divisor stays the same at the borders, where the window hangs over the edge, so coverage
  // fades there.
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  std::vector<float> line;
  // Running sums along rows, then columns; outside the mask counts as 0.
  auto pass = [&](int count, int length, auto at) {
    line.assign(static_cast<std::size_t>(length), 0.0f);
    for (int i = 0; i < count; ++i) {
      // The line is copied first because results are written back in place, while the sum still
      // has to drop the old values.
      for (int k = 0; k < length; ++k) line[static_cast<std::size_t>(k)] = at(i, k);
      float sum = 0;
      for (int k = 0; k <= radius && k < length; ++k) sum += line[static_cast<std::size_t>(k)];
      for (int k = 0; k < length; ++k) {
        at(i, k) = sum * norm;
        const int add = k + radius + 1, drop = k - radius;
        if (add < length) sum += line[static_cast<std::size_t>(add)];
        if (drop >= 0) sum -= line[static_cast<std::size_t>(drop)];
      }
    }
  };
  for (int round = 0; round < 3; ++round) {
    pass(h, w, [&](int y, int x) -> float& { return cur.a[static_cast<std::size_t>(y) * w + x]; });
    pass(w, h, [&](int x, int y) -> float& { return cur.a[static_cast<std::size_t>(y) * w + x]; });
  }
  return cur;
}

}  // namespace zp::demo::art
