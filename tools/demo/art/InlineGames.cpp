// Scenes of the reviewed games.
#include <cmath>

#include "tools/demo/art/InlinePainters.h"
#include "tools/demo/art/Painters.h"
#include "tools/demo/art/Sketch.h"

namespace zp::demo::art {

namespace {

// A platform game's hero, feet at (x, y), `size` tall (parts of the
// height): mid-leap with one arm forward when `leaping`, else running.
void Runner(Sketch& s, float x, float y, float size, bool leaping, Colour shirt) {
  const float u = size / 8.0f, ux = u * s.Height() / s.Width();
  const Colour skin = Hex(0xF0C090), trousers = Hex(0x2A40A0);
  const float limb = 0.9f * u;
  if (leaping) {
    s.Lines({{x - 2 * ux, y - 0.5f * u}, {x - 0.5f * ux, y - 2 * u}, {x, y - 3.5f * u}}, limb,
            trousers);
    s.Lines({{x + 2 * ux, y - 1.5f * u}, {x + 0.8f * ux, y - 2.5f * u}, {x, y - 3.5f * u}}, limb,
            trousers);
  } else {
    s.Lines({{x - 1.5f * ux, y}, {x - 0.5f * ux, y - 2 * u}, {x, y - 3.5f * u}}, limb, trousers);
    s.Lines({{x + 1.8f * ux, y - 0.3f * u}, {x + 1.2f * ux, y - 2 * u}, {x, y - 3.5f * u}}, limb,
            trousers);
  }
  s.Line(x, y - 3.5f * u, x + 0.3f * ux, y - 6 * u, 1.6f * u, shirt);
  s.Lines({{x + 0.2f * ux, y - 5.5f * u}, {x + 2.2f * ux, y - 5.8f * u}}, 0.8f * u, shirt);
  s.Lines({{x + 0.2f * ux, y - 5.5f * u}, {x - 1.6f * ux, y - 4.6f * u}}, 0.8f * u, shirt);
  s.Disc(x + 0.4f * ux, y - 7.1f * u, 1.0f * u, skin);
}

// A ledge of rock or metal from x0 to x1 with its top at y.
void Ledge(Sketch& s, float x0, float x1, float y, float depth, Colour top, Colour body) {
  s.Rect(x0, y, x1, y + depth, Sketch::Vertical(body, Scale(body, 0.5f), y, y + depth));
  s.Rect(x0, y, x1, y + depth * 0.2f, top);
}

void CollectibleStar(Sketch& s, float cx, float cy, float r) {
  std::vector<Point> star;
  for (int k = 0; k < 10; ++k) {
    const float a = -1.5708f + k * 0.6283f, rr = k % 2 ? r * 0.45f : r;
    star.push_back({cx + rr * std::cos(a) * s.Height() / s.Width(), cy + rr * std::sin(a)});
  }
  s.Polygon(star, Hex(0xF8D030));
}

// A swirling vortex filling the picture, its eye at (cx, cy).
void Vortex(Sketch& s, float cx, float cy) {
  RgbImage& img = s.Image();
  const int w = img.width, h = img.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = x + 0.5f - cx * w, dy = (y + 0.5f - cy * h) * 1.3f;
      const float r = std::hypot(dx, dy) / h;
      const float a = std::atan2(dy, dx);
      const float arm = 0.5f + 0.5f * std::sin(3 * a + 9.0f * std::log(r + 0.02f));
      const Colour c = Mix(Hex(0x0A0A30), Mix(Hex(0x4060E0), Hex(0xC080F0), arm), arm);
      img.At(x, y) = Scale(c, Clamp01(r * 2.2f + 0.1f));
    }
  s.Glow(cx, cy, 0.12f, Hex(0xE0E0FF), 0.9f);
}

}  // namespace

