// Save mode: clicked articles and pictures are written, decoded, to numbered
// files in the current directory.
#include "ui/SaveMode.h"

#include <array>

#include "archive/Extraction.h"
#include "base/Run.h"
#include "screen/Screen.h"
#include "ui/Contents.h"
#include "ui/Input.h"
#include "ui/Keys.h"
#include "ui/PointerDraw.h"
#include "ui/SaveName.h"

namespace zp {
namespace {

// Shows the new pointer shape at once. PollMouse draws only after a move, so
// the driver is set one pixel to the left; at the left edge, where no such
// move exists, the pointer is drawn again where it stands.
void ShowNewShape(Run& run) {
  const uint16_t x = run.ui.pointerX;
  const uint16_t y = run.ui.pointerY;
  if (x == 0) {
    run.machine.MouseSetPosition(0, static_cast<uint16_t>(2 * y));
    MovePointerTo(run, 0, y);
  } else {
    run.machine.MouseSetPosition(static_cast<uint16_t>(2 * x - 1), static_cast<uint16_t>(2 * y));
  }
  PollMouse(run);
}

void ChangeShape(Run& run, const PointerShape& shape) {
  run.ui.pointerShape = &shape;
  ShowNewShape(run);
  PauseFrames(run);
}

void SaveEntry(Run& run, unsigned index) {
  if (index >= kEntriesPerPage) return;
  const unsigned number = run.ui.contentsPageNumber * kEntriesPerPage + index;
  const ContentsEntry& entry = ShownContentsEntry(run, index);
  std::array<char, 13> name{};
  switch (static_cast<ItemKind>(entry.kind)) {
    case ItemKind::Article: name = SaveFileName(ItemKind::Article, number); break;
    case ItemKind::Picture: name = SaveFileName(ItemKind::Picture, number); break;
    default:  // headings, files and unknown kinds are not saved
      return;
  }
  ExtractItemToFile(run, name.data(), entry.offset);
}

}  // namespace

void SaveMode(Run& run) {
  const KeyScreenScope keys(run, KeyScreen::SaveMode);
  ChangeShape(run, SaveModePointer);
  uint16_t& page = run.ui.contentsPageNumber;
  for (;;) {
    const UiEvent event = ReadUiEvent(run);
    const uint8_t code = event & 0xFF;
    if (code == kEntryClick) {
      SaveEntry(run, event >> 8);
    } else if (code == kPreviousButton) {
      if (page > 0) {
        --page;
        ShowContentsPage(run);
      }
    } else if (code == kNextButton) {
      if (page < kContentsPages - 1) {
        ++page;
        ShowContentsPage(run);
      }
    } else if (code == kSaveButton) {
      break;
    }
  }
  ChangeShape(run, NormalPointer);
}

}  // namespace zp
