/*
 * Checks that the body of the background picture is copied from a program file into extended
 * memory, restored from there to the screen, and released once. ProgramFolder writes a file of
 * known bytes and stores its offsets in the rig's tables, so the rig must exist before
 * WriteProgram, and the fill must follow it. The tests then read the console text, the traced XMS
 * and DOS calls and the display memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/BackgroundStore.h"
#include "screen/Screen.h"
#include "tests/common/ExitCode.h"
#include "tests/common/TempDir.h"
#include "tests/screen/TracedRun.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;
constexpr uint32_t kBody = 307200;
const std::string kShortage =
    "You have NO enough XMS!\r\n"
    "You must have at least 305 KByte free extended memory in one block!\r\n";

// The ten 32 KB pieces of the body differ at equal offsets, so a piece put in the wrong place
// shows: bit 7 flips between the two halves of a bank, and 0, 29, 58, 87 or 116 marks the bank.
uint8_t BodyByte(uint32_t k) { return uint8_t(k ^ (k >> 8) ^ (k >> 16) * 29); }

// A program file whose archive ends with the background picture: 816 bytes
// of picture headers and colour map, the body chunk's 8-byte header, the body.
struct ProgramFolder {
  void WriteProgram(IssueTables& tables) {
    std::vector<uint8_t> file(1000, 0x90);  // the program itself
    const std::size_t archiveStart = file.size();
    file.resize(file.size() + 500, 0x11);  // other items
    const std::size_t item = file.size();
    file.resize(file.size() + 816 + 8, 0x22);
    for (uint32_t k = 0; k < kBody; ++k) file.push_back(BodyByte(k));
    std::ofstream(dir / "ZP#51.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // Counted back from the end of the file, hence negative: 309524 bytes less the 1000 before the
    // archive gives -308524. The picture's own offset counts forward from the archive start and is
    // 500.
    tables.offsets.archiveStartFromEnd = -int32_t(file.size() - archiveStart);
    tables.offsets.backgroundPicture = uint32_t(item - archiveStart);
  }
  // Must stay above dir, whose initialiser reads it.
  TempDir temp;
  fs::path dir = temp.Path();
};

machine::MachineConfig Config(const fs::path& dir, uint32_t freeKb, uint32_t largestKb) {
  machine::MachineConfig config = QuietConfig();
  config.directory = dir;
  config.xmsFreeKb = freeKb;
  config.xmsLargestKb = largestKb;
  return config;
}

int ExitCode(TracedRun& rig) {
  return ExitCodeOf([&] { FillBackgroundStore(*rig.run); });
}

TEST(BackgroundStore, FillsWithTenMarksAndRestoresTheBodyInTenMoves) {
  ProgramFolder issue;
  TracedRun rig(Config(issue.dir, 302, 302));
  issue.WriteProgram(*rig.tables);
  rig.StartTrace();
  FillBackgroundStore(*rig.run);
  EXPECT_EQ(rig.console.substr(0, 27), "XMS init OK.\r\nXMS filling: ");
  EXPECT_EQ(rig.Lines("dos putc").size(), 10u);
  EXPECT_EQ(rig.Lines("dos putc E9").size(), 10u);
  EXPECT_TRUE(rig.run->screen.backgroundAllocated);

  rig.UseChipset(1);
  zp::Run& run = *rig.run;
  FillRectangle(run, 0, 480, 640, 32, 0x99);  // the hidden rows stay as they are
  SelectBank(run, 2);
  rig.StartTrace();
  RestoreBackground(run);
  const auto moves = rig.Lines("xms ah=0B");
  ASSERT_EQ(moves.size(), 10u);
  // 307200 bytes make nine moves of 32768 and a last one of 12288. Even moves go to the lower half
  // of the window at A000:0000, odd ones to the upper half at A000:8000.
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const std::string length = i == 9 ? "len=12288 " : "len=32768 ";
    EXPECT_NE(moves[i].find(length), std::string::npos) << moves[i];
    EXPECT_NE(moves[i].find(i % 2 ? "dst=0000:A0008000" : "dst=0000:A0000000"), std::string::npos)
        << moves[i];
    EXPECT_NE(moves[i].find("ax=0001"), std::string::npos) << moves[i];
  }
  const auto& vram = rig.Panel().DisplayMemory();
  for (uint32_t k = 0; k < kBody; ++k) ASSERT_EQ(vram[k], BodyByte(k)) << k;
  for (uint32_t k = kBody; k < machine::kDisplayMemorySize; ++k) ASSERT_EQ(vram[k], 0x99) << k;
  // The last two moves write bank 4, so bank 0 here means the restore switches back at its end.
  // The record still says 2, so a SelectBank for bank 2 would be skipped until InvalidateBank is
  // called.
  EXPECT_EQ(rig.Panel().CurrentBank(), 0u);
  EXPECT_EQ(run.screen.currentBank, 2);  // left stale for the caller

  rig.StartTrace();
  FreeBackgroundStore(run);
  FreeBackgroundStore(run);
  EXPECT_EQ(rig.Lines("xms").size(), 1u);
  EXPECT_EQ(rig.Lines("xms ah=0A").size(), 1u);
}

TEST(BackgroundStore, TooLittleExtendedMemoryEndsWithCodeOne) {
  struct Case {
    uint32_t freeKb, largestKb;
  };
  // One block must hold it all: 301 KB fails even with 16384 KB free in total, while 302 KB is
  // enough in the test above.
  for (const Case& c : {Case{301, 301}, Case{16384, 301}}) {
    ProgramFolder issue;
    TracedRun rig(Config(issue.dir, c.freeKb, c.largestKb));
    issue.WriteProgram(*rig.tables);
    rig.StartTrace();
    EXPECT_EQ(ExitCode(rig), 1) << c.freeKb;
    EXPECT_EQ(rig.console, "XMS init OK.\r\nXMS filling: " + kShortage);
    EXPECT_FALSE(rig.run->screen.backgroundAllocated);
    EXPECT_TRUE(rig.Lines("dos open").empty());
    FreeBackgroundStore(*rig.run);
    EXPECT_TRUE(rig.Lines("xms ah=0A").empty());
  }
}

TEST(BackgroundStore, NoDriverEndsWithCodeOne) {
  machine::MachineConfig config = QuietConfig();
  config.hasXms = false;
  TracedRun rig(config);
  EXPECT_EQ(ExitCode(rig), 1);
  EXPECT_EQ(rig.console, "XMS init error!\r\n");
}

TEST(BackgroundStore, MissingProgramFileTakesTheOrderlyExit) {
  ProgramFolder issue;
  TracedRun rig(Config(issue.dir, 400, 400));
  EXPECT_THROW(FillBackgroundStore(*rig.run), OrderlyExit);
  EXPECT_TRUE(rig.run->screen.backgroundAllocated);  // the exit frees it
}

}  // namespace
}  // namespace zp::test
