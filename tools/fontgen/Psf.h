// Reading PC screen fonts (PSF1 and PSF2, optionally gzip-compressed) with
// their Unicode tables.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zp::fontgen {

using Glyph16 = std::array<uint8_t, 16>;

// The 8x16 glyphs of one font by Unicode code point (single code points only;
// sequences are skipped). nullopt with a message in `error` when the file
// cannot be read or is not an 8x16 font with a Unicode table.
std::optional<std::map<uint32_t, Glyph16>> LoadPsf(const std::string& path, std::string& error);

// Parses an uncompressed PSF image.
std::optional<std::map<uint32_t, Glyph16>> ParsePsf(const std::vector<uint8_t>& bytes,
                                                    std::string& error);

}  // namespace zp::fontgen
