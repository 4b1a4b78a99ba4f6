#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "music/Music.h"
#include "screen/Text.h"
#include "tests/common/ExitCode.h"
#include "tests/common/HandMadeIssueRun.h"
#include "ui/Input.h"
#include "ui/MusicMenu.h"

namespace zp::test {
namespace {

constexpr int kLineX = 100;  // text column 12: inside the box, left half
int LineY(int row) { return row * 16 + 8; }

bool Audible(machine::ModulePlayer& player) {
  std::vector<int16_t> buffer(4800 * 2);
  player.Render(buffer.data(), 4800);
  return std::any_of(buffer.begin(), buffer.end(), [](int16_t s) { return s != 0; });
}

TEST(MusicMenu, SwitchingTunesFadesTheFirstAndStartsTheSecondAtItsOwnVolume) {
  HandMadeIssueRun rig;
  rig.Build();
  zp::Run& run = *rig.run;
  StartMusic(run, kModuleFile1);
  // The volume byte of the block in use at every frame, repeats dropped.
  std::vector<int> volumes;
  rig.front.everyFrame = [&](machine::FrontPanel&) {
    if (!run.music.moduleLoaded) return;
    const int volume = ModuleBlock(run)[0x30];
    if (volumes.empty() || volumes.back() != volume) volumes.push_back(volume);
  };
  rig.front.Click(kLineX, LineY(17), 1);
  rig.front.Click(kMusicX, kButtonY, 1);
  EXPECT_FALSE(rig.RunUntilScriptDone([&] { RunMusicMenu(run); }));

  std::vector<int> expected;
  for (int v = 64; v >= 0; --v) expected.push_back(v);
  expected.push_back(48);  // the second tune at its own global volume
  EXPECT_EQ(volumes, expected);
  EXPECT_TRUE(std::equal(rig.module2.begin(), rig.module2.end(), ModuleBlock(run).begin()));
  EXPECT_EQ(run.music.musicPlaying, 1);
  EXPECT_TRUE(Audible(rig.machine->Player()));
}

// Only the music button closes the menu; the other buttons, the credit and
// presses outside the lines change nothing. The music-off line stops, both
// mouse buttons alike, and left of the box counts as on the line.
TEST(MusicMenu, ChoicesAndIgnoredPresses) {
  HandMadeIssueRun rig;
  rig.Build();
  zp::Run& run = *rig.run;
  StartMusic(run, kModuleFile1);
  const uint16_t segment = run.music.moduleSegment;
  for (int x : {kPreviousX, kNextX, kMenuX, kSaveX, kExitX}) rig.front.Click(x, kButtonY, 1);
  rig.front.Click(400, LineY(16), 1);  // the credit of tune 1
  rig.front.Click(kLineX, LineY(14), 2);
  rig.front.Click(kLineX, LineY(18), 1);
  EXPECT_TRUE(rig.RunUntilScriptDone([&] { RunMusicMenu(run); }));
  EXPECT_EQ(run.music.musicPlaying, 1);
  EXPECT_EQ(run.music.moduleSegment, segment);

  rig.front.Click(20, LineY(15), 2);      // music off, left of the box
  rig.front.Click(kLineX, LineY(15), 1);  // again: nothing plays any more
  rig.front.Click(kMusicX, kButtonY, 2);
  EXPECT_FALSE(rig.RunUntilScriptDone([&] { RunMusicMenu(run); }));
  EXPECT_EQ(run.music.musicPlaying, 0);
  EXPECT_FALSE(Audible(rig.machine->Player()));
}

TEST(MusicMenu, MusicOffTakesChoicesSilently) {
  HandMadeIssueRun rig;
  rig.Build(true, /*musicEnabled=*/false);
  rig.front.Click(kLineX, LineY(16), 1);
  rig.front.Click(kLineX, LineY(17), 1);
  rig.front.Click(kMusicX, kButtonY, 1);
  EXPECT_FALSE(rig.RunUntilScriptDone([&] { RunMusicMenu(*rig.run); }));
  EXPECT_EQ(rig.run->music.musicPlaying, 0);
  EXPECT_FALSE(Audible(rig.machine->Player()));
}

TEST(MusicMenu, DeletedModuleEndsTheRunWhenChosen) {
  HandMadeIssueRun rig;
  rig.Build();
  StartMusic(*rig.run, kModuleFile1);
  std::filesystem::remove(rig.dir / "ZP_51_2.S3M");
  rig.front.Click(kLineX, LineY(17), 1);
  EXPECT_EQ(ExitCodeOf([&] { RunMusicMenu(*rig.run); }), 0);
  EXPECT_EQ(rig.run->music.musicPlaying, 0);
}

// The box as the reader shows it, drawn from its lines spelled out here.
TEST(MusicMenu, DrawsTheBox) {
  const std::string h58(58, '\xCD');
  const std::string d54(54, '\xC4');
  const std::vector<std::string> box = {
      "\xC9" + h58 + "\xBB",
      "\xBA" + std::string(18, ' ') + "== ZEPHYRILLON #51 ==" + std::string(19, ' ') + "\xBA",
      "\xBA" + std::string(58, ' ') + "\xBA",
      "\xBA" + std::string(24, ' ') + "ZENE-MEN\x9A" + std::string(25, ' ') + "\xBA",
      "\xBA" + std::string(58, ' ') + "\xBA",
      "\xBA \xDA" + d54 + "\xBF \xBA",
      "\xBA \xB3 \xFE Zene KI-kapcsol\xA0sa" + std::string(33, ' ') + "\xB3 \xBA",
      "\xBA \xB3 \xFE TUNE ONE" + std::string(10, ' ') +
          "from   by the zp51 test composer \xB3 \xBA",
      "\xBA \xB3 \xFE SECOND TUNE!" + std::string(6, ' ') +
          "from   by the zp51 test composer \xB3 \xBA",
      "\xBA \xC0" + d54 + "\xD9 \xBA",
      "\xC8" + h58 + "\xBC",
  };
  HandMadeIssueRun menu;
  menu.Build(false);
  menu.front.Click(kMusicX, kButtonY, 1);
  menu.Panel().SetMousePixel(600, 470);
  EXPECT_FALSE(menu.RunUntilScriptDone([&] { RunMusicMenu(*menu.run); }));

  HandMadeIssueRun expected;
  expected.Build(false);
  ClearToBackground(*expected.run);
  DrawButtonBar(*expected.run);
  for (std::size_t k = 0; k < box.size(); ++k) {
    ASSERT_EQ(box[k].size(), 60u) << k;
    DrawString(*expected.run, reinterpret_cast<const uint8_t*>(box[k].c_str()), 10,
               static_cast<uint8_t>(9 + k), 0x24);
  }
  const std::vector<uint8_t> a = menu.Screen();
  const std::vector<uint8_t> b = expected.Screen();
  EXPECT_TRUE(std::equal(a.begin(), a.begin() + 416 * 640, b.begin()));
}

}  // namespace
}  // namespace zp::test
