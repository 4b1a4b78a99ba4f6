// Contents pages: the status line, forty titles in two columns, the button bar.
#include "ui/Contents.h"

#include <algorithm>
#include <array>

#include "base/Run.h"
#include "screen/Screen.h"
#include "screen/Text.h"
#include "ui/Input.h"
#include "ui/ScreenLayout.h"

namespace zp {
namespace {

// Page numbers count from 0; only the status line shows them from 1.
constexpr uint16_t kLastPage = kContentsPages - 1;

// The title is copied whole, so it must fit in kTitleCells bytes; the added zero is where
// DrawString stops.
void DrawTitle(Run& run, const ContentsEntry& entry, uint8_t column, uint8_t row) {
  std::array<uint8_t, kTitleCells + 1> text{};  // the title bytes and the end byte
  std::copy(entry.title.begin(), entry.title.end(), text.begin());
  text[kTitleCells] = 0x00;
  DrawString(run, text.data(), column, row, kTitleColour);
}

}  // namespace

void SetStatusLinePage(Run& run) {
  const int p = run.ui.contentsPageNumber;
  auto& line = run.ui.statusLine;
  // Page 0 gives "01" and page 8 "09". From page 9 on the first digit is 1: page 9 gives '1' + (9
  // - 10), which is '0', so "10". The sum yields a digit up to page 18.
  if (p < 9) {
    line[kStatusPageDigit] = '0';
    line[kStatusPageDigit + 1] = static_cast<uint8_t>('1' + p);
  } else {
    line[kStatusPageDigit] = '1';
    line[kStatusPageDigit + 1] = static_cast<uint8_t>('1' + (p - 10));
  }
}

void DrawContentsEntries(Run& run) {
  // A page number beyond the last draws the last page.
  const unsigned page = std::min<unsigned>(run.ui.contentsPageNumber, kContentsPages - 1);
  for (unsigned i = 0; i < kEntriesPerPage; ++i) {
    const ContentsEntry& entry = run.tables.Entry(page, i);
    const unsigned perColumn = kEntriesPerPage / 2;
    // Entries run down the left column, then the right: 0-19 and 20-39, with 20 back on the first
    // text row. ImmediateEvent in ui/Input.cpp counts clicks the same way, so both must change
    // together.
    if (i < perColumn) {
      DrawTitle(run, entry, kContentsLeftColumn, static_cast<uint8_t>(kFirstTextRow + i));
    } else {
      DrawTitle(run, entry, kContentsRightColumn,
                static_cast<uint8_t>(kFirstTextRow + i - perColumn));
    }
  }
}

void DrawContentsScreen(Run& run) {
  // Clearing comes first, as it would wipe anything drawn earlier; the digits must be set before
  // the line is drawn.
  ClearToBackground(run);
  SetStatusLinePage(run);
  DrawString(run, run.ui.statusLine.data(), kContentsStatus.column, kContentsStatus.row,
             kTextColour);
  DrawContentsEntries(run);
  DrawButtonBar(run);
}

void ShowContentsPage(Run& run) {
  DrawContentsScreen(run);
  ShowMasterPalette(run);
}

void ShowPreviousContentsPage(Run& run) {
  uint16_t& page = run.ui.contentsPageNumber;
  if (page == 0) return;
  // ReadUiEvent has stored the button by now; 2, the right one, jumps to the first page. page is a
  // reference, so the new number is in place before the drawing reads it.
  page = run.ui.clickButton == 2 ? 0 : page - 1;
  ShowContentsPage(run);
}

void ShowNextContentsPage(Run& run) {
  uint16_t& page = run.ui.contentsPageNumber;
  if (page >= kLastPage) return;
  page = run.ui.clickButton == 2 ? kLastPage : page + 1;
  ShowContentsPage(run);
}

const ContentsEntry& ShownContentsEntry(const Run& run, unsigned index) {
  return run.tables.Entry(run.ui.contentsPageNumber, index);
}

}  // namespace zp
