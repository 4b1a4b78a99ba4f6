// Full-screen PCX picture viewer.
#pragma once

#include <cstdint>

namespace zp {

struct Run;

void ShowPicture(Run& run, uint32_t offset);
void ShowTimedPicture(Run& run, uint32_t offset);
void ShowFirstStartPicture(Run& run);
void ShowSecondStartPicture(Run& run);
// Decoder write callback; `param` is the Run.
bool DrawPcxChunk(const uint8_t* chunk, uint16_t size, void* param);
// Decodes the picture at `offset` into display memory, zeroes what lies past
// it, loads its palette and clears below row 349 when its Ymax is 350. The
// fades and the display switching are the caller's.
void DrawPicture(Run& run, uint32_t offset);
// Loads the last 768 bytes of the decoded picture stream into the DAC (8-bit
// values to 6-bit); nothing when the stream holds no whole palette.
void LoadPicturePalette(Run& run);

}  // namespace zp
