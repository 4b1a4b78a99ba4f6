// A small drawing surface for the inline pictures: filled and stroked shapes
// in coordinates relative to the picture (x and y from 0 to 1 across its
// width and height; radii and stroke widths as parts of its height), each
// edge smoothed by 4 x 4 samples per pixel, so that one drawing serves every
// size.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "tools/demo/art/Raster.h"

namespace zp::demo::art {

struct Point {
  float x = 0, y = 0;
};

class Sketch {
 public:
  Sketch(int w, int h) : img_(w, h) {}

  // The colour at a relative point; a paint may vary across the shape.
  using Paint = std::function<Colour(float x, float y)>;
  static Paint Solid(Colour c) {
    return [c](float, float) { return c; };
  }
  // From `top` at relative height y0 to `bottom` at y1.
  static Paint Vertical(Colour top, Colour bottom, float y0, float y1);

  void Background(const Paint& paint);
  void Rect(float x0, float y0, float x1, float y1, const Paint& paint);
  void Rect(float x0, float y0, float x1, float y1, Colour c) { Rect(x0, y0, x1, y1, Solid(c)); }
  // An ellipse: rx across the width, ry across the height.
  void Oval(float cx, float cy, float rx, float ry, const Paint& paint);
  void Oval(float cx, float cy, float rx, float ry, Colour c) { Oval(cx, cy, rx, ry, Solid(c)); }
  // A circle whose radius is a part of the height.
  void Disc(float cx, float cy, float r, Colour c);
  void Polygon(const std::vector<Point>& points, const Paint& paint);
  void Polygon(const std::vector<Point>& points, Colour c) { Polygon(points, Solid(c)); }
  // A round-capped line; width is a part of the height.
  void Line(float x0, float y0, float x1, float y1, float width, Colour c);
  void Lines(std::initializer_list<Point> points, float width, Colour c);
  // Capitals of the stroke font, centred on cx; size is the capital height
  // as a part of the picture's height.
  void Text(std::string_view text, float cx, float y, float size, Colour c, float thickness = 1.1f);
  // Any shape given by a test on pixel coordinates inside a pixel box.
  void Fill(float px0, float py0, float px1, float py1,
            const std::function<bool(float, float)>& inside, const Paint& paint);
  // A glow of radius r (part of the height) added around a point.
  void Glow(float cx, float cy, float r, Colour c, float strength);

  int Width() const { return img_.width; }
  int Height() const { return img_.height; }
  RgbImage& Image() { return img_; }
  RgbImage Take() { return std::move(img_); }

 private:
  RgbImage img_;
};

}  // namespace zp::demo::art
