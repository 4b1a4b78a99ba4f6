// PCX pictures as the reader's viewer shows them.
#include <algorithm>

#include "machine/LittleEndian.h"
#include "tools/zpissue/Images.h"

namespace zp::issue {
namespace {

using machine::ReadLe16;
using machine::WriteLe16;

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteTail = 769;  // 0x0C and 768 bytes

}  // namespace

// Expects width * height bytes in `image.pixels`. Header fields not set here stay 0, among them
// the window's start at offsets 4 and 6, which CheckPcx requires to be 0.
std::vector<uint8_t> EncodePcx(const IndexedImage& image) {
  std::vector<uint8_t> out(kHeaderSize, 0);
  out[0] = 0x0A;  // manufacturer
  out[1] = 5;     // version
  out[2] = 1;     // run-length encoding
  out[3] = 8;     // bits per pixel
  // The window's corner is inclusive: 640 pixels are stored as 639, and CheckPcx adds the 1 back.
  WriteLe16(out, 8, static_cast<uint16_t>(image.width - 1));
  WriteLe16(out, 10, static_cast<uint16_t>(image.height - 1));
  // The viewer takes a vertical resolution of 200 as the 320x200 mode.
  WriteLe16(out, 12, static_cast<uint16_t>(image.width));
  WriteLe16(out, 14, static_cast<uint16_t>(image.height));
  out[65] = 1;  // planes
  WriteLe16(out, 66, static_cast<uint16_t>(image.width));
  WriteLe16(out, 68, 1);  // colour palette
  // Runs are built row by row, so none crosses the end of a scan line.
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    int x = 0;
    while (x < image.width) {
      int run = 1;
      while (x + run < image.width && run < 63 && row[x + run] == row[x]) ++run;
      // The top two bits mark a count byte and the low six hold the count, hence at most 63. Five
      // pixels of 0x05 become C5 05. A single 0x05 stands for itself, but a single 0xC5 would be
      // read as a count and is written as C1 C5.
      if (run > 1 || row[x] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
      out.push_back(row[x]);
      x += run;
    }
  }
  out.push_back(0x0C);
  out.insert(out.end(), image.palette.begin(), image.palette.end());
  return out;
}

std::string CheckPcx(std::span<const uint8_t> pcx, bool allowSmall) {
  if (pcx.empty() || pcx[0] != 0x0A) return NotThisFormat(pcx, "PCX");
  // Covers the fixed header offsets and the palette marker read below: at least 128 + 769 = 897
  // bytes.
  if (pcx.size() < kHeaderSize + kPaletteTail) return "too short for a PCX picture";
  if (pcx[1] != 5 || pcx[2] != 1) return "not a version 5 run-length PCX picture";
  if (pcx[3] == 8 && pcx[65] == 3)
    return "a 24-bit PCX (three colour planes): save it as an 8-bit PCX or a PNG";
  if (pcx[3] != 8 || pcx[65] != 1)
    return "not 8 bits per pixel in one plane: save it as an 8-bit PCX or a PNG";
  if (ReadLe16(pcx, 4) != 0 || ReadLe16(pcx, 6) != 0)
    return "the picture window does not start at 0,0";
  const int width = ReadLe16(pcx, 8) + 1;
  const int height = ReadLe16(pcx, 10) + 1;
  const bool large = width == 640 && height == 480;
  const bool small = width == 320 && height == 200;
  if (!large && !(small && allowSmall))
    return "is " + std::to_string(width) + "x" + std::to_string(height) +
           (allowSmall ? ", not 640x480 or 320x200" : ", not 640x480");
  if (ReadLe16(pcx, 66) != width)
    return "scan lines of " + std::to_string(ReadLe16(pcx, 66)) + " bytes, not " +
           std::to_string(width);
  if (large && ReadLe16(pcx, 14) == 200)
    return "vertical resolution 200 would show the picture in the 320x200 mode";
  if (pcx[pcx.size() - kPaletteTail] != 0x0C) return "no 256-colour palette at the end";
  // The pixel data must hold the whole picture before the palette.
  const std::size_t end = pcx.size() - kPaletteTail;
  // Walks the runs without decoding them. Only the total is compared, so runs may cross scan lines
  // and surplus data is accepted.
  const std::size_t wanted = static_cast<std::size_t>(width) * height;
  std::size_t pixels = 0;
  std::size_t at = kHeaderSize;
  while (pixels < wanted && at < end) {
    const uint8_t b = pcx[at++];
    if (b >= 0xC0) {
      // A count byte directly before the palette has no value byte and adds no pixels.
      if (at >= end) break;
      ++at;
      // A count of zero (0xC0) is taken as one pixel.
      pixels += std::max(1, b & 0x3F);
    } else {
      ++pixels;
    }
  }
  if (pixels < wanted) return "the pixel data end before the last scan line";
  return {};
}

}  // namespace zp::issue
