// Scenes of the reviewed games.
#include <cmath>

#include "tools/demo/art/InlinePainters.h"
#include "tools/demo/art/Painters.h"
#include "tools/demo/art/Sketch.h"

namespace zp::demo::art {

// Vaskakas: the iron rooster, the game's war machine, striding over the
// battlefield at dusk with its cannon smoking.
RgbImage PaintIronRooster(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x3A2060), Hex(0xF0A040), 0.0f, 0.72f));
  s.Rect(0, 0.72f, 1, 1, Sketch::Vertical(Hex(0x5A3A1A), Hex(0x2A1A0A), 0.72f, 1.0f));
  for (int i = 0; i < 5; ++i) s.Oval(0.1f + 0.2f * i, 0.74f + 0.03f * (i % 2), 0.06f, 0.02f, Hex(0x3A2410));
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
  s.Polygon({{0.62f, 0.12f}, {0.64f, 0.04f}, {0.66f, 0.1f}, {0.68f, 0.02f}, {0.70f, 0.1f}, {0.73f, 0.05f},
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
  for (int i = 0; i < 4; ++i) s.Disc(0.9f + 0.03f * i, 0.42f - 0.07f * i, 0.05f + 0.015f * i, Hex(0xA0A0A8));
  return s.Take();
}

// Vaskakas: the campaign map, hex fields over meadow, river and hills, with
// the counters of the two armies.
RgbImage PaintHexCampaignMap(int w, int h) {
  Sketch s(w, h);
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
          if (d < best) { second = best; best = d; }
          else if (d < second) second = d;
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
  return s.Take();
}

// Örvényfutár: the courier's glider diving into the swirling vortex.
RgbImage PaintVortexDive(int w, int h) {
  Sketch s(w, h);
  RgbImage& img = s.Image();
  const float cx = w * 0.55f, cy = h * 0.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = x + 0.5f - cx, dy = (y + 0.5f - cy) * 1.3f;
      const float r = std::hypot(dx, dy) / h;
      const float a = std::atan2(dy, dx);
      const float arm = 0.5f + 0.5f * std::sin(3 * a + 9.0f * std::log(r + 0.02f));
      const Colour c = Mix(Hex(0x0A0A30), Mix(Hex(0x4060E0), Hex(0xC080F0), arm), arm);
      img.At(x, y) = Scale(c, Clamp01(r * 2.2f + 0.1f));
    }
  s.Glow(0.55f, 0.5f, 0.12f, Hex(0xE0E0FF), 0.9f);
  // The glider: a swept wing seen from behind, its engines glowing.
  s.Polygon({{0.12f, 0.78f}, {0.3f, 0.6f}, {0.48f, 0.78f}, {0.3f, 0.72f}}, Hex(0xE0E0E8));
  s.Polygon({{0.3f, 0.6f}, {0.33f, 0.74f}, {0.27f, 0.74f}}, Hex(0x8A8A9A));
  s.Disc(0.22f, 0.76f, 0.035f, Hex(0xF0A030));
  s.Disc(0.38f, 0.76f, 0.035f, Hex(0xF0A030));
  s.Glow(0.3f, 0.77f, 0.08f, Hex(0xF06010), 0.6f);
  return s.Take();
}

