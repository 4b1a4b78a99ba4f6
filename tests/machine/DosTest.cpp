// DOS files in the current directory and DOS memory blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "machine/Machine.h"

namespace zp::machine {
namespace {

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zp-dos-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "sub");
    Put("ZP#51.EXE", "0123456789");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Put(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  MachineConfig Config() {
    MachineConfig config;
    config.directory = dir_;
    config.echoStdout = false;
    return config;
  }
  std::filesystem::path dir_;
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
  std::vector<std::filesystem::path> closed;
  m.SetFileClosedHook([&](const std::filesystem::path& path) {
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
