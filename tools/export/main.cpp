/*
 * Answers the help and version options itself and hands everything else to RunExport, whose result
 * becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/export/Export.h"
#include "zp51/Version.h"

namespace {

constexpr char kHelp[] =
    "usage: zpexport [--jobs N] ISSUE_DIR OUT_DIR\n"
    "       zpexport --source ISSUE_DIR OUT_DIR\n"
    "Writes the issue built in ISSUE_DIR out as ordinary files: the articles as UTF-8\n"
    "text, the pictures as PNG, the music modules, and a static HTML edition.\n"
    "  --jobs N        work on N threads (1: one thread; default: one per core);\n"
    "                  the files are the same whatever N is\n"
    "  --source        write an issue source folder instead, which zpissue build\n"
    "                  turns back into the issue\n"
    "  -h, --help      show this help\n"
    "  --version       show the version\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help counts only as the sole argument, as does the version below; next to other arguments both
  // go to RunExport like the rest.
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    std::cout << kHelp;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "zpexport (zp51) " << zp::kProjectVersion << "\n";
    return 0;
  }
  // Messages go to the error stream, which keeps them apart from the help and version text on
  // standard output.
  return zp::exporter::RunExport(args, std::cerr);
}
