// DOS files in the current directory and DOS memory blocks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/QuietConfig.h"
#include "tests/common/TempDir.h"

namespace zp::machine {
namespace {

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "sub");
    Put("ZP#51.EXE", "0123456789");
  }
  void Put(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  MachineConfig Config() {
    MachineConfig config = test::QuietConfig();
    config.directory = dir_;
    return config;
  }
  test::TempDir temp_;
  std::filesystem::path dir_ = temp_.Path();
};

TEST_F(DosFiles, OpenMatchesNamesWithoutRegardToCase) {
  Machine m(Config());
  for (const char* name : {"ZP#51.EXE", "zp#51.exe", "Zp#51.ExE"}) {
    auto handle = m.DosOpen(name);
    ASSERT_TRUE(handle) << name;
    uint8_t buffer[4];
    EXPECT_EQ(m.DosRead(*handle, buffer, 4), 4);
    EXPECT_EQ(buffer[0], '0');
    EXPECT_TRUE(m.DosClose(*handle));
  }
  EXPECT_FALSE(m.DosOpen("MISSING.CFG"));
}

TEST_F(DosFiles, NamesWithAPathAreRefused) {
  Put("sub/INNER.TXT", "x");
  Machine m(Config());
  for (const char* name : {"sub/INNER.TXT", "sub\\INNER.TXT", "../ZP#51.EXE", "..", ".", "",
                           "/etc/passwd", "C:ZP#51.EXE", "sub"}) {
    EXPECT_FALSE(m.DosOpen(name)) << name;
    EXPECT_FALSE(m.DosCreate(name)) << name;
  }
}

TEST_F(DosFiles, SeekFromEachOriginWithSignedDistances) {
  Machine m(Config());
  const uint16_t h = *m.DosOpen("ZP#51.EXE");
  EXPECT_EQ(m.DosSeek(h, -3, SeekOrigin::End), 7u);
  uint8_t c = 0;
  ASSERT_EQ(m.DosRead(h, &c, 1), 1);
  EXPECT_EQ(c, '7');
  EXPECT_EQ(m.DosSeek(h, -2, SeekOrigin::Current), 6u);
  EXPECT_EQ(m.DosSeek(h, 2, SeekOrigin::Start), 2u);
  EXPECT_EQ(m.DosSeek(h, 0, SeekOrigin::End), 10u);
  EXPECT_FALSE(m.DosSeek(h, -11, SeekOrigin::End));
  EXPECT_FALSE(m.DosSeek(h, -1, SeekOrigin::Start));
  // Past the end is allowed; reading there gives 0 bytes.
  EXPECT_EQ(m.DosSeek(h, 5, SeekOrigin::End), 15u);
  EXPECT_EQ(m.DosRead(h, &c, 1), 0);
  EXPECT_FALSE(m.DosSeek(99, 0, SeekOrigin::Start));
}

TEST_F(DosFiles, CreateReplacesTheFileOfThatNameInAnyCase) {
  Put("ZP#51.CFG", "old contents");
  Machine m(Config());
  const uint16_t h = *m.DosCreate("zp#51.cfg");
  const uint8_t data[] = {1, 0, 3};
  EXPECT_EQ(m.DosWrite(h, data, 3), 3);
  EXPECT_TRUE(m.DosClose(h));
  EXPECT_EQ(Get("ZP#51.CFG"), std::string("\x01\x00\x03", 3));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "zp#51.cfg"));
}

// The folder's entries but for the given names.
std::vector<std::string> Others(const std::filesystem::path& dir, std::set<std::string> known) {
  std::vector<std::string> others;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!known.count(name)) others.push_back(name);
  }
  return others;
}

TEST_F(DosFiles, CreatedFileTakesItsNameWhenClosed) {
  Put("SAVE.TXT", "older");
  Machine m(Config());
  const uint16_t h = *m.DosCreate("SAVE.TXT");
  const uint8_t data[] = {'n', 'e', 'w'};
  EXPECT_EQ(m.DosWrite(h, data, 3), 3);
  EXPECT_EQ(Get("SAVE.TXT"), "older");  // until it is complete
  EXPECT_TRUE(m.DosClose(h));
  EXPECT_EQ(Get("SAVE.TXT"), "new");
  EXPECT_TRUE(m.DosClose(*m.DosCreate("EMPTY.TXT")));  // an empty file is a complete one
  EXPECT_TRUE(std::filesystem::exists(dir_ / "EMPTY.TXT"));
  EXPECT_EQ(Others(dir_, {"ZP#51.EXE", "sub", "SAVE.TXT", "EMPTY.TXT"}),
            std::vector<std::string>{});
}

