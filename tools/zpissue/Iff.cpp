// The background picture: IFF PBM with BMHD, CMAP and an uncompressed BODY,
// in the fixed layout whose pixel body the reader finds at byte 824.
#include <algorithm>
#include <cstring>

#include "tools/zpissue/Images.h"

namespace zp::issue {
namespace {

constexpr std::size_t kBodySize = 640 * 480;

void PutBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

void PutBe16(uint8_t* p, unsigned v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

// The layout's fixed bytes 0-47 and 816-823 (BMHD as the builder writes it).
std::vector<uint8_t> FixedHeader() {
  std::vector<uint8_t> h(824, 0);
  std::memcpy(&h[0], "FORM", 4);
  PutBe32(&h[4], kIffSize - 8);
  std::memcpy(&h[8], "PBM BMHD", 8);
  PutBe32(&h[16], 20);
  PutBe16(&h[20], 640);
  PutBe16(&h[22], 480);
  h[28] = 8;  // planes; masking, compression, pad, transparent colour 0
  h[34] = 1;  // aspect 1:1
  h[35] = 1;
  PutBe16(&h[36], 640);
  PutBe16(&h[38], 480);
  std::memcpy(&h[40], "CMAP", 4);
  PutBe32(&h[44], 768);
  std::memcpy(&h[816], "BODY", 4);
  PutBe32(&h[820], kBodySize);
  return h;
}

}  // namespace

std::vector<uint8_t> EncodeIff(std::span<const uint8_t> pixels640x480,
                               std::span<const uint8_t> colourMap768) {
  std::vector<uint8_t> out = FixedHeader();
  std::copy(colourMap768.begin(), colourMap768.begin() + 768, out.begin() + kIffColourMapAt);
  out.insert(out.end(), pixels640x480.begin(), pixels640x480.begin() + kBodySize);
  return out;
}

std::string CheckIff(std::span<const uint8_t> iff) {
  if (iff.size() < 4 || std::memcmp(iff.data(), "FORM", 4) != 0)
    return NotThisFormat(iff, "IFF PBM");
  if (iff.size() != kIffSize)
    return "is " + std::to_string(iff.size()) + " bytes; the reader's layout has " +
           std::to_string(kIffSize) + " (FORM PBM, BMHD, CMAP, BODY of 640x480, nothing else)";
  const std::vector<uint8_t> fixed = FixedHeader();
  const auto same = [&](std::size_t from, std::size_t count) {
    return std::equal(iff.begin() + from, iff.begin() + from + count, fixed.begin() + from);
  };
  if (!same(0, 20)) return "not an IFF PBM file with FORM, PBM and a 20-byte BMHD first";
  if (!same(20, 4)) return "not 640x480";
  if (iff[30] != 0) return "a compressed BODY; the reader needs it uncompressed";
  if (!same(40, 8)) return "no 768-byte CMAP chunk after BMHD";
  if (!same(816, 8)) return "no 307,200-byte BODY chunk after CMAP";
  return {};
}

}  // namespace zp::issue
