/*
 * Turns a font file into a map from code point to 16-byte glyph bitmap. LoadPsf inflates the file
 * into memory and hands the bytes to ParsePsf, which picks one of two layouts by the magic bytes.
 * Both layouts hold the bitmaps first and then a table with one entry per glyph, in the same
 * order, so the table is walked with a glyph counter. Any failure sets `error` and drops the
 * glyphs gathered so far.
 */
#include "Psf.h"

#include <zlib.h>

#include "machine/LittleEndian.h"

namespace zp::fontgen {
namespace {

using machine::ReadLe16;
using machine::ReadLe32;

// The caller must have checked that 16 bytes exist at `at`; nothing is checked here.
Glyph16 GlyphAt(const std::vector<uint8_t>& b, std::size_t at) {
  Glyph16 g{};
  for (std::size_t r = 0; r < 16; ++r) g[r] = b[at + r];
  return g;
}

// Decodes one UTF-8 sequence at b[i]; advances i. Returns nullopt on a bad byte.
std::optional<uint32_t> NextUtf8(const std::vector<uint8_t>& b, std::size_t& i, std::size_t end) {
  // Needs i < end on entry, since the lead byte is read before any bound is tested.
  uint8_t c = b[i++];
  int extra;
  uint32_t cp;
  if (c < 0x80) return c;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else
    return std::nullopt;
  for (int k = 0; k < extra; ++k) {
    if (i >= end || (b[i] & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: 0xC3 0xA9 starts as 0x03 and becomes 0x03 << 6 | 0x29
    // = 0xE9.
    cp = cp << 6 | (b[i++] & 0x3F);
  }
  return cp;
}

}  // namespace

std::optional<std::map<uint32_t, Glyph16>> ParsePsf(const std::vector<uint8_t>& b,
                                                    std::string& error) {
  std::map<uint32_t, Glyph16> out;
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
    // PSF1: mode, glyph height; 256 or 512 glyphs of 8 pixels width.
    uint8_t mode = b[2];
    std::size_t height = b[3];
    std::size_t count = (mode & 0x01) ? 512 : 256;
    if (height != 16) {
      error = "not a 16-row font";
      return std::nullopt;
    }
    if (!(mode & 0x06)) {
      error = "no Unicode table";
      return std::nullopt;
    }
    // With 16 rows the table starts at 4 + 256 * 16 = 4100, or at 8196 for 512 glyphs.
    std::size_t table = 4 + count * height;
    if (b.size() < table) {
      error = "truncated glyphs";
      return std::nullopt;
    }
    std::size_t i = table;
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
      bool inSequence = false;
      while (true) {
        if (i + 1 >= b.size()) {
          error = "truncated Unicode table";
          return std::nullopt;
        }
        uint16_t u = ReadLe16(b, i);
        i += 2;
        if (u == 0xFFFF) break;
        // Sequences come after an entry's single code points, so from here to the 0xFFFF
        // terminator everything is read past but not stored.
        if (u == 0xFFFE) {
          inSequence = true;
          continue;
        }
        // The first glyph that claims a code point keeps it.
        if (!inSequence && !out.count(u)) out[u] = GlyphAt(b, 4 + glyph * height);
      }
    }
    return out;
  }
  if (b.size() >= 32 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86) {
    uint32_t headerSize = ReadLe32(b, 8), flags = ReadLe32(b, 12), count = ReadLe32(b, 16);
    uint32_t charSize = ReadLe32(b, 20), height = ReadLe32(b, 24), width = ReadLe32(b, 28);
    if (height != 16 || width != 8 || charSize != 16) {
      error = "not an 8x16 font";
      return std::nullopt;
    }
    if (!(flags & 1)) {
      error = "no Unicode table";
      return std::nullopt;
    }
    // Summed in 64 bits: a count of 0x10000000 times 16 would wrap to 0 in 32 bits and pass the
    // size check.
    uint64_t table = uint64_t(headerSize) + uint64_t(count) * charSize;
    if (b.size() < table) {
      error = "truncated glyphs";
      return std::nullopt;
    }
    std::size_t i = std::size_t(table);
    for (uint32_t glyph = 0; glyph < count; ++glyph) {
      bool inSequence = false;
      while (true) {
        if (i >= b.size()) {
          error = "truncated Unicode table";
          return std::nullopt;
        }
        // 0xFF and 0xFE never occur in UTF-8, so they can be tested before decoding as terminator
        // and sequence mark.
        if (b[i] == 0xFF) {
          ++i;
          break;
        }
        if (b[i] == 0xFE) {
          ++i;
          inSequence = true;
          continue;
        }
        auto cp = NextUtf8(b, i, b.size());
        if (!cp) {
          error = "bad UTF-8 in Unicode table";
          return std::nullopt;
        }
        if (!inSequence && !out.count(*cp)) out[*cp] = GlyphAt(b, headerSize + glyph * charSize);
      }
    }
    return out;
  }
  error = "not a PSF font";
  return std::nullopt;
}

std::optional<std::map<uint32_t, Glyph16>> LoadPsf(const std::string& path, std::string& error) {
  gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as well
  if (!f) {
    error = "cannot open";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[8192];
  int n;
  while ((n = gzread(f, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  // gzread gives 0 at the end of the data and a negative value on error, so the last n tells the
  // two apart.
  bool bad = n < 0;
  gzclose(f);
  if (bad) {
    error = "read error";
    return std::nullopt;
  }
  return ParsePsf(bytes, error);
}

}  // namespace zp::fontgen
