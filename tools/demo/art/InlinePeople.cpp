// Pictures of the music column, the interviews (each its guest's trade) and
// the humour pages.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/demo/art/InlinePainters.h"
#include "tools/demo/art/Painters.h"
#include "tools/demo/art/Sketch.h"
#include "tools/demo/art/StrokeFont.h"

namespace zp::demo::art {

namespace {

constexpr float kPi = 3.14159265f;

// A monitor from x0 to x1 with its screen painted by `screen`.
void Monitor(Sketch& s, float x0, float y0, float x1, float y1, const Sketch::Paint& screen) {
  s.Rect(x0, y0, x1, y1, Sketch::Vertical(Hex(0xE0DCD0), Hex(0xA8A498), y0, y1));
  const float bx = (x1 - x0) * 0.08f, by = (y1 - y0) * 0.1f;
  s.Rect(x0 + bx, y0 + by, x1 - bx, y1 - 1.6f * by, screen);
  s.Rect(x0 + (x1 - x0) * 0.35f, y1, x1 - (x1 - x0) * 0.35f, y1 + 0.06f, Hex(0x8A8A80));
}

}  // namespace

// A hónap modulja: the module open in the tracker, its pattern's note
// columns, the playing row marked.
void PaintTrackerPattern(Sketch& s) {
  s.Background(Sketch::Solid(Hex(0x081038)));
  s.Rect(0, 0, 1, 0.14f, Hex(0x3050A0));
  s.Text("PATTERN 07", 0.3f, 0.03f, 0.08f, Hex(0xF0F0F0), 1.0f);
  const char* notes[] = {"C-4", "...", "E-4", "G-4", "...", "C-5", "A#3", "..."};
  const char* samples[] = {"01", "..", "02", "01", "..", "03", "02", ".."};
  const int rows = 7, channels = 3;
  const float rowH = 0.84f / rows;
  s.Rect(0, 0.16f + 3 * rowH, 1, 0.16f + 4 * rowH, Hex(0x6A2A6A));
  for (int r = 0; r < rows; ++r)
    for (int ch = 0; ch < channels; ++ch) {
      const int k = (r + ch * 3) % 8;
      const std::string cell = std::string(notes[k]) + " " + samples[k];
      s.Text(cell, (ch + 0.5f) / channels, 0.185f + r * rowH, rowH * 0.5f,
             ch % 2 ? Hex(0xA0E0FF) : Hex(0xF0F0A0), 0.9f);
    }
  for (int ch = 1; ch < channels; ++ch)
    s.Line(static_cast<float>(ch) / channels, 0.15f, static_cast<float>(ch) / channels, 1.0f, 0.01f,
           Hex(0x3050A0));
}

// A hónap modulja: the four channels' oscilloscopes while the module plays.
void PaintChannelScopes(Sketch& s) {
  s.Background(Sketch::Solid(Hex(0x101010)));
  const Colour inks[] = {Hex(0x60F060), Hex(0x60C0F0), Hex(0xF0C040), Hex(0xF06080)};
  for (int ch = 0; ch < 4; ++ch) {
    const float x0 = 0.02f + 0.245f * ch, x1 = x0 + 0.225f;
    s.Rect(x0, 0.12f, x1, 0.88f, Hex(0x002008));
    s.Line(x0, 0.5f, x1, 0.5f, 0.01f, Hex(0x204030));
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
      auto wave = [&](int k) {
        const float t = static_cast<float>(k) / steps;
        switch (ch) {
          case 0: return std::sin(t * 4 * kPi) * 0.3f;                        // bass, a sine
          case 1: return (std::fmod(t * 6, 1.0f) - 0.5f) * 0.6f;              // lead, a saw
          case 2: return (std::sin(t * 3 * kPi) > 0 ? 0.25f : -0.25f);        // chords, a square
          default: return std::sin(t * 37.0f) * std::sin(t * 11.0f) * 0.32f;  // drums, noise-like
        }
      };
      s.Line(x0 + (x1 - x0) * i / steps, 0.5f - wave(i), x0 + (x1 - x0) * (i + 1) / steps,
             0.5f - wave(i + 1), 0.02f, inks[ch]);
    }
  }
}

