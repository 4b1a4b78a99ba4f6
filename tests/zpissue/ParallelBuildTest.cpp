// The builder codes items on several threads and still writes the bytes a
// one-thread build writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/common/FixtureAssets.h"
#include "tests/common/FixtureIssue.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempDir.h"
#include "tools/demo/DemoIssue.h"
#include "tools/zpissue/Builder.h"
#include "tools/zpissue/Commands.h"
#include "tools/zpissue/WorkPool.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

// The build's own demo source when it has made one, else a fresh one.
fs::path DemoSource(const TempDir& scratch) {
  const fs::path built = ZP51_DEMO_SRC_DIR;
  if (fs::exists(built / "issue.txt")) return built;
  demo::GenerateDemoSource(SourceTree() / "tools/demo/texts", scratch.Path());
  return scratch.Path();
}

TEST(ParallelBuild, TheDemoSourceBuildsToTheSameFilesWithOneJobAndWithMany) {
  TempDir scratch;
  const fs::path source = DemoSource(scratch);
  const fs::path reader = scratch.Path() / "reader";
  WriteFileBytes(reader, FakeReaderImage(1000));
  const unsigned many = std::max(4u, issue::MachineJobs());
  std::ostringstream out, err;
  for (const std::string& jobs : {std::string("1"), std::to_string(many)}) {
    const fs::path dir = scratch.Path() / ("jobs" + jobs);
    ASSERT_EQ(issue::RunCommand({"build", source.string(), dir.string(), "--reader",
                                 reader.string(), "--jobs", jobs},
                                "/nonexistent/zpissue", out, err),
              0)
        << err.str();
  }
  for (const char* file : {"ZP#51.EXE", "tables.bin"}) {
    SCOPED_TRACE(file);
    const auto one = ReadFileBytes(scratch.Path() / "jobs1" / file);
    EXPECT_GT(one.size(), 10000u);
    EXPECT_EQ(ReadFileBytes(scratch.Path() / ("jobs" + std::to_string(many)) / file), one);
  }
}

TEST(ParallelBuild, TasksRunOnceEachAndTheFirstFailureByIndexComesBack) {
  for (unsigned jobs : {1u, 3u, 16u}) {
    std::vector<int> runs(100, 0);
    issue::RunTasks(runs.size(), jobs, [&runs](std::size_t i) { ++runs[i]; });
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), 100) << jobs;
    try {
      issue::RunTasks(50, jobs, [](std::size_t i) {
        if (i == 7 || i == 30) throw std::runtime_error("task " + std::to_string(i));
      });
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "task 7");
    }
  }
}

}  // namespace
}  // namespace zp::test
