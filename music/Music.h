// Music module loading and playback control.
#pragma once

#include <cstdint>
#include <span>

#include "base/FileNames.h"

namespace zp {

struct Run;

// MusicEnabled as the configuration keeps it: 0 for no music. Setting it
// also marks that no music plays.
uint16_t MusicEnabled(const Run& run);
void SetMusicEnabled(Run& run, uint16_t enabled);

void StartMusic(Run& run, const char* name);
void StopMusic(Run& run);  // does nothing when no music plays
// 0: loaded into ModuleBlock; 1: open/seek/read failed; 2: DOS refused the block.
uint16_t LoadModuleFile(Run& run, const char* name);
// The whole of ModuleBlock (all its paragraphs); empty when no module is loaded.
std::span<uint8_t> ModuleBlock(Run& run);

}  // namespace zp
