// Whole files that a command names: what is read, what is refused at once
// rather than read or waited on, and writes that replace or fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "tests/common/FileSizeLimit.h"
#include "tests/common/FixtureAssets.h"
#include "tests/common/TempDir.h"
#include "tools/zpissue/WholeFile.h"

namespace zp::issue {
namespace {

namespace fs = std::filesystem;

// Each case builds its own path in one temporary folder and reads it with a limit of 16 bytes. For
// a refused path only the return value is checked, so the test promises nothing about what the
// output vector then holds.
TEST(WholeFile, ReadsRegularFilesAndRefusesTheRest) {
  test::TempDir dir;
  const fs::path& d = dir.Path();
  // The zero byte, 0xFF and newline would show a read that stopped at a terminator or treated the
  // bytes as text.
  const std::vector<uint8_t> content{'Z', 0, 0xFF, '\n'};
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool ok;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"file at the limit",
       [](const fs::path& p) { test::WriteFileBytes(p, std::vector<uint8_t>(16, 'L')); }, true,
       std::vector<uint8_t>(16, 'L')},
      {"file past the limit",
       [](const fs::path& p) { test::WriteFileBytes(p, std::vector<uint8_t>(17, 'L')); },
       false,
       {}},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, false, {}},
      {"file", [&](const fs::path& p) { test::WriteFileBytes(p, content); }, true, content},
      {"empty file", [](const fs::path& p) { test::WriteFileBytes(p, {}); }, true, {}},
      {"link to a file",
       [&](const fs::path& p) {
         // The target's name lacks the "case-" prefix, so it cannot collide with another case's
         // path. Reading follows a link to a regular file, whereas replacing refuses one.
         test::WriteFileBytes(d / "target", content);
         fs::create_symlink(d / "target", p);
       },
       true, content},
      {"missing", [](const fs::path&) {}, false, {}},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, false, {}},
      // Opening a FIFO would wait for a writer that never comes.
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = d / (std::string("case-") + c.name);
    c.make(path);
    // Old contents make the empty file a real test: the read must clear the vector, not just add
    // nothing to it.
    std::vector<uint8_t> bytes{'o', 'l', 'd'};
    // The limit is inclusive: 16 bytes pass and 17 are refused.
    EXPECT_EQ(ReadWholeFile(path, bytes, 16), c.ok);
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes);
    }
  }
}

TEST(WholeFile, WritesReplaceAndFailuresAreReported) {
  test::TempDir dir;
  const fs::path file = dir.Path() / "out.bin";
  // The long write comes first, so that bytes left from the 5000 would show after the 2-byte
  // write. The read below allows just 2 bytes and would then fail.
  const std::vector<uint8_t> longer(5000, 'x'), shorter{'a', 'b'};
  ASSERT_TRUE(ReplaceWholeFile(file, longer));
  ASSERT_TRUE(ReplaceWholeFile(file, shorter));
  std::vector<uint8_t> back;
  ASSERT_TRUE(ReadWholeFile(file, back, shorter.size()));
  EXPECT_EQ(back, shorter);
  // Missing parent folders are not created; the caller has to make them.
  EXPECT_FALSE(ReplaceWholeFile(dir.Path() / "no-such-folder" / "out.bin", shorter));
  EXPECT_FALSE(ReplaceWholeFile(dir.Path(), shorter));
  // A device is never written, also one that would take the bytes.
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(ReplaceWholeFile("/dev/full", longer));
  }
}

// Counts the direct entries of any kind, links and folders included, without going into
// subfolders. A default-constructed iterator is the end.
std::size_t FilesIn(const fs::path& dir) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(WholeFile, ReplacingPutsTheNewFileInPlaceOnlyWhenWhole) {
  test::TempDir dir;
  const fs::path file = dir.Path() / "ZP#51.EXE";
  const std::vector<uint8_t> older(3000, 'o'), newer(100, 'n');
  ASSERT_TRUE(ReplaceWholeFile(file, older));
  // Without the third argument the file is not executable; with it, the replacement gains the
  // owner's execute bit even though the older file had none.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);
  ASSERT_TRUE(ReplaceWholeFile(file, newer, true));
  EXPECT_EQ(test::ReadFileBytes(file), newer);
  EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);
  // A leftover temporary file would make this 2. The count has to come before the victim, link and
  // folder are added.
  EXPECT_EQ(FilesIn(dir.Path()), 1u);

  // Not through a link, nor over a folder.
  const fs::path victim = dir.Path() / "victim", link = dir.Path() / "link";
  test::WriteFileBytes(victim, older);
  fs::create_symlink(victim, link);
  EXPECT_FALSE(ReplaceWholeFile(link, newer));
  // The two checks catch different mistakes: writing through the link changes the victim, while
  // renaming over it turns the link into a plain file.
  EXPECT_EQ(test::ReadFileBytes(victim), older);
  EXPECT_TRUE(fs::is_symlink(link));
  fs::create_directory(dir.Path() / "folder");
  EXPECT_FALSE(ReplaceWholeFile(dir.Path() / "folder", newer));
}

TEST(WholeFile, ReplacingOnAFullDiskKeepsTheOlderFile) {
  test::TempDir dir;
  const fs::path file = dir.Path() / "ZP#51.EXE";
  const std::vector<uint8_t> older(1000, 'o'), newer(4096, 'n');
  ASSERT_TRUE(ReplaceWholeFile(file, older, true));
  // Starts as true, so that only the call's own result can satisfy the check below.
  bool replaced = true;
  {
    // The older 1000 bytes were written before the limit applied; the newer 4096 exceed its 2048.
    // The block ends the limit's life before the results are checked.
    const test::FileSizeLimit full(2048);  // the new file does not fit
    replaced = ReplaceWholeFile(file, newer, true);
  }
  EXPECT_FALSE(replaced);
  EXPECT_EQ(test::ReadFileBytes(file), older);
  EXPECT_EQ(FilesIn(dir.Path()), 1u);  // no part file left
}

}  // namespace
}  // namespace zp::issue