// Beszélgetés egy zenésszel: the musician's synthesizer, its knobs and keys.
void PaintSynthesizer(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x3A2A4A), Hex(0x1A1020), 0.0f, 1.0f));
  s.Rect(0.03f, 0.12f, 0.97f, 0.92f, Sketch::Vertical(Hex(0x303034), Hex(0x18181A), 0.12f, 0.92f));
  // Panel: knobs, sliders and a small display.
  for (int i = 0; i < 6; ++i) {
    s.Disc(0.1f + 0.08f * i, 0.26f, 0.06f, Hex(0xC0C0C8));
    s.Line(0.1f + 0.08f * i, 0.26f, 0.1f + 0.08f * i + 0.012f, 0.2f, 0.02f, Hex(0x202020));
  }
  s.Rect(0.64f, 0.18f, 0.88f, 0.34f, Hex(0x40C0A0));
  s.Text("PIANO", 0.76f, 0.21f, 0.07f, Hex(0x103020), 1.0f);
  // The keyboard: white keys, black keys between them in the octave's pattern.
  const int keys = 22;
  const float k0 = 0.06f, k1 = 0.94f, kw = (k1 - k0) / keys;
  s.Rect(k0, 0.44f, k1, 0.88f, Hex(0x101010));
  for (int i = 0; i < keys; ++i)
    s.Rect(k0 + kw * i + 0.003f, 0.45f, k0 + kw * (i + 1) - 0.003f, 0.87f, Hex(0xF4F4F0));
  for (int i = 0; i < keys - 1; ++i) {
    const int inOctave = i % 7;
    if (inOctave == 2 || inOctave == 6) continue;
    s.Rect(k0 + kw * (i + 0.65f), 0.45f, k0 + kw * (i + 1.35f), 0.7f, Hex(0x101010));
  }
}

// Beszélgetés egy zenésszel: his headphones lying on a page of music.
void PaintHeadphones(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Solid(Hex(0x5A3A2A)));
  s.Polygon({{0.1f, 0.3f}, {0.9f, 0.2f}, {0.96f, 0.9f}, {0.14f, 0.98f}}, Hex(0xF0ECE0));
  for (int i = 0; i < 5; ++i) {
    const float y = 0.56f + 0.05f * i;
    s.Line(0.16f, y + 0.02f, 0.92f, y - 0.04f, 0.01f, Hex(0x404040));
  }
  s.Oval(0.3f, 0.66f, 0.03f, 0.025f, Hex(0x202020));
  s.Line(0.325f, 0.66f, 0.33f, 0.52f, 0.012f, Hex(0x202020));
  // Headband and the two ear cups.
  RgbImage& img = s.Image();
  const float cx = 0.5f * w, cy = 0.5f * h, r = 0.36f * h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = std::hypot((x + 0.5f - cx) * 1.1f, y + 0.5f - cy);
      if (y + 0.5f < cy && std::fabs(d - r) < 0.05f * h)
        img.Blend(x, y, Hex(0x2A2A30), Clamp01(0.05f * h - std::fabs(d - r)));
    }
  for (float x : {0.5f - 0.33f * h / w / 1.1f, 0.5f + 0.33f * h / w / 1.1f}) {
    s.Oval(x, 0.55f, 0.1f * h / w * 1.2f, 0.17f, Hex(0x1A1A20));
    s.Oval(x, 0.55f, 0.06f * h / w * 1.2f, 0.11f, Hex(0xC02030));
  }
}

