// The small pictures drawn into articles, in the reader's own palette: each
// one painted for the article it illustrates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/art/Sketch.h"

namespace zp::demo::art {

// Paints the picture onto a blank sketch of the recipe's size.
using InlinePainter = void (*)(Sketch& s);

struct InlineRecipe {
  const char* article;  // the contents title of the article it illustrates
  const char* subject;  // what the picture shows
  std::string file;     // inline/celKKa.cel and celKKb.cel for the k-th article
  int width;
  int height;
  InlinePainter paint;
  bool dither;  // spread smooth shading over the palette's coarse steps
};

// 38 recipes: pictures A and B of the 19 illustrated articles, in the
// contents' order.
const std::vector<InlineRecipe>& InlineRecipes();

// Palette indices of the reader, width x height.
std::vector<uint8_t> PaintInline(const InlineRecipe& recipe);

}  // namespace zp::demo::art
