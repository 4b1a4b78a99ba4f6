#include "tests/common/FixtureIssue.h"

#include "archive/TableBlock.h"
#include "tests/common/QuietConfig.h"

namespace zp::test {

const FixtureIssue& Fixture() {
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
  for (int i = 0; i < 333; ++i) image.push_back(static_cast<uint8_t>(i));
  return image;
}

ProgramDir::ProgramDir(const issue::BuiltIssue& issue, std::size_t prefix,
                       const std::function<void(machine::MachineConfig&)>& adjust) {
  std::vector<uint8_t> image = FakeReaderImage(prefix);
  if (!PatchTablesInImage(image, issue.tables)) throw std::runtime_error("no table block");
  image.insert(image.end(), issue.archive.begin(), issue.archive.end());
  WriteFileBytes(dir_.Path() / "ZP#51.EXE", image);
  auto tables = FindTablesInImage(image);
  if (!tables) throw std::runtime_error("tables not found");
  tables_ = std::make_unique<IssueTables>(*tables);
  Start(adjust);
}

ProgramDir::ProgramDir(const IssueTables& tables) : tables_(std::make_unique<IssueTables>(tables)) {
  Start();
}

void ProgramDir::Start(const std::function<void(machine::MachineConfig&)>& adjust) {
  machine::MachineConfig config = QuietConfig();
  config.directory = dir_.Path();
  if (adjust) adjust(config);
  machine_ = std::make_unique<machine::Machine>(config);
  run_ = std::make_unique<Run>(*machine_, *tables_);
  run_->hooks.exitProgram = [](Run&) { throw ProgramExited{}; };
}

}  // namespace zp::test
