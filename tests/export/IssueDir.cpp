/*
 * Writes a built issue as one ZP#51.EXE: filler bytes, a table block patched with the issue's
 * tables, then the archive, last because its start is counted from the file's end.
 */
#include "tests/export/IssueDir.h"

#include <stdexcept>

#include "archive/TableBlock.h"
#include "tests/common/FixtureAssets.h"

namespace zp::test {

void WriteIssue(const issue::BuiltIssue& built, const std::filesystem::path& dir) {
  std::vector<uint8_t> image(3000, 0x90);
  const auto block = EmbeddedTableBlock();
  image.insert(image.end(), block.begin(), block.end());
  if (!PatchTablesInImage(image, built.tables)) throw std::runtime_error("no table block");
  image.insert(image.end(), built.archive.begin(), built.archive.end());
  WriteFileBytes(dir / "ZP#51.EXE", image);
}

}  // namespace zp::test
