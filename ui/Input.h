// Mouse, software pointer, button bar and input events.
#pragma once

#include <cstdint>

#include "base/UiState.h"

namespace zp {

struct Run;

extern const PointerShape NormalPointer;
extern const PointerShape SaveModePointer;

void InitMouse(Run& run);
uint16_t PollMouse(Run& run);
UiEvent ReadUiEvent(Run& run);
void DrawButtonNormal(Run& run, int button);   // 1-6
void DrawButtonPressed(Run& run, int button);  // 1-6
void DrawButtonBar(Run& run);
void ClearToBackground(Run& run);
// Keeps the pointer's place, and later puts the mouse back there.
void SavePointer(Run& run);
void RestorePointer(Run& run);

}  // namespace zp
