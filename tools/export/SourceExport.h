// zpexport --source: a built issue back to an issue source folder that
// `zpissue build` turns into the same archive and tables.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace zp::exporter {

// Writes the source of ISSUE_DIR into OUT_DIR: issue.txt, the texts in UTF-8
// with their markup, the pictures, the background, the modules and the files
// as stored. Then builds that source in process and compares the result with
// the issue. Everything that will not build, or not build the same, is
// reported on `err` and listed in OUT_DIR/WONT-BUILD.txt. 0 when the source
// rebuilds the issue byte for byte; 1 otherwise (or when the issue cannot be
// read: nothing written).
int ExportSource(const std::filesystem::path& issueDir, const std::filesystem::path& outDir,
                 std::ostream& err);

// Article bytes (CR LF lines, highlight and picture codes, final 0x1A) as the
// source text that converts back to them: {{ }} and [[A]] markup, LF lines.
std::string ArticleSourceText(const std::vector<uint8_t>& stored);

}  // namespace zp::exporter