// Egy BBS üzemeltetője: the modem with its lamps lit, the telephone beside it.
void PaintModem(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x4A4050), Hex(0x2A2430), 0.0f, 0.7f));
  s.Rect(0, 0.7f, 1, 1, Hex(0x6A4A30));
  // The modem: a flat box with its row of lamps.
  s.Polygon({{0.06f, 0.62f}, {0.14f, 0.46f}, {0.6f, 0.46f}, {0.64f, 0.62f}}, Hex(0xD8D4C8));
  s.Rect(0.06f, 0.62f, 0.64f, 0.8f, Hex(0xB0ACA0));
  const Colour lamps[] = {Hex(0xF03030), Hex(0xF03030), Hex(0x40F040), Hex(0x40F040),
                          Hex(0xF0D040), Hex(0x303030), Hex(0x40F040)};
  for (int i = 0; i < 7; ++i)
    s.Rect(0.12f + 0.065f * i, 0.68f, 0.15f + 0.065f * i, 0.72f, lamps[i]);
  s.Text("2400", 0.35f, 0.5f, 0.07f, Hex(0x404040), 1.0f);
  // The telephone: body, dial and the handset on its cradle.
  s.Polygon({{0.7f, 0.82f}, {0.74f, 0.5f}, {0.92f, 0.5f}, {0.96f, 0.82f}}, Hex(0xB02020));
  s.Disc(0.83f, 0.66f, 0.09f, Hex(0xE8E0D0));
  s.Disc(0.83f, 0.66f, 0.03f, Hex(0xB02020));
  s.Lines({{0.68f, 0.46f}, {0.72f, 0.38f}, {0.94f, 0.38f}, {0.98f, 0.46f}}, 0.08f, Hex(0x901818));
  // The cable between them.
  s.Lines({{0.64f, 0.74f}, {0.67f, 0.86f}, {0.72f, 0.84f}}, 0.015f, Hex(0x202020));
}

// Egy BBS üzemeltetője: the BBS's welcome screen on the sysop's monitor.
void PaintBbsLogin(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x303038), Hex(0x18181C), 0.0f, 1.0f));
  Monitor(s, 0.06f, 0.04f, 0.94f, 0.86f, Sketch::Solid(Hex(0x000080)));
  s.Rect(0.16f, 0.14f, 0.84f, 0.28f, Hex(0x00A0A0));
  s.Text("TOLLBBS", 0.5f, 0.16f, 0.09f, Hex(0xFFFF60), 1.0f);
  s.Text("NÉV:", 0.3f, 0.38f, 0.07f, Hex(0xE0E0E0), 1.0f);
  s.Rect(0.42f, 0.37f, 0.8f, 0.46f, Hex(0x000040));
  s.Text("JELSZÓ:", 0.3f, 0.54f, 0.07f, Hex(0xE0E0E0), 1.0f);
  s.Text("*****", 0.6f, 0.55f, 0.07f, Hex(0xE0E0E0), 1.0f);
  s.Rect(0.16f, 0.66f, 0.2f, 0.72f, Hex(0xE0E0E0));
}

// Grafikus a képernyő mögött: pixel art in the making, an enlarged sprite
// (a little dragon) under the painter's pointer.
void PaintPixelSprite(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Solid(Hex(0x505058)));
  static const char* sprite[] = {
      "....GG....", "...GGGG.W.", "..GGWBGG..", "..GGGGGGRR", ".GGGGGG...",
      "GGYYGGGG..", "GYYYGGG.G.", ".GYYGGGGG.", "..GG..GG..", ".GG...GG..",
  };
  const float cell = 0.088f;  // part of the height
  const float cw = cell * h / w;
  const float x0 = 0.5f - 5 * cw, y0 = 0.06f;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      Colour c = Hex(0x3A3A40);
      switch (sprite[y][x]) {
        case 'G': c = Hex(0x30A040); break;
        case 'Y': c = Hex(0xF0D040); break;
        case 'W': c = Hex(0xFFFFFF); break;
        case 'B': c = Hex(0x101010); break;
        case 'R': c = Hex(0xF04020); break;
        default: break;
      }
      s.Rect(x0 + x * cw + 0.004f, y0 + y * cell + 0.004f, x0 + (x + 1) * cw - 0.004f,
             y0 + (y + 1) * cell - 0.004f, c);
    }
  // The pointer, about to set the next pixel.
  s.Polygon({{0.7f, 0.62f},
             {0.7f, 0.98f},
             {0.78f, 0.9f},
             {0.84f, 1.0f},
             {0.88f, 0.97f},
             {0.82f, 0.88f},
             {0.9f, 0.86f}},
            Hex(0xFFFFFF));
  s.Lines({{0.7f, 0.62f},
           {0.7f, 0.98f},
           {0.78f, 0.9f},
           {0.84f, 1.0f},
           {0.88f, 0.97f},
           {0.82f, 0.88f},
           {0.9f, 0.86f},
           {0.7f, 0.62f}},
          0.015f, Hex(0x000000));
}

