// The article reader: twenty lines a page with the title and page counter in
// the status line, page turning with both mouse buttons, and the inline
// pictures that DrawString places at their picture codes.
#include "ui/ArticleReader.h"

#include <algorithm>
#include <cstring>

#include "archive/Extraction.h"
#include "base/Run.h"
#include "machine/LittleEndian.h"
#include "screen/Screen.h"
#include "screen/Text.h"
#include "ui/Contents.h"
#include "ui/Input.h"
#include "ui/Keys.h"
#include "ui/MusicMenu.h"
#include "ui/ScreenLayout.h"

namespace zp {

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kEndOfArticle = 0x1A;
constexpr uint8_t kEndOfText = 0xFF;
constexpr std::size_t kStatusLength = 46;
constexpr std::size_t kCelHeaderSize = 800;
constexpr uint32_t kBankSize = 65536;

void PutTwoDigits(uint8_t* at, unsigned value) {
  at[0] = static_cast<uint8_t>('0' + value / 10);
  at[1] = static_cast<uint8_t>('0' + value % 10);
}

void Redraw(Run& run) {
  ClearReaderScreen(run);
  DrawReaderPage(run);
}

}  // namespace

void SetReaderTitle(Run& run) {
  uint8_t* text = run.ui.readerStatusText.data();
  // The title over 31 spaces; the spaces, the "/" and the end byte around the
  // page digits are put in place too.
  std::memset(text, ' ', 41);
  if (const ContentsEntry* entry = run.ui.openArticleEntry) {
    std::memcpy(text, entry->title.data(), kTitleCells);
  }
  text[43] = '/';
  text[kStatusLength] = 0x00;
}

void BuildPageTable(Run& run) {
  ReaderState& r = run.ui.reader;
  r.pageStarts.fill(0);
  r.currentPage = 0;
  r.lastPage = 0;
  r.pageStarts[0] = 0;
  const uint8_t* text = run.workBuffer.ArticleTextArea();
  unsigned crs = 0;
  // The scan ends at the 0xFF behind the text, and in any case at the end of
  // the area. An article longer than the table's 50 pages shows its first 50.
  for (std::size_t pos = 0; pos < kArticleTextAreaSize && text[pos] != kEndOfText; ++pos) {
    if (text[pos] != kCr) continue;
    if (++crs < kPageLines) continue;
    crs = 0;
    if (r.lastPage + 1u >= kMaxReaderPages) break;
    r.pageStarts[++r.lastPage] = static_cast<uint16_t>(std::min(pos + 2, kArticleTextAreaSize));
  }
  r.currentPage = 0;
}

void DrawReaderPage(Run& run) {
  ReaderState& r = run.ui.reader;
  uint8_t* status = run.ui.readerStatusText.data();
  PutTwoDigits(status + 41, r.currentPage + 1u);
  PutTwoDigits(status + 44, r.lastPage + 1u);
  DrawString(run, status, kReaderStatus.column, kReaderStatus.row, kTextColour);

  uint8_t* text = run.workBuffer.ArticleTextArea();
  std::size_t pos = r.pageStarts[std::min<std::size_t>(r.currentPage, kMaxReaderPages - 1)];
  r.nextRow = kFirstTextRow;
  r.lineBytes = 0;
  for (unsigned line = 0; line < kPageLines; ++line) {
    std::size_t end = pos;
    bool complete = false;
    while (end < kArticleTextAreaSize) {
      uint8_t b = text[end];
      ++r.lineBytes;
      if (b == kEndOfText || b == kEndOfArticle) break;
      if (b == kCr || b == 0x00) {
        complete = true;
        break;
      }
      ++end;
    }
    if (!complete) break;
    // The line becomes a zero-terminated string; a 0x00 also ends a line, so
    // the page can be drawn again after its CRs are gone.
    text[end] = 0x00;
    uint8_t row = r.nextRow;
    ++r.nextRow;
    DrawString(run, text + pos, kTextColumn, row, kTextColour, PlaceInlinePicture);
    r.lineBytes = 0;
    pos = end + 2;
    if (pos >= kArticleTextAreaSize) break;
  }
  r.lineBytes = 0;
}

void ClearReaderScreen(Run& run) {
  ClearToBackground(run);
  DrawButtonBar(run);
}