// Örvényfutár: the race screen, gates along the track into the vortex, the
// score at the top and the speed bar.
RgbImage PaintVortexRace(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x100830), Hex(0x503090), 0.0f, 0.5f));
  PaintStars(s.Image(), 31, w * h / 120, h / 2);
  s.Rect(0, 0.5f, 1, 1, Sketch::Vertical(Hex(0x200A40), Hex(0x000010), 0.5f, 1.0f));
  // The track, narrowing to the horizon, with its side stripes.
  s.Polygon({{0.46f, 0.5f}, {0.54f, 0.5f}, {0.95f, 1.0f}, {0.05f, 1.0f}}, Hex(0x303048));
  s.Line(0.47f, 0.5f, 0.08f, 1.0f, 0.02f, Hex(0xF0D040));
  s.Line(0.53f, 0.5f, 0.92f, 1.0f, 0.02f, Hex(0xF0D040));
  // Ring gates, nearer ones larger.
  for (int i = 0; i < 3; ++i) {
    const float t = 0.3f + 0.3f * i, y = 0.5f + 0.4f * t * t, r = 0.05f + 0.28f * t * t;
    s.Oval(0.5f, y - r * 0.6f, r * h / w * 1.4f, r, Hex(0x40E0F0));
    s.Oval(0.5f, y - r * 0.6f, r * h / w * 1.1f, r * 0.78f, Hex(0x303048));
  }
  s.Oval(0.5f, 0.5f, 0.05f, 0.05f, Hex(0xE0D0FF));
  // The courier's craft.
  s.Polygon({{0.4f, 0.92f}, {0.5f, 0.8f}, {0.6f, 0.92f}}, Hex(0xE04040));
  s.Rect(0.47f, 0.9f, 0.53f, 0.95f, Hex(0xF0B030));
  // Score and speed.
  s.Text("012500", 0.2f, 0.05f, 0.09f, Hex(0xF0F0F0));
  s.Rect(0.64f, 0.06f, 0.95f, 0.12f, Hex(0x303030));
  s.Rect(0.64f, 0.06f, 0.86f, 0.12f, Sketch::Vertical(Hex(0x40F040), Hex(0x20A020), 0.06f, 0.12f));
  return s.Take();
}

// Ködvár Ostroma: the Fog Castle on its rock, the mist around its feet.
RgbImage PaintFogCastle(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x5A6070), Hex(0xB0B4BC), 0.0f, 0.7f));
  s.Disc(0.82f, 0.2f, 0.08f, Hex(0xE8E8E0));
  // The rock.
  s.Polygon({{0.15f, 1.0f}, {0.25f, 0.62f}, {0.4f, 0.55f}, {0.62f, 0.56f}, {0.75f, 0.66f}, {0.88f, 1.0f}},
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
      const float band = std::exp(-std::pow((fy - 0.74f) / 0.08f, 2.0f)) + 0.6f * std::exp(-std::pow((fy - 0.9f) / 0.06f, 2.0f));
      img.Blend(x, y, Hex(0xD8DCE0), band * (0.5f + 0.5f * Fbm(x * 6.0f / w, fy * 4, 3, 3)));
    }
  return s.Take();
}

// Ködvár Ostroma: the besiegers' trebuchet, its stone in the sling.
RgbImage PaintTrebuchet(int w, int h) {
  Sketch s(w, h);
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
  for (int i = 0; i < 3; ++i) s.Rect(0.86f + 0.05f * i, 0.46f, 0.885f + 0.05f * i, 0.5f, Hex(0x8A8A90));
  return s.Take();
}

