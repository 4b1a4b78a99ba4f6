// The demo issue's two music modules and their menu titles.
#include <filesystem>
#include <stdexcept>

#include "machine/WholeFile.h"
#include "tools/demo/DemoAssets.h"
#include "tools/demo/music/S3mWriter.h"
#include "tools/demo/music/Score.h"
#include "tools/demo/music/Tunes.h"

namespace zp::demo {

// These titles are kept apart from the scores, so a change of tune must be matched here by hand.
TuneInfo DemoTunes() { return {"Villanás", "Ködös hajnal", "Kalmár Zsolt alias Zephyr"}; }

namespace {

void WriteModule(const std::filesystem::path& path, const char* score) {
  // The module is built in memory first, so an exception from WriteS3m leaves the disk untouched.
  const std::vector<uint8_t> bytes = music::WriteS3m(music::CompileScore(score));
  std::filesystem::create_directories(path.parent_path());
  if (!machine::ReplaceWholeFile(path, bytes))
    throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// A failure on the first tune throws before the second is written.
void WriteDemoMusic(const std::filesystem::path& srcDir) {
  WriteModule(srcDir / "music/zp51_1.s3m", music::kTune1);
  WriteModule(srcDir / "music/zp51_2.s3m", music::kTune2);
}

}  // namespace zp::demo
