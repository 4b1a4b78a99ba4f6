/*
 * Turns a built issue into the program file that the reader expects and starts a run on it. The
 * file is a filler image around the embedded table block, patched with the issue's tables, with
 * the archive appended. ProgramFileRun writes it to its own folder, reads the tables back out of
 * the image, then creates the machine and the run.
 */
#include "tests/common/FixtureIssue.h"

#include "archive/TableBlock.h"
#include "tests/common/QuietConfig.h"

namespace zp::test {

const FixtureIssue& Fixture() {
  // The static is initialised by the first call alone, so all tests in a program share one build
  // and must not change it.
  static const std::unique_ptr<FixtureIssue> fixture = [] {
    auto f = std::make_unique<FixtureIssue>();
    MakeFixtureIssue(f->source.Path());
    f->built = issue::BuildIssue(f->source.Path());
    return f;
  }();
  return *fixture;
}

std::vector<uint8_t> FakeReaderImage(std::size_t prefix) {
  std::vector<uint8_t> image(prefix);
  for (std::size_t i = 0; i < prefix; ++i) image[i] = static_cast<uint8_t>(i * 31 + 7);
  const auto block = EmbeddedTableBlock();
  image.insert(image.end(), block.begin(), block.end());
  // Bytes after the block keep it from being the end of the image.
  for (int i = 0; i < 333; ++i) image.push_back(static_cast<uint8_t>(i));
  return image;
}

std::vector<uint8_t> ProgramImage(const issue::BuiltIssue& built, std::size_t prefix) {
  std::vector<uint8_t> image = FakeReaderImage(prefix);
  // Patching comes before the archive is appended, so only the reader image is searched for the
  // block.
  if (!PatchTablesInImage(image, built.tables)) throw std::runtime_error("no table block");
  image.insert(image.end(), built.archive.begin(), built.archive.end());
  return image;
}

void WriteIssue(const issue::BuiltIssue& built, const std::filesystem::path& dir,
                std::size_t prefix) {
  WriteFileBytes(dir / "ZP#51.EXE", ProgramImage(built, prefix));
}

ProgramFileRun::ProgramFileRun(const issue::BuiltIssue& issue, std::size_t prefix,
                               const std::function<void(machine::MachineConfig&)>& adjust) {
  const std::vector<uint8_t> image = ProgramImage(issue, prefix);
  WriteFileBytes(dir_.Path() / "ZP#51.EXE", image);
  auto tables = FindTablesInImage(image);
  if (!tables) throw std::runtime_error("tables not found");
  // Start dereferences tables_, so it must be set first.
  tables_ = std::make_unique<IssueTables>(*tables);
  Start(adjust);
}

ProgramFileRun::ProgramFileRun(const IssueTables& tables)
    : tables_(std::make_unique<IssueTables>(tables)) {
  Start();
}

void ProgramFileRun::Start(const std::function<void(machine::MachineConfig&)>& adjust) {
  machine::MachineConfig config = QuietConfig();
  config.directory = dir_.Path();
  // Runs after the defaults and the folder are set, so it can override either, and before the
  // machine is created from the config.
  if (adjust) adjust(config);
  machine_ = std::make_unique<machine::Machine>(config);
  run_ = std::make_unique<Run>(*machine_, *tables_);
  // Turns a program exit into an exception that unwinds to the test.
  run_->hooks.exitProgram = [](Run&) { throw ProgramExited{}; };
}

}  // namespace zp::test
