// Reading a whole file that a command names: what is read, and what is
// refused at once rather than read or waited on.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "tests/archive/FixtureAssets.h"
#include "tools/zpissue/WholeFile.h"

namespace zp::issue {
namespace {

namespace fs = std::filesystem;

TEST(WholeFile, ReadsRegularFilesAndRefusesTheRest) {
  test::TempDir dir;
  const fs::path& d = dir.Path();
  const std::vector<uint8_t> content{'Z', 0, 0xFF, '\n'};
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool ok;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"file", [&](const fs::path& p) { test::WriteFileBytes(p, content); }, true, content},
      {"empty file", [](const fs::path& p) { test::WriteFileBytes(p, {}); }, true, {}},
      {"link to a file", [&](const fs::path& p) {
         test::WriteFileBytes(d / "target", content);
         fs::create_symlink(d / "target", p);
       }, true, content},
      {"missing", [](const fs::path&) {}, false, {}},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, false, {}},
      // Opening a FIFO would wait for a writer that never comes.
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = d / (std::string("case-") + c.name);
    c.make(path);
    std::vector<uint8_t> bytes{'o', 'l', 'd'};
    EXPECT_EQ(ReadWholeFile(path, bytes), c.ok);
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes);
    }
  }
}

}  // namespace
}  // namespace zp::issue
