#pragma once

namespace zp {
struct Run;
void RunMusicMenu(Run& run);
}  // namespace zp
