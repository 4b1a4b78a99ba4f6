// ZP#51.CFG: reading it at every start, and the first-run setup that writes it.
#include "frame/Configuration.h"

#include <string>

#include "archive/Extraction.h"
#include "base/FileNames.h"
#include "base/Run.h"
#include "machine/LittleEndian.h"
#include "music/Music.h"
#include "screen/Chipset.h"

namespace zp {
namespace {

constexpr uint16_t kTextMode3 = 0x0003;
constexpr uint8_t kDisplayCombinationSupported = 0x1A;

// Code page 437 texts, each ended by '$' for the print-string service.
constexpr char kUnpackHeading[] = "\r\nA zen\x82k kicsomagol\xA0sa:\r\n$";
constexpr char kModule1Line[] = "1. modul  .......$";
constexpr char kModule2Line[] = "2. modul  .......$";
constexpr char kModuleDone[] = " OK!\r\n$";
constexpr char kNoVgaMessage[] =
    "\r\nHov\xA0 rejtetted el a VGA k\xA0rty\xA0"
    "d? Nem tal\xA0lom!!!\r\n"
    "Haszn\xA0ld a karakteres olvas\xA2t:  VUVUDUZA.EXE\r\n$";

void Print(Run& run, const char* text) {
  run.machine.DosPrintString(reinterpret_cast<const uint8_t*>(text));
}

bool FileExists(Run& run, const char* name) {
  const auto handle = run.machine.DosOpen(name);
  if (!handle) return false;
  run.machine.DosClose(*handle);
  return true;
}

// The boxed title and the music question, in code page 437 with CR LF line ends.
std::string SetupText() {
  const std::string indent(14, ' ');
  const std::string rule(49, '\xC4');
  std::string text;
  text += indent + "\xDA" + rule + "\xBF\r\n";
  text +=
      indent + "\xB3" + std::string(18, ' ') + "ZEPHYRILLON" + std::string(20, ' ') + "\xB3\r\n";
  text += indent + "\xB3" + std::string(21, ' ') + "SETUP" + std::string(23, ' ') + "\xB3\r\n";
  text += indent + "\xC0" + rule + "\xD9\r\n";
  text += "\r\n\r\n";
  text += std::string(31, ' ') + "AKARSZ ZEN\x90T? (I/N)\r\n";
  text += '$';
  return text;
}

// Waits for i/I or n/N; every other key is ignored.
void AskForMusic(Run& run) {
  for (;;) {
    const int key = run.machine.BiosReadKey();
    if (key < 0) {  // the window was closed: end as Esc in the chipset menu does
      run.machine.BiosSetMode(kTextMode3, 0);
      run.machine.DosExit(0);
    }
    const char c = static_cast<char>(key & 0xFF);
    if (c == 'i' || c == 'I') {
      SetMusicEnabled(run, 1);
      return;
    }
    if (c == 'n' || c == 'N') {
      SetMusicEnabled(run, 0);
      return;
    }
  }
}

}  // namespace

void ReadConfiguration(Run& run) {
  machine::Machine& m = run.machine;
  auto& record = run.frame.configRecord;
  record.fill(0);
  const auto handle = m.DosOpen(kConfigFileName);
  if (!handle) {
    FirstRunSetup(run);
    return;
  }
  m.DosRead(*handle, record.data(),
            static_cast<uint16_t>(record.size()));  // a short file leaves zeros
  m.DosClose(*handle);

  SetMusicEnabled(run, machine::ReadLe16(record, 0));
  // The chipset is taken as read, also above 21.
  SetChipsetChoice(run, {record[2],
                         {machine::ReadLe16(record, 3), machine::ReadLe16(record, 5),
                          machine::ReadLe16(record, 7)}});

  CheckVga(run);
  if (!FileExists(run, kModuleFile1) || !FileExists(run, kModuleFile2)) UnpackMusicModules(run);
}

void FirstRunSetup(Run& run) {
  machine::Machine& m = run.machine;
  m.BiosSetMode(kTextMode3, 0);
  const std::string text = SetupText();
  m.DosPrintString(std::string_view(text));
  AskForMusic(run);
  m.BiosSetMode(kTextMode3, 0);
  UnpackMusicModules(run);
  CheckVga(run);
  ChooseChipset(run);
  SaveConfiguration(run);
}

void CheckVga(Run& run) {
  if (run.machine.BiosDisplayCombination() == kDisplayCombinationSupported) return;
  Print(run, kNoVgaMessage);
  run.machine.DosExit(1);
}

void UnpackMusicModules(Run& run) {
  const ArchiveOffsets& offsets = run.tables.offsets;
  run.machine.BiosSetMode(kTextMode3, 0);
  Print(run, kUnpackHeading);
  Print(run, kModule1Line);
  ExtractItemToFile(run, kModuleFile1, offsets.musicModule1);
  Print(run, kModuleDone);
  Print(run, kModule2Line);
  ExtractItemToFile(run, kModuleFile2, offsets.musicModule2);
  Print(run, kModuleDone);
}

void SaveConfiguration(Run& run) {
  machine::Machine& m = run.machine;
  auto& record = run.frame.configRecord;
  const ChipsetChoice chipset = CurrentChipsetChoice(run);
  machine::WriteLe16(record, 0, MusicEnabled(run));
  record[2] = chipset.chipset;
  machine::WriteLe16(record, 3, chipset.modeWords[0]);
  machine::WriteLe16(record, 5, chipset.modeWords[1]);
  machine::WriteLe16(record, 7, chipset.modeWords[2]);
  const auto handle = m.DosCreate(kConfigFileName);
  if (!handle) run.ExitProgram();
  // A record not stored whole (a full disk) is an output failure: the file is
  // not kept, so the next start asks again instead of reading zeros.
  const auto written = m.DosWrite(*handle, record.data(), static_cast<uint16_t>(record.size()));
  const bool closed = m.DosClose(*handle);
  if (!written || *written != record.size() || !closed) run.ExitProgram();
}

}  // namespace zp
