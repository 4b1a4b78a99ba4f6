// Run state of the music control.
#pragma once

#include <cstdint>

namespace zp {

struct MusicState {
  uint16_t musicEnabled = 0;   // as the configuration stores it; 0 for no music
  uint16_t musicPlaying = 0;   // 1 while a module plays
  bool moduleLoaded = false;   // ModuleBlock exists
  uint16_t moduleSegment = 0;  // ModuleBlock's DOS segment
  uint16_t moduleParagraphs = 0;
  uint32_t moduleSize = 0;  // bytes of the module file in ModuleBlock
};

}  // namespace zp
