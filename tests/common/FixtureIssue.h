// The fixture issue built once per test program, and a program directory
// holding its ZP#51.EXE for runs of the archive code on a machine.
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

// Thrown by the test's ExitProgram hook.
struct ProgramExited {};

// A machine whose current directory holds ZP#51.EXE (reader image + archive)
// and a run whose tables were read back from that image.
class ProgramDir {
 public:
  explicit ProgramDir(const issue::BuiltIssue& issue, std::size_t prefix = 5000,
                      const std::function<void(machine::MachineConfig&)>& adjust = nullptr);
  // A directory without ZP#51.EXE, with the given tables.
  explicit ProgramDir(const IssueTables& tables);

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
