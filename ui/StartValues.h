// The user interface's start values: the texts of both status lines and the
// normal pointer.
#pragma once

namespace zp {

struct Run;

void SetUiStartValues(Run& run);

}  // namespace zp
