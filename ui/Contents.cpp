// Contents pages: the status line, forty titles in two columns, the button bar.
#include "ui/Contents.h"

#include <algorithm>
#include <array>

#include "base/Run.h"
#include "screen/Screen.h"
#include "screen/Text.h"
#include "ui/Input.h"

namespace zp {
namespace {

constexpr uint8_t kStatusColour = 0x24;
constexpr uint8_t kTitleColour = 0xFE;
constexpr uint8_t kStatusColumn = 32;
constexpr uint8_t kStatusRow = 4;
constexpr uint8_t kLeftColumn = 4;
constexpr uint8_t kRightColumn = 44;
constexpr uint8_t kFirstEntryRow = 6;
constexpr std::size_t kPageDigit = 32;  // the two page digits are characters 32 and 33
constexpr uint16_t kLastPage = kContentsPages - 1;

void DrawTitle(Run& run, const ContentsEntry& entry, uint8_t column, uint8_t row) {
  std::array<uint8_t, 32> text{};  // the 31 title bytes and the end byte
  std::copy(entry.title.begin(), entry.title.end(), text.begin());
  text[31] = 0x00;
  DrawString(run, text.data(), column, row, kTitleColour);
}

}  // namespace

void SetStatusLinePage(Run& run) {
  const int p = run.ui.contentsPageNumber;
  auto& line = run.ui.statusLine;
  if (p < 9) {
    line[kPageDigit] = '0';
    line[kPageDigit + 1] = static_cast<uint8_t>('1' + p);
  } else {
    line[kPageDigit] = '1';
    line[kPageDigit + 1] = static_cast<uint8_t>('1' + (p - 10));
  }
}

void DrawContentsEntries(Run& run) {
  const unsigned page = std::min<unsigned>(run.ui.contentsPageNumber, kContentsPages - 1);
  for (unsigned i = 0; i < kEntriesPerPage; ++i) {
    const ContentsEntry& entry = run.tables.Entry(page, i);
    if (i < 20) {
      DrawTitle(run, entry, kLeftColumn, static_cast<uint8_t>(kFirstEntryRow + i));
    } else {
      DrawTitle(run, entry, kRightColumn, static_cast<uint8_t>(kFirstEntryRow + i - 20));
    }
  }
}

void ShowContentsPage(Run& run) {
  ClearToBackground(run);
  SetStatusLinePage(run);
  DrawString(run, run.ui.statusLine.data(), kStatusColumn, kStatusRow, kStatusColour);
  DrawContentsEntries(run);
  DrawButtonBar(run);
  ShowMasterPalette(run);
}

void ShowPreviousContentsPage(Run& run) {
  uint16_t& page = run.ui.contentsPageNumber;
  if (page == 0) return;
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
