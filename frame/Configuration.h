// ZP#51.CFG and the first-run setup.
#pragma once

namespace zp {

struct Run;

void ReadConfiguration(Run& run);
void FirstRunSetup(Run& run);
void CheckVga(Run& run);
void UnpackMusicModules(Run& run);
void SaveConfiguration(Run& run);

}  // namespace zp
