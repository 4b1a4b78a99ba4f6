// zp51-headless as a user runs it: its exit codes for bad input, and a first
// run of the reader on the demo issue when the build has made one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;

class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = ZP51_HEADLESS_TOOL;
    demo_ = fs::path(ZP51_DEMO_DIR) / "ZP#51.EXE";
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs the tool in the test's folder; stdout and stderr go to files.
  int Run(const std::string& arguments) {
    const std::string command = "cd '" + dir_.string() + "' && '" + tool_.string() + "' " +
                                arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path tool_, demo_;
  zp::test::TempDir temp_;
  fs::path dir_ = temp_.Path();
};

TEST_F(Executable, BadInputEndsWithCode2BeforeTheProgramStarts) {
  Write("good.zps", "wait 1\n");
  Write("bad.zps", "wait 1\n# fine\nfly 3\n");
  Write("NOTABLES.EXE", "MZ nothing here");
  EXPECT_EQ(Run("--program MISSING.EXE good.zps"), 2);
  EXPECT_EQ(Run("--program NOTABLES.EXE good.zps"), 2);
  EXPECT_NE(Read("err.txt").find("NOTABLES.EXE"), std::string::npos);
  EXPECT_EQ(Run("--program NOTABLES.EXE bad.zps"), 2);
  EXPECT_NE(Read("err.txt").find(":3:"), std::string::npos) << Read("err.txt");
  EXPECT_EQ(Run("--adapter cga good.zps"), 2);
  EXPECT_EQ(Run("missing.zps"), 2);
}

TEST_F(Executable, FindsTheIssueThroughDirOrSaysWhereItLooked) {
  Write("good.zps", "wait 1\n");
  // No issue here or beside the tool: one line naming both folders, code 1,
  // and nothing written (the trace is not even begun).
  EXPECT_EQ(Run("--trace trace.txt good.zps"), 1);
  const std::string err = Read("err.txt");
  EXPECT_NE(err.find(dir_.string()), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(fs::exists(dir_ / "trace.txt"));
  EXPECT_EQ(Run("--dir nowhere good.zps"), 1);

  EXPECT_EQ(Run("--version"), 0);
  EXPECT_NE(Read("out.txt").find("zp51-headless (zp51) "), std::string::npos);
  EXPECT_EQ(Run("-h"), 0);
  EXPECT_NE(Read("out.txt").find("--dir DIR"), std::string::npos);

  if (!fs::exists(demo_)) GTEST_SKIP() << "no demo issue in this build";
  fs::create_directories(dir_ / "issue");
  fs::copy_file(demo_, dir_ / "issue" / "ZP#51.EXE");
  Write("issue/ZP#51.CFG", std::string("\x00\x00\x01\x02\x4F\x02\x4F\x02\x4F", 9));
  // The program runs in the issue's folder; the script's captures stay here.
  Write("tour.zps", "idle\nclick 320 240\nidle\nkey RIGHT\nidle\nshot two.png\n");
  EXPECT_EQ(Run("--quiet --dir issue tour.zps"), 0) << Read("err.txt");
  EXPECT_TRUE(fs::exists(dir_ / "two.png"));
  EXPECT_TRUE(fs::exists(dir_ / "issue" / "ZP_51_1.S3M"));
  EXPECT_FALSE(fs::exists(dir_ / "ZP_51_1.S3M"));
}

TEST_F(Executable, FirstRunOfTheDemoIssueChoosesVesaAndReachesTheContents) {
  if (!fs::exists(demo_)) GTEST_SKIP() << "no demo issue in this build";
  fs::copy_file(demo_, dir_ / "ZP#51.EXE");
  Write("tour.zps",
        "idle\nkey i\nidle\ntext menu.txt\nkey 1\nidle\nclick 320 240\nidle\n"
        "shot contents.png\nclick 580 448\ntext end.txt\n");
  EXPECT_EQ(Run("--quiet --trace trace.txt tour.zps"), 0) << Read("err.txt");
  EXPECT_NE(Read("menu.txt").find("Choose a VGA card: 0. PARADISE P1024"), std::string::npos);
  const std::string config = Read("ZP#51.CFG");
  ASSERT_EQ(config.size(), 9u);
  EXPECT_EQ(config, std::string("\x01\x00\x01\x02\x4F\x02\x4F\x02\x4F", 9));
  const std::string png = Read("contents.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ((static_cast<uint8_t>(png[18]) << 8) | static_cast<uint8_t>(png[19]), 640);
  EXPECT_EQ((static_cast<uint8_t>(png[22]) << 8) | static_cast<uint8_t>(png[23]), 480);
  const std::string trace = Read("trace.txt");
  EXPECT_NE(trace.find("int10 ax=4F02 bx=0101"), std::string::npos);
  EXPECT_NE(trace.find("dos exit 0"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "ZP_51_1.S3M"));
}

// The music renders the same samples on every run: two first runs of the
// demo with music on give the same WAV file byte for byte.
TEST_F(Executable, TheMusicIsTheSameOnEveryRun) {
  if (!fs::exists(demo_)) GTEST_SKIP() << "no demo issue in this build";
  Write("tour.zps", "idle\nkey i\nidle\nkey 1\nidle\nclick 320 240\nidle\nwait 900\n");
  for (const char* run : {"a", "b"}) {
    fs::create_directories(dir_ / run);
    fs::copy_file(demo_, dir_ / run / "ZP#51.EXE");
    EXPECT_EQ(Run(std::string("--quiet --dir ") + run + " --wav " + run + ".wav tour.zps"), 0)
        << Read("err.txt");
  }
  const std::string first = Read("a.wav");
  EXPECT_GT(first.size(), 44u + 4u * 48000u * 12u);  // the tune for more than 12 seconds
  EXPECT_TRUE(first == Read("b.wav"));
}

}  // namespace