// Vaskakas: the iron rooster, the game's war machine, striding over the
// battlefield at dusk with its cannon smoking.
void PaintIronRooster(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x3A2060), Hex(0xF0A040), 0.0f, 0.72f));
  s.Rect(0, 0.72f, 1, 1, Sketch::Vertical(Hex(0x5A3A1A), Hex(0x2A1A0A), 0.72f, 1.0f));
  for (int i = 0; i < 5; ++i)
    s.Oval(0.1f + 0.2f * i, 0.74f + 0.03f * (i % 2), 0.06f, 0.02f, Hex(0x3A2410));
  const Colour iron = Hex(0x8A9098), dark = Hex(0x4A5058), light = Hex(0xC8D0D8);
  // Tail feathers of riveted plates.
  s.Polygon({{0.28f, 0.45f}, {0.16f, 0.12f}, {0.26f, 0.16f}, {0.36f, 0.42f}}, dark);
  s.Polygon({{0.30f, 0.47f}, {0.24f, 0.08f}, {0.33f, 0.12f}, {0.40f, 0.44f}}, iron);
  s.Polygon({{0.33f, 0.50f}, {0.14f, 0.28f}, {0.22f, 0.26f}, {0.40f, 0.48f}}, dark);
  // Legs and clawed feet.
  s.Lines({{0.47f, 0.6f}, {0.42f, 0.72f}, {0.46f, 0.86f}}, 0.05f, dark);
  s.Lines({{0.56f, 0.6f}, {0.60f, 0.73f}, {0.58f, 0.87f}}, 0.05f, dark);
  s.Lines({{0.40f, 0.88f}, {0.52f, 0.88f}}, 0.035f, dark);
  s.Lines({{0.53f, 0.89f}, {0.66f, 0.89f}}, 0.035f, dark);
  // Body, wing, neck and head.
  s.Oval(0.5f, 0.5f, 0.16f, 0.16f, Sketch::Vertical(light, dark, 0.34f, 0.66f));
  s.Oval(0.47f, 0.52f, 0.09f, 0.07f, dark);
  s.Polygon({{0.56f, 0.44f}, {0.62f, 0.22f}, {0.69f, 0.24f}, {0.66f, 0.46f}}, iron);
  s.Disc(0.67f, 0.2f, 0.09f, light);
  s.Polygon({{0.62f, 0.12f},
             {0.64f, 0.04f},
             {0.66f, 0.1f},
             {0.68f, 0.02f},
             {0.70f, 0.1f},
             {0.73f, 0.05f},
             {0.72f, 0.14f}},
            Hex(0xD02020));
  s.Polygon({{0.71f, 0.18f}, {0.79f, 0.22f}, {0.71f, 0.25f}}, Hex(0xF0C030));
  s.Oval(0.7f, 0.29f, 0.015f, 0.05f, Hex(0xD02020));
  s.Disc(0.675f, 0.18f, 0.022f, Hex(0xF04010));
  // Rivets along the body.
  for (int i = 0; i < 6; ++i) s.Disc(0.40f + 0.04f * i, 0.42f + 0.01f * (i % 2), 0.012f, light);
  // The cannon in its chest, and its smoke.
  s.Line(0.6f, 0.54f, 0.82f, 0.5f, 0.07f, Hex(0x30343A));
  s.Disc(0.85f, 0.49f, 0.05f, Hex(0xF0E0A0));
  s.Glow(0.85f, 0.49f, 0.08f, Hex(0xF08020), 0.8f);
  for (int i = 0; i < 4; ++i)
    s.Disc(0.9f + 0.03f * i, 0.42f - 0.07f * i, 0.05f + 0.015f * i, Hex(0xA0A0A8));
}