// A name's bytes above 127 are their letters on the disk (code page 437 with
// the magazine's own), in UTF-8, and the same name opens that file again.
TEST_F(DosFiles, BytesAbove127InANameAreCodePage437LettersOnTheDisk) {
  Machine m(Config());
  const uint8_t data[] = {'x'};
  const uint16_t h = *m.DosCreate("\x82T\x93.\xFF\xE1");
  EXPECT_EQ(m.DosWrite(h, data, 1), 1);
  EXPECT_TRUE(m.DosClose(h));
  const std::string onDisk =
      "\xC3\xA9T\xC5\x91.\xC2\xA0\xC3\x9F";  // éTő. ß (0xFF: a no-break space)
  EXPECT_EQ(Get(onDisk), "x");
  const auto again = m.DosOpen("\x82t\x93.\xFF\xE1");
  ASSERT_TRUE(again);
  EXPECT_TRUE(m.DosClose(*again));
  EXPECT_EQ(Others(dir_, {"ZP#51.EXE", "sub", onDisk}), std::vector<std::string>{});
}

// The temporaries a killed program left behind go when a file is next written
// there: only regular files, only of processes no longer running.
TEST_F(DosFiles, CreatingAFileRemovesStaleTemporariesOfEndedProcesses) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string dead = std::to_string(ended), alive = std::to_string(getppid());
  const std::string stale = ".ZP#51.CFG." + dead + ".0.part",
                    otherName = ".SAVE.TXT." + dead + ".3.part";
  const std::string running = ".ZP#51.CFG." + alive + ".0.part", folder = ".X." + dead + ".1.part";
  const std::string unlike = ".ZP#51.CFG." + dead + ".part", plain = "NOTE." + dead + ".0.part";
  for (const std::string& name : {stale, otherName, running, unlike, plain}) Put(name, "t");
  std::filesystem::create_directory(dir_ / folder);
  std::filesystem::create_symlink(dir_ / "ZP#51.EXE", dir_ / (".L." + dead + ".0.part"));
  Machine m(Config());
  EXPECT_TRUE(m.DosClose(*m.DosCreate("NEW.TXT")));
  EXPECT_EQ(Others(dir_, {"ZP#51.EXE", "sub", "NEW.TXT", running, unlike, plain, folder,
                          ".L." + dead + ".0.part"}),
            std::vector<std::string>{});
}

// The stamp tells a replaced file from the one opened before.
TEST_F(DosFiles, StampTellsAReplacedFile) {
  Machine m(Config());
  const uint16_t first = *m.DosOpen("ZP#51.EXE");
  const auto before = m.DosStamp(first);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->size, 10u);
  m.DosClose(first);
  const uint16_t same = *m.DosOpen("ZP#51.EXE");
  EXPECT_EQ(m.DosStamp(same), before);
  m.DosClose(same);
  Put("ZP#51.NEW", "0123456789");
  std::filesystem::rename(dir_ / "ZP#51.NEW", dir_ / "ZP#51.EXE");
  const uint16_t replaced = *m.DosOpen("ZP#51.EXE");
  EXPECT_NE(m.DosStamp(replaced), before);
  m.DosClose(replaced);
  EXPECT_FALSE(m.DosStamp(99));
}

// A full disk cuts a write short, with the count DOS gives; the file is then
// not kept, and the older one stays whole.
TEST_F(DosFiles, FullDiskCutsWritesShortAndKeepsTheOlderFile) {
  Put("SAVE.TXT", "older");
  MachineConfig config = Config();
  config.diskFreeBytes = 5;
  Machine m(config);
  const uint8_t data[] = {1, 2, 3, 4};
  uint16_t h = *m.DosCreate("SAVE.TXT");
  EXPECT_EQ(m.DosWrite(h, data, 3), 3);
  EXPECT_EQ(m.DosWrite(h, data, 4), 2);
  EXPECT_EQ(m.DosWrite(h, data, 1), 0);
  EXPECT_FALSE(m.DosClose(h));
  EXPECT_EQ(Get("SAVE.TXT"), "older");
  // The dropped file's room is free again; a new file that does not fit is
  // not created at all.
  h = *m.DosCreate("NEW.TXT");
  EXPECT_EQ(m.DosWrite(h, data, 4), 4);
  EXPECT_EQ(m.DosWrite(h, data, 4), 1);
  EXPECT_FALSE(m.DosClose(h));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "NEW.TXT"));
  h = *m.DosCreate("FITS.TXT");
  EXPECT_EQ(m.DosWrite(h, data, 4), 4);
  EXPECT_TRUE(m.DosClose(h));
  EXPECT_EQ(Others(dir_, {"ZP#51.EXE", "sub", "SAVE.TXT", "FITS.TXT"}), std::vector<std::string>{});
}

// The kernel's own refusal: a file size limit cuts the write short as a
// full disk does (EFBIG).
TEST_F(DosFiles, WriteRefusedByTheSystemIsCutShort) {
  Put("BIG.BIN", "older");
  Machine m(Config());
  const std::vector<uint8_t> data(2048, 0x41);
  std::optional<uint16_t> put;
  bool closed = true;
  {
    const zp::test::FileSizeLimit limit(1000);
    const uint16_t h = *m.DosCreate("BIG.BIN");
    put = m.DosWrite(h, data.data(), 2048);
    closed = m.DosClose(h);
  }
  EXPECT_EQ(put, 1000);
  EXPECT_FALSE(closed);
  EXPECT_EQ(Get("BIG.BIN"), "older");
  EXPECT_EQ(Others(dir_, {"ZP#51.EXE", "sub", "BIG.BIN"}), std::vector<std::string>{});
}

