// The files the reader writes, on a full disk and with links planted in its
// folder: a write that is cut short takes the orderly exit and leaves no
// truncated or empty file, an older file stays whole, a configuration that
// cannot be stored is not left behind, and nothing is written through a link.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ReaderRun.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t KeyOf(char c) { return static_cast<uint8_t>(c); }
constexpr uint64_t kPage = 4096;
constexpr char kFiller[] = ".filler";

// The folder the reader runs in, on a disk with a given room left: the
// machine's own limit, or a small tmpfs (mounted when the test may).
class FullDisk : public ::testing::TestWithParam<bool> {
 protected:
  SmallIssue issue;
  fs::path dir;
  std::optional<uint64_t> room;  // for the machine's limit
  bool mounted = false;

  void SetUp() override {
    dir = issue.Dir();
    if (!GetParam()) return;
    dir = issue.Dir() / "disk";
    fs::create_directory(dir);
    const uint64_t size = fs::file_size(issue.Dir() / "ZP#51.EXE") + 64 * kPage;
    const std::string options = "size=" + std::to_string(size);
    if (::mount("zp51-test", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
      GTEST_SKIP() << "no tmpfs can be mounted here";
    mounted = true;
    for (const char* name : {"ZP#51.EXE", "ZP_51_1.S3M", "ZP_51_2.S3M"})
      fs::copy_file(issue.Dir() / name, dir / name);
  }
  void TearDown() override {
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
  }

  void WriteConfig() const { WriteBytes(dir / "ZP#51.CFG", {0, 0, 1, 2, 0x4F, 2, 0x4F, 2, 0x4F}); }
  // Leaves room for files of these sizes and no more.
  void LeaveRoomFor(const std::vector<std::size_t>& sizes) {
    uint64_t bytes = 0, pages = 0;
    for (std::size_t s : sizes) {
      bytes += s;
      pages += (s + kPage - 1) / kPage;
    }
    if (!mounted) {
      room = bytes;
      return;
    }
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(dir.c_str(), &disk), 0);
    const uint64_t free = uint64_t{disk.f_bavail} * disk.f_frsize;
    ASSERT_GE(free, pages * kPage);
    WriteBytes(dir / kFiller, std::vector<uint8_t>(free - pages * kPage, 0));
  }
  void MakeRoom() {
    room.reset();
    fs::remove(dir / kFiller);
  }
  RunResult Run(RunScript& script) {
    return RunReaderOn(issue, script, [&](machine::MachineConfig& c) {
      c.directory = dir;
      c.diskFreeBytes = room;
    });
  }
  // The folder's entries other than these.
  std::vector<std::string> Others(std::vector<std::string> known) const {
    for (const char* name : {"ZP#51.EXE", "ZP_51_1.S3M", "ZP_51_2.S3M", kFiller})
      known.push_back(name);
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
  }
  // The orderly exit, as every output failure ends.
  static void ExpectOrderlyExit(const RunResult& r) {
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.videoMode, 3);
    for (uint8_t v : r.dac) ASSERT_EQ(v, 0);
  }
};

TEST_P(FullDisk, SaveModeKeepsNoPartOfAnItemAndAnOlderFileWhole) {
  WriteConfig();
  const std::vector<uint8_t> older = {'o', 'l', 'd', 'e', 'r'};
  WriteBytes(dir / "ZP51TEXT.001", older);
  LeaveRoomFor({});
  RunScript script;
  script.Click(600, 470);
  script.Click(kSaveX, kButtonY);
  script.Move(EntryX(kArticleEntry), EntryY(kArticleEntry), 1);  // the disk is full: the end
  ExpectOrderlyExit(Run(script));
  EXPECT_EQ(ReadBytes(dir / "ZP51TEXT.001"), older);
  EXPECT_EQ(Others({"ZP#51.CFG", "ZP51TEXT.001"}), std::vector<std::string>{});

  // Room for the article but not the picture: the picture stops part-way.
  fs::remove(dir / "ZP51TEXT.001");
  MakeRoom();
  LeaveRoomFor({issue.articleText.size()});
  RunScript again;
  again.Click(600, 470);
  again.Click(kSaveX, kButtonY);
  again.Click(EntryX(kArticleEntry), EntryY(kArticleEntry));
  again.Move(EntryX(kPictureEntry), EntryY(kPictureEntry), 1);
  ExpectOrderlyExit(Run(again));
  EXPECT_EQ(ReadBytes(dir / "ZP51TEXT.001"), issue.articleText);
  EXPECT_EQ(Others({"ZP#51.CFG", "ZP51TEXT.001"}), std::vector<std::string>{});
}

