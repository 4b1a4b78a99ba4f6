// zp51-icon OUT.png [SIZE]: the desktop icon, painted by the demo issue's own
// artwork (its retro sunset), square.
// zp51-icon --source OUT.cpp SIZE: the same picture as the C++ source of the
// reader's window icon (front/sdl/WindowIcon.h).
#include <cstdio>
#include <string>

#include "front/display/Png.h"
#include "machine/FileBesideName.h"
#include "tools/demo/art/Painters.h"

namespace {

// Packs each float colour into one opaque 0xAARRGGBB word, keeping the painter's pixel order.
zp::front::DisplayImage PaintIcon(int size) {
  const zp::demo::art::RgbImage art = zp::demo::art::PaintRetroSunset(size, size);
  zp::front::DisplayImage image;
  image.width = size;
  image.height = size;
  image.argb.reserve(art.px.size());
  auto channel = [](float v) {
    // Clamps to 0..1, then rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128.
    return static_cast<uint32_t>(v <= 0 ? 0 : v >= 1 ? 255 : static_cast<int>(v * 255.0f + 0.5f));
  };
  for (const auto& c : art.px) {
    image.argb.push_back(0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b));
  }
  return image;
}

// Builds the whole source text in memory before touching the disk. The pixel array sits at
// namespace scope in the generated file, so it outlives each call of WindowIcon().
bool WriteIconSource(const char* path, const zp::front::DisplayImage& image) {
  std::string text =
      "// Painted by zp51-icon at build time.\n#include \"front/sdl/WindowIcon.h\"\n\n"
      "namespace zp::front {\nnamespace {\nconstexpr uint32_t kPixels[] = {";
  // The longest piece is a line break, four spaces, ten characters of hex and a comma: 16
  // characters plus the terminator.
  char word[24];
  for (std::size_t i = 0; i < image.argb.size(); ++i) {
    // Eight pixels go on a row; the comma after the last one is legal in an initializer.
    std::snprintf(word, sizeof word, "%s0x%08X,", i % 8 == 0 ? "\n    " : " ",
                  static_cast<unsigned>(image.argb[i]));
    text += word;
  }
  text += "\n};\n}  // namespace\n\nWindowIconImage WindowIcon() { return {" +
          std::to_string(image.width) + ", " + std::to_string(image.height) +
          ", kPixels}; }\n\n}  // namespace zp::front\n";
  zp::machine::FileBesideName file;
  if (!file.Create(path)) return false;
  const auto put = file.Write(text.data(), text.size());
  // A failed or short write returns before Commit, so incomplete text is never committed.
  if (!put || *put != text.size()) return false;
  return file.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  const bool source = argc >= 2 && std::string(argv[1]) == "--source";
  // Index of the output path; the optional size follows it. With --source both move up by one, so
  // three or four arguments are accepted instead of two or three, counting the program name.
  const int first = source ? 2 : 1;
  if (argc < first + 1 || argc > first + 2) {
    std::fprintf(stderr,
                 "usage: zp51-icon OUT.png [SIZE]\n       zp51-icon --source OUT.cpp [SIZE]\n");
    return 2;
  }
  int size = 128;
  if (argc == first + 2) {
    try {
      size = std::stoi(argv[first + 1]);
    } catch (const std::exception&) {
      // Text that is no number, or one too large for int, becomes 0 and so falls to the range
      // check below, sharing its message.
      size = 0;
    }
    if (size < 16 || size > 512) {
      std::fprintf(stderr, "zp51-icon: SIZE is 16 to 512\n");
      return 2;
    }
  }
  const zp::front::DisplayImage image = PaintIcon(size);
  // Both writers report failure as false, so one message and exit code 1 serve either form; usage
  // errors exit with 2.
  const bool written =
      source ? WriteIconSource(argv[first], image) : zp::front::WritePng(argv[first], image);
  if (!written) {
    std::fprintf(stderr, "zp51-icon: cannot write %s\n", argv[first]);
    return 1;
  }
  return 0;
}
