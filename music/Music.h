// Music module loading and playback control.
#pragma once

#include <cstdint>

namespace zp {

struct Run;

void StartMusic(Run& run, const char* name);
void StopMusic(Run& run);
// 0: loaded into ModuleBlock; 1: open/seek/read failed; 2: DOS refused the block.
uint16_t LoadModuleFile(Run& run, const char* name);

}  // namespace zp