TEST_P(FullDisk, FileEntryKeepsAnOlderFileWhole) {
  WriteConfig();
  const std::vector<uint8_t> older = {'o', 'l', 'd'};
  WriteBytes(dir / "README.TXT", older);
  LeaveRoomFor({});
  RunScript script;
  script.Click(600, 470);
  script.Move(EntryX(kFileEntry), EntryY(kFileEntry), 1);
  ExpectOrderlyExit(Run(script));
  EXPECT_EQ(ReadBytes(dir / "README.TXT"), older);
  EXPECT_EQ(Others({"ZP#51.CFG", "README.TXT"}), std::vector<std::string>{});
}

// The first run: without room for both modules, or for the configuration
// after them, the run ends and the next start asks again.
TEST_P(FullDisk, FirstRunThatCannotStoreItsFilesAsksAgain) {
  const std::vector<std::vector<std::size_t>> rooms = {
      {issue.rig.module1.size()}, {issue.rig.module1.size(), issue.rig.module2.size()}};
  for (const auto& fits : rooms) {
    MakeRoom();
    for (const char* name : {"ZP#51.CFG", "ZP_51_1.S3M", "ZP_51_2.S3M"}) fs::remove(dir / name);
    LeaveRoomFor(fits);
    RunScript script;
    script.Key(KeyOf('n'));
    if (fits.size() == 2) script.Key(KeyOf('1'));  // the chipset menu, reached with both modules
    const RunResult first = Run(script);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.videoMode, 3);
    EXPECT_FALSE(fs::exists(dir / "ZP#51.CFG"));
    EXPECT_EQ(ReadBytes(dir / "ZP_51_1.S3M"), issue.rig.module1);
    if (fits.size() == 1) {
      EXPECT_FALSE(fs::exists(dir / "ZP_51_2.S3M"));
      EXPECT_EQ(first.console.find("2. modul  ....... OK!"), std::string::npos);
    } else {
      EXPECT_EQ(ReadBytes(dir / "ZP_51_2.S3M"), issue.rig.module2);
    }
    EXPECT_EQ(Others({"ZP_51_1.S3M", "ZP_51_2.S3M"}), std::vector<std::string>{});

    MakeRoom();
    RunScript next;  // closed at the question
    const RunResult second = Run(next);
    EXPECT_NE(second.console.find("AKARSZ ZENÉT? (I/N)"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDisk, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tmpfs" : "MachineLimit"; });

// A link planted in the issue folder under a name the reader writes is
// refused like a file that cannot be created: the orderly exit, and the
// file it points at is neither written nor made.
TEST(PlantedLinks, AreNeverWrittenThrough) {
  const struct {
    const char* name;
    bool config;  // start with a configuration (otherwise the first run)
    bool save;    // click the article in save mode (otherwise the File entry)
  } cases[] = {
      {"README.TXT", true, false}, {"readme.txt", true, false},   {"ZP51TEXT.001", true, true},
      {"ZP#51.CFG", false, false}, {"ZP_51_1.S3M", false, false},
  };
  for (const auto& c : cases) {
    SmallIssue issue;
    const fs::path outside = issue.Dir() / "outside";
    if (c.config) {
      issue.WriteConfig();
    } else {
      issue.OnlyProgram();
    }
    fs::create_directory(outside);
    WriteBytes(outside / "victim", {'v'});
    fs::create_symlink(fs::path("outside") / (c.config ? "victim" : "new"), issue.Dir() / c.name);
    RunScript script;
    if (c.config) {
      script.Click(600, 470);
      if (c.save) script.Click(kSaveX, kButtonY);
      const unsigned entry = c.save ? kArticleEntry : kFileEntry;
      script.Move(EntryX(entry), EntryY(entry), 1);  // the press ends the run
    } else {
      script.Key(KeyOf('n'));
      if (std::string(c.name) == "ZP#51.CFG") script.Key(KeyOf('1'));
    }
    const RunResult r = RunReaderOn(issue, script);
    EXPECT_EQ(r.exitCode, 0) << c.name;
    EXPECT_EQ(r.videoMode, 3) << c.name;
    EXPECT_EQ(ReadBytes(outside / "victim"), std::vector<uint8_t>{'v'}) << c.name;
    EXPECT_FALSE(fs::exists(outside / "new")) << c.name;
    EXPECT_TRUE(fs::is_symlink(issue.Dir() / c.name)) << c.name;
  }
}

}  // namespace
}  // namespace zp::test
