// The tunes as sound files for the HTML edition: rendered by the
// reader's own module player for one pass through the module, then faded
// out as the reader fades, and encoded as Ogg Opus.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zp::exporter {

// 48 kHz interleaved stereo: one loop of `module` and the reader's fade
// behind it (its global volume lowered by one each 60 Hz display frame).
// Empty when the player cannot play the module.
std::vector<int16_t> RenderTune(std::span<const uint8_t> module);

// Writes `stereo` (48 kHz) to `path` as Ogg Opus with the title and artist
// tags; false with `error` set when the encoder fails.
bool WriteOpus(const std::vector<int16_t>& stereo, const std::string& title,
               const std::string& artist, const std::filesystem::path& path, std::string& error);

}  // namespace zp::exporter
