// `zpissue background`: any 640x480 picture made into a background the
// reader can show and draw on readably.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/zpissue/Images.h"

namespace zp::issue {

struct ReaderBackground {
  std::vector<uint8_t> pixels;           // 640 x 480 palette indices
  std::array<uint8_t, 768> colourMap{};  // 8-bit components, as the PNG's palette
  std::size_t colours = 0;               // of the picture, in the slots left free
  double darkened = 0;                   // share of the pixels under text made darker
};

// The picture's colours reduced into the colour-map slots that the reader
// leaves to the background, its pixels under the reader's text darkened as
// far as the text needs, and the slots the reader draws with (titles,
// highlights, pointers, button face, edges and disk) set to colours that
// stand out from it. nullopt with `error` when the picture is not 640x480.
std::optional<ReaderBackground> MakeReaderBackground(const PngImage& picture, std::string& error);

// The command: zpissue background IN.png OUT.png. Returns the exit code.
int BackgroundCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zp::issue