// Vaskakas: the campaign map, hex fields over meadow, river and hills, with
// the counters of the two armies.
void PaintHexCampaignMap(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Solid(Hex(0x4A7A30)));
  RgbImage& img = s.Image();
  // Hills and a river.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) / w, fy = static_cast<float>(y) / h;
      const float n = Fbm(fx * 3, fy * 3, 7, 3);
      if (n > 0.62f) img.At(x, y) = Mix(Hex(0x8A6A3A), Hex(0xB09060), (n - 0.62f) * 4);
      const float river = std::fabs(fx - (0.35f + 0.15f * std::sin(fy * 6.0f)));
      if (river < 0.04f) img.At(x, y) = Hex(0x2A5AB0);
    }
  // The hex grid: a pointy-topped lattice, edges in dark ink.
  const float r = h / 7.0f;
  const float dx = r * std::sqrt(3.0f), dy = r * 1.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float best = 1e9f, second = 1e9f;
      for (int row = -1; row <= static_cast<int>(h / dy) + 1; ++row)
        for (int col = -1; col <= static_cast<int>(w / dx) + 1; ++col) {
          const float cx = col * dx + (row % 2 ? dx / 2 : 0), cy = row * dy;
          const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
          if (d < best) {
            second = best;
            best = d;
          } else if (d < second)
            second = d;
        }
      if (second - best < 1.2f) img.Blend(x, y, Hex(0x1A2A10), 0.8f);
    }
  // Counters: red at the left, blue at the right.
  const Colour red = Hex(0xC02020), blue = Hex(0x2040C0);
  const float cs = 0.09f;
  const Point reds[] = {{0.16f, 0.3f}, {0.2f, 0.62f}, {0.1f, 0.82f}};
  const Point blues[] = {{0.7f, 0.22f}, {0.78f, 0.52f}, {0.64f, 0.74f}, {0.86f, 0.84f}};
  for (const Point& p : reds) {
    s.Rect(p.x - cs * h / w, p.y - cs, p.x + cs * h / w, p.y + cs, red);
    s.Line(p.x - 0.5f * cs * h / w, p.y, p.x + 0.5f * cs * h / w, p.y, 0.03f, Hex(0xFFFFFF));
  }
  for (const Point& p : blues) {
    s.Rect(p.x - cs * h / w, p.y - cs, p.x + cs * h / w, p.y + cs, blue);
    s.Disc(p.x, p.y, 0.035f, Hex(0xFFFFFF));
  }
  // The flag on the fort the two sides fight for.
  s.Line(0.5f, 0.36f, 0.5f, 0.6f, 0.025f, Hex(0x2A1A0A));
  s.Polygon({{0.5f, 0.36f}, {0.6f, 0.4f}, {0.5f, 0.45f}}, Hex(0xF0D030));
}

// Örvényfutár: the runner leaping across the cave, a waterfall behind,
// firing at a bat.
void PaintCaveLeap(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Vertical(Hex(0x141018), Hex(0x2A2030), 0.0f, 1.0f));
  // The waterfall and its pool.
  RgbImage& img = s.Image();
  for (int y = 0; y < h; ++y)
    for (int x = static_cast<int>(w * 0.6f); x < static_cast<int>(w * 0.8f); ++x) {
      const float streak = ValueNoise(x * 0.9f, y * 0.08f, 5);
      img.At(x, y) = Mix(Hex(0x3060B0), Hex(0xD0E8FF), streak);
    }
  s.Oval(0.7f, 0.92f, 0.2f, 0.06f, Hex(0xE0F0FF));
  // Stalactites.
  for (int i = 0; i < 7; ++i) {
    const float x = 0.05f + 0.14f * i, len = 0.12f + 0.08f * (i % 3);
    s.Polygon({{x - 0.04f, 0.0f}, {x + 0.04f, 0.0f}, {x, len}}, Hex(0x4A3A30));
  }
  // Ledges, the runner mid-leap between the first two, the bat and the shot.
  Ledge(s, 0.0f, 0.34f, 0.78f, 0.22f, Hex(0x8A7A5A), Hex(0x5A4A3A));
  Ledge(s, 0.46f, 0.62f, 0.58f, 0.1f, Hex(0x8A7A5A), Hex(0x5A4A3A));
  Ledge(s, 0.82f, 1.0f, 0.7f, 0.3f, Hex(0x8A7A5A), Hex(0x5A4A3A));
  Runner(s, 0.38f, 0.62f, 0.3f, true, Hex(0xD03030));
  s.Line(0.46f, 0.36f, 0.7f, 0.34f, 0.02f, Hex(0xFFF060));
  s.Polygon({{0.74f, 0.3f},
             {0.82f, 0.22f},
             {0.8f, 0.32f},
             {0.86f, 0.26f},
             {0.84f, 0.36f},
             {0.76f, 0.36f}},
            Hex(0x8040A0));
  s.Disc(0.8f, 0.32f, 0.03f, Hex(0x8040A0));
  CollectibleStar(s, 0.54f, 0.5f, 0.05f);
}

// Örvényfutár: the level's end, the swirling vortex that takes the runner on
// to the next level.
void PaintVortexExit(Sketch& s) {
  Vortex(s, 0.62f, 0.45f);
  Ledge(s, 0.0f, 0.72f, 0.8f, 0.2f, Hex(0x8A7A5A), Hex(0x5A4A3A));
  Runner(s, 0.3f, 0.8f, 0.34f, false, Hex(0xD03030));
  s.Text("PÁLYA 3", 0.5f, 0.05f, 0.08f, Hex(0xF0F0F0), 1.0f);
}

