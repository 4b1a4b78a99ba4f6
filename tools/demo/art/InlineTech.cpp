// Pictures of the programming and hardware articles: the hardware itself,
// and what the programs draw.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/demo/art/InlinePainters.h"
#include "tools/demo/art/Painters.h"
#include "tools/demo/art/ReaderPalette.h"
#include "tools/demo/art/Sketch.h"

namespace zp::demo::art {

namespace {

const Colour kChip = Hex(0x1A1A1E), kGoldPin = Hex(0xE0B040);

// A printed circuit board from x0 to x1 in `colour`, its gold edge
// connector along the bottom, traces over it.
void Board(Sketch& s, float x0, float y0, float x1, float y1, Colour colour) {
  s.Rect(x0, y0, x1, y1, Sketch::Vertical(colour, Scale(colour, 0.65f), y0, y1));
  for (int i = 0; i < 7; ++i) {
    const float y = y0 + (y1 - y0) * (0.15f + 0.1f * i);
    s.Line(x0 + 0.05f, y, x1 - 0.1f - 0.03f * (i % 3), y, 0.01f, Mix(colour, Hex(0xFFFFFF), 0.25f));
  }
  const float pinsFrom = x0 + (x1 - x0) * 0.2f, pinsTo = x0 + (x1 - x0) * 0.85f;
  for (float x = pinsFrom; x < pinsTo; x += 0.02f) s.Rect(x, y1, x + 0.012f, y1 + 0.08f, kGoldPin);
}

// An expansion card on a dark desk: the board from x0 to x1, its metal
// bracket from x1 to bracketTo.
void Card(Sketch& s, Colour deskTop, Colour deskBottom, float x0, float y0, float x1, float y1,
          Colour board, float bracketTo) {
  s.Background(Sketch::Vertical(deskTop, deskBottom, 0.0f, 1.0f));
  Board(s, x0, y0, x1, y1, board);
  s.Rect(x1, 0.06f, bracketTo, 0.96f, Hex(0xB0B4BC));
}

void Chip(Sketch& s, float x0, float y0, float x1, float y1) {
  s.Rect(x0, y0, x1, y1, kChip);
  for (float x = x0 + 0.01f; x < x1 - 0.005f; x += 0.02f) {
    s.Rect(x, y0 - 0.03f, x + 0.008f, y0, Hex(0xB8B8B8));
    s.Rect(x, y1, x + 0.008f, y1 + 0.03f, Hex(0xB8B8B8));
  }
}

struct Vec3 {
  float x, y, z;
};

// The cube's corners turned and projected, and the screen depth of each.
std::array<Vec3, 8> CubeCorners(int w, int h) {
  std::array<Vec3, 8> out{};
  const float ax = 0.5f, ay = 0.65f;
  for (int i = 0; i < 8; ++i) {
    const float x = i & 1 ? 1.f : -1.f, y = i & 2 ? 1.f : -1.f, z = i & 4 ? 1.f : -1.f;
    const float y1 = y * std::cos(ax) - z * std::sin(ax), z1 = y * std::sin(ax) + z * std::cos(ax);
    const float x2 = x * std::cos(ay) + z1 * std::sin(ay),
                z2 = -x * std::sin(ay) + z1 * std::cos(ay);
    const float q = 1.0f / (4.2f - z2);
    out[static_cast<std::size_t>(i)] = {0.5f + x2 * q * 1.4f * h / w, 0.5f + y1 * q * 1.4f, z2};
  }
  return out;
}

constexpr int kCubeFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};

}  // namespace

// A VGA regiszterei: a VGA card, its video chip, the DAC and the monitor
// socket on the bracket.
void PaintVgaCard(Sketch& s) {
  Card(s, Hex(0x2A2A34), Hex(0x101018), 0.08f, 0.12f, 0.86f, 0.8f, Hex(0x1A6A3A), 0.93f);
  // The blue 15-pin socket on the bracket.
  s.Rect(0.875f, 0.3f, 0.915f, 0.58f, Hex(0x2A4AB0));
  for (int i = 0; i < 5; ++i) s.Disc(0.895f, 0.34f + 0.055f * i, 0.014f, Hex(0x101010));
  // The video chip, the DAC, memory chips, the crystal.
  Chip(s, 0.3f, 0.26f, 0.5f, 0.56f);
  s.Text("VGA", 0.4f, 0.36f, 0.1f, Hex(0xD0D0D0), 0.9f);
  Chip(s, 0.58f, 0.3f, 0.7f, 0.46f);
  for (int i = 0; i < 4; ++i)
    Chip(s, 0.14f + 0.09f * i * 0.5f + 0.0f, 0.62f, 0.18f + 0.045f * i, 0.7f);
  for (int i = 0; i < 4; ++i) Chip(s, 0.5f + 0.08f * i, 0.6f, 0.56f + 0.08f * i, 0.7f);
  s.Rect(0.14f, 0.24f, 0.22f, 0.34f, Hex(0xC8C8D0));
}

