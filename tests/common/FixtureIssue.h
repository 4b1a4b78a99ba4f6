// The fixture issue built once per test program, its ZP#51.EXE written as
// the reader and the export find it, and a run of the archive code on a
// machine whose folder holds that file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Run.h"
#include "machine/Machine.h"
#include "tests/common/FixtureAssets.h"
#include "tests/common/TempDir.h"
#include "tools/zpissue/Builder.h"

namespace zp::test {

// Contents indices of the fixture's entries (tests/fixtures/small-issue).
enum FixtureEntry : unsigned {
  kNineteen = 1,
  kTwenty = 2,
  kPictures = 3,
  kBigPicture = 4,
  kSmallPicture = 5,
  kUnknownKind = 7,
  kLong = 8,
  kReadme = 9,
  kOnlyA = 10,
  kPage3Article = 81,
};

struct FixtureIssue {
  TempDir source;
  issue::BuiltIssue built;
};

// Built on first use.
const FixtureIssue& Fixture();

// A reader image stand-in: `prefix` bytes, the embedded table block, a tail.
std::vector<uint8_t> FakeReaderImage(std::size_t prefix);

// ZP#51.EXE of a built issue: the stand-in with the issue's tables in its
// block, then the archive.
std::vector<uint8_t> ProgramImage(const issue::BuiltIssue& built, std::size_t prefix);
// Writes that file into `dir`, as the reader and the export find it there.
void WriteIssue(const issue::BuiltIssue& built, const std::filesystem::path& dir,
                std::size_t prefix = 3000);

// Thrown by the test's ExitProgram hook.
struct ProgramExited {};

// A machine whose current directory holds ZP#51.EXE (reader image + archive)
// and a run whose tables were read back from that image.
class ProgramFileRun {
 public:
  explicit ProgramFileRun(const issue::BuiltIssue& issue, std::size_t prefix = 5000,
                          const std::function<void(machine::MachineConfig&)>& adjust = nullptr);
  // A directory without ZP#51.EXE, with the given tables.
  explicit ProgramFileRun(const IssueTables& tables);

  machine::Machine& Machine() { return *machine_; }
  Run& GetRun() { return *run_; }
  const std::filesystem::path& Path() const { return dir_.Path(); }
  IssueTables& Tables() { return *tables_; }

 private:
  void Start(const std::function<void(machine::MachineConfig&)>& adjust = nullptr);
  TempDir dir_;
  std::unique_ptr<IssueTables> tables_;
  std::unique_ptr<machine::Machine> machine_;
  std::unique_ptr<Run> run_;
};

}  // namespace zp::test
