// The static HTML edition: index.html with the eight contents pages, a page
// per article (articles/NNN.html) and per picture (pictures/NNN.html).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "archive/Tables.h"
#include "tools/export/MagazineText.h"

namespace zp::exporter {

struct PictureSize {
  int width = 0;
  int height = 0;
};

struct EditionEntry {
  enum class Link { None, Article, Picture, File };
  Link link = Link::None;  // what the contents line links to (an exported item)
  std::vector<TextRun> title;
  std::vector<TextLine> lines;                        // an article's text
  std::array<std::optional<PictureSize>, 2> inlines;  // its exported pictures A and B
  PictureSize picture;                                // a full-screen picture
  bool intact = false;  // an article whose text and pictures all decoded
  bool shots = false;   // articles/NNN-P.png written for each of its pages
};

struct Tune {
  std::string title;    // the music menu's title, UTF-8
  bool module = false;  // music/ZP_51_N.S3M written
  bool audio = false;   // music/ZP_51_N.opus written
};

struct Edition {
  std::array<EditionEntry, kContentsEntries> entries;
  Palette masterPalette{};
  bool startPicture1 = false;
  bool startPicture2 = false;
  bool background = false;
  std::array<Tune, 2> tunes;
  std::string credit;      // the composer's credit, UTF-8
  bool pageShots = false;  // contents/P.png and articles/NNN-P.png written
};

// The pages the article reader makes of an article: one behind every 20th
// line end, so an article of 20 lines has a second, empty page.
unsigned ReaderPages(const EditionEntry& entry);

std::string HtmlEscape(std::string_view text);
// "007" for entry 7: the only source of output file names.
std::string EntryNumber(unsigned number);

// Writes index.html, articles/ and the picture pages into `outDir` (whose
// subfolders exist); false after reporting on `err` when a file cannot be written.
bool WriteEdition(const Edition& edition, const std::filesystem::path& outDir, std::ostream& err);

}  // namespace zp::exporter