// Űrgyalu 2: the space glider firing its lasers at a wave of aliens.
RgbImage PaintAlienWave(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x02020A), Hex(0x0A1030), 0.0f, 1.0f));
  PaintStars(s.Image(), 77, w * h / 90, h);
  // A planet's rim at the bottom.
  s.Oval(0.5f, 1.35f, 0.9f, 0.45f, Sketch::Vertical(Hex(0x4080C0), Hex(0x102040), 0.9f, 1.1f));
  // The glider: nose to the right, cockpit, fins and exhaust.
  s.Polygon({{0.06f, 0.42f}, {0.24f, 0.5f}, {0.06f, 0.58f}, {0.1f, 0.5f}}, Hex(0xD0D4DC));
  s.Polygon({{0.08f, 0.44f}, {0.14f, 0.32f}, {0.16f, 0.46f}}, Hex(0x8090A8));
  s.Polygon({{0.08f, 0.56f}, {0.14f, 0.68f}, {0.16f, 0.54f}}, Hex(0x8090A8));
  s.Oval(0.16f, 0.5f, 0.025f, 0.025f, Hex(0x40C0F0));
  s.Polygon({{0.06f, 0.46f}, {0.0f, 0.5f}, {0.06f, 0.54f}}, Hex(0xF0A020));
  // Lasers.
  for (float y : {0.46f, 0.54f}) s.Line(0.26f, y, 0.5f, y - 0.02f, 0.012f, Hex(0xFF5050));
  // The alien wave: rows of crab-shaped invaders.
  auto alien = [&](float cx, float cy, Colour c) {
    const float u = 0.012f;
    s.Rect(cx - 3 * u, cy - 2 * u * w / h, cx + 3 * u, cy + 1 * u * w / h, c);
    s.Rect(cx - 5 * u, cy - 0.5f * u * w / h, cx - 3 * u, cy + 2 * u * w / h, c);
    s.Rect(cx + 3 * u, cy - 0.5f * u * w / h, cx + 5 * u, cy + 2 * u * w / h, c);
    s.Rect(cx - 2 * u, cy - 1.2f * u * w / h, cx - 1 * u, cy - 0.4f * u * w / h, Hex(0x000000));
    s.Rect(cx + 1 * u, cy - 1.2f * u * w / h, cx + 2 * u, cy - 0.4f * u * w / h, Hex(0x000000));
    s.Line(cx - 2 * u, cy - 2 * u * w / h, cx - 3.5f * u, cy - 3.5f * u * w / h, 0.02f, c);
    s.Line(cx + 2 * u, cy - 2 * u * w / h, cx + 3.5f * u, cy - 3.5f * u * w / h, 0.02f, c);
  };
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      alien(0.58f + 0.1f * col, 0.22f + 0.22f * row + 0.03f * (col % 2), row == 1 ? Hex(0xF060F0) : Hex(0x60F060));
  // One of them hit.
  s.Glow(0.52f, 0.44f, 0.06f, Hex(0xF0A030), 1.2f);
  s.Disc(0.52f, 0.44f, 0.03f, Hex(0xFFF0C0));
  s.Text("SCORE 004850", 0.5f, 0.04f, 0.05f, Hex(0xF0F0F0), 1.0f);
  return s.Take();
}

// Űrgyalu 2: the mothership at the end of the level, over a ringed planet.
RgbImage PaintMothership(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x02040C), Hex(0x081430), 0.0f, 1.0f));
  PaintStars(s.Image(), 5, w * h / 80, h);
  // The planet and its ring.
  s.Oval(0.3f, 0.78f, 0.42f, 0.06f, Hex(0xC8A060));
  s.Disc(0.3f, 0.78f, 0.2f, Hex(0x3A6AB0));
  s.Oval(0.3f, 0.8f, 0.42f, 0.03f, Hex(0xE0C080));
  // The mothership: a wide saucer hull with a glowing underside.
  s.Oval(0.6f, 0.38f, 0.36f, 0.12f, Sketch::Vertical(Hex(0xB0B8C8), Hex(0x40485A), 0.26f, 0.5f));
  s.Oval(0.6f, 0.3f, 0.14f, 0.1f, Sketch::Vertical(Hex(0x80F0F0), Hex(0x207080), 0.2f, 0.36f));
  for (int i = 0; i < 5; ++i) s.Disc(0.36f + 0.12f * i, 0.42f, 0.025f, Hex(0xF0D040));
  s.Glow(0.6f, 0.52f, 0.1f, Hex(0x40F0A0), 0.7f);
  // A beam reaching down.
  s.Polygon({{0.56f, 0.5f}, {0.64f, 0.5f}, {0.72f, 0.95f}, {0.48f, 0.95f}}, [](float, float y) {
    return Mix(Hex(0x80F0C0), Hex(0x083020), Clamp01((y - 0.5f) / 0.45f));
  });
  return s.Take();
}

