// The tunes as sound files: one loop through the reader's module player with
// the reader's fade behind it, as Ogg Opus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "machine/OpenmptPlayer.h"
#include "tests/common/FixtureAssets.h"
#include "tests/common/TempDir.h"
#include "tools/export/TuneAudio.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

double Loudness(const std::vector<int16_t>& s, std::size_t from, std::size_t frames) {
  double sum = 0;
  for (std::size_t i = 2 * from; i < 2 * (from + frames) && i < s.size(); ++i)
    sum += std::abs(static_cast<double>(s[i]));
  return sum / static_cast<double>(2 * frames);
}

TEST(TuneAudio, OneLoopThenTheReadersFade) {
  // A tune that plays to the end of its loop (the fixture's modules are
  // mostly silence).
  const fs::path module = fs::path(ZP51_BINARY_DIR_DEFAULT) / "demo-src/music/zp51_1.s3m";
  if (!fs::exists(module)) GTEST_SKIP() << "no demo module at " << module;
  const std::vector<uint8_t> bytes = ReadFileBytes(module);
  const double loop = machine::ModuleLoopSeconds(bytes);
  ASSERT_GT(loop, 1.0);
  const std::vector<int16_t> sound = exporter::RenderTune(bytes);
  // The fade lowers the global volume by one a 60 Hz frame.
  const double fade = bytes[0x30] / 60.0;
  const double seconds = static_cast<double>(sound.size() / 2) / 48000.0;
  EXPECT_NEAR(seconds, loop + fade, 0.05);
  const std::size_t end = sound.size() / 2;
  const std::size_t second = 48000;
  EXPECT_GT(Loudness(sound, 0, static_cast<std::size_t>(loop * 48000)), 100.0);
  // Full at the end of the loop, all but silent at the end of the fade.
  const double full =
      Loudness(sound, static_cast<std::size_t>(loop * 48000) - second / 2, second / 2);
  EXPECT_LT(Loudness(sound, end - 800, 800), full / 20);

  TempDir dir;
  std::string error;
  ASSERT_TRUE(exporter::WriteOpus(sound, "Villanás", "Zephyr", dir.Path() / "t.opus", error))
      << error;
  const std::vector<uint8_t> file = ReadFileBytes(dir.Path() / "t.opus");
  ASSERT_GT(file.size(), 1000u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "OggS");
  const std::string text(file.begin(), file.end());
  EXPECT_NE(text.find("OpusHead"), std::string::npos);
  EXPECT_NE(text.find("TITLE=Villanás"), std::string::npos);

  // The same samples and the same file on every run: no dither, and the
  // stream's serial number comes from its content.
  EXPECT_TRUE(exporter::RenderTune(bytes) == sound);
  ASSERT_TRUE(exporter::WriteOpus(sound, "Villanás", "Zephyr", dir.Path() / "u.opus", error));
  EXPECT_TRUE(ReadFileBytes(dir.Path() / "u.opus") == file);
}

TEST(TuneAudio, ARefusedModuleGivesNoSound) {
  const std::vector<uint8_t> junk(700, 0x5A);
  EXPECT_TRUE(exporter::RenderTune(junk).empty());
  TempDir dir;
  std::string error;
  EXPECT_FALSE(exporter::WriteOpus({0, 0}, "", "", dir.Path() / "no/such/dir/t.opus", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zp::test