// Ködvár Ostroma: the Fog Castle on its rock, the mist around its feet.
void PaintFogCastle(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Vertical(Hex(0x5A6070), Hex(0xB0B4BC), 0.0f, 0.7f));
  s.Disc(0.82f, 0.2f, 0.08f, Hex(0xE8E8E0));
  // The rock.
  s.Polygon(
      {{0.15f, 1.0f}, {0.25f, 0.62f}, {0.4f, 0.55f}, {0.62f, 0.56f}, {0.75f, 0.66f}, {0.88f, 1.0f}},
      Sketch::Vertical(Hex(0x4A4640), Hex(0x2A2622), 0.55f, 1.0f));
  const Colour wall = Hex(0x6A6660), shade = Hex(0x4A4640);
  // Curtain wall with battlements, two towers, the keep.
  s.Rect(0.3f, 0.4f, 0.7f, 0.58f, wall);
  for (int i = 0; i < 8; ++i) s.Rect(0.3f + 0.05f * i, 0.36f, 0.325f + 0.05f * i, 0.4f, wall);
  s.Rect(0.24f, 0.26f, 0.34f, 0.58f, shade);
  s.Rect(0.66f, 0.26f, 0.76f, 0.58f, shade);
  s.Polygon({{0.23f, 0.26f}, {0.29f, 0.12f}, {0.35f, 0.26f}}, Hex(0x3A2A4A));
  s.Polygon({{0.65f, 0.26f}, {0.71f, 0.12f}, {0.77f, 0.26f}}, Hex(0x3A2A4A));
  s.Rect(0.44f, 0.16f, 0.56f, 0.42f, wall);
  for (int i = 0; i < 3; ++i) s.Rect(0.44f + 0.045f * i, 0.12f, 0.47f + 0.045f * i, 0.16f, wall);
  s.Line(0.5f, 0.12f, 0.5f, 0.02f, 0.015f, Hex(0x2A2A2A));
  s.Polygon({{0.5f, 0.02f}, {0.58f, 0.05f}, {0.5f, 0.08f}}, Hex(0xC02020));
  // Windows and the gate.
  for (const Point& p : {Point{0.29f, 0.36f}, Point{0.71f, 0.36f}, Point{0.5f, 0.25f}})
    s.Rect(p.x - 0.012f, p.y - 0.04f, p.x + 0.012f, p.y + 0.04f, Hex(0xF0C060));
  s.Oval(0.5f, 0.54f, 0.04f, 0.06f, Hex(0x1A1410));
  s.Rect(0.46f, 0.54f, 0.54f, 0.58f, Hex(0x1A1410));
  // Bands of mist drifting across the rock.
  RgbImage& img = s.Image();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fy = static_cast<float>(y) / h;
      const float band = std::exp(-std::pow((fy - 0.74f) / 0.08f, 2.0f)) +
                         0.6f * std::exp(-std::pow((fy - 0.9f) / 0.06f, 2.0f));
      img.Blend(x, y, Hex(0xD8DCE0), band * (0.5f + 0.5f * Fbm(x * 6.0f / w, fy * 4, 3, 3)));
    }
}

// Ködvár Ostroma: the besiegers' trebuchet, its stone in the sling.
void PaintTrebuchet(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x7A8AA0), Hex(0xC8C8C0), 0.0f, 0.8f));
  s.Rect(0, 0.82f, 1, 1, Hex(0x5A4A2A));
  const Colour wood = Hex(0x8A5A2A), darkWood = Hex(0x5A3A1A);
  // The frame and its base.
  s.Line(0.2f, 0.84f, 0.8f, 0.84f, 0.06f, darkWood);
  s.Line(0.28f, 0.84f, 0.5f, 0.4f, 0.05f, wood);
  s.Line(0.72f, 0.84f, 0.5f, 0.4f, 0.05f, wood);
  s.Line(0.36f, 0.66f, 0.64f, 0.66f, 0.035f, darkWood);
  // The throwing arm, the counterweight and the sling with its stone.
  s.Line(0.5f, 0.4f, 0.12f, 0.16f, 0.045f, wood);
  s.Line(0.5f, 0.4f, 0.7f, 0.52f, 0.045f, wood);
  s.Rect(0.64f, 0.5f, 0.8f, 0.68f, Hex(0x4A4A4A));
  s.Line(0.12f, 0.16f, 0.2f, 0.36f, 0.015f, Hex(0x3A2A1A));
  s.Disc(0.21f, 0.39f, 0.05f, Hex(0x9A9A9A));
  s.Disc(0.5f, 0.4f, 0.025f, Hex(0x2A2A2A));
  // Wheels.
  for (float x : {0.28f, 0.72f}) {
    s.Disc(x, 0.86f, 0.07f, darkWood);
    s.Disc(x, 0.86f, 0.025f, Hex(0x2A1A0A));
  }
  // The castle wall in the distance.
  s.Rect(0.86f, 0.5f, 1.0f, 0.82f, Hex(0x8A8A90));
  for (int i = 0; i < 3; ++i)
    s.Rect(0.86f + 0.05f * i, 0.46f, 0.885f + 0.05f * i, 0.5f, Hex(0x8A8A90));
}

