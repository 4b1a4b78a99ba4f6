// A small vector font (capitals, digits, Hungarian accents, a few signs) drawn
// as round-capped strokes into a coverage mask, for logos and lettering.
#pragma once

#include <string_view>
#include <vector>

namespace zp::demo::art {

// Coverage 0..1 per pixel.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<float> a;
  Mask(int w, int h) : width(w), height(h), a(static_cast<std::size_t>(w) * h, 0.0f) {}
  float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
    return a[static_cast<std::size_t>(y) * width + x];
  }
};

// Text is UTF-8; lower-case letters are drawn as capitals. `unit` is the
// size of one grid step in pixels (capitals are 6 units high, 4 wide),
// `thickness` the stroke width in units. (x, y) is the top-left of the
// capital height.
float TextWidth(std::string_view text, float unit);
void DrawText(Mask& mask, std::string_view text, float x, float y, float unit, float thickness,
              float slant = 0.0f);
// Same, horizontally centred on cx.
void DrawTextCentred(Mask& mask, std::string_view text, float cx, float y, float unit,
                     float thickness, float slant = 0.0f);

// Box blur repeated three times (close to a Gaussian), radius in pixels.
Mask Blur(const Mask& mask, int radius);

}  // namespace zp::demo::art
