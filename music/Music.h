// Music module loading and playback control.
#pragma once

#include <cstdint>
#include <span>

namespace zp {

struct Run;

inline constexpr char kModuleFile1[] = "ZP_51_1.S3M";
inline constexpr char kModuleFile2[] = "ZP_51_2.S3M";

void StartMusic(Run& run, const char* name);
void StopMusic(Run& run);
// 0: loaded into ModuleBlock; 1: open/seek/read failed; 2: DOS refused the block.
uint16_t LoadModuleFile(Run& run, const char* name);
// The whole of ModuleBlock (all its paragraphs); empty when no module is loaded.
std::span<uint8_t> ModuleBlock(Run& run);

}  // namespace zp
