/*
 * Draws the lettering pictures, the start-up screens and a stained-glass mosaic. A line of text
 * goes through Letter, which rasterises it into a mask as large as the canvas, and Apply then lays
 * glow, shadow and bevelled fill over whatever was painted before. Backgrounds therefore have to
 * be finished first; two of the logos get theirs from PaintStage. The colour functions take
 * absolute canvas rows, so their top and bottom must move together with the text's y. The mosaic
 * uses none of this and finds the nearest seed points for each pixel.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "tools/demo/art/Painters.h"
#include "tools/demo/art/StrokeFont.h"

namespace zp::demo::art {

namespace {

// Draws a mask onto the image: glow, drop shadow, then a fill whose colour
// comes from `fill` at each pixel, shaded by a bevel from the mask's slope.
struct Lettering {
  // The members have defaults so that callers can name only what differs. Designated initialisers
  // must follow this declaration order, so reordering the members breaks the callers.
  Colour glow{};
  float glowStrength = 0;
  int glowRadius = 8;
  float shadowAlpha = 0.6f;
  int shadowDx = 4, shadowDy = 5;
  float bevel = 0.5f;
  // Has no default: Apply calls it for each covered pixel, and calling an empty std::function
  // throws.
  std::function<Colour(int, int)> fill;
};

void Apply(RgbImage& img, const Mask& mask, const Lettering& style) {
  // A strength of 0 skips the blur as well as the drawing. The glow is added to the picture, not
  // blended, so it only brightens; sums above 1 stay in the canvas until a later conversion clamps
  // them.
  if (style.glowStrength > 0) {
    const Mask glow = Blur(mask, style.glowRadius);
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const float g = glow.At(x, y) * style.glowStrength;
        if (g > 0) img.At(x, y) = Add(img.At(x, y), Scale(style.glow, g));
      }
    }
  }
  if (style.shadowAlpha > 0) {
    const Mask soft = Blur(mask, 2);
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        img.Blend(x, y, Hex(0x000000),
                  soft.At(x - style.shadowDx, y - style.shadowDy) * style.shadowAlpha);
      }
    }
  }
  // The slope is taken from a blurred copy because the sharp mask changes only at its very edge;
  // the blur spreads the bevel a few pixels into the letter.
  const Mask relief = Blur(mask, 3);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const float a = mask.At(x, y);
      if (a <= 0) continue;
      const float gx = relief.At(x + 1, y) - relief.At(x - 1, y);
      const float gy = relief.At(x, y + 1) - relief.At(x, y - 1);
      // Coverage that rises to the right or downward marks a left or top edge, which is
      // brightened, while right and bottom edges darken, as if lit from the upper left. The floor
      // of 0.2 below keeps a strong bevel from turning the fill black or negative.
      const float light = 1.0f + style.bevel * 2.2f * (gx * 0.7f + gy * 0.7f);
      img.Blend(x, y, Scale(style.fill(x, y), std::max(0.2f, light)), a);
    }
  }
}

// Chrome: sky above the text's middle line, dark ground below, bright rim.
std::function<Colour(int, int)> Chrome(float top, float bottom) {
  return [top, bottom](int, int y) {
    // top and bottom must differ, or this divides by zero. Rows outside the range take the end
    // colours.
    const float t = Clamp01((y - top) / (bottom - top));
    // The stops at 0.5 and 0.52 lie close together to make the horizon look like a hard line: over
    // a height of 222 rows the change takes about 4.
    const std::vector<GradientStop> stops = {{0.0f, Hex(0x2A4A9A)},  {0.42f, Hex(0xD8E8FF)},
                                             {0.5f, Hex(0xFFFFFF)},  {0.52f, Hex(0x5A3A2A)},
                                             {0.75f, Hex(0xB07A4A)}, {1.0f, Hex(0xFFE0B0)}};
    return EvalGradient(stops, t);
  };
}

std::function<Colour(int, int)> Gold(float top, float bottom) {
  return [top, bottom](int, int y) {
    const float t = Clamp01((y - top) / (bottom - top));
    const std::vector<GradientStop> stops = {{0.0f, Hex(0xFFF4C0)},
                                             {0.45f, Hex(0xF0B030)},
                                             {0.55f, Hex(0xA05A10)},
                                             {1.0f, Hex(0xFFD060)}};
    return EvalGradient(stops, t);
  };
}

std::function<Colour(int, int)> Flat(Colour a, Colour b, float top, float bottom) {
  // The capture is by value because the returned function outlives this call's parameters.
  return [=](int, int y) { return Mix(a, b, Clamp01((y - top) / (bottom - top))); };
}

// One line of lettering centred across the image, the capitals' top at y.
void Letter(RgbImage& img, std::string_view text, float y, float unit, float thickness, float slant,
            const Lettering& style) {
  // The mask has the canvas size so that Apply can use the same x and y for both.
  Mask m(img.width, img.height);
  DrawTextCentred(m, text, img.width * 0.5f, y, unit, thickness, slant);
  Apply(img, m, style);
}

void PerspectiveGrid(RgbImage& img, int horizon, Colour line, Colour floorTop, Colour floorBottom) {
  const int w = img.width, h = img.height;
  // Pixels are written through At, which does not check bounds, so horizon must not be negative. A
  // horizon at or below the bottom edge draws nothing.
  for (int y = horizon; y < h; ++y) {
    // Starting at 1 rather than 0 keeps the divisions below valid on the horizon row itself.
    const float depth = static_cast<float>(y - horizon + 1);
    for (int x = 0; x < w; ++x) {
      Colour c = Mix(floorTop, floorBottom, Clamp01(depth / (h - horizon)));
      const float worldX = (x - w * 0.5f) / depth * 60.0f;
      const float worldZ = 1500.0f / depth;
      // The distance to the nearest line running into the picture, in pixels. Lines lie depth
      // pixels apart on a row: at depth 50, a pixel 20 from the centre gives 0.4 * 50 = 20.
      const float lx = std::fabs(worldX / 60.0f - std::round(worldX / 60.0f)) * depth;
      // The same for the cross lines, which sit where worldZ is a multiple of 6, for example at
      // depth 50, where it is 30. One row changes worldZ by about 1500 / depth², so multiplying by
      // the inverse turns the gap into rows.
      const float lz =
          std::fabs(worldZ / 6.0f - std::round(worldZ / 6.0f)) * 6.0f * depth * depth / 1500.0f;
      // A line is solid up to 0.3 pixels from its middle and gone at 1.3, which smooths its edges.
      const float on = std::max(Clamp01(1.3f - lx), Clamp01(1.3f - lz));
      // Near the horizon the lines crowd closer than a pixel, so they fade in over the first 30
      // rows instead of merging into a solid band.
      c = Mix(c, line, on * Clamp01(depth / 30.0f));
      img.At(x, y) = c;
    }
  }
}

// The logos' stage: a starry sky down to the horizon, a sun's glow on it
// where one is given, and a perspective grid over the floor below.
struct Stage {
  // Share of the height above the floor; 60 on a canvas 480 high puts the horizon at row 288. It
  // has to stay within 0 to 100.
  int horizonPercent;
  Colour skyTop, skyMiddle, skyBottom;
  uint64_t starSeed;
  int stars, starsClearOfHorizon;
  Colour gridLine, floorTop, floorBottom;
  // A strength of 0 means no glow, so stages without one can leave out all three glow members.
  float glowRadius = 0, glowStrength = 0;
  Colour glow{};
};

RgbImage PaintStage(int w, int h, const Stage& stage) {
  RgbImage img(w, h);
  const int horizon = h * stage.horizonPercent / 100;
  PaintSky(img, horizon, stage.skyTop, stage.skyMiddle, stage.skyBottom);
  PaintStars(img, stage.starSeed, stage.stars, horizon - stage.starsClearOfHorizon);
  if (stage.glowStrength > 0)
    PaintGlow(img, w * 0.5f, static_cast<float>(horizon), stage.glowRadius, stage.glow,
              stage.glowStrength);
  // The grid comes last because it overwrites each floor pixel completely, which cuts off the part
  // of the glow below the horizon.
  PerspectiveGrid(img, horizon, stage.gridLine, stage.floorTop, stage.floorBottom);
  return img;
}

}  // namespace

RgbImage PaintLetters(int w, int h) {
  RgbImage img(w, h);
  PaintSky(img, h, Hex(0x10062A), Hex(0x2A0A3A), Hex(0x3A1020));
  struct Line {
    const char* text;
    // y is a fixed canvas row, not a share of h, so the layout does not scale with the picture.
    float unit, thick, slant, y;
    Colour a, b, glow;
  };
  const Line lines[] = {
      {"ÁRVÍZTŰRŐ", 12.0f, 1.1f, 0.18f, 30.0f, Hex(0xFFE8A0), Hex(0xFF7A30), Hex(0xFF5A20)},
      {"TÜKÖRFÚRÓGÉP", 8.2f, 1.0f, 0.18f, 132.0f, Hex(0xA0E8FF), Hex(0x3070FF), Hex(0x3060FF)},
      {"ABCDEFGHIJKLM", 6.0f, 0.9f, 0.0f, 218.0f, Hex(0xFFFFFF), Hex(0xB0A0D0), Hex(0x8060C0)},
      {"NOPQRSTUVWXYZ", 6.0f, 0.9f, 0.0f, 272.0f, Hex(0xFFFFFF), Hex(0xB0A0D0), Hex(0x8060C0)},
      {"0123456789 #51", 7.0f, 1.0f, 0.12f, 334.0f, Hex(0xC0FFC0), Hex(0x30B060), Hex(0x20A040)},
      {"BETŰK TÁNCA", 8.0f, 1.2f, -0.15f, 404.0f, Hex(0xFFC0E0), Hex(0xE03080), Hex(0xE02070)},
  };
  // The fill runs over six units from the line's top: the first line has unit 12 and y 30, so its
  // colours go from row 30 to 102. The glow radius drops the fraction, 8.2 becoming 8.
  for (const Line& l : lines)
    Letter(img, l.text, l.y, l.unit, l.thick, l.slant,
           {.glow = l.glow,
            .glowStrength = 0.9f,
            .glowRadius = static_cast<int>(l.unit),
            .fill = Flat(l.a, l.b, l.y, l.y + l.unit * 6)});
  return img;
}

RgbImage PaintChromeLogo(int w, int h) {
  RgbImage img = PaintStage(w, h,
                            {.horizonPercent = 60,
                             .skyTop = Hex(0x000010),
                             .skyMiddle = Hex(0x0A0A3A),
                             .skyBottom = Hex(0x3A1A6A),
                             .starSeed = 31337,
                             .stars = 160,
                             .starsClearOfHorizon = 20,
                             .gridLine = Hex(0x40C0FF),
                             .floorTop = Hex(0x1A0A3A),
                             .floorBottom = Hex(0x05020F)});
  // The chrome range below reaches from 49 to 271, so its middle, where the dark ground begins,
  // falls on row 160, three units under the top.
  const float unit = 30.0f, top = 70.0f;
  Letter(img, "ZP51", top, unit, 1.35f, 0.12f,
         {.glow = Hex(0x60A0FF),
          .glowStrength = 0.7f,
          .glowRadius = 14,
          .shadowDx = 8,
          .shadowDy = 10,
          .bevel = 0.9f,
          .fill = Chrome(top - unit * 0.7f, top + unit * 6.7f)});
  Letter(img, "KRÓMLOGÓ", 330.0f, 5.0f, 0.9f, 0.0f,
         {.glow = Hex(0xFF40C0),
          .glowStrength = 0.8f,
          .glowRadius = 6,
          .fill = Flat(Hex(0xFFE0FF), Hex(0xFF70D0), 330.0f, 360.0f)});
  return img;
}

RgbImage PaintMosaic(int w, int h) {
  RgbImage img(w, h);
  // The numbers are drawn in a fixed order, x, y and then shade for each seed. An extra or
  // reordered draw changes the whole pattern.
  Rng rng(1956);
  struct Seed {
    float x, y;
    Colour c;
  };
  std::vector<Seed> seeds;
  const std::vector<GradientStop> hues = {{0.0f, Hex(0xC0202A)}, {0.2f, Hex(0xF0A020)},
                                          {0.4f, Hex(0x2A8A3A)}, {0.6f, Hex(0x1A5AB0)},
                                          {0.8f, Hex(0x7A2A9A)}, {1.0f, Hex(0xC0202A)}};
  for (int i = 0; i < 170; ++i) {
    const float x = w * rng.Unit(), y = h * rng.Unit();
    const float dx = x - w * 0.5f, dy = y - h * 0.5f;
    const float ring = std::sqrt(dx * dx + dy * dy) / 300.0f;
    const float angle = std::atan2(dy, dx) / 6.2831853f + 0.5f;
    // Cells within 84 pixels of the centre are gold. Elsewhere the hues run round twice per turn
    // and shift outward with ring; the first and last stops match, so fmod's wrap does not show.
    Colour c = EvalGradient(hues, ring < 0.28f ? 0.2f : std::fmod(angle * 2.0f + ring, 1.0f));
    c = Scale(c, 0.75f + 0.35f * rng.Unit());
    seeds.push_back({x, y, c});
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float d1 = 1e9f, d2 = 1e9f;
      int best = 0, second = 0;
      for (std::size_t i = 0; i < seeds.size(); ++i) {
        const float dx = x - seeds[i].x, dy = y - seeds[i].y;
        const float d = dx * dx + dy * dy;
        // When a closer seed turns up, the former nearest becomes the second nearest; dropping
        // that step would put the lead in the wrong place.
        if (d < d1) {
          d2 = d1;
          second = best;
          d1 = d;
          best = static_cast<int>(i);
        } else if (d < d2) {
          d2 = d;
          second = static_cast<int>(i);
        }
      }
      // Distance to the border between the two nearest cells.
      const float sx = seeds[best].x - seeds[second].x, sy = seeds[best].y - seeds[second].y;
      // Squared distances give the distance to the border without finding the border itself. With
      // seeds 20 apart and a point 4 from the nearer on the line between them, (256 - 16) / 40 =
      // 6, which is 10 - 4. The small constant avoids dividing by zero when two seeds coincide.
      const float edge = (d2 - d1) / (2.0f * std::sqrt(sx * sx + sy * sy) + 1e-3f);
      const Seed& s = seeds[best];
      // Light through the glass is brighter toward the upper left of a cell.
      const float toward = std::clamp(((s.x - x) + (s.y - y)) / 60.0f, -1.0f, 1.0f);
      const float shade = 0.85f + 0.22f * toward - 0.15f * Clamp01(std::sqrt(d1) / 80.0f);
      Colour c = Scale(s.c, shade);
      // Full lead up to 1.4 pixels from the border, none from 2.6; both neighbours draw their
      // half, so the strip is about 4 pixels wide.
      const float lead = Clamp01((2.6f - edge) / 1.2f);
      c = Mix(c, Hex(0x14100C), lead);
      img.At(x, y) = c;
    }
  }
  return img;
}

RgbImage PaintIntroLogo(int w, int h) {
  RgbImage img(w, h);
  // Black with a horizontal beam of light behind the name.
  for (int y = 0; y < h; ++y) {
    const float dy = (y - h * 0.44f) / 26.0f;
    const float beam = std::exp(-dy * dy);
    for (int x = 0; x < w; ++x) {
      const float dx = (x - w * 0.5f) / (w * 0.42f);
      img.At(x, y) = Scale(Hex(0x3A1A6A), beam * std::exp(-dx * dx) * 0.9f);
    }
  }
  // Going up three units centres the six-unit fill range on the beam's brightest row.
  const float unit = 8.5f, top = h * 0.44f - 3 * unit;
  const Lettering name = {.glow = Hex(0xFF9A30),
                          .glowStrength = 0.9f,
                          .glowRadius = 10,
                          .shadowAlpha = 0,
                          .bevel = 0.6f,
                          .fill = Gold(top, top + unit * 6)};
  Letter(img, "ZEPHYRILLON", top, unit, 1.0f, 0.1f, name);
  // Copying keeps the missing shadow, the bevel and the glow radius the same for both lines; only
  // the colours change.
  Lettering number = name;
  number.glow = Hex(0xFF3A6A);
  number.fill = Flat(Hex(0xFFE0F0), Hex(0xFF5A9A), top + unit * 9.5f, top + unit * 9.5f + 54.0f);
  Letter(img, "#51", top + unit * 9.5f, 9.0f, 1.2f, 0.1f, number);
  return img;
}

RgbImage PaintTitlePage(int w, int h) {
  RgbImage img = PaintStage(w, h,
                            {.horizonPercent = 64,
                             .skyTop = Hex(0x05020F),
                             .skyMiddle = Hex(0x2A0A3A),
                             .skyBottom = Hex(0x8A2A4A),
                             .starSeed = 5151,
                             .stars = 220,
                             .starsClearOfHorizon = 30,
                             .gridLine = Hex(0xFF5AB0),
                             .floorTop = Hex(0x2A0A2A),
                             .floorBottom = Hex(0x05020A),
                             .glowRadius = 160.0f,
                             .glowStrength = 0.35f,
                             .glow = Hex(0xFF6A3A)});
  Letter(img, "ZEPHYRILLON", 40.0f, 8.0f, 1.1f, 0.12f,
         {.glow = Hex(0x6090FF),
          .glowStrength = 0.6f,
          .glowRadius = 10,
          .bevel = 0.8f,
          .fill = Chrome(40.0f - 6.0f, 40.0f + 54.0f)});
  Letter(img, "LEMEZMAGAZIN", 120.0f, 4.0f, 0.9f, 0.0f,
         {.glow = Hex(0xFF40A0),
          .glowStrength = 0.5f,
          .glowRadius = 5,
          .shadowAlpha = 0.4f,
          .fill = Flat(Hex(0xFFFFFF), Hex(0xFFB0E0), 120.0f, 144.0f)});
  Letter(img, "51", 170.0f, 20.0f, 1.3f, 0.12f,
         {.glow = Hex(0xFFA030),
          .glowStrength = 0.8f,
          .glowRadius = 14,
          .shadowDx = 7,
          .shadowDy = 9,
          .bevel = 0.8f,
          .fill = Gold(170.0f, 170.0f + 120.0f)});
  // With no glow strength given and a bevel of 0, this small line gets just a shadow and its plain
  // fill colour.
  Letter(img, "KATTINTS AZ EGÉRREL!", 436.0f, 2.6f, 0.9f, 0.0f,
         {.shadowAlpha = 0.5f,
          .shadowDx = 2,
          .shadowDy = 2,
          .bevel = 0,
          .fill = Flat(Hex(0xFFF0D0), Hex(0xFFC080), 436.0f, 452.0f)});
  return img;
}

}  // namespace zp::demo::art