// Grafikus a képernyő mögött: the painter's palette with its colours and two
// brushes.
void PaintArtistPalette(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Solid(Hex(0x2A3A5A)));
  s.Oval(0.46f, 0.52f, 0.4f, 0.4f, Hex(0xC89858));
  s.Oval(0.3f, 0.62f, 0.06f, 0.09f, Hex(0x2A3A5A));  // the thumb hole
  const Colour dabs[] = {Hex(0xF03030), Hex(0xF0D030), Hex(0x3060F0),
                         Hex(0x30B040), Hex(0xFFFFFF), Hex(0x8030A0)};
  for (int i = 0; i < 6; ++i) {
    const float a = -2.4f + 0.62f * i;
    s.Disc(0.46f + 0.28f * std::cos(a) * h / w * 1.25f, 0.52f + 0.28f * std::sin(a), 0.07f,
           dabs[i]);
  }
  // Brushes across it.
  s.Line(0.5f, 0.9f, 0.94f, 0.2f, 0.04f, Hex(0x8A4A1A));
  s.Line(0.91f, 0.25f, 0.96f, 0.16f, 0.05f, Hex(0xB0B0B8));
  s.Line(0.95f, 0.17f, 0.98f, 0.11f, 0.045f, Hex(0x3060F0));
  s.Line(0.4f, 0.96f, 0.86f, 0.34f, 0.03f, Hex(0xA06A2A));
  s.Line(0.84f, 0.37f, 0.89f, 0.29f, 0.04f, Hex(0xB0B0B8));
  s.Line(0.88f, 0.3f, 0.91f, 0.25f, 0.035f, Hex(0xF03030));
}

// A számítógép lelke: the computer smiling from its screen.
void PaintSmilingComputer(Sketch& s) {
  const int w = s.Width(), h = s.Height();
  s.Background(Sketch::Vertical(Hex(0x2A2A2A), Hex(0x0A0A0A), 0.0f, 1.0f));
  Monitor(s, 0.18f, 0.06f, 0.82f, 0.7f, Sketch::Vertical(Hex(0x143A8A), Hex(0x0C2A6A), 0.1f, 0.6f));
  // The face on the screen: eyes and a wide smile.
  s.Oval(0.41f, 0.26f, 0.03f, 0.07f, Hex(0xB8E0FF));
  s.Oval(0.59f, 0.26f, 0.03f, 0.07f, Hex(0xB8E0FF));
  RgbImage& img = s.Image();
  const float cx = 0.5f * w, cy = 0.34f * h, r = 0.15f * h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (y + 0.5f > cy + 0.02f * h && std::fabs(d - r) < 0.03f * h)
        img.Blend(x, y, Hex(0xB8E0FF), Clamp01(0.03f * h - std::fabs(d - r) + 0.5f));
    }
  // The keyboard.
  s.Rect(0.08f, 0.8f, 0.92f, 0.94f, Sketch::Vertical(Hex(0xC8C8C8), Hex(0x8A8A8A), 0.8f, 0.94f));
  for (int k = 0; k < 12; ++k)
    s.Rect(0.11f + 0.066f * k, 0.83f, 0.16f + 0.066f * k, 0.87f, Hex(0x5A5A5A));
}

