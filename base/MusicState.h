// Run state of the music control.
#pragma once

#include <cstdint>

namespace zp {

struct MusicState {
  uint16_t musicEnabled = 0;    // MusicEnabled
  uint16_t musicPlaying = 0;    // MusicPlaying
  bool moduleLoaded = false;    // ModuleBlock exists
  uint16_t moduleSegment = 0;   // ModuleBlock's DOS segment
  uint16_t moduleParagraphs = 0;
  uint32_t moduleSize = 0;      // bytes of the module file in ModuleBlock
};

}  // namespace zp
