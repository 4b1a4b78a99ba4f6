#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "music/Music.h"
#include "tests/common/HandMadeIssueRun.h"
#include "tests/common/QuietConfig.h"

namespace zp::test {
namespace {

// The loudest sample of one display frame of audio.
int Peak(machine::ModulePlayer& player, std::size_t frames = 800) {
  std::vector<int16_t> buffer(frames * 2);
  player.Render(buffer.data(), frames);
  int peak = 0;
  for (int16_t s : buffer) peak = std::max(peak, std::abs(int{s}));
  return peak;
}

TEST(Music, StartPlaysAndStopFadesToSilenceOneStepAFrame) {
  HandMadeIssueRun rig;
  rig.module1 = MakeS3m(64, 0x50, /*steady=*/true);
  rig.Build();
  zp::Run& run = *rig.run;
  machine::ModulePlayer& player = rig.machine->Player();
  StartMusic(run, kModuleFile1);
  ASSERT_EQ(run.music.musicPlaying, 1);
  EXPECT_TRUE(std::equal(rig.module1.begin(), rig.module1.end(), ModuleBlock(run).begin()));
  Peak(player, 4800);  // past the first note's attack
  const int full = Peak(player);
  EXPECT_GT(full, 1000);

  std::vector<int> volumes;
  std::vector<int> peaks;
  const uint8_t* volume = &ModuleBlock(run)[0x30];
  rig.front.everyFrame = [&](machine::FrontPanel&) {
    volumes.push_back(*volume);
    peaks.push_back(Peak(player));
  };
  StopMusic(run);
  rig.front.everyFrame = nullptr;

  std::vector<int> expected;
  for (int v = 63; v >= 0; --v) expected.push_back(v);
  EXPECT_EQ(volumes, expected);
  for (std::size_t i = 1; i < peaks.size(); ++i) {
    EXPECT_LE(peaks[i], peaks[i - 1] + full / 64) << i;  // falls with the volume
  }
  EXPECT_GT(peaks[10], full / 2);
  EXPECT_LT(peaks[60], full / 8);
  EXPECT_EQ(run.music.musicPlaying, 0);
  EXPECT_FALSE(run.music.moduleLoaded);
  EXPECT_EQ(Peak(player), 0);
}

// Calls that must do nothing: no file opened, no block taken or freed.
TEST(Music, StartWhilePlayingStopWhileIdleAndMusicOff) {
  struct Case {
    const char* what;
    bool enabled;
    bool playing;  // started before the call
    bool start;    // the call: StartMusic or StopMusic
  };
  for (const Case& c :
       {Case{"start while playing", true, true, true}, Case{"stop while idle", true, false, false},
        Case{"start with music off", false, false, true},
        Case{"stop with music off", false, false, false}}) {
    SCOPED_TRACE(c.what);
    HandMadeIssueRun rig;
    rig.Build(true, c.enabled);
    zp::Run& run = *rig.run;
    if (c.playing) StartMusic(run, kModuleFile2);
    std::vector<std::string> calls;
    rig.Panel().SetTrace([&](std::string_view line) {
      if (line.starts_with("dos")) calls.emplace_back(line);
    });
    const uint64_t frames = rig.Panel().FrameCount();
    if (c.start) {
      StartMusic(run, kModuleFile1);
    } else {
      StopMusic(run);
    }
    rig.Panel().SetTrace(nullptr);
    EXPECT_TRUE(calls.empty()) << calls.front();
    EXPECT_EQ(rig.Panel().FrameCount(), frames);
    EXPECT_EQ(run.music.musicPlaying, c.playing ? 1 : 0);
    if (c.playing) {
      EXPECT_TRUE(std::equal(rig.module2.begin(), rig.module2.end(), ModuleBlock(run).begin()));
    }
    if (!c.enabled) {
      EXPECT_EQ(Peak(rig.machine->Player()), 0);
    }
  }
}

// The block has one paragraph more than the size needs; the file comes in
// reads of 32,768 bytes (never more than the block has left) until a short
// one, of 0 bytes for a multiple of 32,768.
TEST(Music, LoadModuleFileParagraphsAndReads) {
  struct Case {
    uint32_t size;
    uint16_t paragraphs;
    std::vector<std::string> reads;
  };
  const Case cases[] = {
      {32, 3, {"48 -> 32"}},
      {100, 7, {"112 -> 100"}},
      {65536, 4097, {"32768 -> 32768", "32768 -> 32768", "16 -> 0"}},
      {40000, 2501, {"32768 -> 32768", "7248 -> 7232"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    HandMadeIssueRun rig;
    rig.Build();
    std::vector<uint8_t> bytes(c.size);
    for (uint32_t i = 0; i < c.size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 256);
    {
      std::ofstream out(rig.dir / "TEST.S3M", std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::vector<std::string> reads;
    rig.Panel().SetTrace([&](std::string_view line) {
      if (!line.starts_with("dos read ")) return;
      line.remove_prefix(9);
      reads.emplace_back(line.substr(line.find(' ') + 1));
    });
    EXPECT_EQ(LoadModuleFile(*rig.run, "TEST.S3M"), 0);
    rig.Panel().SetTrace(nullptr);
    EXPECT_EQ(rig.run->music.moduleParagraphs, c.paragraphs);
    EXPECT_EQ(reads, c.reads);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), ModuleBlock(*rig.run).begin()));
  }
}

TEST(Music, LoadModuleFileFailures) {
  HandMadeIssueRun rig;
  rig.Build();
  EXPECT_EQ(LoadModuleFile(*rig.run, "NOSUCH.S3M"), 1);
  EXPECT_FALSE(rig.run->music.moduleLoaded);

  machine::MachineConfig small = QuietConfig();
  small.directory = rig.dir;
  small.dosParagraphLimit = 10;  // 160 bytes
  machine::Machine tight(small);
  zp::Run run(tight, rig.tables);
  EXPECT_EQ(LoadModuleFile(run, "ZP_51_1.S3M"), 2);
  EXPECT_FALSE(run.music.moduleLoaded);
}

// A module that the library refuses plays as silence; the program goes on.
TEST(Music, UnplayableModuleIsSilent) {
  HandMadeIssueRun rig;
  rig.module1.assign(5000, 0x33);
  rig.Build();
  StartMusic(*rig.run, kModuleFile1);
  EXPECT_EQ(rig.run->music.musicPlaying, 1);
  EXPECT_EQ(Peak(rig.machine->Player()), 0);
  StopMusic(*rig.run);
  EXPECT_EQ(rig.run->music.musicPlaying, 0);
}

// Without a sound device the module is still loaded and started.
TEST(Music, NoSoundDeviceStillCountsAsPlaying) {
  HandMadeIssueRun rig;
  rig.Build(/*sound=*/false);
  EXPECT_EQ(rig.machine->Player().PlayerInit(), 0xFFFF);
  StartMusic(*rig.run, kModuleFile1);
  EXPECT_EQ(rig.run->music.musicPlaying, 1);
  EXPECT_TRUE(rig.run->music.moduleLoaded);
  EXPECT_EQ(Peak(rig.machine->Player()), 0);
  StopMusic(*rig.run);
  EXPECT_FALSE(rig.run->music.moduleLoaded);
}

// The audio device pulls from its own thread while the program starts, fades
// and stops tunes: the sound comes and goes with the tunes and nothing reads
// a stopped module or a freed block.
TEST(Music, RenderOnTheAudioThreadWhileTunesChange) {
  HandMadeIssueRun rig;
  rig.Build();
  zp::Run& run = *rig.run;
  machine::ModulePlayer& player = rig.machine->Player();
  std::atomic<bool> stop{false};
  std::atomic<long> loudFrames{0};
  std::thread audio([&] {
    std::vector<int16_t> buffer(256 * 2);
    while (!stop.load()) {
      player.Render(buffer.data(), 256);
      if (std::any_of(buffer.begin(), buffer.end(), [](int16_t v) { return v != 0; })) ++loudFrames;
    }
  });
  for (int i = 0; i < 6; ++i) {
    StartMusic(run, i % 2 ? kModuleFile2 : kModuleFile1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    StopMusic(run);
  }
  stop = true;
  audio.join();
  EXPECT_GT(loudFrames.load(), 0);
  EXPECT_EQ(run.music.musicPlaying, 0);
  EXPECT_EQ(Peak(player), 0);
}

}  // namespace
}  // namespace zp::test
