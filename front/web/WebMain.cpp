// The reader in the browser. The page has put the issue's ZP#51.EXE, and the
// files kept from an earlier visit, into the folder /issue before main runs.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/Tables.h"
#include "base/FileNames.h"
#include "frame/Program.h"
#include "front/web/PageCalls.h"
#include "front/web/WebFront.h"
#include "front/web/WebPlayer.h"
#include "machine/DosName.h"
#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "music/Music.h"

namespace {

constexpr char kIssueFolder[] = "/issue";

// The reader's own files, which a second visit finds again; everything else
// the program writes (saved articles and pictures, File entries) is the reader's to hand over.
bool OwnFile(const std::string& name) {
  using zp::machine::SameDosName;
  return SameDosName(name, zp::kConfigFileName) || SameDosName(name, zp::kModuleFile1) ||
         SameDosName(name, zp::kModuleFile2);
}

}  // namespace

int main() {
  const std::string programPath = std::string(kIssueFolder) + "/" + zp::kProgramFileName;
  std::ifstream in(programPath, std::ios::binary);
  const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), {});
  const auto tables = zp::FindTablesInImage(image);
  if (!tables) {
    std::fprintf(stderr, "%s: this page's %s carries no issue\n", zp::kProgramFileName,
                 zp::kProgramFileName);
    zp::web::page::Ended(2);
    return 2;
  }

  zp::machine::MachineConfig config;
  config.directory = kIssueFolder;
  config.hasSound = zp::web::page::AudioAvailable();
  int code = 0;
  {
    zp::machine::Machine machine(config);
    zp::machine::FrontPanel panel(machine);
    zp::web::WebFront front;
    panel.SetPlayer(zp::web::MakeWebPlayer(config.hasSound));
    panel.SetFront(&front);
    panel.SetFileClosedHook([](const std::filesystem::path& path) {
      const std::string name = path.filename().string();
      zp::web::page::FileClosed(path.c_str(), name.c_str(), OwnFile(name));
    });
    try {
      code = zp::RunReader(machine, *tables);
    } catch (const zp::machine::MachineHalt& halt) {
      code = halt.code;
    }
  }
  zp::web::page::Ended(code);
  return code;
}
