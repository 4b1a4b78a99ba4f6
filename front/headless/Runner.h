// zp51-headless: options, and a run of a program under a script.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/FileNames.h"
#include "front/headless/Script.h"
#include "machine/Machine.h"

namespace zp::headless {

struct HeadlessOptions {
  machine::MachineConfig config;
  std::filesystem::path program = kProgramFileName;
  bool programGiven = false;                 // --program named the file
  std::optional<std::filesystem::path> dir;  // --dir: the folder
  std::filesystem::path directory = ".";     // the folder the program runs in
  bool version = false;                      // --version: print it and end
  std::filesystem::path script;
  std::filesystem::path trace;  // empty: none
  std::filesystem::path wav;    // empty: none
};

// nullopt with `error` set when the command line is wrong; `help` set for --help.
std::optional<HeadlessOptions> ParseOptions(const std::vector<std::string>& args,
                                            std::string& error, bool& help);
std::string Usage();

// The program under test: the reader's entry, or a stand-in in tests.
using Program = std::function<int(machine::Machine&)>;

// Runs `program` on a machine built from the options, driven by the script;
// returns the program's exit code (124 when stopped for its frame budget,
// 3 when a capture or the trace or WAV file could not be written).
int RunScript(const HeadlessOptions& options, const std::vector<Command>& script,
              const Program& program, std::ostream& errors,
              std::unique_ptr<machine::ModulePlayer> player = nullptr);

}  // namespace zp::headless