void DrawInlinePicture(Run& run, uint16_t x, uint16_t y) {
  InvalidateBank(run);
  const uint8_t* cel = run.workBuffer.InlinePictureArea();
  // Only what was decoded is drawn: a header claiming more pixels than the
  // stream held draws the rows (and part row) that exist.
  std::size_t decoded = std::min<std::size_t>(InlinePictureLength(run), kInlinePictureAreaSize);
  if (decoded >= 6) {
    const std::size_t w = machine::ReadLe16({cel, decoded}, 2);
    const std::size_t h = machine::ReadLe16({cel, decoded}, 4);
    const std::size_t pixels = decoded > kCelHeaderSize ? decoded - kCelHeaderSize : 0;
    // Clipped at the right and bottom edges of the shown screen.
    const std::size_t visibleWidth =
        x < kScreenWidth ? std::min<std::size_t>(w, kScreenWidth - x) : 0;
    for (std::size_t j = 0; j < h && y + j < kScreenHeight && visibleWidth > 0; ++j) {
      const std::size_t rowStart = j * w;
      if (rowStart >= pixels) break;
      std::size_t count = std::min(visibleWidth, pixels - rowStart);
      const uint8_t* src = cel + kCelHeaderSize + rowStart;
      uint32_t address = kScreenWidth * static_cast<uint32_t>(y + j) + x;
      while (count > 0) {
        uint32_t offset = address % kBankSize;
        uint32_t n = static_cast<uint32_t>(std::min<std::size_t>(count, kBankSize - offset));
        SelectBank(run, static_cast<uint8_t>(address / kBankSize));
        std::memcpy(run.machine.Window() + offset, src, n);
        src += n;
        address += n;
        count -= n;
      }
    }
  }
  InvalidateBank(run);
}

void PlaceInlinePicture(Run& run, uint8_t letter) {
  const ContentsEntry* entry = run.ui.openArticleEntry;
  // A code without a picture record (no pictures, a letter before 'A', or a
  // record beyond the table) is passed over with its letter.
  if (entry == nullptr || entry->pictureRef == 0 || letter < 'A') return;
  std::size_t index = std::size_t{entry->pictureRef} - 1 + (letter - 'A');
  if (index >= run.tables.inlinePictures.size()) return;
  // The text being drawn must lie below the picture's area (DecodeArticleText
  // keeps an illustrated article there): decoding over it would overwrite
  // the line DrawString is walking, and its end.
  if (std::size_t{ArticleTextLength(run)} + 1 > kIllustratedTextAreaSize) return;
  const ReaderState& r = run.ui.reader;
  DecodeInlinePicture(run, run.tables.inlinePictures[index].offset);
  DrawInlinePicture(run, static_cast<uint16_t>(InlinePictureX(r.lineBytes)),
                    static_cast<uint16_t>(InlinePictureY(r.nextRow - 1)));
}

void RunArticleReader(Run& run, const ContentsEntry& entry) {
  run.ui.openArticleEntry = &entry;
  const KeyScreenScope keys(run, KeyScreen::Reader);
  ReaderState& r = run.ui.reader;
  SetReaderTitle(run);
  BuildPageTable(run);
  ClearReaderScreen(run);
  DrawReaderPage(run);
  for (;;) {
    const UiEvent event = ReadUiEvent(run);
    const bool right = run.ui.clickButton == 2;
    switch (event) {
      case kPreviousButton:
        if (right) {
          r.currentPage = 0;
          Redraw(run);
        } else if (r.currentPage > 0) {
          --r.currentPage;
          Redraw(run);
        }
        break;
      case kNextButton:
        if (right) {
          if (r.lastPage > 0) {
            r.currentPage = r.lastPage;
            Redraw(run);
          }
        } else if (r.currentPage < r.lastPage) {
          ++r.currentPage;
          Redraw(run);
        }
        break;
      case kMenuButton: ShowContentsPage(run); return;
      case kMusicButton:
        RunMusicMenu(run);
        Redraw(run);
        break;
      case kExitButton: run.ExitProgram();
      default:  // entry clicks on the text, the save button, no event
        if (right) {
          ShowContentsPage(run);
          return;
        }
        break;
    }
  }
}

}  // namespace zp
