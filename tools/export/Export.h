// zpexport: writes a built issue's items as modern files and a static HTML
// edition into an output folder.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace zp::exporter {

// Exports ISSUE_DIR (ZP#51.EXE, its tables) into OUT_DIR on `jobs` threads
// (0: one per core; 1: on the caller's thread alone), with the same files
// and messages whatever the number. 0 when every item was written; 1 when
// the issue cannot be read (nothing written) or when some items failed
// (each reported on `err`, the rest written).
int ExportIssue(const std::filesystem::path& issueDir, const std::filesystem::path& outDir,
                std::ostream& err, unsigned jobs = 0);

// The command line without the program name; 2 on a wrong command line.
int RunExport(const std::vector<std::string>& args, std::ostream& err);

}  // namespace zp::exporter