TEST_F(DosFiles, ProgramEndDropsCreatedFilesLeftOpen) {
  Put("SAVE.TXT", "older");
  Machine m(Config());
  const uint8_t data[] = {'x'};
  m.DosWrite(*m.DosCreate("SAVE.TXT"), data, 1);
  m.DosWrite(*m.DosCreate("NEW.TXT"), data, 1);
  EXPECT_THROW(m.DosExit(0), ProgramExit);
  EXPECT_EQ(Get("SAVE.TXT"), "older");
  EXPECT_EQ(Others(dir_, {"ZP#51.EXE", "sub", "SAVE.TXT"}), std::vector<std::string>{});
}

// No file is written through a link, nor over a device, FIFO or folder.
TEST_F(DosFiles, CreateRefusesLinksAndSpecialFiles) {
  const auto outside = dir_ / "sub";
  Put("sub/victim", "victim");
  std::filesystem::create_symlink("sub/victim", dir_ / "README.TXT");
  std::filesystem::create_symlink("../" + dir_.filename().string() + "/sub/victim",
                                  dir_ / "up.txt");
  std::filesystem::create_symlink("sub/new", dir_ / "DANGLING.TXT");
  std::filesystem::create_directory_symlink("sub", dir_ / "FOLDER");
  ASSERT_EQ(mkfifo((dir_ / "PIPE.TXT").c_str(), 0644), 0);
  Machine m(Config());
  for (const char* name :
       {"README.TXT", "readme.txt", "UP.TXT", "DANGLING.TXT", "FOLDER", "PIPE.TXT"})
    EXPECT_FALSE(m.DosCreate(name)) << name;
  EXPECT_EQ(Get("sub/victim"), "victim");
  EXPECT_FALSE(std::filesystem::exists(outside / "new"));
  // Reading through a link stays as it was.
  EXPECT_TRUE(m.DosOpen("README.TXT"));
}

TEST_F(DosFiles, OpenIsReadOnlyAndClosedHandlesAreRefused) {
  Machine m(Config());
  const uint16_t h = *m.DosOpen("ZP#51.EXE");
  const uint8_t data[] = {'x'};
  EXPECT_FALSE(m.DosWrite(h, data, 1));
  EXPECT_TRUE(m.DosClose(h));
  EXPECT_FALSE(m.DosClose(h));
  uint8_t c;
  EXPECT_FALSE(m.DosRead(h, &c, 1));
  EXPECT_EQ(Get("ZP#51.EXE"), "0123456789");
}

TEST_F(DosFiles, ClosingACreatedFileTellsTheHookItsPathOnce) {
  Put("zp51text.000", "old");
  Machine m(Config());
  FrontPanel panel(m);
  std::vector<std::filesystem::path> closed;
  panel.SetFileClosedHook([&](const std::filesystem::path& path) {
    closed.push_back(path);
    EXPECT_EQ(Get(path.filename().string()), "new");  // written out before the hook runs
  });
  auto read = m.DosOpen("ZP#51.EXE");
  ASSERT_TRUE(read);
  EXPECT_TRUE(m.DosClose(*read));  // a file only read is not reported
  auto created = m.DosCreate("ZP51TEXT.000");
  ASSERT_TRUE(created);
  EXPECT_EQ(m.DosWrite(*created, reinterpret_cast<const uint8_t*>("new"), 3), 3);
  EXPECT_TRUE(m.DosClose(*created));
  EXPECT_FALSE(m.DosClose(*created));
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0], dir_ / "zp51text.000");  // the existing file's own spelling
}

TEST_F(DosFiles, MemoryBlocksRespectTheLimitAndAreReachable) {
  MachineConfig config = Config();
  config.dosParagraphLimit = 0x3000;
  Machine m(config);
  const auto a = m.DosAllocate(0x2000);
  ASSERT_TRUE(a);
  EXPECT_FALSE(m.DosAllocate(0x1001));  // DOS refuses a block of that size
  const auto b = m.DosAllocate(0x1000);
  ASSERT_TRUE(b);
  auto bytes = m.Conventional(*b, 0, 0x1000 * 16);
  ASSERT_EQ(bytes.size(), 0x10000u);
  bytes[0xFFFF] = 42;
  EXPECT_EQ(m.Conventional(static_cast<uint16_t>(*b + 0xFFF), 0xF, 1)[0], 42);
  EXPECT_TRUE(m.Conventional(*b, 0, 0x10001).empty());
  EXPECT_TRUE(m.DosFree(*a));
  EXPECT_FALSE(m.DosFree(*a));
  EXPECT_TRUE(m.DosAllocate(0x2000));
}

TEST_F(DosFiles, ExitCarriesTheCode) {
  Machine m(Config());
  try {
    m.DosExit(3);
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
}

}  // namespace
}  // namespace zp::machine
