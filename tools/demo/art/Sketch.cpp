/*
 * Scales shapes given in picture-relative coordinates to pixels of the one image the object owns.
 * Rect, Oval, Polygon and Line each build an inside test and hand it to Fill, which counts samples
 * and blends the paint in. Text goes through a stroke-font mask and Glow through PaintGlow
 * instead. Later shapes land on top of earlier ones, and Background overwrites whatever was drawn
 * before it.
 */
#include "tools/demo/art/Sketch.h"

#include <algorithm>
#include <cmath>

#include "tools/demo/art/Painters.h"
#include "tools/demo/art/StrokeFont.h"

namespace zp::demo::art {

namespace {

// Clamping t makes points beyond an end measure to that end, which gives Line its round caps; a
// zero-length segment measures to its one point.
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  const float t =
      len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

}  // namespace

// The heights are relative to the picture, not to the painted shape. The floor on the divisor
// keeps equal heights from dividing by zero and gives a hard step instead.
Sketch::Paint Sketch::Vertical(Colour top, Colour bottom, float y0, float y1) {
  return [=](float, float y) {
    return Mix(top, bottom, Clamp01((y - y0) / std::max(1e-6f, y1 - y0)));
  };
}

void Sketch::Background(const Paint& paint) {
  for (int y = 0; y < img_.height; ++y)
    for (int x = 0; x < img_.width; ++x)
      img_.At(x, y) = paint((x + 0.5f) / img_.width, (y + 0.5f) / img_.height);
}

// The pixel box limits which pixels are tested, so it must enclose the shape; it is clipped to the
// picture here. Paint gets relative coordinates, once per pixel at its centre.
void Sketch::Fill(float px0, float py0, float px1, float py1,
                  const std::function<bool(float, float)>& inside, const Paint& paint) {
  const int x0 = std::max(0, static_cast<int>(std::floor(px0))),
            y0 = std::max(0, static_cast<int>(std::floor(py0)));
  const int x1 = std::min(img_.width - 1, static_cast<int>(std::ceil(px1)));
  const int y1 = std::min(img_.height - 1, static_cast<int>(std::ceil(py1)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      // Samples sit at 0.125, 0.375, 0.625 and 0.875 on each axis; 4 hits of 16 blend the paint at
      // 0.25.
      for (int s = 0; s < 16; ++s)
        hits += inside(x + 0.125f + 0.25f * (s & 3), y + 0.125f + 0.25f * (s >> 2)) ? 1 : 0;
      if (hits == 0) continue;
      img_.Blend(x, y, paint((x + 0.5f) / img_.width, (y + 0.5f) / img_.height), hits / 16.0f);
    }
  }
}

void Sketch::Rect(float x0, float y0, float x1, float y1, const Paint& paint) {
  const float w = static_cast<float>(img_.width), h = static_cast<float>(img_.height);
  const float ax = std::min(x0, x1) * w, bx = std::max(x0, x1) * w, ay = std::min(y0, y1) * h,
              by = std::max(y0, y1) * h;
  Fill(
      ax, ay, bx, by, [=](float x, float y) { return x >= ax && x < bx && y >= ay && y < by; },
      paint);
}

void Sketch::Oval(float cx, float cy, float rx, float ry, const Paint& paint) {
  const float w = static_cast<float>(img_.width), h = static_cast<float>(img_.height);
  const float px = cx * w, py = cy * h, sx = std::max(1e-3f, rx * w), sy = std::max(1e-3f, ry * h);
  Fill(
      px - sx, py - sy, px + sx, py + sy,
      [=](float x, float y) {
        const float dx = (x - px) / sx, dy = (y - py) / sy;
        return dx * dx + dy * dy <= 1;
      },
      paint);
}

void Sketch::Disc(float cx, float cy, float r, Colour c) {
  // In a 320 x 200 picture r = 0.1 becomes rx = 0.0625, so both radii are 20 pixels.
  Oval(cx, cy, r * img_.height / static_cast<float>(img_.width), r, c);
}

void Sketch::Polygon(const std::vector<Point>& points, const Paint& paint) {
  if (points.size() < 3) return;
  const float w = static_cast<float>(img_.width), h = static_cast<float>(img_.height);
  std::vector<Point> p;
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Point& q : points) {
    p.push_back({q.x * w, q.y * h});
    minX = std::min(minX, q.x * w), maxX = std::max(maxX, q.x * w);
    minY = std::min(minY, q.y * h), maxY = std::max(maxY, q.y * h);
  }
  // Even-odd rule: each edge crossed to the right of the sample flips the state, so doubly
  // enclosed areas become holes.
  Fill(
      minX, minY, maxX, maxY,
      [&p](float x, float y) {
        bool in = false;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
          // Horizontal edges fail the first test, so the division never sees a zero height.
          if ((p[i].y > y) != (p[j].y > y) &&
              x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
        }
        return in;
      },
      paint);
}

void Sketch::Line(float x0, float y0, float x1, float y1, float width, Colour c) {
  const float w = static_cast<float>(img_.width), h = static_cast<float>(img_.height);
  // The minimum radius keeps thin strokes at least one pixel wide.
  const float ax = x0 * w, ay = y0 * h, bx = x1 * w, by = y1 * h, r = std::max(0.5f, width * h / 2);
  Fill(
      std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
      [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) <= r; }, Solid(c));
}

void Sketch::Lines(std::initializer_list<Point> points, float width, Colour c) {
  const Point* prev = nullptr;
  for (const Point& p : points) {
    if (prev) Line(prev->x, prev->y, p.x, p.y, width, c);
    prev = &p;
  }
}

void Sketch::Text(std::string_view text, float cx, float y, float size, Colour c, float thickness) {
  Mask m(img_.width, img_.height);
  // Capitals are 6 grid units high: size 0.12 in a 200-pixel picture gives 24 pixels, a unit of 4.
  const float unit = size * img_.height / 6.0f;
  DrawTextCentred(m, text, cx * img_.width, y * img_.height, unit, thickness);
  for (int py = 0; py < img_.height; ++py)
    for (int px = 0; px < img_.width; ++px) img_.Blend(px, py, c, m.At(px, py));
}

void Sketch::Glow(float cx, float cy, float r, Colour c, float strength) {
  PaintGlow(img_, cx * img_.width, cy * img_.height, r * img_.height, c, strength);
}

}  // namespace zp::demo::art
