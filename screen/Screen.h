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
void TakeMasterPalette(Run& run);  // WorkingPalette = MasterPalette, not yet loaded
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

// Rectangles of w x h pixels with the top-left corner at (x, y), walked as the
// drawing primitives walk the screen: SelectBank before every access, the
// offset carried into the bank, 640 - w between rows. Pixels that fall beyond
// the last bank (4) are neither written nor read. `pixels` holds the rectangle
// row by row, `stride` bytes from one row to the next.

// Copies the rectangle from `pixels` onto the screen; with skipZero, source
// bytes of 0 leave the screen pixel as it is (transparent).
void PutRectangle(Run& run, uint32_t x, uint32_t y, uint32_t w, uint32_t h, const uint8_t* pixels,
                  uint32_t stride, bool skipZero = false);
// Copies the rectangle from the screen into `pixels`; pixels beyond the last
// bank read as 0.
void GetRectangle(Run& run, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t* pixels,
                  uint32_t stride);
// Fills the rectangle with one colour.
void FillRectangle(Run& run, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t colour);

}  // namespace zp
