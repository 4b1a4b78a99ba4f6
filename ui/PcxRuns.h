// Run-length drawing of a PCX picture's pixel bytes into display memory. A
// byte 0xC0-0xFF is a run code: its low six bits count the copies (0 counts
// as 1) of the byte after it. Any other byte is one pixel. The pixels go
// linearly from where the state stands, one 64 KB bank at a time; those
// past the last bank are dropped. A run code that ends one chunk takes its
// value from the next.
#pragma once

#include <cstdint>

#include "base/UiState.h"

namespace zp {

inline constexpr uint16_t kPictureBanks = 5;
inline constexpr uint32_t kPictureBankSize = 65536;

// Makes `bank` (below kPictureBanks) the one the window shows; returns the window.
using EnterBankFunction = uint8_t* (*)(uint16_t bank, void* param);

// Draws the bytes [in, inEnd) (at least one) and leaves screenOffset, bank,
// expecting and runCount of `s` where the drawing stands. The picture's
// bytes before the new position are written; of those at and past it, in
// the bank it stands in, some may have been set to 0.
void DrawPcxRuns(const uint8_t* in, const uint8_t* inEnd, PcxDrawState& s, EnterBankFunction enter,
                 void* param);

}  // namespace zp
