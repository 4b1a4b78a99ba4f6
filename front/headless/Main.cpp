// zp51-headless: the reader on the virtual machine, driven by a script.
#include <cstdio>
#include <iostream>

#include "archive/Tables.h"
#include "frame/Program.h"
#include "front/headless/Runner.h"
#include "front/headless/Script.h"
#include "front/start/IssueFolder.h"
#include "front/start/IssueImageFile.h"
#include "machine/OpenmptPlayer.h"
#include "machine/WholeFile.h"
#include "zp51/Version.h"

namespace {

// A script longer than this is refused unread: no run needs one.
constexpr std::size_t kScriptLimit = 16 << 20;

// The bytes are passed on without conversion, so line ends are left to ParseScript. `out` keeps
// its old content when the read fails.
bool ReadScript(const std::filesystem::path& path, std::string& out) {
  std::vector<uint8_t> bytes;
  if (!zp::machine::ReadWholeFile(path, bytes, kScriptLimit)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

// Everything the run depends on is checked before RunScript builds a machine: options, script,
// folder, program image and tables, then the output names. A missing issue folder ends with 1 and
// other refusals with 2; after that the exit code is RunScript's.
int main(int argc, char** argv) {
  using namespace zp::headless;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  bool help = false;
  auto options = ParseOptions(args, error, help);
  if (!options) {
    // An empty result has two meanings: help was asked for, which goes to stdout and succeeds, or
    // the command line was wrong, which goes to stderr with the usage.
    if (help) {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
    std::fprintf(stderr, "zp51-headless: %s\n%s", error.c_str(), Usage().c_str());
    return 2;
  }
  // This has to come before the script is read, since ParseOptions returns for --version without
  // requiring one.
  if (options->version) {
    std::printf("zp51-headless (zp51) %s\n", zp::kProjectVersion);
    return 0;
  }

  std::string scriptText;
  if (!ReadScript(options->script, scriptText)) {
    std::fprintf(stderr, "zp51-headless: cannot read %s (a regular file of at most 16 MiB)\n",
                 options->script.string().c_str());
    return 2;
  }
  std::optional<ParseError> parseError;
  const auto script = ParseScript(scriptText, parseError);
  // The error decides, not the list: a script of comments alone also gives an empty list and is
  // valid.
  if (parseError) {
    std::fprintf(stderr, "zp51-headless: %s:%d: %s\n", options->script.string().c_str(),
                 parseError->line, parseError->message.c_str());
    return 2;
  }

  // The issue's folder: --dir, else here or beside this program. An explicit
  // --program alone keeps the current folder, as before --dir existed.
  if (options->dir || !options->programGiven) {
    const auto folder =
        zp::front::ChooseIssueFolder(options->dir, zp::front::RunningExecutable(argv[0]), error);
    if (!folder) {
      std::fprintf(stderr, "zp51-headless: %s\n", error.c_str());
      return 1;
    }
    options->directory = *folder;
    // With both --dir and --program, the folder sets where the program runs while the named file
    // still supplies the tables.
    if (!options->programGiven) options->program = *zp::front::FindIssueProgram(*folder);
  }

  std::vector<uint8_t> image;
  if (!zp::front::ReadIssueImage(options->program, image, error)) {
    std::fprintf(stderr, "zp51-headless: %s\n", error.c_str());
    return 2;
  }
  const auto tables = zp::FindTablesInImage(image);
  if (!tables) {
    std::fprintf(stderr, "zp51-headless: %s carries no issue tables\n",
                 options->program.string().c_str());
    return 2;
  }

  // An output that is one of the run's inputs would replace it.
  for (const std::filesystem::path* output : {&options->trace, &options->wav}) {
    if (output->empty()) continue;
    // With --program naming a file elsewhere, the folder may hold an issue program of its own, so
    // that one is compared as well.
    const auto issueProgram = zp::front::FindIssueProgram(options->directory);
    if (zp::machine::SameFile(*output, options->program) ||
        zp::machine::SameFile(*output, options->script) ||
        (issueProgram && zp::machine::SameFile(*output, *issueProgram))) {
      std::fprintf(stderr, "zp51-headless: %s is one of the run's inputs\n",
                   output->string().c_str());
      return 2;
    }
  }

  std::unique_ptr<zp::machine::ModulePlayer> player =
      zp::machine::MakeOpenmptPlayer(options->config.hasSound);
  // The tables are captured by reference, which holds because RunScript calls this before main
  // returns.
  const auto program = [&](zp::machine::Machine& machine) {
    return zp::RunReader(machine, *tables);
  };
  std::cout.flush();
  return RunScript(*options, script, program, std::cerr, std::move(player));
}