// A VGA regiszterei: the 256 colours the DAC holds while the reader runs,
// sixteen by sixteen.
void PaintDacColours(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Solid(Hex(0x000000)));
  const std::array<uint8_t, 768> pal = ReaderPalette();
  RgbImage& img = s.Image();
  const float cellW = w / 16.0f, cellH = h / 16.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int cx = std::min(15, static_cast<int>(x / cellW)),
                cy = std::min(15, static_cast<int>(y / cellH));
      // A dark seam between the swatches once they are large enough to show one.
      if (cellW >= 4 && (x - cx * cellW < 1 || y - cy * cellH < 1)) continue;
      const int i = cy * 16 + cx;
      img.At(x, y) = {pal[i * 3] / 63.0f, pal[i * 3 + 1] / 63.0f, pal[i * 3 + 2] / 63.0f};
    }
}

// Forgó kocka valós időben: the cube, flat-shaded, turning in real time.
void PaintShadedCube(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Vertical(Hex(0x101828), Hex(0x303848), 0.0f, 1.0f));
  const std::array<Vec3, 8> c = CubeCorners(w, h);
  const Colour tones[] = {Hex(0x3060D0), Hex(0xF0A030), Hex(0xD04040)};
  for (int f = 0; f < 6; ++f) {
    const Vec3 &a = c[kCubeFaces[f][0]], &b = c[kCubeFaces[f][1]], &d = c[kCubeFaces[f][3]];
    // Faces whose corners run clockwise on screen face the viewer.
    const float cross = (b.x - a.x) * (d.y - a.y) * w - (b.y - a.y) * (d.x - a.x) * w;
    if (cross >= 0) continue;
    std::vector<Point> quad;
    for (int k = 0; k < 4; ++k) quad.push_back({c[kCubeFaces[f][k]].x, c[kCubeFaces[f][k]].y});
    s.Polygon(quad, tones[f / 2]);
  }
  s.Oval(0.5f, 0.93f, 0.25f, 0.04f, Hex(0x0A0C14));
}

// Forgó kocka valós időben: the same cube as a wireframe, hidden edges
// dimmed, corners marked.
void PaintWireCube(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Solid(Hex(0x000020)));
  // The screen's coordinate axes.
  s.Line(0.06f, 0.94f, 0.94f, 0.94f, 0.012f, Hex(0x505080));
  s.Line(0.06f, 0.94f, 0.06f, 0.06f, 0.012f, Hex(0x505080));
  const std::array<Vec3, 8> c = CubeCorners(w, h);
  float nearest = -1e9f;
  for (const Vec3& v : c) nearest = std::max(nearest, v.z);
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1) {
      const int j = i | bit;
      if (j == i) continue;
      const Vec3 &a = c[static_cast<std::size_t>(i)], &b = c[static_cast<std::size_t>(j)];
      const bool hidden = std::min(a.z, b.z) < -0.9f;
      s.Line(a.x, a.y, b.x, b.y, 0.018f, hidden ? Hex(0x305030) : Hex(0x60F060));
    }
  for (const Vec3& v : c) s.Disc(v.x, v.y, 0.03f, v.z == nearest ? Hex(0xF0F040) : Hex(0xFFFFFF));
}

// Turbó Teknős 486 teszt: the desktop machine, its turbo button lit and the
// clock display showing the 33 MHz of the test.
void PaintDesktop486(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x404850), Hex(0x202428), 0.0f, 1.0f));
  s.Rect(0, 0.88f, 1, 1, Hex(0x5A4030));
  // The case, its front panel and the two floppy drives.
  s.Rect(0.06f, 0.3f, 0.94f, 0.88f, Sketch::Vertical(Hex(0xE0DCD0), Hex(0xB0ACA0), 0.3f, 0.88f));
  s.Rect(0.06f, 0.3f, 0.94f, 0.34f, Hex(0xF0ECE0));
  s.Rect(0.12f, 0.42f, 0.5f, 0.54f, Hex(0xC8C4B8));
  s.Rect(0.14f, 0.47f, 0.44f, 0.49f, Hex(0x202020));
  s.Rect(0.12f, 0.6f, 0.5f, 0.72f, Hex(0xC8C4B8));
  s.Rect(0.14f, 0.65f, 0.44f, 0.67f, Hex(0x202020));
  // The clock display, turbo and power buttons with their lamps.
  s.Rect(0.6f, 0.42f, 0.78f, 0.56f, Hex(0x200808));
  s.Text("33", 0.69f, 0.445f, 0.09f, Hex(0xFF3020), 1.0f);
  s.Rect(0.6f, 0.62f, 0.68f, 0.7f, Hex(0x707070));
  s.Disc(0.72f, 0.66f, 0.022f, Hex(0xF0E040));
  s.Rect(0.8f, 0.62f, 0.88f, 0.76f, Hex(0x505050));
  s.Disc(0.84f, 0.5f, 0.022f, Hex(0x40F040));
  s.Text("TURBO", 0.64f, 0.74f, 0.045f, Hex(0x404040), 0.9f);
  // The monitor on top, its screen lit.
  s.Rect(0.26f, 0.02f, 0.74f, 0.3f, Hex(0xD8D4C8));
  s.Rect(0.3f, 0.05f, 0.7f, 0.26f, Sketch::Vertical(Hex(0x2050A0), Hex(0x103070), 0.05f, 0.26f));
  s.Text("C:", 0.36f, 0.09f, 0.05f, Hex(0xE0E0E0), 0.9f);
  s.Rect(0.39f, 0.12f, 0.41f, 0.14f, Hex(0xE0E0E0));
}

