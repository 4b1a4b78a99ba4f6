// The program's entry: start-up in its fixed order, the contents loop and the
// orderly exit.
#include "frame/Program.h"

#include <memory>

#include "archive/Extraction.h"
#include "base/FileNames.h"
#include "base/Run.h"
#include "frame/Configuration.h"
#include "frame/FileEntryName.h"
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
#include "ui/StartValues.h"

namespace zp {
namespace {

constexpr uint16_t kProgramParagraphs = 0x42FD;
constexpr uint16_t kResolution640x480 = 0;

void StartUp(Run& run) {
  run.machine.DosResizeProgram(kProgramParagraphs);  // the result does not matter
  ReadConfiguration(run);
  FillBackgroundStore(run);
  SetVideoMode(run, kResolution640x480);
  InitMouse(run);
  ShowFirstStartPicture(run);
  InitMouse(run);
  ShowSecondStartPicture(run);
  StartMusic(run, kModuleFile1);
}

void OpenArticle(Run& run, const ContentsEntry& entry) {
  DecodeArticleText(run, entry.offset, entry.pictureRef != 0);
  InvalidateBank(run);
  RunArticleReader(run, entry);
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
  ExtractItemToFile(run, reinterpret_cast<const char*>(run.frame.fileEntryName.data()),
                    entry.offset);
  SetVideoMode(run, kResolution640x480);
  InitMouse(run);
  ShowContentsPage(run);
  RestorePointer(run);
  InvalidateBank(run);
}

void OpenEntry(Run& run, unsigned index) {
  if (index >= kEntriesPerPage) return;
  const ContentsEntry& entry = ShownContentsEntry(run, index);
  switch (static_cast<ItemKind>(entry.kind)) {
    case ItemKind::Article: OpenArticle(run, entry); break;
    case ItemKind::Picture: OpenPicture(run, entry); break;
    case ItemKind::File: WriteFileEntry(run, entry); break;
    default:  // headings and unknown kinds
      break;
  }
}

}  // namespace

void InitialiseRun(Run& run) {
  SetUiStartValues(run);
  run.hooks.exitProgram = ExitProgram;
}

void ContentsLoop(Run& run) {
  for (;;) {
    const UiEvent event = ReadUiEvent(run);
    switch (event & 0xFF) {
      case kEntryClick: OpenEntry(run, event >> 8); break;
      case kPreviousButton: ShowPreviousContentsPage(run); break;
      case kNextButton: ShowNextContentsPage(run); break;
      case kMusicButton:
        RunMusicMenu(run);
        ShowContentsPage(run);
        break;
      case kSaveButton: SaveMode(run); break;
      case kExitButton: ExitProgram(run);
      default:  // MenuButton and NoEvent
        break;
    }
  }
}

void ExitProgram(Run& run) {
  machine::Machine& m = run.machine;
  m.MouseHide();
  // From the colours on show: a picture's own, or the contents colours.
  ReadPalette(run);
  FadeOut(run);
  StopMusic(run);
  FreeBackgroundStore(run);
  m.BiosSetMode(0x0003, 0);
  m.DosExit(0);
}

int RunReader(machine::Machine& machine, const IssueTables& tables) {
  auto run = std::make_unique<Run>(machine, tables);
  InitialiseRun(*run);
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
