// ZP#51.EXE: the reader in a window. The issue's tables are compiled into the
// executable and the issue's archive is appended to it by the issue builder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "archive/TableBlock.h"
#include "archive/Tables.h"
#include "base/FileNames.h"
#include "frame/Program.h"
#include "front/sdl/SdlFront.h"
#include "front/start/IssueFolder.h"
#include "front/start/ReaderCommandLine.h"
#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "machine/OpenmptPlayer.h"

int main(int argc, char** argv) {
  zp::front::ReaderCommandLine command;
  std::string error;
  if (!zp::front::ParseReaderCommandLine(argc, argv, command, error)) {
    std::fprintf(stderr, "%s: %s\n(%s --help lists the options)\n", zp::kProgramFileName,
                 error.c_str(), zp::kProgramFileName);
    return 2;
  }
  if (command.help || command.version) {
    std::fputs(command.help ? zp::front::ReaderUsage().c_str() : zp::front::ReaderVersion().c_str(),
               stdout);
    return 0;
  }

  const auto tables = zp::FindTablesInImage(zp::EmbeddedTableBlock());
  if (!tables) {
    std::fprintf(stderr, "%s: this reader carries no issue (build one with zpissue build)\n",
                 zp::kProgramFileName);
    return 1;
  }

  // The program reads its issue and writes its files in the current folder.
  const auto folder =
      zp::front::ChooseIssueFolder(command.dir, zp::front::RunningExecutable(argv[0]), error);
  if (!folder) {
    std::fprintf(stderr, "%s: %s\n", zp::kProgramFileName, error.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::current_path(*folder, ec);
  if (ec) {
    std::fprintf(stderr, "%s: cannot enter %s: %s\n", zp::kProgramFileName,
                 folder->string().c_str(), ec.message().c_str());
    return 1;
  }

  bool badScale = false;
  auto front = zp::front::SdlFront::Create(command.window, error, badScale);
  if (!front) {
    if (badScale) {
      std::fprintf(stderr, "%s: %s\n", zp::kProgramFileName, error.c_str());
      return 2;
    }
    std::fprintf(stderr, "%s: no display available: %s\n", zp::kProgramFileName, error.c_str());
    return 1;
  }

  // Without an audio device the program goes on silently.
  zp::machine::MachineConfig config;
  std::unique_ptr<zp::machine::ModulePlayer> player = zp::machine::MakeOpenmptPlayer(true);
  zp::front::AudioOutput audio;
  if (!audio.Open(player.get())) {
    config.hasSound = false;
    player = zp::machine::MakeOpenmptPlayer(false);
  }

  int code = 0;
  {
    zp::machine::Machine machine(config);
    zp::machine::FrontPanel panel(machine);
    panel.SetPlayer(std::move(player));
    panel.SetFront(front.get());
    try {
      code = zp::RunReader(machine, *tables);
    } catch (const zp::machine::MachineHalt& halt) {
      code = halt.code;
    }
    // The shell's prompt then starts on a line of its own.
    panel.TextConsole().EndSinkLine();
    audio.Close();  // before the player goes with the machine
  }
  return code;
}
