// zp_fontgen OUTDIR FONT...: writes ScreenFont.cpp (the reader's font: code
// page 437 with the magazine's Hungarian letters and its heavy display
// alphabet) into OUTDIR.
// Every code point is taken from the first listed font that has it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Psf.h"

namespace {

using zp::fontgen::Glyph16;
using Font = std::array<uint8_t, 4096>;

// Unicode code point of every code page 437 position; 0x00 is the empty cell.
constexpr std::array<uint16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Look-alikes for code points a font may lack.
const std::map<uint32_t, std::vector<uint32_t>> kFallbacks = {
    {0x00A0, {0x0020}},          {0x2219, {0x00B7, 0x2022}}, {0x03B5, {0x2208}},
    {0x03C6, {0x0278, 0x00F8}},  {0x20A7, {0x0050}},         {0x2310, {0x00AC}},
    {0x03A6, {0x00D8}},          {0x2302, {0x25B3}},         {0x21A8, {0x2195}},
};

// Plain triangles drawn here for the two pointers that the fonts lack.
const std::map<uint32_t, Glyph16> kDrawn = {
    {0x25BA, {0, 0, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFE, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0, 0, 0}},
    {0x25C4, {0, 0, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0xFE, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0, 0, 0}},
};

// The magazine's letters in slots whose code page 437 characters it does not use.
constexpr std::array<std::pair<uint8_t, uint16_t>, 8> kHungarianSlots = {{
    {0x8D, 0x00CD}, {0x8F, 0x00C1}, {0x93, 0x0151}, {0x95, 0x00D3},
    {0x96, 0x0171}, {0x97, 0x00DA}, {0x9D, 0x0170}, {0xE9, 0x0150},
}};

// The heavy display alphabet: 0xE0-0xE8 and 0xEA-0xF3 (0xE9 keeps its letter).
constexpr char kHeavyLetters[] = "BFJLMTacdegklnoryzu";

struct Sources {
  std::vector<std::map<uint32_t, Glyph16>> fonts;

  const Glyph16* Find(uint32_t cp) const {
    for (const auto& f : fonts) {
      auto it = f.find(cp);
      if (it != f.end()) return &it->second;
    }
    return nullptr;
  }
  // The glyph of cp, a look-alike, or nullptr.
  const Glyph16* FindOrFallback(uint32_t cp) const {
    if (const Glyph16* g = Find(cp)) return g;
    if (auto drawn = kDrawn.find(cp); drawn != kDrawn.end()) return &drawn->second;
    auto it = kFallbacks.find(cp);
    if (it == kFallbacks.end()) return nullptr;
    for (uint32_t alt : it->second)
      if (const Glyph16* g = Find(alt)) return g;
    return nullptr;
  }
};

void Put(Font& font, unsigned code, const Glyph16& g) {
  for (unsigned r = 0; r < 16; ++r) font[code * 16 + r] = g[r];
}

Glyph16 Get(const Font& font, unsigned code) {
  Glyph16 g{};
  for (unsigned r = 0; r < 16; ++r) g[r] = font[code * 16 + r];
  return g;
}

bool WriteSource(const std::string& path, const char* header, const char* nameSpace,
                 const char* name, const Font& font, const char* what) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out << "// Generated by zp_fontgen: " << what << ". Do not edit.\n";
  out << "#include \"" << header << "\"\n\n";
  out << "namespace " << nameSpace << " {\n\n";
  out << "const std::array<uint8_t, 4096> " << name << " = {\n";
  char line[160];
  for (unsigned c = 0; c < 256; ++c) {
    std::string row = "   ";
    for (unsigned r = 0; r < 16; ++r) {
      std::snprintf(line, sizeof line, " 0x%02X,", font[c * 16 + r]);
      row += line;
    }
    std::snprintf(line, sizeof line, "  // 0x%02X\n", c);
    out << row << line;
  }
  out << "};\n\n}  // namespace " << nameSpace << "\n";
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zp_fontgen OUTDIR FONT.psf[.gz]...\n");
    return 2;
  }
  Sources sources;
  for (int i = 2; i < argc; ++i) {
    std::string error;
    auto font = zp::fontgen::LoadPsf(argv[i], error);
    if (!font) {
      std::fprintf(stderr, "zp_fontgen: %s: %s (skipped)\n", argv[i], error.c_str());
      continue;
    }
    sources.fonts.push_back(std::move(*font));
  }
  if (sources.fonts.empty()) {
    std::fprintf(stderr, "zp_fontgen: no usable 8x16 font\n");
    return 1;
  }

  Font rom{};
  int missing = 0;
  for (unsigned c = 1; c < 256; ++c) {
    const Glyph16* g = sources.FindOrFallback(kCp437[c]);
    if (!g) g = sources.Find(0xFFFD);
    if (!g) {
      std::fprintf(stderr, "zp_fontgen: no glyph for U+%04X (code 0x%02X)\n", kCp437[c], c);
      ++missing;
      continue;
    }
    Put(rom, c, *g);
  }
  if (missing) return 1;

  Font screen = rom;
  for (auto [code, cp] : kHungarianSlots) {
    const Glyph16* g = sources.Find(cp);
    if (!g) {
      std::fprintf(stderr, "zp_fontgen: no glyph for U+%04X\n", cp);
      return 1;
    }
    Put(screen, code, *g);
  }
  unsigned slot = 0xE0;
  for (const char* p = kHeavyLetters; *p; ++p, ++slot) {
    if (slot == 0xE9) ++slot;
    Glyph16 g = Get(rom, uint8_t(*p));
    for (auto& row : g) row = uint8_t(row | row >> 1);
    Put(screen, slot, g);
  }

  std::string dir = argv[1];
  if (!WriteSource(dir + "/ScreenFont.cpp", "screen/Text.h", "zp", "ScreenFont", screen,
                   "the reader's font")) {
    std::fprintf(stderr, "zp_fontgen: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
