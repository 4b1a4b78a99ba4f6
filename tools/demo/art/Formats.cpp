/*
 * Builds complete picture files in memory, as byte vectors the caller writes to disk. PCX and CEL
 * store their numbers low byte first, IFF high byte first, hence the two families of helpers. The
 * encoders copy dimensions and pixels as given, so the pixel data must hold width times height
 * bytes, row after row.
 */
#include "tools/demo/art/Formats.h"

#include <string_view>

#include "machine/LittleEndian.h"

namespace zp::demo::art {

namespace {

// Overwrites two bytes in place, so the buffer must already reach past `at`; EncodePcx sizes its
// header first for this reason.
void PutLe16(std::vector<uint8_t>& out, std::size_t at, unsigned v) {
  machine::WriteLe16(out, at, static_cast<uint16_t>(v));
}

// Grows the buffer first, because WriteLe16 fills existing bytes.
void AppendLe16(std::vector<uint8_t>& out, unsigned v) {
  out.resize(out.size() + 2);
  machine::WriteLe16(out, out.size() - 2, static_cast<uint16_t>(v));
}

void AppendBe16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  out.push_back(static_cast<uint8_t>(v & 0xFF));
}

void AppendBe32(std::vector<uint8_t>& out, uint32_t v) {
  AppendBe16(out, v >> 16);
  AppendBe16(out, v & 0xFFFF);
}

// The view of a literal leaves out its terminating zero, so exactly the visible characters go in.
void AppendTag(std::vector<uint8_t>& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

}  // namespace

std::vector<uint8_t> EncodePcx(const IndexedImage& image) {
  std::vector<uint8_t> out(128, 0);
  out[0] = 10;  // ZSoft
  out[1] = 5;   // version with a 256-colour palette
  out[2] = 1;   // run-length encoding
  out[3] = 8;   // bits per pixel
  PutLe16(out, 4, 0);
  PutLe16(out, 6, 0);
  // The header holds the last column and row, not the size: 640 pixels give 639.
  PutLe16(out, 8, static_cast<unsigned>(image.width - 1));
  PutLe16(out, 10, static_cast<unsigned>(image.height - 1));
  PutLe16(out, 12, static_cast<unsigned>(image.width));
  PutLe16(out, 14, static_cast<unsigned>(image.height));
  out[65] = 1;  // planes
  PutLe16(out, 66, static_cast<unsigned>(image.width));
  PutLe16(out, 68, 1);  // colour palette
  PutLe16(out, 70, static_cast<unsigned>(image.width));
  PutLe16(out, 72, static_cast<unsigned>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    int x = 0;
    while (x < image.width) {
      const uint8_t v = row[x];
      // A run stops at the row's end and at 63, the most the count's six bits can hold. 100 equal
      // pixels become FF v, then E5 v for the other 37.
      int run = 1;
      while (x + run < image.width && run < 63 && row[x + run] == v) ++run;
      // A byte with both top bits set would read as a count, so even a single 0xC5 is written as
      // C1 C5.
      if (run > 1 || v >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
      out.push_back(v);
      x += run;
    }
  }
  // Readers look for this marker just before the palette, counting back from the end of the file,
  // so nothing may follow the palette.
  out.push_back(0x0C);
  out.insert(out.end(), image.palette.begin(), image.palette.end());
  return out;
}

std::vector<uint8_t> EncodeCel(int width, int height, const std::vector<uint8_t>& pixels,
                               const std::array<uint8_t, 768>& palette6) {
  std::vector<uint8_t> out;
  out.reserve(800 + pixels.size());
  AppendLe16(out, 0x9119);
  AppendLe16(out, static_cast<unsigned>(width));
  AppendLe16(out, static_cast<unsigned>(height));
  AppendLe16(out, 0);  // x origin
  AppendLe16(out, 0);  // y origin
  out.push_back(8);    // bits per pixel
  out.push_back(0);    // no compression
  const uint32_t size = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
  // Low half first makes a 32-bit little-endian number: 640 x 480 is 0x4B000, stored as 0xB000,
  // then 4.
  AppendLe16(out, size & 0xFFFF);
  AppendLe16(out, size >> 16);
  // The fields above fill 16 bytes; zeros pad the header to 32, so the palette starts at 32 and
  // the pixels at 800.
  out.resize(32, 0);
  out.insert(out.end(), palette6.begin(), palette6.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

std::vector<uint8_t> EncodeIffPbm(const std::vector<uint8_t>& body,
                                  const std::array<uint8_t, 768>& colourMap8) {
  std::vector<uint8_t> out;
  out.reserve(824 + body.size());
  AppendTag(out, "FORM");
  // Counts everything after this length field: 816 bytes plus the body, or 308016 for 640 x 480. A
  // chunk added below must be added here too.
  AppendBe32(out, static_cast<uint32_t>(4 + 8 + 20 + 8 + 768 + 8 + body.size()));
  AppendTag(out, "PBM ");
  AppendTag(out, "BMHD");
  AppendBe32(out, 20);
  AppendBe16(out, 640);  // width
  AppendBe16(out, 480);  // height
  AppendBe16(out, 0);    // x position
  AppendBe16(out, 0);    // y position
  out.push_back(8);      // planes
  out.push_back(0);      // no masking
  out.push_back(0);      // no compression
  out.push_back(0);      // pad
  AppendBe16(out, 0);    // transparent colour
  out.push_back(1);      // x aspect
  out.push_back(1);      // y aspect
  AppendBe16(out, 640);  // page width
  AppendBe16(out, 480);  // page height
  AppendTag(out, "CMAP");
  AppendBe32(out, 768);
  out.insert(out.end(), colourMap8.begin(), colourMap8.end());
  AppendTag(out, "BODY");
  // IFF pads chunks of odd length to an even one; a 640 x 480 body has 307200 bytes and needs no
  // padding.
  AppendBe32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace zp::demo::art
