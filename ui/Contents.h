// Contents pages.
#pragma once

namespace zp {

struct Run;

void SetStatusLinePage(Run& run);  // the page digits of StatusLine from ContentsPageNumber
void DrawContentsEntries(Run& run);
void ShowContentsPage(Run& run);

}  // namespace zp
