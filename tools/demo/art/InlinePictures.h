// The small pictures drawn into articles, in the reader's own palette.
#pragma once

#include <cstdint>
#include <vector>

namespace zp::demo::art {

enum class InlineKind { Hills, Sphere, Plasma, Badge, Fractal, Sunset, Rings, Note, Disk, Star, Saturn, Computer, Tunnel };

struct InlineRecipe {
  const char* file;  // nullptr: the slot is left to the builder's placeholder
  int width;
  int height;
  InlineKind kind;
  const char* label;  // lettering of a badge
};

// 28 recipes: pairs A, B of the 14 illustrated articles.
const std::vector<InlineRecipe>& InlineRecipes();

// Palette indices of the reader, width x height.
std::vector<uint8_t> PaintInline(const InlineRecipe& recipe, uint32_t seed);

}  // namespace zp::demo::art
