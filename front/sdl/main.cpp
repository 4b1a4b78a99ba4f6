// ZP#51.EXE: the reader in a window. The tables are compiled into the
// executable and the archive is appended to it by the issue builder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "archive/TableBlock.h"
#include "archive/Tables.h"
#include "frame/Program.h"
#include "front/sdl/SdlFront.h"
#include "machine/Machine.h"
#include "machine/OpenmptPlayer.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: ZP#51.EXE [--scale N] [--fullscreen]\n"
               "Opens the issue in a window. Run it in the folder that holds ZP#51.EXE.\n"
               "Alt+Enter or F11: fullscreen; F12: screenshot (zp51-shot-NNN.png).\n");
}

}  // namespace

int main(int argc, char** argv) {
  zp::front::WindowOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
      options.scale = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
      options.fullscreen = true;
    } else {
      Usage();
      return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
    }
  }

  const auto tables = zp::FindTablesInImage(zp::EmbeddedTableBlock());
  if (!tables) {
    std::fprintf(stderr, "ZP#51.EXE: this reader carries no issue (build one with zpissue build)\n");
    return 1;
  }

  std::string error;
  auto front = zp::front::SdlFront::Create(options, error);
  if (!front) {
    std::fprintf(stderr, "ZP#51.EXE: no display available: %s\n", error.c_str());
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
    machine.SetPlayer(std::move(player));
    machine.SetFront(front.get());
    try {
      code = zp::RunReader(machine, *tables);
    } catch (const zp::machine::MachineHalt& halt) {
      code = halt.code;
    }
    audio.Close();  // before the player goes with the machine
  }
  return code;
}
