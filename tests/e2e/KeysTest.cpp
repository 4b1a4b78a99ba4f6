// The reader's keys and wheel in whole runs: each does what its click does on
// the screen in use, and the first-run setup takes its keys as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaderRun.h"
#include "machine/BiosKeys.h"

namespace zp::test {
namespace {

constexpr uint16_t kLeft = zp::machine::kKeyLeft, kRight = zp::machine::kKeyRight;
constexpr uint16_t kPageUp = zp::machine::kKeyPageUp, kPageDown = zp::machine::kKeyPageDown;
constexpr uint16_t kHome = zp::machine::kKeyHome, kEnd = zp::machine::kKeyEnd,
                   kEsc = zp::machine::kKeyEscape;
constexpr uint16_t kSpace = zp::machine::kKeySpace, kM = zp::machine::KeyOfCharacter('m');

class Keys : public ::testing::Test {
 protected:
  SmallIssue issue;
  RunScript script;
  std::vector<std::string> seen;

  void LeaveStartPicture() { script.Click(600, 470); }
  // A press seen by one mouse read only: the screen it opens does not take
  // the same press again.
  void Tap(int x, int y) {
    script.Move(x, y, 1);
    script.Move(x, y, 0);
  }
  void Look() {
    script.Call([&](machine::FrontPanel& panel) {
      seen.push_back(ShownPageDigits(panel, issue.rig.background));
    });
  }
  void Wheel(int steps) {
    script.Call([steps](machine::FrontPanel& panel) { panel.TurnMouseWheel(steps); });
  }
};

TEST_F(Keys, TurnContentsPagesLikeThePageButtons) {
  issue.WriteConfig();
  LeaveStartPicture();
  for (uint16_t key : {kRight, kSpace, kPageDown, kLeft, kPageUp, kEnd, kHome, kEsc}) {
    script.Key(key);
    Look();
  }
  Wheel(1);
  Look();
  Wheel(-1);
  Look();
  script.Key(0x1769);  // i: no click of its own, nothing happens
  Look();
  const RunResult r = RunReaderOn(issue, script);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"02", "03", "04", "03", "02", "08", "01", "01", "02",
                                            "01", "01"}));
}

TEST_F(Keys, EscGoesBackWhereAClickGoesBack) {
  issue.WriteConfig();
  LeaveStartPicture();
  script.Click(EntryX(kArticleEntry), EntryY(kArticleEntry));
  Look();  // the article
  script.Key(kEsc);
  Look();  // the contents again
  Tap(EntryX(kPictureEntry), EntryY(kPictureEntry));
  script.Key(kRight);  // no click on a picture stands for it
  // Still the picture's palette.
  script.Call([&](machine::FrontPanel& panel) { EXPECT_EQ(panel.Dac()[3 * 200], 200 >> 2); });
  script.Key(kEsc);
  Look();
  script.Key(kM);
  Look();  // the music menu
  script.Key(kEsc);
  Look();
  script.Click(kSaveX, kButtonY);
  script.Call([](machine::FrontPanel&) {});  // the pointer shows its new shape
  script.Key(kRight);                        // save mode turns pages too
  Look();
  script.Key(kEsc);  // leaves save mode
  script.Call([](machine::FrontPanel&) {});
  script.Key(kLeft);
  Look();
  script.Click(EntryX(kArticleEntry), EntryY(kArticleEntry));
  script.Key(kM);    // the music menu from the article
  script.Key(kM);    // and closed with its own button
  script.Key(kEsc);  // the article's Esc again
  Look();
  const RunResult r = RunReaderOn(issue, script);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_NE(seen[0], "01");
  EXPECT_EQ(seen[1], "01");
  EXPECT_EQ(seen[2], "01");
  EXPECT_EQ(seen[3], "??");
  EXPECT_EQ(seen[4], "01");
  EXPECT_EQ(seen[5], "02");
  EXPECT_EQ(seen[6], "01");
  EXPECT_EQ(seen[7], "01");
  EXPECT_FALSE(std::filesystem::exists(issue.Dir() / "ZP51TEXT.001"));
}

TEST_F(Keys, FirstRunSetupPassesOverCursorKeys) {
  issue.OnlyProgram();
  // In the chipset menu the scan codes of Left, PgUp and Home would read as
  // K, I and G, three chipsets; the setup never sees them.
  for (uint16_t key : {kLeft, kPageUp, kHome, kEnd}) script.Key(key);
  script.Key('n');
  for (uint16_t key : {kLeft, kPageUp, kHome}) script.Key(key);
  script.Key('1');
  LeaveStartPicture();
  const RunResult r = RunReaderOn(issue, script);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadBytes(issue.Dir() / "ZP#51.CFG"),
            (std::vector<uint8_t>{0x00, 0x00, 0x01, 0x02, 0x4F, 0x02, 0x4F, 0x02, 0x4F}));
}

}  // namespace
}  // namespace zp::test