// A számítógép lelke: the machine's soul, a little ghost with a halo rising
// out of it.
void PaintComputerGhost(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x100C28), Hex(0x2A1A48), 0.0f, 1.0f));
  // The computer below, dark.
  s.Rect(0.25f, 0.72f, 0.75f, 1.0f, Hex(0x8A8A90));
  s.Rect(0.3f, 0.76f, 0.7f, 0.96f, Hex(0x1A2040));
  s.Glow(0.5f, 0.5f, 0.25f, Hex(0x403060), 0.8f);
  // The ghost: round head, a wavy hem trailing into the screen.
  s.Polygon({{0.3f, 0.4f},
             {0.7f, 0.4f},
             {0.66f, 0.72f},
             {0.6f, 0.66f},
             {0.54f, 0.76f},
             {0.48f, 0.66f},
             {0.42f, 0.76f},
             {0.36f, 0.68f}},
            Hex(0xF0F0FF));
  s.Disc(0.5f, 0.4f, 0.2f, Hex(0xF0F0FF));
  s.Oval(0.43f, 0.38f, 0.035f, 0.05f, Hex(0x202040));
  s.Oval(0.57f, 0.38f, 0.035f, 0.05f, Hex(0x202040));
  s.Oval(0.5f, 0.5f, 0.04f, 0.03f, Hex(0x202040));
  // Its halo.
  s.Oval(0.5f, 0.13f, 0.16f, 0.045f, Hex(0xF0D040));
  s.Oval(0.5f, 0.13f, 0.12f, 0.022f, Hex(0x100C28));
}

// Aranyköpések: two golden speech bubbles answering each other.
void PaintSpeechBubbles(Sketch& s) {
  s.Background(Sketch::Vertical(Hex(0x4A1A1A), Hex(0x200808), 0.0f, 1.0f));
  const Sketch::Paint gold = Sketch::Vertical(Hex(0xFFF0A0), Hex(0xD09020), 0.0f, 1.0f);
  s.Oval(0.36f, 0.34f, 0.3f, 0.26f, gold);
  s.Polygon({{0.2f, 0.5f}, {0.12f, 0.78f}, {0.34f, 0.56f}}, gold);
  s.Oval(0.68f, 0.64f, 0.26f, 0.22f, Sketch::Vertical(Hex(0xF0D870), Hex(0xB07018), 0.4f, 0.9f));
  s.Polygon({{0.8f, 0.78f}, {0.92f, 0.98f}, {0.7f, 0.82f}}, Hex(0xB07018));
  s.Text("HA!", 0.36f, 0.25f, 0.18f, Hex(0x5A2A0A), 1.3f);
  s.Text("HA-HA", 0.68f, 0.58f, 0.12f, Hex(0x5A2A0A), 1.2f);
}

// Aranyköpések: a face laughing until it cries.
void PaintLaughingFace(Sketch& s) {
  s.Background(Sketch::Solid(Hex(0x2A1A3A)));
  s.Disc(0.5f, 0.5f, 0.42f, Hex(0xF0C030));
  // Eyes squeezed shut, the open laughing mouth, the tears.
  s.Lines({{0.32f, 0.36f}, {0.4f, 0.4f}, {0.32f, 0.44f}}, 0.045f, Hex(0x3A2008));
  s.Lines({{0.68f, 0.36f}, {0.6f, 0.4f}, {0.68f, 0.44f}}, 0.045f, Hex(0x3A2008));
  s.Polygon({{0.28f, 0.56f}, {0.72f, 0.56f}, {0.62f, 0.78f}, {0.5f, 0.82f}, {0.38f, 0.78f}},
            Hex(0x5A1A0A));
  s.Oval(0.5f, 0.74f, 0.09f, 0.05f, Hex(0xE05050));
  s.Rect(0.32f, 0.56f, 0.68f, 0.6f, Hex(0xFFFFFF));
  s.Oval(0.22f, 0.5f, 0.05f, 0.09f, Hex(0x60C0F0));
  s.Oval(0.78f, 0.5f, 0.05f, 0.09f, Hex(0x60C0F0));
}

}  // namespace zp::demo::art
