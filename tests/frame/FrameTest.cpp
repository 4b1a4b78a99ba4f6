/*
 * Drives the reader's loops and file rules on a rig with a scripted mouse. The screen tests queue
 * clicks or mouse steps, run a loop and look at what it left: page number, status line, pointer,
 * pixels, palette. Clicks are handled in the order they were queued, so the last one must end the
 * loop: exit for the contents loop, the save button for save mode. The other tests check which
 * names a file entry may use and how the configuration record is read from the rig's folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "archive/Extraction.h"
#include "archive/OwnFileNames.h"
#include "frame/Configuration.h"
#include "frame/FileEntryName.h"
#include "frame/Program.h"
#include "music/Music.h"
#include "screen/Screen.h"
#include "tests/common/TablesOnlyRun.h"
#include "ui/Input.h"
#include "ui/SaveMode.h"
#include "ui/SaveName.h"

namespace zp::test {
namespace {

constexpr int kPrevX = 50, kNextX = 150, kSaveX = 360, kMusicX = 470, kExitX = 570, kBarY = 440;

// Runs the contents loop on `rig` after the queued clicks and one click on
// the exit button; returns the exit code.
int RunLoopThenExit(TablesOnlyRun& rig) {
  // Queued last, so the clicks before it are handled first. Save mode ignores the exit button, so
  // a test that enters it must leave it again before this click.
  rig.mouse.Click(kExitX, kBarY);
  return rig.UntilExit([&] { ContentsLoop(*rig.run); });
}

std::string Digits(const TablesOnlyRun& rig) {
  // Two characters from position 32 of the status line, where the page number stands, counted from
  // 1.
  return std::string(reinterpret_cast<const char*>(rig.run->ui.statusLine.data()) + 32, 2);
}

TEST(ContentsLoop, PageRules) {
  // Pages run from 0 to 7. Button 1 moves one page and button 2 goes all the way: from page 3,
  // next leads to 4 or to 7. At either end nothing happens.
  const struct {
    uint16_t start;
    int x;  // previous or next button
    uint16_t buttons;
    uint16_t page;
    bool redrawn;
  } cases[] = {
      {0, kPrevX, 1, 0, false}, {0, kPrevX, 2, 0, false}, {7, kNextX, 1, 7, false},
      {7, kNextX, 2, 7, false}, {3, kPrevX, 1, 2, true},  {3, kPrevX, 2, 0, true},
      {1, kPrevX, 2, 0, true},  {3, kNextX, 1, 4, true},  {3, kNextX, 2, 7, true},
      {6, kNextX, 2, 7, true},  {0, kNextX, 1, 1, true},
  };
  for (const auto& c : cases) {
    TablesOnlyRun rig;
    InitMouse(*rig.run);
    rig.run->ui.contentsPageNumber = c.start;
    // Drawing the page number would overwrite these, so an XX left in place proves that nothing
    // was redrawn.
    rig.run->ui.statusLine[32] = 'X';
    rig.run->ui.statusLine[33] = 'X';
    rig.mouse.Click(c.x, kBarY, c.buttons);
    EXPECT_EQ(RunLoopThenExit(rig), 0);
    EXPECT_EQ(rig.run->ui.contentsPageNumber, c.page) << "from page " << c.start;
    const std::string want = c.redrawn ? std::string{'0', static_cast<char>('1' + c.page)} : "XX";
    EXPECT_EQ(Digits(rig), want) << "from page " << c.start;
  }
}

TEST(ContentsLoop, HeadingsBlankEntriesAndMenuButtonDoNothing) {
  TablesOnlyRun rig;
  rig.tables->contents[2].kind = static_cast<uint8_t>(ItemKind::Heading);
  SetTitle(rig.tables->contents[2], "ROVATOK");
  rig.tables->contents[3].kind = 9;  // an unknown kind acts as a heading
  InitMouse(*rig.run);
  rig.run->ui.statusLine[32] = 'X';
  // Entry n stands on text row 6 + n, 16 pixels high, so entry 2 starts at y = 128; the 3 puts the
  // click inside the row.
  rig.mouse.Click(40, 16 * 8 + 3);   // entry 2
  rig.mouse.Click(40, 16 * 9 + 3);   // entry 3
  rig.mouse.Click(40, 16 * 10 + 3);  // entry 4, blank
  rig.mouse.Click(260, kBarY);       // MENÜ
  rig.mouse.Click(300, 60);          // above the grid
  EXPECT_EQ(RunLoopThenExit(rig), 0);
  EXPECT_EQ(rig.run->ui.statusLine[32], 'X');
  EXPECT_EQ(rig.run->ui.contentsPageNumber, 0);
}

// The fade starts from the colours on show: the contents colours, or any
// others the DAC holds (a picture's).
TEST(ExitProgram, FadesToBlackFromTheColoursOnShowSetsTextModeAndEndsWithZero) {
  for (const bool otherColours : {false, true}) {
    TablesOnlyRun rig;
    // Not zero, as a palette that is black from the start would prove nothing about the fade.
    rig.tables->masterPalette.fill(40);
    InitMouse(*rig.run);
    ShowMasterPalette(*rig.run);
    Palette shown = rig.tables->masterPalette;
    if (otherColours) {
      for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = static_cast<uint8_t>(i % 64);
      rig.run->screen.workingPalette = shown;
      LoadPalette(*rig.run);
      // Now only the DAC holds the other colours. The last check wants them in workingPalette,
      // where only a read of the DAC can have brought them back.
      rig.run->screen.workingPalette = rig.tables->masterPalette;
    }
    EXPECT_EQ(RunLoopThenExit(rig), 0);
    EXPECT_EQ(rig.Panel().VideoMode(), 3);
    for (uint8_t v : rig.Panel().Dac()) ASSERT_EQ(v, 0);
    EXPECT_EQ(rig.run->screen.workingPalette, shown) << otherColours;
  }
}

TEST(SaveMode, ExitIgnoredPagesTurnOneAtATimeAndStayAfterwards) {
  TablesOnlyRun rig;
  InitMouse(*rig.run);
  rig.mouse.Click(kSaveX, kBarY);     // enter save mode
  rig.mouse.Click(kExitX, kBarY);     // ignored
  rig.mouse.Click(kMusicX, kBarY);    // ignored
  // In the contents loop button 2 would jump to the last page; here the pages go 1, 2, 1, 2, 3.
  rig.mouse.Click(kNextX, kBarY, 2);  // one page, also with the right button
  rig.mouse.Click(kNextX, kBarY, 1);
  rig.mouse.Click(kPrevX, kBarY, 2);
  rig.mouse.Click(kNextX, kBarY, 1);
  rig.mouse.Click(kNextX, kBarY, 1);  // page 3
  bool sawSaveShape = false;
  rig.mouse.Click(kSaveX, kBarY);  // leave
  rig.mouse.onPoll = [&](machine::FrontPanel&) {
    if (rig.run->ui.pointerShape == &SaveModePointer) sawSaveShape = true;
  };
  EXPECT_EQ(RunLoopThenExit(rig), 0);
  EXPECT_TRUE(sawSaveShape);
  EXPECT_EQ(rig.run->ui.contentsPageNumber, 3);
  EXPECT_EQ(rig.run->ui.pointerShape, &NormalPointer);
}

TEST(SaveMode, NewShapeIsDrawnAtOnceAlsoAtTheLeftEdge) {
  for (int x : {0, 200}) {
    TablesOnlyRun rig;
    InitMouse(*rig.run);
    rig.mouse.steps = {{x, 300, 0}};
    PollMouse(*rig.run);
    ASSERT_EQ(rig.Pixel(static_cast<uint32_t>(x + 7), 309), 0xC5);  // the bar of the arrow
    // The new shape goes one pixel to the left of the old one, from 200 to 199, but not below 0.
    const uint32_t expectX = x == 0 ? 0 : static_cast<uint32_t>(x - 1);
    bool checked = false;
    int polls = 0;
    rig.mouse.onPoll = [&](machine::FrontPanel&) {
      if (++polls != 2) return;  // the first read of the event loop
      checked = true;
      // At the first read in save mode the disk stands one pixel to the left
      // (in place at the edge), drawn over the restored screen.
      EXPECT_EQ(rig.run->ui.pointerX, expectX) << "x " << x;
      EXPECT_EQ(rig.Pixel(expectX, 300), 0x06) << "x " << x;
      // At x = 0 this is the very pixel that held the arrow's bar, so 0 also shows that the arrow
      // was taken away first.
      EXPECT_EQ(rig.Pixel(expectX + 7, 309), 0) << "hub hole shows the screen, x " << x;
      EXPECT_EQ(rig.Pixel(expectX + 15, 300), 0x06) << "x " << x;
    };
    rig.mouse.steps = {{static_cast<int>(expectX), 300, 0}};
    rig.mouse.Click(kSaveX, kBarY);
    SaveMode(*rig.run);
    // Without this the test would pass if the second read never came.
    EXPECT_TRUE(checked);
    EXPECT_EQ(rig.run->ui.pointerShape, &NormalPointer);
  }
}

TEST(FileEntryName, TakesTwelveCharactersAndRefusesUnsafeNames) {
  // The first twelve characters of the title count, without the blanks at their end. They must
  // form a DOS name: up to eight characters, then at most one dot with one to three more, no blank
  // inside and no device name, with or without an extension. Two strings are split after a hex
  // escape, which would otherwise swallow the B.
  const struct {
    const char* title;
    const char* name;  // nullptr: refused
  } cases[] = {
      {"README.TXT                     ", "README.TXT"},
      {"ZP51.DOC    trailing text", "ZP51.DOC"},
      {"readme", "readme"},
      {"A{B}`~!@.#$%", "A{B}`~!@.#$%"},
      {"(X)&'^-_.TXT", "(X)&'^-_.TXT"},
      {"\x82T.\xFF\xFE", "\x82T.\xFF\xFE"},  // bytes above 127, as DOS takes them
      {"COM0", "COM0"},
      {"LPT10.TXT", "LPT10.TXT"},
      // Names DOS could never have created.
      {"ABCDEFGHIJKLMNOP", nullptr},
      {"ABCDEFGHI.TXT", nullptr},
      {"NAME.TEXT", nullptr},
      {"A.B.C", nullptr},
      {"NAME.", nullptr},
      {".bashrc", nullptr},
      {".TXT", nullptr},
      {"A B.TXT", nullptr},
      {"*", nullptr},
      {"?.TXT", nullptr},
      {"A\"B", nullptr},
      {"A+B", nullptr},
      {"A,B;C=D", nullptr},
      {"[A]<B>|", nullptr},
      {"$(touch X)", nullptr},
      {"CON", nullptr},
      {"con.txt", nullptr},
      {"Nul", nullptr},
      {"PRN.X", nullptr},
      {"AUX", nullptr},
      {"COM1", nullptr},
      {"com9.log", nullptr},
      {"LPT1", nullptr},
      {"LPT9.PRN", nullptr},
      {"", nullptr},
      {"../EVIL.TXT", nullptr},
      {"..", nullptr},
      {".", nullptr},
      {"DIR/FILE.TXT", nullptr},
      {"DIR\\FILE.TXT", nullptr},
      {"C:FILE.TXT", nullptr},
      {"A\x01"
       "B.TXT",
       nullptr},
      {"A\x7F"
       "B.TXT",
       nullptr},
      {"NAME..TXT", nullptr},
      // The reader's own files, in any case and padded.
      {"ZP#51.EXE", nullptr},
      {"zp#51.exe   ", nullptr},
      {"Zp#51.Cfg", nullptr},
      {"zp_51_1.s3m", nullptr},
      {"ZP_51_2.S3M ", nullptr},
      {"tables.bin", nullptr},
      {"TABLES.BIN", nullptr},
      {"ZP51TEXT.003", nullptr},
      {"zp51g270.pcx", nullptr},
      {"ZP51G999.PCX", nullptr},
      // Near them but not theirs.
      {"ZP#51.DOC", "ZP#51.DOC"},
      {"ZP_51_3.S3M", "ZP_51_3.S3M"},
      {"ZP51TEXT.TXT", "ZP51TEXT.TXT"},
      {"ZP51G27.PCX", "ZP51G27.PCX"},
      {"ZP51TEXT.00", "ZP51TEXT.00"},
      {"TABLES.BAK", "TABLES.BAK"},
  };
  for (const auto& c : cases) {
    ContentsEntry entry;
    SetTitle(entry, c.title);
    std::array<uint8_t, 13> name{};
    const bool ok = MakeFileEntryName(entry, name);
    if (c.name) {
      ASSERT_TRUE(ok) << c.title;
      EXPECT_STREQ(reinterpret_cast<const char*>(name.data()), c.name);
    } else {
      EXPECT_FALSE(ok) << c.title;
      // A refused title leaves an empty name, not half of one.
      EXPECT_EQ(name[0], 0);
    }
  }
}

TEST(OwnFileNames, CoverTheNamesTheReaderUses) {
  for (const char* name : {kProgramFileName, kModuleFile1, kModuleFile2, "ZP#51.CFG", "tables.bin"})
    EXPECT_TRUE(IsOwnFileName(name)) << name;
  // Saved items are named by entry number, so each possible number is tried for both kinds.
  for (unsigned n = 0; n < kContentsEntries; ++n) {
    EXPECT_TRUE(IsOwnFileName(SaveFileName(ItemKind::Article, n).data())) << n;
    EXPECT_TRUE(IsOwnFileName(SaveFileName(ItemKind::Picture, n).data())) << n;
  }
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TEST(ReadConfiguration, TakesTheRecordAsRead) {
  // The record is nine bytes: a music word, a chipset byte and three mode words, low byte first,
  // so 02 4F is read as 0x4F02. A short file leaves the rest at zero, as 01 00 1E 5F gives mode
  // 0x005F, and bytes after the ninth are ignored.
  const struct {
    std::vector<uint8_t> file;
    uint16_t music;
    uint8_t chipset;
    std::array<uint16_t, 3> modes;
  } cases[] = {
      {{0x01, 0x00, 0x01, 0x02, 0x4F, 0x02, 0x4F, 0x02, 0x4F}, 1, 1, {0x4F02, 0x4F02, 0x4F02}},
      {{0x00, 0x00, 0x03, 0x2E, 0x00, 0x2F, 0x00, 0x30, 0x00}, 0, 3, {0x2E, 0x2F, 0x30}},
      {{0x01, 0x00, 0x1E, 0x5F}, 1, 30, {0x005F, 0, 0}},  // short, code above 21
      {{0x02}, 2, 0, {0, 0, 0}},
      {{}, 0, 0, {0, 0, 0}},
      {{0x01, 0x00, 0x01, 0x01, 0x01, 0x00, 0x01, 0x03, 0x01, 0xAA, 0xBB},
       1,
       1,
       {0x0101, 0x0100, 0x0103}},
  };
  for (const auto& c : cases) {
    TablesOnlyRun rig(false);
    WriteFile(rig.dir.Path() / "ZP#51.CFG", c.file);
    WriteFile(rig.dir.Path() / "ZP_51_1.S3M", {1});
    WriteFile(rig.dir.Path() / "ZP_51_2.S3M", {2});
    // Set beforehand, so that the 0 checked below has to come from ReadConfiguration.
    rig.run->music.musicPlaying = 1;
    ReadConfiguration(*rig.run);
    EXPECT_EQ(rig.run->music.musicEnabled, c.music);
    EXPECT_EQ(rig.run->music.musicPlaying, 0);
    EXPECT_EQ(rig.run->screen.chipset, c.chipset);
    EXPECT_EQ(rig.run->screen.modeWords, c.modes);
    EXPECT_EQ(rig.console, "") << "nothing is printed when all files are there";
  }
}

TEST(ReadConfiguration, WithoutVgaPrintsMessageAndEndsWithOne) {
  TablesOnlyRun rig(false, [](machine::MachineConfig& c) { c.hasVga = false; });
  // A complete record, so the run does not stop at the first-run question and the missing VGA is
  // what ends it.
  WriteFile(rig.dir.Path() / "ZP#51.CFG", {1, 0, 1, 2, 0x4F, 2, 0x4F, 2, 0x4F});
  EXPECT_EQ(rig.UntilExit([&] { ReadConfiguration(*rig.run); }), 1);
  EXPECT_NE(rig.console.find("Hová rejtetted el a VGA kártyád? Nem találom!!!"), std::string::npos)
      << rig.console;
  EXPECT_NE(rig.console.find("Használd a karakteres olvasót:  VUVUDUZA.EXE"), std::string::npos);
}

TEST(FirstRunSetup, ClosingAtTheQuestionEndsWithZeroAndNoFile) {
  TablesOnlyRun rig(false);
  // Asked for before the run starts, so the question ends the program instead of waiting for a
  // key. It comes up because no ZP#51.CFG was written.
  rig.Panel().RequestClose();
  EXPECT_EQ(rig.UntilExit([&] { ReadConfiguration(*rig.run); }), 0);
  EXPECT_NE(rig.console.find("┌─────"), std::string::npos) << rig.console;
  EXPECT_NE(rig.console.find("AKARSZ ZENÉT? (I/N)"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(rig.dir.Path() / "ZP#51.CFG"));
}

}  // namespace
}  // namespace zp::test