// Kalandor Kálmán: the hero in his hat, torch in hand, at the gate of the
// jungle temple.
RgbImage PaintJungleTemple(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x2A3A5A), Hex(0xE09050), 0.0f, 0.7f));
  s.Rect(0, 0.85f, 1, 1, Hex(0x2A3A1A));
  // The stepped temple.
  const Colour stone = Hex(0x8A7A5A), shade = Hex(0x6A5A40);
  for (int i = 0; i < 5; ++i) {
    const float half = 0.34f - 0.055f * i, top = 0.85f - 0.12f * (i + 1);
    s.Rect(0.55f - half, top, 0.55f + half, top + 0.12f, i % 2 ? stone : shade);
  }
  s.Rect(0.49f, 0.68f, 0.61f, 0.85f, Hex(0x140C08));
  s.Polygon({{0.49f, 0.68f}, {0.55f, 0.6f}, {0.61f, 0.68f}}, Hex(0x140C08));
  // Jungle at both sides: palm leaves in dark green.
  const Colour leaf = Hex(0x1A4A1A);
  for (const Point& p : {Point{0.06f, 0.5f}, Point{0.94f, 0.45f}}) {
    s.Line(p.x, 1.0f, p.x + 0.02f, p.y, 0.04f, Hex(0x4A3A1A));
    for (int k = 0; k < 5; ++k) {
      const float a = -2.6f + 0.55f * k;
      s.Line(p.x + 0.02f, p.y, p.x + 0.02f + 0.14f * std::cos(a) * h / w * 1.8f, p.y + 0.22f * std::sin(a) + 0.12f,
             0.06f, leaf);
    }
  }
  // Kálmán: legs, coat, head, the wide-brimmed hat and the torch.
  s.Line(0.3f, 0.7f, 0.28f, 0.86f, 0.035f, Hex(0x3A2A1A));
  s.Line(0.33f, 0.7f, 0.35f, 0.86f, 0.035f, Hex(0x3A2A1A));
  s.Rect(0.28f, 0.54f, 0.35f, 0.72f, Hex(0x9A6A3A));
  s.Disc(0.315f, 0.5f, 0.04f, Hex(0xE0B090));
  s.Oval(0.315f, 0.46f, 0.05f, 0.015f, Hex(0x5A3A1A));
  s.Rect(0.295f, 0.41f, 0.335f, 0.46f, Hex(0x5A3A1A));
  s.Line(0.35f, 0.6f, 0.4f, 0.5f, 0.02f, Hex(0x5A3A1A));
  s.Glow(0.405f, 0.47f, 0.06f, Hex(0xF08020), 1.0f);
  s.Oval(0.405f, 0.46f, 0.012f, 0.04f, Hex(0xFFE080));
  return s.Take();
}

// Kalandor Kálmán: the treasure chest found in the cave, full of gold.
RgbImage PaintTreasureChest(int w, int h) {
  Sketch s(w, h);
  s.Background(Sketch::Vertical(Hex(0x1A1410), Hex(0x3A2A1A), 0.0f, 1.0f));
  s.Glow(0.5f, 0.5f, 0.3f, Hex(0x604010), 0.8f);
  // The chest's open lid, the coins heaped inside and the body.
  s.Polygon({{0.2f, 0.42f}, {0.26f, 0.14f}, {0.74f, 0.14f}, {0.8f, 0.42f}}, Hex(0x6A3A14));
  s.Line(0.23f, 0.28f, 0.77f, 0.28f, 0.03f, Hex(0xC8A040));
  s.Oval(0.5f, 0.46f, 0.3f, 0.1f, Hex(0xF0C030));
  for (int i = 0; i < 9; ++i) s.Disc(0.26f + 0.06f * i, 0.43f - 0.02f * (i % 3), 0.05f, i % 2 ? Hex(0xFFE070) : Hex(0xD8A020));
  s.Rect(0.2f, 0.46f, 0.8f, 0.86f, Sketch::Vertical(Hex(0x8A4A1A), Hex(0x4A2A0A), 0.46f, 0.86f));
  s.Rect(0.2f, 0.6f, 0.8f, 0.64f, Hex(0xC8A040));
  s.Rect(0.46f, 0.56f, 0.54f, 0.7f, Hex(0xE0C050));
  s.Disc(0.5f, 0.64f, 0.02f, Hex(0x2A1A0A));
  // Glints and a coin on the floor.
  s.Oval(0.85f, 0.9f, 0.05f, 0.03f, Hex(0xF0C030));
  for (const Point& p : {Point{0.34f, 0.36f}, Point{0.6f, 0.34f}}) s.Glow(p.x, p.y, 0.03f, Hex(0xFFFFE0), 1.0f);
  return s.Take();
}

}  // namespace zp::demo::art
