// zp51-icon OUT.png [SIZE]: the desktop icon, painted by the demo issue's own
// artwork (its retro sunset), square.
#include <cstdio>
#include <string>

#include "front/display/Png.h"
#include "tools/demo/art/Painters.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: zp51-icon OUT.png [SIZE]\n");
    return 2;
  }
  int size = 128;
  if (argc == 3) {
    try {
      size = std::stoi(argv[2]);
    } catch (const std::exception&) {
      size = 0;
    }
    if (size < 16 || size > 512) {
      std::fprintf(stderr, "zp51-icon: SIZE is 16 to 512\n");
      return 2;
    }
  }
  const zp::demo::art::RgbImage art = zp::demo::art::PaintRetroSunset(size, size);
  zp::front::DisplayImage image;
  image.width = size;
  image.height = size;
  image.argb.reserve(art.px.size());
  auto channel = [](float v) {
    return static_cast<uint32_t>(v <= 0 ? 0 : v >= 1 ? 255 : static_cast<int>(v * 255.0f + 0.5f));
  };
  for (const auto& c : art.px) {
    image.argb.push_back(0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b));
  }
  if (!zp::front::WritePng(argv[1], image)) {
    std::fprintf(stderr, "zp51-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
