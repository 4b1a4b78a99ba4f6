// Telling a picture file of another format by its first bytes, for messages.
#include <cstring>

#include "tools/zpissue/Images.h"

namespace zp::issue {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, const char* signature, std::size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

// "a GIF picture" for a format with a known signature, else empty.
std::string KnownFormat(std::span<const uint8_t> b) {
  if (b.empty()) return "an empty file";
  if (IsPngFile(b)) return "a PNG picture";
  if (StartsWith(b, "GIF8", 4)) return "a GIF picture";
  if (StartsWith(b, "\xFF\xD8\xFF", 3)) return "a JPEG picture";
  if (StartsWith(b, "BM", 2)) return "a BMP picture";
  if (StartsWith(b, "II*\0", 4) || StartsWith(b, "MM\0*", 4)) return "a TIFF picture";
  if (b.size() >= 12 && StartsWith(b, "RIFF", 4) && std::memcmp(b.data() + 8, "WEBP", 4) == 0)
    return "a WebP picture";
  if (StartsWith(b, "FORM", 4)) return "an IFF picture";
  if (StartsWith(b, "\x19\x91", 2)) return "a CEL picture";
  if (b[0] == 0x0A) return "a PCX picture";
  return {};
}

}  // namespace

std::string NotThisFormat(std::span<const uint8_t> bytes, const std::string& wanted) {
  const std::string known = KnownFormat(bytes);
  return (known.empty() ? "" : known + ", ") + "neither " + (wanted == "IFF PBM" ? "an " : "a ") +
         wanted + " nor a PNG picture: save it as a PNG";
}

}  // namespace zp::issue
