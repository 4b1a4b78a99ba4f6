// PNG files of display images.
#pragma once

#include <filesystem>

#include "front/display/DisplayImage.h"

namespace zp::front {

// Writes the image as an 8-bit RGB PNG; false when the file cannot be written
// whole (nothing is left behind then, and an older file stays) or the name is
// a link or other than a regular file.
bool WritePng(const std::filesystem::path& path, const DisplayImage& image);

// The same pixels as an 8-bit palette PNG when the image has at most 256
// colours (smaller and quicker to write), else as WritePng does.
bool WritePalettePng(const std::filesystem::path& path, const DisplayImage& image);

}  // namespace zp::front
