// The program's entry: start-up in its fixed order, the contents loop and the
// orderly exit.
#include "frame/Program.h"

#include <cstring>
#include <memory>

#include "archive/Extraction.h"
#include "frame/Configuration.h"
#include "frame/FileEntryName.h"
#include "base/Run.h"
#include "music/Music.h"
#include "screen/BackgroundStore.h"
#include "screen/Screen.h"
#include "screen/Video.h"
#include "ui/ArticleReader.h"
#include "ui/Contents.h"
#include "ui/Input.h"
#include "ui/MusicMenu.h"
#include "ui/PictureViewer.h"
#include "ui/SaveMode.h"

namespace zp {
namespace {

constexpr uint16_t kProgramParagraphs = 0x42FD;
constexpr uint16_t kResolution640x480 = 0;
constexpr uint8_t kLastPage = kContentsPages - 1;
constexpr char kStatusLineText[] = "ZEPHYRILLON #51            page 01/08";

void InitialiseState(Run& run) {
  static_assert(sizeof(kStatusLineText) == 38);
  std::memcpy(run.ui.statusLine.data(), kStatusLineText, sizeof(kStatusLineText));
  run.ui.readerStatusText.fill(' ');
  std::memcpy(run.ui.readerStatusText.data() + 41, "00/00", 5);
  run.ui.readerStatusText[46] = 0x00;
  run.ui.pointerShape = &NormalPointer;
  run.hooks.exitProgram = ExitProgram;
  run.hooks.placeInlinePicture = PlaceInlinePicture;
}

void StartUp(Run& run) {
  run.machine.DosResizeProgram(kProgramParagraphs);  // the result does not matter
  ReadConfiguration(run);
  FillBackgroundStore(run);
  SetVideoMode(run, kResolution640x480);
  InitMouse(run);
  ShowFirstStartPicture(run);
  InitMouse(run);
  ShowSecondStartPicture(run);
  StartMusic(run, "ZP_51_1.S3M");
}

void SavePointer(Run& run) {
  run.frame.savedPointerX = run.ui.pointerX;
  run.frame.savedPointerY = run.ui.pointerY;
}

void RestorePointer(Run& run) {
  run.machine.MouseSetPosition(static_cast<uint16_t>(2 * run.frame.savedPointerX),
                               static_cast<uint16_t>(2 * run.frame.savedPointerY));
}

void OpenArticle(Run& run, const ContentsEntry& entry) {
  run.ui.openArticleEntry = &entry;
  DecodeArticleText(run, entry.offset);
  InvalidateBank(run);
  RunArticleReader(run);
  InvalidateBank(run);
}

void OpenPicture(Run& run, const ContentsEntry& entry) {
  SavePointer(run);
  ShowPicture(run, entry.offset);
  RestorePointer(run);
  InvalidateBank(run);
}

void WriteFileEntry(Run& run, const ContentsEntry& entry) {
  if (!MakeFileEntryName(entry, run.frame.fileEntryName)) return;
  SavePointer(run);
  ExtractItemToFile(run, reinterpret_cast<const char*>(run.frame.fileEntryName.data()), entry.offset);
  SetVideoMode(run, kResolution640x480);
  InitMouse(run);
  ShowContentsPage(run);
  RestorePointer(run);
  InvalidateBank(run);
}

void OpenEntry(Run& run, unsigned index) {
  if (index >= kEntriesPerPage) return;
  const ContentsEntry& entry = run.tables.Entry(run.frame.contentsPageNumber, index);
  switch (static_cast<ItemKind>(entry.kind)) {
    case ItemKind::Article:
      OpenArticle(run, entry);
      break;
    case ItemKind::Picture:
      OpenPicture(run, entry);
      break;
    case ItemKind::File:
      WriteFileEntry(run, entry);
      break;
    default:  // headings and unknown kinds
      break;
  }
}

void PreviousPage(Run& run) {
  uint16_t& page = run.frame.contentsPageNumber;
  if (page == 0) return;
  page = run.ui.clickButton == 2 ? 0 : page - 1;
  ShowContentsPage(run);
}

void NextPage(Run& run) {
  uint16_t& page = run.frame.contentsPageNumber;
  if (page >= kLastPage) return;
  page = run.ui.clickButton == 2 ? kLastPage : page + 1;
  ShowContentsPage(run);
}

}  // namespace

void ContentsLoop(Run& run) {
  for (;;) {
    const UiEvent event = ReadUiEvent(run);
    switch (event & 0xFF) {
      case kEntryClick:
        OpenEntry(run, event >> 8);
        break;
      case kPreviousButton:
        PreviousPage(run);
        break;
      case kNextButton:
        NextPage(run);
        break;
      case kMusicButton:
        RunMusicMenu(run);
        ShowContentsPage(run);
        break;
      case kSaveButton:
        SaveMode(run);
        break;
      case kExitButton:
        ExitProgram(run);
      default:  // MenuButton and NoEvent
        break;
    }
  }
}

void ExitProgram(Run& run) {
  machine::Machine& m = run.machine;
  m.MouseHide();
  run.screen.workingPalette = run.tables.masterPalette;
  FadeOut(run);
  StopMusic(run);
  if (run.screen.backgroundAllocated) FreeBackgroundStore(run);
  m.BiosSetMode(0x0003, 0);
  m.DosExit(0);
}

int RunReader(machine::Machine& machine, const IssueTables& tables) {
  auto run = std::make_unique<Run>(machine, tables);
  InitialiseState(*run);
  try {
    StartUp(*run);
    ContentsLoop(*run);
  } catch (const machine::ProgramExit& exit) {
    return exit.code;
  } catch (const machine::MachineHalt& halt) {
    return halt.code;
  }
  return 0;  // not reached: the contents loop ends only through an exit
}

}  // namespace zp
