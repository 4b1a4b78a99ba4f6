// Contents pages.
#pragma once

namespace zp {

struct ContentsEntry;
struct Run;

void SetStatusLinePage(Run& run);  // the page digits of StatusLine from ContentsPageNumber
void DrawContentsEntries(Run& run);
// The contents page over the background: status line, entries, button bar.
void DrawContentsScreen(Run& run);
// The contents page drawn and shown in the master palette.
void ShowContentsPage(Run& run);
// The Previous and Next buttons: one page back or on, with the right button
// to the first or the last page; nothing happens at either end.
void ShowPreviousContentsPage(Run& run);
void ShowNextContentsPage(Run& run);
// Entry `index` (0-39) of the page that ContentsPageNumber names.
const ContentsEntry& ShownContentsEntry(const Run& run, unsigned index);

}  // namespace zp
