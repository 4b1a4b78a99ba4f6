// The demo issue's generated pictures and music, written into an issue source
// folder. The contents list and the texts (demo generator) refer to them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zp::demo {

// A full-screen picture of the contents (fifteen 640x480, one 320x200).
struct PictureAsset {
  std::string file;   // relative to the source folder, e.g. "pictures/pic01.pcx"
  std::string title;  // Hungarian contents title, at most 31 cells
  int width;
  int height;
};

// An inline picture of an article (CEL). Articles with pictures own two each.
struct InlineAsset {
  std::string article;  // the contents title of the article it illustrates
  std::string subject;  // what it shows
  std::string file;     // e.g. "inline/cel01a.cel"
  int width;
  int height;
};

struct TuneInfo {
  std::string tune1;   // 8 characters
  std::string tune2;   // 12 characters
  std::string credit;  // 25 characters
};

// 16 entries, in the order they appear in the contents.
std::vector<PictureAsset> DemoPictures();
// 19 pairs (A, B), 38 entries: entry 2k is picture A of the k-th illustrated
// article, 2k + 1 its picture B.
std::vector<InlineAsset> DemoInlinePictures();
TuneInfo DemoTunes();

// Writes pictures/*.pcx, inline/*.cel, pictures/start1.pcx, pictures/start2.pcx
// and background.iff under srcDir.
void WriteDemoArt(const std::filesystem::path& srcDir);
// Writes music/zp51_1.s3m and music/zp51_2.s3m under srcDir.
void WriteDemoMusic(const std::filesystem::path& srcDir);

}  // namespace zp::demo
