/*
 * Runs the whole reader on a small issue and checks its screen, console text, exit code and files.
 * Each test first prepares the directory, either with a configuration or with the program alone
 * for a first run, then queues its input and its checks, and only then starts the run. Nothing
 * queued happens before RunReaderOn, so the checks inside a script write to locals of the test,
 * which are compared after the run. The script must be used up by the end of a run, or RunReaderOn
 * itself reports a failure.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ReaderRun.h"
#include "machine/BiosKeys.h"

namespace zp::test {
namespace {

constexpr uint16_t kKeyEnter = zp::machine::kKeyEnter;
constexpr uint16_t kKeyEsc = zp::machine::kKeyEscape;
// Leaves the scan code at 0 and keeps the character in the low byte, so 'i' becomes 0x0069 and the
// script sends it as an ordinary key. The cast keeps a negative char from spreading into the high
// byte.
constexpr uint16_t KeyOf(char c) { return static_cast<uint8_t>(c); }

// A band position above a button: the pointer stays clear of its picture.
constexpr int kBandY = 418;

// Every test gets a new issue directory and an empty script. LeaveStartPicture only queues a
// click, so it has to stand at the right place among the other actions: after the setup keys on a
// first run, before anything aimed at the contents.
class ReaderRun : public ::testing::Test {
 protected:
  SmallIssue issue;
  RunScript script;

  // Past the second start-up picture.
  void LeaveStartPicture() { script.Click(600, 470); }
  std::string Digits(machine::FrontPanel& panel) {
    return ShownPageDigits(panel, issue.rig.background);
  }
  // A further run on the folder: past the start picture, then closed; it
  // ends with 0 and asks none of the set-up questions.
  RunResult NextRunAsksNothing() {
    // A script of its own, because the fixture's has been used up and still remembers the poll
    // count of the earlier machine.
    RunScript next;
    next.Click(600, 470);
    const RunResult r = RunReaderOn(issue, next);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.console.find("AKARSZ"), std::string::npos) << r.console;
    return r;
  }
  // Runs the reader with `adjust` taking a device away: it shows `message`
  // on the text screen and ends with `code`.
  RunResult RunShowing(const std::function<void(machine::MachineConfig&)>& adjust, int code,
                       const std::string& message) {
    // Uses the fixture's script, so keys needed to get past the message must be queued before this
    // is called.
    const RunResult r = RunReaderOn(issue, script, adjust);
    EXPECT_EQ(r.exitCode, code);
    EXPECT_NE(r.console.find(message), std::string::npos) << r.console;
    return r;
  }
};

TEST_F(ReaderRun, StartsOnPageOneOverTheBackgroundAndExitButtonFadesOut) {
  issue.WriteConfig();
  LeaveStartPicture();
  // Shows after the run that the check in the script was really reached.
  bool checked = false;
  script.Call([&](machine::FrontPanel& panel) {
    checked = true;
    EXPECT_TRUE(panel.GraphicsMode256());
    EXPECT_EQ(Digits(panel), "01");
    EXPECT_TRUE(BarShowsNormalButtons(panel.DisplayMemory()));
    EXPECT_EQ(panel.DisplayMemory()[640 * 20 + 300], issue.rig.background[640 * 20 + 300]);
  });
  script.Click(kExitX, kButtonY);
  const RunResult r = RunReaderOn(issue, script);
  EXPECT_TRUE(checked);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.videoMode, 3);
  // The fade must end with all 768 colour values at 0, not just with the switch back to text mode.
  for (uint8_t v : r.dac) ASSERT_EQ(v, 0);
}

TEST_F(ReaderRun, PageButtonsWithBothMouseButtons) {
  issue.WriteConfig();
  LeaveStartPicture();
  std::vector<std::string> seen;
  // Queues a look at the page number; `seen` fills during the run, in the order of the calls.
  auto look = [&] {
    script.Call([&](machine::FrontPanel& panel) { seen.push_back(Digits(panel)); });
  };
  // Left steps by one page and right jumps to the end: 01 to 02, 03, back to 01, on to 08, then 07
  // and 01 again.
  script.Click(kNextX, kBandY, 1);
  look();
  script.Click(kNextX, kBandY, 1);
  look();
  script.Click(kPreviousX, kBandY, 2);  // to the first page
  look();
  script.Click(kNextX, kBandY, 2);  // to the last page
  look();
  std::vector<uint8_t> before;
  // The pointer already rests on the button from the click before, so the picture taken here can
  // be compared whole with the one after the next clicks.
  script.Call([&](machine::FrontPanel& panel) {
    before.assign(panel.DisplayMemory().begin(), panel.DisplayMemory().end());
  });
  script.Click(kNextX, kBandY, 1);  // nothing past the last page
  script.Click(kNextX, kBandY, 2);
  script.Call([&](machine::FrontPanel& panel) {
    EXPECT_TRUE(std::equal(before.begin(), before.end(), panel.DisplayMemory().begin()))
        << "the last page was drawn again";
  });
  script.Click(kPreviousX, kBandY, 1);
  look();
  script.Click(kPreviousX, kBandY, 2);
  look();
  script.Call([&](machine::FrontPanel& panel) {
    before.assign(panel.DisplayMemory().begin(), panel.DisplayMemory().end());
  });
  script.Click(kPreviousX, kBandY, 1);  // nothing before the first page
  script.Call([&](machine::FrontPanel& panel) {
    EXPECT_TRUE(std::equal(before.begin(), before.end(), panel.DisplayMemory().begin()));
  });
  EXPECT_EQ(RunReaderOn(issue, script).exitCode, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"02", "03", "01", "08", "07", "01"}));
}

TEST_F(ReaderRun, HeadingAndBlankEntryChangeNothing) {
  issue.WriteConfig();
  LeaveStartPicture();
  std::vector<uint8_t> before;
  for (unsigned entry : {kHeadingEntry, kBlankEntry}) {
    // Moves the pointer there before the picture is taken; otherwise the pointer itself would make
    // the two screens differ.
    script.Move(EntryX(entry), EntryY(entry));
    script.Call([&](machine::FrontPanel& panel) {
      before.assign(panel.DisplayMemory().begin(), panel.DisplayMemory().end());
    });
    script.Click(EntryX(entry), EntryY(entry));
    // `entry` is captured by value because the loop is long over when the script runs; `before`
    // can be shared, as each round fills it anew.
    script.Call([&, entry](machine::FrontPanel& panel) {
      EXPECT_TRUE(std::equal(before.begin(), before.end(), panel.DisplayMemory().begin())) << entry;
    });
  }
  EXPECT_EQ(RunReaderOn(issue, script).exitCode, 0);
}

TEST_F(ReaderRun, WithoutMouseShowsMessageAndEndsAfterAKey) {
  issue.WriteConfig();
  // Answers the wait after the message, which counts as input reads like any other, so the script
  // is used up.
  script.Key(kKeyEnter);
  const RunResult r = RunShowing([](machine::MachineConfig& c) { c.hasMouse = false; }, 0,
                                 "\nNincs egér! (Lehet, hogy van, de nem találom!) \r\nHasználj "
                                 "MICROSOFT kompatibilis egeret!");
  EXPECT_EQ(r.videoMode, 3);
}

// Follows three starts on one directory: a full setup, a start with everything in place, and one
// with a module gone.
TEST_F(ReaderRun, FirstRunAsksUnpacksAndWritesTheConfiguration) {
  issue.OnlyProgram();
  script.Call([&](machine::FrontPanel&) {});
  script.Key(KeyOf('x'));  // ignored
  bool askedOnce = false;
  // Looks between the ignored key and the answer: the question must still stand, with no unpacking
  // begun.
  script.Call([&](machine::FrontPanel& panel) {
    const std::string screen = panel.TextConsole().ToUtf8();
    askedOnce = screen.find("AKARSZ ZENÉT? (I/N)") != std::string::npos &&
                screen.find("A zenék") == std::string::npos;
  });
  script.Key(KeyOf('i'));
  script.Key(KeyOf('1'));  // VESA in the chipset menu
  LeaveStartPicture();
  const RunResult first = RunReaderOn(issue, script);
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_TRUE(askedOnce);
  const std::string box = "              ┌" + [] {
    std::string s;
    // Added as a string, since the line character takes more than one byte in UTF-8.
    for (int i = 0; i < 49; ++i) s += "─";
    return s;
  }() + "┐\r\n";
  EXPECT_NE(first.console.find(box), std::string::npos) << first.console;
  EXPECT_NE(first.console.find("│                  ZEPHYRILLON                    │"),
            std::string::npos);
  EXPECT_NE(first.console.find(
                "\r\nA zenék kicsomagolása:\r\n1. modul  ....... OK!\r\n2. modul  ....... OK!\r\n"),
            std::string::npos);
  // The first byte is 1 because the music question was answered with 'i'.
  EXPECT_EQ(ReadBytes(issue.Dir() / "ZP#51.CFG"),
            (std::vector<uint8_t>{0x01, 0x00, 0x01, 0x02, 0x4F, 0x02, 0x4F, 0x02, 0x4F}));
  EXPECT_EQ(ReadBytes(issue.Dir() / "ZP_51_1.S3M"), issue.rig.module1);
  EXPECT_EQ(ReadBytes(issue.Dir() / "ZP_51_2.S3M"), issue.rig.module2);

  // The next start asks nothing and unpacks nothing.
  const RunResult second = NextRunAsksNothing();
  EXPECT_EQ(second.console.find("modul"), std::string::npos);

  // One module missing: both are written again.
  std::filesystem::remove(issue.Dir() / "ZP_51_2.S3M");
  // Cuts the module that is still there to 10 bytes. Getting it back whole proves that one missing
  // file makes the reader write both.
  std::filesystem::resize_file(issue.Dir() / "ZP_51_1.S3M", 10);
  const RunResult r3 = NextRunAsksNothing();
  EXPECT_NE(r3.console.find("2. modul  ....... OK!"), std::string::npos);
  EXPECT_EQ(ReadBytes(issue.Dir() / "ZP_51_1.S3M"), issue.rig.module1);
  EXPECT_EQ(ReadBytes(issue.Dir() / "ZP_51_2.S3M"), issue.rig.module2);
}

TEST_F(ReaderRun, FirstRunAnsweredNoStoresMusicOff) {
  issue.OnlyProgram();
  script.Key(KeyOf('N'));
  script.Key(KeyOf('1'));
  LeaveStartPicture();
  EXPECT_EQ(RunReaderOn(issue, script).exitCode, 0);
  const std::vector<uint8_t> cfg = ReadBytes(issue.Dir() / "ZP#51.CFG");
  // Stops the test here if the file is missing, as ReadBytes then gives an empty vector and the
  // indexing below would run past it.
  ASSERT_EQ(cfg.size(), 9u);
  EXPECT_EQ(cfg[0], 0);
  EXPECT_EQ(cfg[1], 0);
  // The modules are unpacked even when music is declined.
  EXPECT_TRUE(std::filesystem::exists(issue.Dir() / "ZP_51_1.S3M"));
}

// The order of the setup shows in what is left: the modules are unpacked before the missing VGA is
// noticed, while the configuration is not yet written. So the next start has to ask again.
TEST_F(ReaderRun, FirstRunWithoutVgaUnpacksThenEndsWithOneAndAsksAgain) {
  issue.OnlyProgram();
  script.Key(KeyOf('i'));
  RunShowing([](machine::MachineConfig& c) { c.hasVga = false; }, 1,
             "2. modul  ....... OK!\r\n\r\nHová rejtetted el a VGA kártyád? Nem találom!!!\r\n"
             "Használd a karakteres olvasót:  VUVUDUZA.EXE\r\n");
  EXPECT_FALSE(std::filesystem::exists(issue.Dir() / "ZP#51.CFG"));
  EXPECT_TRUE(std::filesystem::exists(issue.Dir() / "ZP_51_2.S3M"));

  // An empty script asks for the window to close at the first input read, which here is the music
  // question.
  RunScript again;
  const RunResult next = RunReaderOn(issue, again);  // closed at the question
  EXPECT_NE(next.console.find("AKARSZ ZENÉT? (I/N)"), std::string::npos);
  EXPECT_EQ(next.exitCode, 0);
}

TEST_F(ReaderRun, EscInTheChipsetMenuEndsWithoutAFile) {
  issue.OnlyProgram();
  script.Key(KeyOf('i'));
  script.Key(kKeyEsc);
  const RunResult r = RunReaderOn(issue, script);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.videoMode, 3);
  // No configuration is left behind, although the music question had been answered.
  EXPECT_FALSE(std::filesystem::exists(issue.Dir() / "ZP#51.CFG"));
}

// The number in a saved name is the entry's place in the whole contents, counted from 0: the
// article is 001 and the picture 002.
TEST_F(ReaderRun, SaveModeWritesDecodedItemsAndIgnoresTheExitButton) {
  issue.WriteConfig();
  LeaveStartPicture();
  script.Click(kSaveX, kButtonY);
  script.Click(EntryX(kArticleEntry), EntryY(kArticleEntry));
  script.Click(EntryX(kPictureEntry), EntryY(kPictureEntry));
  script.Click(EntryX(kHeadingEntry), EntryY(kHeadingEntry));
  script.Click(EntryX(kFileEntry), EntryY(kFileEntry));  // files are not saved
  script.Click(kExitX, kButtonY);                        // ignored in save mode
  // Outside save mode the right button would go to the last page; here it moves one page, hence
  // 02.
  script.Click(kNextX, kBandY, 2);                       // one page on
  script.Call([&](machine::FrontPanel& panel) { EXPECT_EQ(Digits(panel), "02"); });
  // Six steps from page 2 lead to page 8, which has index 7.
  for (int i = 0; i < 6; ++i) script.Click(kNextX, kBandY, 1);  // page 8
  // Entry 39 there is 7 * 40 + 39 = 319 in the whole contents, hence the name ZP51G319.PCX below.
  script.Click(EntryX(39), EntryY(39));
  script.Click(kSaveX, kButtonY);  // leave
  script.Click(kPreviousX, kBandY, 1);
  script.Call([&](machine::FrontPanel& panel) { EXPECT_EQ(Digits(panel), "07"); });
  // Works again now that save mode is off, and ends the run.
  script.Click(kExitX, kButtonY);
  const RunResult r = RunReaderOn(issue, script);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadBytes(issue.Dir() / "ZP51TEXT.001"), issue.articleText);
  // Makes sure that the expected text includes the closing 0x1A, so the comparison above covers
  // that byte as well.
  EXPECT_EQ(issue.articleText.back(), 0x1A);
  EXPECT_EQ(ReadBytes(issue.Dir() / "ZP51G002.PCX"), issue.picture);
  EXPECT_EQ(ReadBytes(issue.Dir() / "ZP51G319.PCX"), issue.lastPicture);
  // Number 000 would be the heading, which has nothing to save.
  EXPECT_FALSE(std::filesystem::exists(issue.Dir() / "ZP51TEXT.000"));
  EXPECT_FALSE(std::filesystem::exists(issue.Dir() / "README.TXT"));
}

TEST_F(ReaderRun, FileEntryIsWrittenHereAndUnsafeNamesAreRefused) {
  issue.WriteConfig();
  LeaveStartPicture();
  script.Click(EntryX(kFileEntry), EntryY(kFileEntry));
  // After writing the file the reader must be back on the contents, in graphics mode and with its
  // buttons drawn.
  script.Call([&](machine::FrontPanel& panel) {
    EXPECT_TRUE(panel.GraphicsMode256());
    EXPECT_EQ(Digits(panel), "01");
    EXPECT_TRUE(BarShowsNormalButtons(panel.DisplayMemory()));
  });
  script.Click(EntryX(kUnsafeFileEntry), EntryY(kUnsafeFileEntry));
  const RunResult r = RunReaderOn(issue, script);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadBytes(issue.Dir() / "README.TXT"), issue.fileItem);
  // The name climbs one directory, so the parent is checked, and then the issue's own directory in
  // case only the path part was dropped.
  EXPECT_FALSE(std::filesystem::exists(issue.Dir().parent_path() / "EVIL.TXT"));
  EXPECT_FALSE(std::filesystem::exists(issue.Dir() / "EVIL.TXT"));
}

// An issue from another builder may name a File entry after one of the
// reader's own files: clicking it does nothing, as for any other bad name.
TEST_F(ReaderRun, FileEntriesNamedAfterTheReadersOwnFilesAreRefused) {
  issue.WriteConfig();
  WriteBytes(issue.Dir() / "tables.bin", {1, 2, 3});
  WriteBytes(issue.Dir() / "ZP51TEXT.001", {4, 5, 6});
  // Several names differ in case from the files they stand for, so a comparison that minds case
  // would let them through.
  const char* names[] = {"zp#51.exe",  "ZP#51.CFG",    "ZP_51_1.S3M", "zp_51_2.s3m",
                         "TABLES.BIN", "ZP51TEXT.001", "ZP51G002.PCX"};
  // Files that do not exist read as empty, so a file newly written with content shows up as a
  // change just like an overwritten one.
  const auto own = [&] {
    std::vector<std::vector<uint8_t>> bytes;
    for (const char* name :
         {"ZP#51.EXE", "ZP#51.CFG", "ZP_51_1.S3M", "ZP_51_2.S3M", "tables.bin", "ZP51TEXT.001"})
      bytes.push_back(ReadBytes(issue.Dir() / name));
    return bytes;
  };
  const auto before = own();
  LeaveStartPicture();
  // The first place in the right-hand column; the seven names take 20 to 26, all on page 0.
  unsigned index = 20;
  for (const char* name : names) {
    ContentsEntry& entry = issue.rig.tables.contents[index];
    // Takes over the kind and offset of a working file entry, so that the name alone can be the
    // reason for a refusal. The run gets these tables from memory, so changing them after the
    // issue was built still counts.
    entry = issue.rig.tables.contents[kFileEntry];
    // Titles have a fixed length and are padded with spaces; the name is copied without its
    // closing zero and must fit.
    std::memset(entry.title.data(), ' ', entry.title.size());
    std::memcpy(entry.title.data(), name, std::strlen(name));
    script.Click(EntryX(index), EntryY(index));
    ++index;
  }
  script.Call([&](machine::FrontPanel& panel) { EXPECT_TRUE(panel.GraphicsMode256()); });
  script.Click(kExitX, kButtonY);
  EXPECT_EQ(RunReaderOn(issue, script).exitCode, 0);
  EXPECT_EQ(own(), before);
  // Checked apart from own(), whose list does not hold this name.
  EXPECT_FALSE(std::filesystem::exists(issue.Dir() / "ZP51G002.PCX"));
}

TEST_F(ReaderRun, ArticleOpensAndReturnsToTheContents) {
  issue.WriteConfig();
  LeaveStartPicture();
  script.Click(EntryX(kArticleEntry), EntryY(kArticleEntry));
  script.Call([&](machine::FrontPanel& panel) {
    // The article has no contents page number at that place, so anything but 01 means the contents
    // are gone.
    EXPECT_NE(Digits(panel), "01");
  });                                  // the article is on show
  script.Click(ButtonX(3), kButtonY);  // back to the contents
  script.Call([&](machine::FrontPanel& panel) { EXPECT_EQ(Digits(panel), "01"); });
  script.Click(EntryX(kPictureEntry), EntryY(kPictureEntry));
  script.Click(300, 300);  // leave the picture
  script.Call([&](machine::FrontPanel& panel) { EXPECT_EQ(Digits(panel), "01"); });
  EXPECT_EQ(RunReaderOn(issue, script).exitCode, 0);
}

}  // namespace
}  // namespace zp::test
