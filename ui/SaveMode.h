#pragma once

namespace zp {
struct Run;
void SaveMode(Run& run);
}  // namespace zp
