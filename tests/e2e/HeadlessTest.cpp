// The reader under zp51-headless: scripts in, exit codes, memory dumps and
// files out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ReaderRun.h"
#include "archive/TableBlock.h"
#include "archive/Tables.h"
#include "ui/ButtonArt.h"
#include "ui/Input.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string stdoutText;
};

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = HeadlessTool();
    if (binary_.empty() || !fs::exists(binary_)) GTEST_SKIP() << "zp51-headless is not built";
    // A reader image that carries the issue's tables, with the archive behind it.
    std::vector<uint8_t> image(EmbeddedTableBlock().begin(), EmbeddedTableBlock().end());
    ASSERT_TRUE(PatchTablesInImage(image, issue.rig.tables));
    const std::vector<uint8_t>& archive = issue.rig.archive;
    image.insert(image.end(), archive.begin(), archive.end());
    std::ofstream(issue.Dir() / "ZP#51.EXE", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
  }

  Outcome Run(const std::string& script, const std::string& options = "--quiet") {
    std::ofstream(issue.Dir() / "script.txt") << script;
    const std::string command = "cd '" + issue.Dir().string() + "' && '" + binary_.string() + "' " +
                                options + " script.txt 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.stdoutText.append(buffer, n);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }

  // A run that ends with `code` having written `message` to its output.
  Outcome RunShowing(const std::string& script, const std::string& options, int code,
                     const std::string& message) {
    const Outcome o = Run(script, options);
    EXPECT_EQ(o.exitCode, code);
    EXPECT_NE(o.stdoutText.find(message), std::string::npos) << o.stdoutText;
    return o;
  }

  std::vector<uint8_t> Dump(const std::string& name) { return ReadBytes(issue.Dir() / name); }

  SmallIssue issue;
  fs::path binary_;
};

// The first start-up picture takes no input; the second waits for a click.
constexpr const char* kLeaveStart = "idle\nclick 600 470\nidle\n";

TEST_F(Headless, ContentsPageButtonsAndPointerPixelByPixel) {
  issue.WriteConfig();
  const Outcome o = Run(std::string(kLeaveStart) +
                        "move 300 150\nidle\nmem page1.bin\n"
                        "click 160 418\nidle\nmem page2.bin\n"
                        "click 576 440\n");
  ASSERT_EQ(o.exitCode, 0) << o.stdoutText;
  const std::vector<uint8_t> page1 = Dump("page1.bin");
  ASSERT_EQ(page1.size(), 327680u);
  // The six buttons in their normal look.
  for (int b = 1; b <= kButtonCount; ++b) {
    const ButtonImage& image = *NormalButtonImage(b);
    for (uint32_t r = 0; r < kButtonHeight; ++r) {
      for (uint32_t c = 0; c < kButtonWidth; ++c) {
        ASSERT_EQ(page1[640 * (kButtonTop + r) + ButtonLeft(b) + c], image[r * kButtonWidth + c])
            << "button " << b << " row " << r << " column " << c;
      }
    }
  }
  // The pointer over the background.
  for (uint32_t r = 0; r < 16; ++r) {
    for (uint32_t c = 0; c < 16; ++c) {
      const std::size_t at = 640 * (150 + r) + 300 + c;
      const uint8_t shape = NormalPointer[r * 16 + c];
      ASSERT_EQ(page1[at], shape ? shape : issue.rig.background[at])
          << "row " << r << " column " << c;
    }
  }
  EXPECT_EQ(page1[640 * 150 + 300], 0xC5);
  EXPECT_EQ(page1[640 * 151 + 301], 0xFE);
  // The status line: "01", then "02" after the next button.
  auto digits = [&](const std::vector<uint8_t>& mem) {
    return ShownPageDigits(mem, issue.rig.background);
  };
  EXPECT_EQ(digits(page1), "01");
  EXPECT_EQ(digits(Dump("page2.bin")), "02");
}

TEST_F(Headless, ExitButtonFadesToBlack) {
  issue.WriteConfig();
  const Outcome o = Run(std::string(kLeaveStart) + "click 576 440\nclose\ndac end.dac\n");
  EXPECT_EQ(o.exitCode, 0) << o.stdoutText;
  const std::vector<uint8_t> dac = Dump("end.dac");
  ASSERT_EQ(dac.size(), 768u);
  for (uint8_t v : dac) ASSERT_EQ(v, 0);
}

TEST_F(Headless, NoMouseMessageThenAKey) {
  issue.WriteConfig();
  const Outcome o = RunShowing("idle\nkey ENTER\n", "--no-mouse", 0,
                               "Nincs egér! (Lehet, hogy van, de nem találom!) ");
  EXPECT_NE(o.stdoutText.find("Használj MICROSOFT kompatibilis egeret!"), std::string::npos);
}

TEST_F(Headless, FirstRunThenNextRunAsksNothing) {
  issue.OnlyProgram();
  Outcome o = Run("idle\ntext setup.txt\nkey x\nidle\nkey i\nidle\ntext unpacked.txt\nkey 1\n" +
                  std::string(kLeaveStart) + "click 576 440\n");
  ASSERT_EQ(o.exitCode, 0) << o.stdoutText;
  const std::vector<uint8_t> setup = Dump("setup.txt");
  const std::string setupText(setup.begin(), setup.end());
  EXPECT_NE(setupText.find("AKARSZ ZENÉT? (I/N)"), std::string::npos) << setupText;
  EXPECT_NE(setupText.find("│                     SETUP                       │"),
            std::string::npos);
  EXPECT_EQ(Dump("ZP#51.CFG"),
            (std::vector<uint8_t>{0x01, 0x00, 0x01, 0x02, 0x4F, 0x02, 0x4F, 0x02, 0x4F}));
  EXPECT_EQ(Dump("ZP_51_1.S3M"), issue.rig.module1);
  EXPECT_EQ(Dump("ZP_51_2.S3M"), issue.rig.module2);

  o = Run(std::string(kLeaveStart) + "click 576 440\n", "");
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.stdoutText.find("AKARSZ"), std::string::npos) << o.stdoutText;
}