// Űrgyalu 2: the hero jumping between the platforms of the space station,
// collecting stars, by day.
void PaintStationDay(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x6A7AD0), Hex(0xE0C0E0), 0.0f, 0.9f));
  // The ringed planet in the sky.
  s.Oval(0.78f, 0.24f, 0.16f, 0.03f, Hex(0xC8A060));
  s.Disc(0.78f, 0.24f, 0.13f, Hex(0xF0A050));
  s.Oval(0.78f, 0.255f, 0.16f, 0.015f, Hex(0xE0C080));
  const Colour metal = Hex(0x9AA0B0), rim = Hex(0xD8E0E8);
  Ledge(s, 0.0f, 1.0f, 0.88f, 0.12f, rim, Hex(0x6A7080));
  Ledge(s, 0.06f, 0.28f, 0.66f, 0.05f, rim, metal);
  Ledge(s, 0.4f, 0.6f, 0.5f, 0.05f, rim, metal);
  Ledge(s, 0.7f, 0.94f, 0.66f, 0.05f, rim, metal);
  for (int i = 0; i < 16; ++i) s.Disc(0.03f + 0.0625f * i, 0.94f, 0.012f, Hex(0x40485A));
  for (const Point& p :
       {Point{0.5f, 0.4f}, Point{0.82f, 0.56f}, Point{0.16f, 0.56f}, Point{0.34f, 0.42f}})
    CollectibleStar(s, p.x, p.y, 0.04f);
  Runner(s, 0.32f, 0.56f, 0.2f, true, Hex(0x30A050));
  // A crawler on the floor.
  s.Oval(0.66f, 0.85f, 0.05f, 0.035f, Hex(0xC03060));
  s.Disc(0.65f, 0.83f, 0.01f, Hex(0xFFFFFF));
  s.Disc(0.675f, 0.83f, 0.01f, Hex(0xFFFFFF));
  s.Text("004850", 0.12f, 0.04f, 0.05f, Hex(0xFFFFFF), 1.0f);
  for (int i = 0; i < 3; ++i) s.Disc(0.86f + 0.04f * i, 0.065f, 0.02f, Hex(0xE02030));
}

// Űrgyalu 2: the same level at night, when other creatures come out.
void PaintStationNight(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Vertical(Hex(0x02040C), Hex(0x1A1A40), 0.0f, 0.9f));
  PaintStars(s.Image(), 5, w * h / 70, h * 2 / 3);
  const Colour metal = Hex(0x30344A), rim = Hex(0x50587A);
  Ledge(s, 0.0f, 1.0f, 0.84f, 0.16f, rim, metal);
  Ledge(s, 0.1f, 0.46f, 0.58f, 0.06f, rim, metal);
  // Creatures of the night: dark shapes, glowing eyes.
  for (const Point& p : {Point{0.26f, 0.5f}, Point{0.7f, 0.76f}, Point{0.86f, 0.3f}}) {
    s.Disc(p.x, p.y, 0.07f, Hex(0x101018));
    s.Disc(p.x - 0.025f, p.y - 0.01f, 0.015f, Hex(0xF0F040));
    s.Disc(p.x + 0.025f, p.y - 0.01f, 0.015f, Hex(0xF0F040));
    s.Glow(p.x, p.y - 0.01f, 0.04f, Hex(0x606010), 0.6f);
  }
  Runner(s, 0.52f, 0.84f, 0.3f, false, Hex(0x30A050));
}

