/*
 * Draws, reads and fills rectangles on a 640-pixel-wide, one-byte-per-pixel screen seen through a
 * 64 KB bank window, and loads and fades the palette. The rectangle functions share WalkRectangle,
 * which cuts rows at bank borders, and SelectBank, which remembers the current bank to spare
 * needless switches. The palette functions work from workingPalette in the Run; fades keep their
 * moving values in fadePalette, so the working colours survive them.
 */
#include "screen/Screen.h"

#include <algorithm>
#include <cstring>

#include "base/Run.h"
#include "machine/VgaPorts.h"
#include "screen/Video.h"

namespace zp {

namespace {

using machine::kDacData;
using machine::kDacReadIndex;
using machine::kDacWriteIndex;
using machine::kInputStatus1Colour;
using machine::kVerticalRetraceBit;
// 640 x 480 pixels are 307,200 bytes, which need five banks of 65,536, numbered 0 to 4.
constexpr uint32_t kLastBank = 4;
// DAC components have six bits, so 64 steps of one cover the whole range from 63 to 0.
constexpr int kFadeSteps = 64;
// Busy loop after each colour of a fade step: 64 x 256 x 610 iterations of
// 100 ns make one fade last about a second.
constexpr uint32_t kFadeDelay = 610;

// Walks the rows of a rectangle in runs that stay inside one bank; calls
// fn(bank, offset, column, row, length) for each run inside the five banks.
template <typename Fn>
void WalkRectangle(uint32_t x, uint32_t y, uint32_t w, uint32_t h, Fn&& fn) {
  w = std::min(w, 640u);  // wider rows would step backwards
  ScreenCursor c = ScreenCursor::At(x, y);
  for (uint32_t row = 0; row < h; ++row) {
    uint32_t column = 0;
    while (column < w) {
      if (c.bank > kLastBank) return;  // everything further lies beyond too
      // A row may cross a bank border: row 102 from column 0 starts at offset 65,280, so it is
      // passed on as 256 pixels and then 384 in the next bank.
      uint32_t run = std::min(w - column, 0x10000u - c.offset);
      fn(c.bank, c.offset, column, row, run);
      c.Advance(run);
      column += run;
    }
    // Moves from the end of this row to the same column of the next. The cap on w keeps this
    // unsigned difference from wrapping.
    c.Advance(640 - w);
  }
}

}  // namespace

void SelectBank(Run& run, uint8_t bank) {
  if (bank == run.screen.currentBank) return;
  run.screen.currentBank = bank;
  SwitchBank(run, bank);
}

// To be called when the bank may have changed by other means than SelectBank, which would
// otherwise trust the old number and skip a switch that is needed.
void InvalidateBank(Run& run) { run.screen.currentBank = kNoBank; }

void WaitRetrace(Run& run) {
  // A retrace already under way is waited out first, so the function returns at the start of a new
  // one. Without this, the calls in PauseFrames could all return within a single retrace.
  while (run.machine.In8(kInputStatus1Colour) & kVerticalRetraceBit) {
  }
  while (!(run.machine.In8(kInputStatus1Colour) & kVerticalRetraceBit)) {
  }
}

void PauseFrames(Run& run) {
  for (int i = 0; i < 23; ++i) WaitRetrace(run);
}

void LoadPalette(Run& run) {
  // The index is set once: the DAC moves on to the next colour by itself after three data bytes.
  run.machine.Out8(kDacWriteIndex, 0);
  for (uint8_t v : run.screen.workingPalette) run.machine.Out8(kDacData, v);
}

void ReadPalette(Run& run) {
  run.machine.Out8(kDacReadIndex, 0);
  for (uint8_t& v : run.screen.workingPalette) v = run.machine.In8(kDacData);
}

// The screen keeps its colours until LoadPalette or FadeIn sends the new ones.
void TakeMasterPalette(Run& run) { run.screen.workingPalette = run.tables.masterPalette; }

void ShowMasterPalette(Run& run) {
  TakeMasterPalette(run);
  LoadPalette(run);
}

void FadeOut(Run& run) {
  machine::Machine& m = run.machine;
  Palette& fade = run.screen.fadePalette;
  fade = run.screen.workingPalette;
  for (int step = 0; step < kFadeSteps; ++step) {
    for (unsigned index = 0; index < 256; ++index) {
      m.Out8(kDacWriteIndex, uint8_t(index));
      for (unsigned c = 0; c < 3; ++c) {
        uint8_t& v = fade[index * 3 + c];
        // Each component drops by one per step and stays at 0, so darker ones arrive sooner: 10 is
        // black after ten steps, 63 after 63.
        if (v > 0) --v;
        m.Out8(kDacData, v);
      }
      m.BusyDelay(kFadeDelay);
    }
  }
}

void FadeIn(Run& run) {
  machine::Machine& m = run.machine;
  Palette& fade = run.screen.fadePalette;
  const Palette& goal = run.screen.workingPalette;
  // Counting starts from black whatever the DAC holds, so a screen that is still lit goes dark at
  // the first step.
  fade.fill(0);
  for (int step = 0; step < kFadeSteps; ++step) {
    for (unsigned index = 0; index < 256; ++index) {
      m.Out8(kDacWriteIndex, uint8_t(index));
      for (unsigned c = 0; c < 3; ++c) {
        uint8_t& v = fade[index * 3 + c];
        // Components rise at the same pace and stop at their goal: 10 is reached after ten steps
        // and then only rewritten.
        if (v < goal[index * 3 + c]) ++v;
        m.Out8(kDacData, v);
      }
      m.BusyDelay(kFadeDelay);
    }
  }
}

void PutRectangle(Run& run, uint32_t x, uint32_t y, uint32_t w, uint32_t h, const uint8_t* pixels,
                  uint32_t stride, bool skipZero) {
  WalkRectangle(
      x, y, w, h,
      [&](uint32_t bank, uint32_t offset, uint32_t column, uint32_t row, uint32_t length) {
        const uint8_t* src = pixels + std::size_t(row) * stride + column;
        SelectBank(run, uint8_t(bank));
        uint8_t* dst = run.machine.Window() + offset;
        if (!skipZero) {
          std::memcpy(dst, src, length);
          return;
        }
        // Zero pixels are transparent here: what is on the screen stays.
        for (uint32_t i = 0; i < length; ++i)
          if (src[i] != 0) dst[i] = src[i];
      });
}

void GetRectangle(Run& run, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t* pixels,
                  uint32_t stride) {
  // Cleared first because the walk skips whatever lies beyond the last bank or the 640th column;
  // those pixels read as 0 instead of keeping old bytes. The buffer must hold all w bytes of each
  // row, even for a w above 640.
  for (uint32_t row = 0; row < h; ++row) std::memset(pixels + std::size_t(row) * stride, 0, w);
  WalkRectangle(
      x, y, w, h,
      [&](uint32_t bank, uint32_t offset, uint32_t column, uint32_t row, uint32_t length) {
        SelectBank(run, uint8_t(bank));
        std::memcpy(pixels + std::size_t(row) * stride + column, run.machine.Window() + offset,
                    length);
      });
}

void FillRectangle(Run& run, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t colour) {
  WalkRectangle(x, y, w, h,
                [&](uint32_t bank, uint32_t offset, uint32_t, uint32_t, uint32_t length) {
                  // The window shows one bank at a time, so the bank has to be selected before the
                  // run is written.
                  SelectBank(run, uint8_t(bank));
                  std::memset(run.machine.Window() + offset, colour, length);
                });
}

}  // namespace zp