TEST_F(Headless, FirstRunWithoutVgaEndsWithOne) {
  issue.OnlyProgram();
  const Outcome o = RunShowing("idle\nkey n\nidle\n", "--no-vga", 1,
                               "Hová rejtetted el a VGA kártyád? Nem találom!!!");
  EXPECT_FALSE(fs::exists(issue.Dir() / "ZP#51.CFG"));
  EXPECT_TRUE(fs::exists(issue.Dir() / "ZP_51_1.S3M"));
}

TEST_F(Headless, SaveModeFiles) {
  issue.WriteConfig();
  auto click = [](int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nidle\n";
  };
  // Save mode pauses for a third of a second after each change of the
  // pointer, so every click waits for the program to read the mouse again.
  const Outcome o = Run(std::string(kLeaveStart) + click(368, 440) +
                        click(EntryX(kArticleEntry), EntryY(kArticleEntry)) +
                        click(EntryX(kPictureEntry), EntryY(kPictureEntry)) + click(576, 440) +
                        click(368, 440) + click(576, 440));
  EXPECT_EQ(o.exitCode, 0) << o.stdoutText;
  EXPECT_EQ(Dump("ZP51TEXT.001"), issue.articleText);
  EXPECT_EQ(Dump("ZP51G002.PCX"), issue.picture);
}

// How many lines of the trace file begin with `prefix`.
int CountLines(const std::vector<uint8_t>& trace, const std::string& prefix) {
  int count = 0;
  std::size_t start = 0;
  const std::string text(trace.begin(), trace.end());
  while (start < text.size()) {
    if (text.compare(start, prefix.size(), prefix) == 0) ++count;
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return count;
}

std::string At(unsigned entry) {
  return std::to_string(EntryX(entry)) + " " + std::to_string(EntryY(entry));
}

// A press held for 40 frames (two thirds of a second) where the pointer is.
std::string Hold(const std::string& button = "left", int frames = 40) {
  return "press " + button + "\nwait " + std::to_string(frames) + "\nrelease " + button +
         "\nidle\n";
}

// Each press is handled once, however long it is held: the work after a
// press in the contents grid takes no time here, so a held press must not
// count again.
TEST_F(Headless, HeldPressesAreHandledOnce) {
  struct Case {
    const char* what;
    bool music;
    std::string script;   // after the start-up pictures; the exit button follows
    std::string counted;  // trace lines that count how often the work was done
    int extra;            // how many of them the script should add
  };
  const std::string article = At(kArticleEntry);
  const Case cases[] = {
      {"a right press on a title opens the article once", false,
       "move " + article + "\n" + Hold("right"), "dos open ZP#51.EXE", 1},
      {"a right press on the text leaves the article; the entry below is not opened", false,
       "click " + article + "\nidle\nmove " + At(kPictureEntry) + "\n" + Hold("right"),
       "dos open ZP#51.EXE", 1},
      {"a held tune line starts the tune once", true,
       "click 472 440\nidle\nmove 100 278\n" + Hold("left", 300) + "click 472 440\nidle\n",
       "dos open ZP_51_2.S3M", 1},
      {"a held File entry writes its file once", false, "move " + At(kFileEntry) + "\n" + Hold(),
       "dos create README.TXT", 1},
      {"a held title in save mode is saved once", false,
       "click 368 440\nidle\nmove " + article + "\n" + Hold() + "click 368 440\nidle\n",
       "dos create ZP51TEXT.001", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    issue.WriteConfig(c.music);
    const Outcome base =
        Run(std::string(kLeaveStart) + "click 576 440\n", "--quiet --trace base.txt");
    ASSERT_EQ(base.exitCode, 0) << base.stdoutText;
    const Outcome o =
        Run(std::string(kLeaveStart) + c.script + "click 576 440\n", "--quiet --trace held.txt");
    ASSERT_EQ(o.exitCode, 0) << o.stdoutText;
    EXPECT_EQ(CountLines(Dump("held.txt"), c.counted) - CountLines(Dump("base.txt"), c.counted),
              c.extra);
  }
}

// A press and release within one frame (a tap) is seen: past the second
// start-up picture, then on a title, which opens the article.
TEST_F(Headless, TapsAreNotLost) {
  issue.WriteConfig();
  const Outcome o = Run("idle\ntap 600 470\nidle\nmem contents.bin\ntap " + At(kArticleEntry) +
                        "\nidle\nmem article.bin\ntap 264 440\nidle\nmem back.bin\n"
                        "tap 576 440 right\n");
  EXPECT_EQ(o.exitCode, 0) << o.stdoutText;
  // The contents page (01), the article (its own status line), the contents again.
  auto digits = [&](const char* name) { return ShownPageDigits(Dump(name), issue.rig.background); };
  EXPECT_EQ(digits("contents.bin"), "01");
  EXPECT_NE(digits("article.bin"), "01");
  EXPECT_EQ(digits("back.bin"), "01");
}

}  // namespace
}  // namespace zp::test