// Kalandor Kálmán: Kálmán, the young thief, on the roofs of the town at
// night, the status bar below showing his life, score and the things he
// carries.
void PaintThiefRooftops(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Vertical(Hex(0x0A1030), Hex(0x30305A), 0.0f, 0.85f));
  PaintStars(s.Image(), 9, w * h / 90, h / 2);
  s.Disc(0.14f, 0.18f, 0.1f, Hex(0xF0F0D0));
  // The roofs, their chimneys and lit windows.
  const Colour roof = Hex(0x2A1A2A), wall = Hex(0x3A2A3A);
  s.Rect(0.0f, 0.6f, 0.3f, 0.86f, wall);
  s.Polygon({{0.0f, 0.6f}, {0.15f, 0.42f}, {0.3f, 0.6f}}, roof);
  s.Rect(0.3f, 0.52f, 0.62f, 0.86f, wall);
  s.Polygon({{0.28f, 0.52f}, {0.46f, 0.3f}, {0.64f, 0.52f}}, roof);
  s.Rect(0.62f, 0.62f, 1.0f, 0.86f, wall);
  s.Polygon({{0.6f, 0.62f}, {0.8f, 0.44f}, {1.0f, 0.62f}}, roof);
  s.Rect(0.52f, 0.3f, 0.56f, 0.42f, roof);
  for (const Point& p :
       {Point{0.1f, 0.7f}, Point{0.4f, 0.64f}, Point{0.5f, 0.74f}, Point{0.75f, 0.72f}})
    s.Rect(p.x, p.y, p.x + 0.04f, p.y + 0.07f, Hex(0xF0C050));
  // Kálmán creeping along the roof at the right: the sack on his back, a cap.
  s.Disc(0.665f, 0.34f, 0.075f, Hex(0xB07840));
  Runner(s, 0.72f, 0.52f, 0.36f, false, Hex(0x8A5AB0));
  s.Rect(0.705f, 0.145f, 0.745f, 0.17f, Hex(0x202030));
  s.Rect(0.73f, 0.155f, 0.765f, 0.17f, Hex(0x202030));
  // The status bar.
  s.Rect(0.0f, 0.86f, 1.0f, 1.0f, Hex(0x101010));
  for (int i = 0; i < 3; ++i) s.Disc(0.05f + 0.045f * i, 0.93f, 0.035f, Hex(0xE02030));
  s.Text("1250", 0.42f, 0.895f, 0.07f, Hex(0xF0F0F0), 1.0f);
  s.Line(0.7f, 0.93f, 0.78f, 0.93f, 0.025f, Hex(0xE0C040));
  s.Disc(0.69f, 0.93f, 0.03f, Hex(0xE0C040));
  s.Rect(0.86f, 0.885f, 0.92f, 0.97f, Hex(0xE08030));
}

// Kalandor Kálmán: the treasure chest found in the cave, full of gold.
void PaintTreasureChest(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x1A1410), Hex(0x3A2A1A), 0.0f, 1.0f));
  s.Glow(0.5f, 0.5f, 0.3f, Hex(0x604010), 0.8f);
  // The chest's open lid, the coins heaped inside and the body.
  s.Polygon({{0.2f, 0.42f}, {0.26f, 0.14f}, {0.74f, 0.14f}, {0.8f, 0.42f}}, Hex(0x6A3A14));
  s.Line(0.23f, 0.28f, 0.77f, 0.28f, 0.03f, Hex(0xC8A040));
  s.Oval(0.5f, 0.46f, 0.3f, 0.1f, Hex(0xF0C030));
  for (int i = 0; i < 9; ++i)
    s.Disc(0.26f + 0.06f * i, 0.43f - 0.02f * (i % 3), 0.05f,
           i % 2 ? Hex(0xFFE070) : Hex(0xD8A020));
  s.Rect(0.2f, 0.46f, 0.8f, 0.86f, Sketch::Vertical(Hex(0x8A4A1A), Hex(0x4A2A0A), 0.46f, 0.86f));
  s.Rect(0.2f, 0.6f, 0.8f, 0.64f, Hex(0xC8A040));
  s.Rect(0.46f, 0.56f, 0.54f, 0.7f, Hex(0xE0C050));
  s.Disc(0.5f, 0.64f, 0.02f, Hex(0x2A1A0A));
  // Glints and a coin on the floor.
  s.Oval(0.85f, 0.9f, 0.05f, 0.03f, Hex(0xF0C030));
  for (const Point& p : {Point{0.34f, 0.36f}, Point{0.6f, 0.34f}})
    s.Glow(p.x, p.y, 0.03f, Hex(0xFFFFE0), 1.0f);
}

}  // namespace zp::demo::art
