#include "front/display/DisplayImage.h"

#include "screen/Text.h"

namespace zp::front {
namespace {

// The 16 colours of the text modes (attribute nibbles).
constexpr std::array<uint32_t, 16> kTextColours = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// Text is drawn with the reader's own font, so the screen shows the magazine's
// letters in the slots where the console output has them too.
void ComposeText(const machine::Console& console, DisplayImage& out, bool mode12) {
  out.width = console.Columns() * 8;
  out.height = console.Rows() * 16;
  out.argb.assign(static_cast<std::size_t>(out.width) * out.height, kTextColours[0]);
  for (int row = 0; row < console.Rows(); ++row) {
    for (int column = 0; column < console.Columns(); ++column) {
      uint8_t c = console.CharAt(row, column);
      uint8_t attribute = console.AttributeAt(row, column);
      // Mode 0x12 text is written in a colour on black; text mode 3 has a background nibble.
      uint32_t ink = kTextColours[attribute & 0x0F];
      uint32_t paper = mode12 ? kTextColours[0] : kTextColours[(attribute >> 4) & 0x07];
      for (int y = 0; y < 16; ++y) {
        uint8_t bits = ScreenFont[c * 16 + y];
        uint32_t* line = &out.argb[static_cast<std::size_t>(row * 16 + y) * out.width + column * 8];
        for (int x = 0; x < 8; ++x) line[x] = (bits & (0x80 >> x)) ? ink : paper;
      }
    }
  }
}

}  // namespace

std::array<uint32_t, 256> DacLookup(const std::array<uint8_t, 768>& dac) {
  std::array<uint32_t, 256> lut{};
  for (int i = 0; i < 256; ++i) {
    lut[i] = 0xFF000000u | (uint32_t{DacTo8(dac[i * 3])} << 16) |
             (uint32_t{DacTo8(dac[i * 3 + 1])} << 8) | DacTo8(dac[i * 3 + 2]);
  }
  return lut;
}

void ComposeDisplay(const machine::FrontPanel& machine, DisplayImage& out) {
  const uint16_t mode = machine.VideoMode();
  out.stretched = false;
  if (mode == 0x03 || mode == 0x12) {
    ComposeText(machine.TextConsole(), out, mode == 0x12);
    out.stretched = mode == 0x03;
  } else if (mode == 0x13) {
    out.width = 320;
    out.height = 200;
    out.stretched = true;
  } else {
    out.width = 640;
    out.height = 480;
  }
  if (mode != 0x03 && mode != 0x12) {
    const auto lut = DacLookup(machine.Dac());
    const auto& vram = machine.DisplayMemory();
    const std::size_t count = static_cast<std::size_t>(out.width) * out.height;
    out.argb.resize(count);
    for (std::size_t i = 0; i < count; ++i) out.argb[i] = lut[vram[i]];
  }
  if (!machine.DisplayOn()) out.argb.assign(out.argb.size(), 0xFF000000u);
}

DisplayImage ScaleForCapture(const DisplayImage& image) {
  if (image.width != 320 || image.height != 200) return image;
  DisplayImage out;
  out.width = 640;
  out.height = 480;
  out.stretched = false;
  out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const uint32_t* src = &image.argb[static_cast<std::size_t>(y * 200 / 480) * image.width];
    uint32_t* dst = &out.argb[static_cast<std::size_t>(y) * out.width];
    for (int x = 0; x < out.width; ++x) dst[x] = src[x / 2];
  }
  return out;
}

}  // namespace zp::front
