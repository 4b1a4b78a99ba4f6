// Screen primitives: banks, retrace waits, palettes and fades.
#pragma once

#include <cstdint>

namespace zp {

struct Run;

void SelectBank(Run& run, uint8_t bank);
void InvalidateBank(Run& run);
void WaitRetrace(Run& run);
void PauseFrames(Run& run);  // 23 retraces
void LoadPalette(Run& run);
void ReadPalette(Run& run);
void ShowMasterPalette(Run& run);
void FadeOut(Run& run);
void FadeIn(Run& run);

// Walks the screen like the drawing primitives do: the bank and offset of a
// linear address, advanced byte by byte with the carry into the bank.
struct ScreenCursor {
  uint32_t bank;
  uint32_t offset;
  static ScreenCursor At(uint32_t x, uint32_t y) {
    uint32_t a = 640u * y + x;
    return {a >> 16, a & 0xFFFFu};
  }
  void Advance(uint32_t n) {
    uint32_t o = offset + n;
    bank += o >> 16;
    offset = o & 0xFFFFu;
  }
};

}  // namespace zp
