// Writes Scream Tracker 3 modules (S3M, type 16) from patterns, orders and
// 8-bit samples.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zp::demo::music {

inline constexpr int kRowsPerPattern = 64;
inline constexpr int kMaxChannels = 16;
inline constexpr uint8_t kNoNote = 255;
inline constexpr uint8_t kNoteCut = 254;
inline constexpr uint8_t kNoVolume = 255;

// Effect letters as stored (A = 1).
inline constexpr uint8_t EffectCode(char letter) { return static_cast<uint8_t>(letter - 'A' + 1); }

struct Cell {
  uint8_t note = kNoNote;  // octave << 4 | semitone, or kNoteCut
  uint8_t instrument = 0;  // 1-based, 0 none
  uint8_t volume = kNoVolume;
  uint8_t command = 0;  // EffectCode, 0 none
  uint8_t info = 0;
};

struct Pattern {
  std::array<std::array<Cell, kMaxChannels>, kRowsPerPattern> rows{};
};

struct Sample {
  std::string name;          // up to 27 characters
  std::vector<int8_t> data;  // signed PCM, stored unsigned
  uint32_t loopStart = 0;
  uint32_t loopEnd = 0;  // 0: no loop
  uint8_t volume = 64;
  uint32_t c2spd = 8363;  // playback rate of C-4
};

struct Module {
  std::string title;  // up to 27 characters
  uint8_t globalVolume = 64;
  uint8_t initialSpeed = 6;
  uint8_t initialTempo = 125;
  uint8_t masterVolume = 48;  // stereo flag added when written
  int channels = 8;
  std::array<uint8_t, kMaxChannels> pan{};  // 0 (left) .. 15 (right)
  std::vector<uint8_t> orders;              // pattern numbers, in play order
  std::vector<Sample> samples;
  std::vector<Pattern> patterns;
};

std::vector<uint8_t> WriteS3m(const Module& module);

}  // namespace zp::demo::music