// Turbó Teknős 486 teszt: the 486 processor, its ceramic square and gold
// pins.
void PaintProcessor486(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Solid(Hex(0x1A5A34)));
  const float m = 0.06f;  // margin, as part of the height
  const float mx = m * h / w;
  s.Rect(mx, m, 1 - mx, 1 - m, Hex(0xC8C0B0));
  // Pin grid around the edge.
  for (int gy = 0; gy < 13; ++gy)
    for (int gx = 0; gx < 13; ++gx) {
      if (gx > 2 && gx < 10 && gy > 2 && gy < 10) continue;
      s.Disc((gx + 1) / 14.0f, (gy + 1) / 14.0f, 0.018f, kGoldPin);
    }
  // The die's lid with its lettering.
  s.Rect(0.28f, 0.28f, 0.72f, 0.72f, Sketch::Vertical(Hex(0xD8D8D8), Hex(0x909090), 0.28f, 0.72f));
  s.Text("486", 0.5f, 0.38f, 0.14f, Hex(0x202020), 1.2f);
  s.Text("DX2", 0.5f, 0.58f, 0.07f, Hex(0x303030), 1.0f);
}

// Hangkürt 16: the sound card, its chips, and the three connectors on the
// bracket: speakers, microphone and the joystick port.
void PaintSoundCard(Sketch& s) {
  Card(s, Hex(0x302830), Hex(0x141014), 0.06f, 0.14f, 0.84f, 0.8f, Hex(0x1A3A8A), 0.92f);
  // The joystick port and the speaker and microphone jacks.
  s.Rect(0.855f, 0.12f, 0.905f, 0.46f, Hex(0x2A2A2A));
  for (int i = 0; i < 5; ++i) s.Disc(0.88f, 0.16f + 0.065f * i, 0.012f, Hex(0xB0B0B0));
  const Colour jacks[] = {Hex(0x60E060), Hex(0xF06080)};
  for (int i = 0; i < 2; ++i) {
    s.Disc(0.88f, 0.6f + 0.16f * i, 0.05f, jacks[i]);
    s.Disc(0.88f, 0.6f + 0.16f * i, 0.02f, Hex(0x101010));
  }
  // The sound chip, the synthesizer, the amplifier and a capacitor.
  Chip(s, 0.32f, 0.28f, 0.52f, 0.54f);
  s.Text("16", 0.42f, 0.35f, 0.1f, Hex(0xD0D0D0), 0.9f);
  Chip(s, 0.58f, 0.3f, 0.72f, 0.46f);
  Chip(s, 0.14f, 0.56f, 0.24f, 0.66f);
  s.Disc(0.18f, 0.32f, 0.06f, Hex(0x202060));
  s.Disc(0.18f, 0.32f, 0.03f, Hex(0xB0B0C8));
  // The volume wheel.
  s.Rect(0.76f, 0.56f, 0.83f, 0.74f, Hex(0x303030));
}

// Hangkürt 16: the pair of speakers that comes with the card.
void PaintSpeakers(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x6A5A7A), Hex(0x3A2A4A), 0.0f, 1.0f));
  s.Rect(0, 0.84f, 1, 1, Hex(0x5A3A2A));
  for (float cx : {0.26f, 0.74f}) {
    s.Rect(cx - 0.18f, 0.14f, cx + 0.18f, 0.86f,
           Sketch::Vertical(Hex(0x3A3A40), Hex(0x18181C), 0.14f, 0.86f));
    s.Disc(cx, 0.32f, 0.1f, Hex(0x101010));
    s.Disc(cx, 0.32f, 0.05f, Hex(0x606068));
    s.Disc(cx, 0.62f, 0.18f, Hex(0x101010));
    s.Disc(cx, 0.62f, 0.14f, Hex(0x404048));
    s.Disc(cx, 0.62f, 0.05f, Hex(0x707078));
  }
  s.Disc(0.44f, 0.2f, 0.018f, Hex(0x40F040));
  // Notes in the air between them.
  s.Line(0.5f, 0.1f, 0.5f, 0.3f, 0.02f, Hex(0xF0E0A0));
  s.Oval(0.48f, 0.3f, 0.025f, 0.035f, Hex(0xF0E0A0));
}

}  // namespace zp::demo::art
