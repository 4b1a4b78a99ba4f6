// The background picture kept in extended memory.
#pragma once

namespace zp {

struct Run;

void FillBackgroundStore(Run& run);
void RestoreBackground(Run& run);
void FreeBackgroundStore(Run& run);  // does nothing when none was allocated

}  // namespace zp
