// The run-length rules of ui/PcxRuns.h drawn a pixel at a time: the reference
// the fast drawing is tested against.
#pragma once

#include <cstdint>

#include "ui/PcxRuns.h"

namespace zp {

// Draws as DrawPcxRuns does, and writes nothing past the new position.
void DrawPcxRunsPlain(const uint8_t* in, const uint8_t* inEnd, PcxDrawState& s,
                      EnterBankFunction enter, void* param);

}  // namespace zp
