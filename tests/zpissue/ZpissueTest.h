// What the zpissue tests share: the fixture's tables, the fixture with an
// edit, and zpissue's commands run in process.
#pragma once

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/FixtureIssue.h"
#include "tests/common/TempDir.h"
#include "tools/zpissue/Commands.h"
#include "tools/zpissue/Diagnostics.h"
#include "tools/zpissue/Images.h"

namespace zp::test {

namespace fs = std::filesystem;

// The fixture's tables.
inline const IssueTables& T() { return Fixture().built.tables; }

// Bytes as text.
inline std::string Str(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// `count` copies of `line`, each ended by a newline.
inline std::string Lines(int count, const std::string& line) {
  std::string s;
  for (int i = 0; i < count; ++i) s += line + "\n";
  return s;
}

// A CEL of w x h pixels of colour 1.
inline std::vector<uint8_t> CelOf(int w, int h) {
  return issue::EncodeCel(w, h, std::vector<uint8_t>(std::size_t(w) * h, 1),
                          std::vector<uint8_t>(768));
}

// The fixture with one more line on page 1 (line 26 of issue.txt).
inline fs::path FixtureWithLine(const TempDir& dir, const std::string& line) {
  fs::copy(Fixture().source.Path(), dir.Path(), fs::copy_options::recursive);
  std::string list = Str(ReadFileBytes(dir.Path() / "issue.txt"));
  list.insert(list.find("\npage 3"), "\n" + line);
  WriteFileBytes(dir.Path() / "issue.txt", std::vector<uint8_t>(list.begin(), list.end()));
  return dir.Path();
}

// zpissue run in process, as a user runs it (from a folder with no reader
// beside it); its output and errors are kept when asked for.
inline int Command(const std::vector<std::string>& args, std::string* out = nullptr,
                   std::string* err = nullptr) {
  std::ostringstream o, e;
  const int code = issue::RunCommand(args, "/nonexistent/zpissue", o, e);
  if (out) *out = o.str();
  if (err) *err = e.str();
  return code;
}

// The problems of the fixture built with another background.
inline std::vector<issue::Problem> WithBackground(
    const std::function<void(const fs::path&)>& write) {
  TempDir dir;
  fs::copy(Fixture().source.Path(), dir.Path(), fs::copy_options::recursive);
  write(dir.Path());
  issue::Diagnostics diagnostics(false);
  issue::BuildIssue(dir.Path(), diagnostics);
  return diagnostics.Problems();
}

}  // namespace zp::test
