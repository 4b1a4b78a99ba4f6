// zpexport on the small fixture issue, with one added article whose title and
// text need HTML escaping.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "archive/Tables.h"
#include "front/display/DisplayImage.h"
#include "tests/common/FixtureAssets.h"
#include "tests/common/FixtureIssue.h"
#include "tests/common/TempDir.h"
#include "tools/export/Export.h"
#include "tools/zpissue/Builder.h"
#include "tools/zpissue/Images.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

// Four pages of 40 entries come first and the heading takes index 0 of page 5, so the article
// added below it is 4 * 40 + 1.
constexpr unsigned kEscapeEntry = 161;  // page 5, index 1

std::string ReadText(const fs::path& path) {
  const auto bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// What one export run leaves for the tests to look at; the paths in articleSources point into the
// source folder.
struct Exported {
  TempDir source, issueDir, out;
  issue::BuiltIssue built;
  std::map<unsigned, fs::path> articleSources;  // entry number -> source text
  int exitCode = -1;
  std::string errors;
};

// The entry numbers of the article lines of issue.txt.
std::map<unsigned, fs::path> ArticleSources(const fs::path& source) {
  std::map<unsigned, fs::path> articles;
  std::istringstream in(ReadText(source / "issue.txt"));
  std::string line;
  unsigned next = 0;
  bool inPages = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("page ", 0) == 0) {
      // A page line jumps to that page's first entry, however few lines the page before held: page
      // 5 gives (5 - 1) * 40 = 160.
      next = (std::stoul(line.substr(5)) - 1) * kEntriesPerPage;
      inPages = true;
      continue;
    }
    // Lines ahead of the first page line belong to no page and take no entry number.
    if (!inPages) continue;
    if (line.rfind("article", 0) == 0) {
      const auto first = line.find('|'), second = line.find('|', first + 1);
      // The path is the third field. Without a third bar the second find gives npos, and the
      // length worked out from it is still so large that substr takes the rest of the line.
      std::string path = line.substr(second + 1, line.find('|', second + 1) - second - 1);
      path.erase(0, path.find_first_not_of(' '));
      path.erase(path.find_last_not_of(' ') + 1);
      articles[next] = source / path;
    }
    // Headings, pictures and files take a number just as articles do; counting articles alone
    // would shift the numbers after the first heading.
    ++next;
  }
  return articles;
}

// Builds, writes and exports the issue on the first call and gives the same result to later calls.
// The tests share it, so one that needs a changed issue works on a copy. Should a step throw, the
// static stays uninitialised and the next call starts over.
const Exported& Fixture() {
  static const std::unique_ptr<Exported> e = [] {
    auto x = std::make_unique<Exported>();
    MakeFixtureIssue(x->source.Path());
    // Appending keeps the fixture's own lines. The stream is a temporary, so it is closed and its
    // text written out before BuildIssue reads the file.
    std::ofstream(x->source.Path() / "issue.txt", std::ios::app)
        << "\npage 5\nheading | <Fejléc> & társai\n"
           "article | Kacsacsőr <i> & \"idéz\" | texts/escape.txt\n";
    std::ofstream(x->source.Path() / "texts/escape.txt")
        << "<b>Tom & Jerry</b> {{<kiemelt>}} vége\nMásodik sor &amp;\n";
    x->built = issue::BuildIssue(x->source.Path());
    WriteIssue(x->built, x->issueDir.Path());
    x->articleSources = ArticleSources(x->source.Path());
    std::ostringstream err;
    x->exitCode = exporter::ExportIssue(x->issueDir.Path(), x->out.Path(), err);
    x->errors = err.str();
    return x;
  }();
  return *e;
}

// Pads to the three digits of the exported file names: 7 gives 007 and 161 stays 161.
std::string Num(unsigned n) {
  char text[8];
  std::snprintf(text, sizeof text, "%03u", n);
  return text;
}

// Throws with the path and the reason, so a missing picture fails the test that asked for it.
issue::PngImage Png(const fs::path& path) {
  std::string error;
  auto png = issue::ReadPng(path, error);
  if (!png) throw std::runtime_error(path.string() + ": " + error);
  return *png;
}

// The palette holds three DAC bytes for each colour, so index 33 reads bytes 99, 100 and 101;
// DacTo8 brings each to the scale of a PNG.
issue::Rgb MasterColour(const Palette& palette, uint8_t index) {
  return {front::DacTo8(palette[3 * index]), front::DacTo8(palette[3 * index + 1]),
          front::DacTo8(palette[3 * index + 2])};
}

// The fixture helper's test pattern: its index at (x, y) and its palette.
uint8_t PatternIndex(int x, int y, int seed) {
  // Blocks of 16 by 8 pixels, with a jump where x * y is a multiple of 97. With seed 2, (97, 1)
  // gives 6 * 7 + 2 + 195 = 239; a larger sum such as 421 keeps its low byte, 165.
  return static_cast<uint8_t>(((x / 16) ^ (y / 8)) * 7 + seed + ((x * y) % 97 == 0 ? 0xC3 : 0));
}
issue::Rgb PatternColour(uint8_t i, int seed) {
  // Red is the index itself, so two indices never share a colour and a wrong index shows. Index
  // 239 with seed 2 gives (239, 16, 141), as 239 * 37 + 2 = 8845 keeps 141.
  return {i, static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 37 + seed) & 0xFF)};
}

TEST(Export, SucceedsOnTheFixture) {
  const Exported& e = Fixture();
  EXPECT_EQ(e.exitCode, 0) << e.errors;
  EXPECT_EQ(e.errors, "");
  for (const char* tune : {"music/ZP_51_1.opus", "music/ZP_51_2.opus"})
    EXPECT_TRUE(fs::exists(e.out.Path() / tune)) << tune;
  const std::string index = ReadText(e.out.Path() / "index.html");
  EXPECT_NE(index.find("<audio controls preload=\"metadata\" src=\"music/ZP_51_2.opus\">"),
            std::string::npos);
  EXPECT_NE(index.find("Második dal!</span> &ndash; a próba zenekar, 2026-ban"), std::string::npos);
  // The next test loops over this map, so an empty one would let it pass without checking
  // anything.
  EXPECT_GE(e.articleSources.size(), 7u);
  EXPECT_EQ(e.articleSources.count(kEscapeEntry), 1u);
}

TEST(Export, ArticleTextsRoundTripToTheirSourceWithoutMarkup) {
  const Exported& e = Fixture();
  for (const auto& [number, path] : e.articleSources) {
    // The wanted text is worked out from the source: markup and carriage returns are cut out, and
    // a last line without an end gets one. An empty source stays empty.
    std::string expected = ReadText(path);
    for (const char* markup : {"{{", "}}", "[[A]]", "[[B]]", "\r"}) {
      for (std::size_t at; (at = expected.find(markup)) != std::string::npos;)
        expected.erase(at, std::char_traits<char>::length(markup));
    }
    if (!expected.empty() && expected.back() != '\n') expected += '\n';
    EXPECT_EQ(ReadText(e.out.Path() / "texts" / (Num(number) + ".txt")), expected) << path;
    EXPECT_TRUE(fs::exists(e.out.Path() / "articles" / (Num(number) + ".html")));
  }
}

TEST(Export, PicturesAsTheViewerShowsThem) {
  const Exported& e = Fixture();
  struct Spot {
    int x, y;
  };
  // At 640 pixels a row, (255, 102) is pixel 102 * 640 + 255 = 65535 and (256, 102) is 65536, the
  // two sides of a 64 KB boundary. (0, 0) and (97, 1) hit the pattern's jump at multiples of 97.
  const Spot spots[] = {{0, 0}, {255, 102}, {256, 102}, {97, 1}, {639, 479}, {320, 240}};
  // big.pcx (seed 2) and start1.pcx (seed 1): 640x480 with their own palettes.
  for (const auto& [name, seed] : {std::pair{std::string("004"), 2}, {std::string("start1"), 1}}) {
    const auto png = Png(e.out.Path() / "pictures" / (name + ".png"));
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 480);
    for (const Spot s : spots)
      EXPECT_EQ(png.rgb[s.y * 640 + s.x], PatternColour(PatternIndex(s.x, s.y, seed), seed))
          << name << " at " << s.x << "," << s.y;
  }
  // The 320x200 picture, made from an RGB PNG with few colours: exact colours.
  const auto small = Png(e.out.Path() / "pictures/005.png");
  ASSERT_EQ(small.width, 320);
  ASSERT_EQ(small.height, 200);
  // Red steps every 40 columns and blue every 25 rows, eight steps each, so there are 64 colours.
  // Pixel 320 * 100 + 45 is x = 45, y = 100: red 45 / 40 * 30 = 30, blue 100 / 25 * 30 = 120.
  for (const int i : {0, 319, 320 * 100 + 45, 320 * 200 - 1})
    EXPECT_EQ(small.rgb[i], (issue::Rgb{static_cast<uint8_t>((i % 320) / 40 * 30), 90,
                                        static_cast<uint8_t>((i / 320) / 25 * 30)}));
  const auto start2 = Png(e.out.Path() / "pictures/start2.png");
  EXPECT_EQ(start2.width, 640);
  EXPECT_EQ(start2.height, 480);
  EXPECT_TRUE(fs::exists(e.out.Path() / "pictures/004.html"));
}

TEST(Export, InlinePicturesAndBackgroundUseMasterPalette) {
  const Exported& e = Fixture();
  const Palette& master = e.built.tables.masterPalette;
  // a.cel: 40x30, pixel i = 0x21 + i % 150; its own palette is not used.
  const auto a = Png(e.out.Path() / "inline/003-A.png");
  ASSERT_EQ(a.width, 40);
  ASSERT_EQ(a.height, 30);
  // Pixel 149 ends the first run with index 33 + 149 = 182, and 150 starts again at 33. The last
  // pixel, 1199, is again at 149 in its run.
  for (const int i : {0, 149, 150, 40 * 30 - 1})
    EXPECT_EQ(a.rgb[i], MasterColour(master, static_cast<uint8_t>(0x21 + i % 150)));
  // b.png was mapped to MasterPalette by the builder: every colour is one of it.
  const auto b = Png(e.out.Path() / "inline/003-B.png");
  ASSERT_EQ(b.width, 48);
  ASSERT_EQ(b.height, 32);
  // Which index the builder chose is not checked. The assertion ends the test at the first foreign
  // colour instead of reporting up to 1536 pixels.
  for (const auto& rgb : b.rgb) {
    bool found = false;
    for (int k = 0; k < 256 && !found; ++k) found = MasterColour(master, k) == rgb;
    ASSERT_TRUE(found);
  }
  EXPECT_TRUE(fs::exists(e.out.Path() / "inline/010-A.png"));
  const auto background = Png(e.out.Path() / "pictures/background.png");
  ASSERT_EQ(background.width, 640);
  ASSERT_EQ(background.height, 480);
  // The background keeps to the 28 indices from 164 to 191. At (0, 0) with seed 3 the pattern
  // gives 198, 198 % 28 is 2, and the index is 166.
  for (const auto& [x, y] : {std::pair{0, 0}, {256, 102}, {639, 479}})
    EXPECT_EQ(background.rgb[y * 640 + x],
              MasterColour(master, static_cast<uint8_t>(0xA4 + PatternIndex(x, y, 3) % 28)));
}

TEST(Export, ModulesAndFilesAsStored) {
  const Exported& e = Fixture();
  EXPECT_EQ(ReadFileBytes(e.out.Path() / "music/ZP_51_1.S3M"),
            ReadFileBytes(e.source.Path() / "music/one.s3m"));
  EXPECT_EQ(ReadFileBytes(e.out.Path() / "music/ZP_51_2.S3M"),
            ReadFileBytes(e.source.Path() / "music/two.s3m"));
  EXPECT_EQ(ReadFileBytes(e.out.Path() / "files/009.bin"),
            ReadFileBytes(e.source.Path() / "files/readme.txt"));
}

TEST(Export, IndexLinksEveryStoredEntry) {
  const Exported& e = Fixture();
  const std::string index = ReadText(e.out.Path() / "index.html");
  for (unsigned n = 0; n < kContentsEntries; ++n) {
    const uint8_t kind = e.built.tables.contents[n].kind;
    const std::string links[] = {"articles/" + Num(n) + ".html", "pictures/" + Num(n) + ".html",
                                 "files/" + Num(n) + ".bin"};
    // Kinds 1, 2 and 3 match the three links in order, and the check works both ways: entry 4, a
    // picture, must link to pictures/004.html and to neither of the others.
    for (uint8_t k = 1; k <= 3; ++k)
      EXPECT_EQ(index.find("href=\"" + links[k - 1] + "\"") != std::string::npos, kind == k)
          << "entry " << n << " kind " << int{kind};
  }
  EXPECT_NE(index.find("Ismeretlen fajta"), std::string::npos);  // kind 7: shown, not linked
  EXPECT_NE(index.find("href=\"#page8\""), std::string::npos);
  // Prev/next run through articles and pictures in contents order.
  const std::string article = ReadText(e.out.Path() / "articles/003.html");
  EXPECT_NE(article.find("href=\"../articles/002.html\""), std::string::npos);
  EXPECT_NE(article.find("href=\"../pictures/004.html\""), std::string::npos);
}

// The article pages are the reader's own screens: the inline pictures sit in
// them where the reader draws them.
TEST(Export, InlinePicturesPlacedWhereTheReaderDrawsThem) {
  const Exported& e = Fixture();
  // Copies a rectangle row by row, so that parts of pictures with different widths can be
  // compared. It must lie inside the picture.
  const auto Region = [](const issue::PngImage& png, int x0, int y0, int w, int h) {
    std::vector<issue::Rgb> out;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) out.push_back(png.rgb[y * png.width + x]);
    return out;
  };
  const auto Whole = [&](const issue::PngImage& png) {
    return Region(png, 0, 0, png.width, png.height);
  };
  // Line 2 "Az első kép a sor végén áll:" plus 10 spaces (38 bytes) and the
  // code (2): x = 8 * (40 + 3), on text row 6 + 2; line 9: 24 spaces and B.
  const auto page = Png(e.out.Path() / "articles/003-1.png");
  ASSERT_EQ(page.width, 640);
  ASSERT_EQ(page.height, 480);
  const auto a = Png(e.out.Path() / "inline/003-A.png");
  const auto b = Png(e.out.Path() / "inline/003-B.png");
  ASSERT_EQ(a.width, 40);
  ASSERT_EQ(b.width, 48);
  // Text rows are 16 pixels high, so row 8 is y = 128. B follows 24 spaces and its code of 2
  // bytes: x = 8 * (26 + 3) = 232, and row 6 + 9 = 15 is y = 240.
  EXPECT_TRUE(Region(page, 344, 128, 40, 30) == Whole(a));
  EXPECT_TRUE(Region(page, 232, 240, 48, 32) == Whole(b));
  const std::string article = ReadText(e.out.Path() / "articles/003.html");
  EXPECT_NE(article.find("<img src=\"003-1.png\" width=\"640\" height=\"480\""), std::string::npos)
      << article;
  // only-a.txt names only A: B's placeholder is exported, not drawn.
  const auto onlyA = Png(e.out.Path() / "articles/010-1.png");
  EXPECT_TRUE(Region(onlyA, 8 * (31 + 3), 96, 40, 30) ==
              Whole(Png(e.out.Path() / "inline/010-A.png")));
  EXPECT_TRUE(fs::exists(e.out.Path() / "inline/010-B.png"));
}

// Each article page carries the button bar's links: previous and next page
// (the neighbouring items at the ends) and the contents page.
TEST(Export, ArticlePagesLinkLikeTheButtonBar) {
  const Exported& e = Fixture();
  const std::string article = ReadText(e.out.Path() / "articles/008.html");  // the long article
  // Page shots are named by entry and page, so counting the 008- files gives the number of pages.
  // Two or more are needed for the links between pages checked below.
  const auto pages = std::count_if(fs::directory_iterator(e.out.Path() / "articles"),
                                   fs::directory_iterator(), [](const fs::directory_entry& f) {
                                     return f.path().filename().string().starts_with("008-");
                                   });
  ASSERT_GE(pages, 2);
  EXPECT_NE(article.find("<a href=\"#p2\" title=\"K&ouml;vetkez&#337;\""), std::string::npos);
  EXPECT_NE(article.find("<a href=\"#p1\" title=\"El&#337;z&#337;\""), std::string::npos);
  EXPECT_NE(article.find("<a href=\"../index.html#page1\" title=\"Tartalom\""), std::string::npos);
  // Entry 9 is a file and has no page of its own, so the item after article 8 is article 10.
  EXPECT_NE(article.find("<a href=\"../articles/010.html\" title=\"K&ouml;vetkez&#337;\""),
            std::string::npos);
  // Back from the next article's first page leads to this one's last page.
  EXPECT_NE(ReadText(e.out.Path() / "articles/010.html")
                .find("href=\"../articles/008.html#p" + std::to_string(pages) + "\""),
            std::string::npos);
  for (unsigned p = 1; p <= 8; ++p)
    EXPECT_TRUE(fs::exists(e.out.Path() / ("contents/" + std::to_string(p) + ".png"))) << p;
  // The disk, ZENE and DOS buttons: the article's text, the tunes, the colophon.
  EXPECT_NE(article.find("<a href=\"../texts/008.txt\" title=\"Let&ouml;lt&eacute;s\""),
            std::string::npos);
  EXPECT_NE(article.find("<a href=\"../index.html#music\" title=\"Zene\""), std::string::npos);
  EXPECT_NE(article.find("<a href=\"../index.html#colophon\" title=\"Colophon\""),
            std::string::npos);
  const std::string index = ReadText(e.out.Path() / "index.html");
  EXPECT_NE(index.find("<a href=\"#downloads\" title=\"Let&ouml;lt&eacute;s\""), std::string::npos);
  EXPECT_NE(index.find("<section class=\"box\" id=\"downloads\">"), std::string::npos);
  EXPECT_NE(index.find("<a href=\"texts/008.txt\" download>"), std::string::npos);
  EXPECT_NE(index.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
            std::string::npos);
}

// The shots show the screen without the pointer: below the button bar the
// reader draws only the background, in both bottom corners where the
// pointer was parked.
TEST(Export, PageShotsShowNoPointer) {
  const Exported& e = Fixture();
  const auto background = Png(e.out.Path() / "pictures/background.png");
  ASSERT_EQ(background.width, 640);
  for (const char* shot : {"contents/1.png", "articles/008-1.png"}) {
    const auto page = Png(e.out.Path() / shot);
    ASSERT_EQ(page.width, 640) << shot;
    ASSERT_EQ(page.height, 480) << shot;
    int differing = 0;
    // Fourteen rows by nine columns, 126 pixels in all, counted into one number so that a leftover
    // pointer gives a single failure for each shot.
    for (int y = 466; y < 480; ++y)
      for (int x : {0, 1, 8, 15, 623, 624, 630, 638, 639})
        differing += !(page.rgb[y * 640 + x] == background.rgb[y * 640 + x]);
    EXPECT_EQ(differing, 0) << shot;
  }
}

TEST(Export, HtmlEscapesTitlesAndTexts) {
  const Exported& e = Fixture();
  const std::string index = ReadText(e.out.Path() / "index.html");
  EXPECT_NE(index.find("&lt;Fejléc&gt; &amp; társai"), std::string::npos);
  EXPECT_NE(index.find("Kacsacsőr &lt;i&gt; &amp; &quot;idéz&quot;"), std::string::npos);
  EXPECT_EQ(index.find("<i>"), std::string::npos);
  const std::string article = ReadText(e.out.Path() / "articles" / (Num(kEscapeEntry) + ".html"));
  EXPECT_NE(article.find("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; <mark>&lt;kiemelt&gt;</mark> vége"),
            std::string::npos)
      << article;
  // The source's ready-made entity is escaped once more, so that a browser shows its five
  // characters as they were typed.
  EXPECT_NE(article.find("Második sor &amp;amp;"), std::string::npos);
  EXPECT_EQ(article.find("<b>"), std::string::npos);
  EXPECT_NE(article.find("<meta charset=\"utf-8\">"), std::string::npos);
}

TEST(Export, RefusesAnIssueWithoutItsExecutable) {
  TempDir empty;
  const fs::path out = empty.Path() / "out";
  std::ostringstream err;
  EXPECT_EQ(exporter::ExportIssue(empty.Path(), out, err), 1);
  const std::string message = err.str();
  EXPECT_NE(message.find("ZP#51.EXE"), std::string::npos);
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
  // The output folder must not even be created when there is no issue to read.
  EXPECT_FALSE(fs::exists(out));
}

TEST(Export, AWrongCommandLineEndsWithCode2) {
  // Code 2 stands for a bad command line, 1 for an issue that could not be exported in full. A
  // count of zero, a negative one or a word is refused, as is a missing path, and so is --jobs
  // together with --source.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"in"},
                                             {"--jobs", "0", "in", "out"},
                                             {"--jobs", "x", "in", "out"},
                                             {"--jobs", "-1", "in", "out"},
                                             {"--jobs", "4", "in"},
                                             {"in", "out", "--jobs=0"},
                                             {"--source", "--jobs", "2", "in", "out"}}) {
    std::ostringstream err;
    EXPECT_EQ(exporter::RunExport(args, err), 2) << args.size();
    EXPECT_FALSE(err.str().empty());
  }
}

TEST(Export, ADamagedItemIsSkippedAndTheRestWritten) {
  const Exported& e = Fixture();
  TempDir dir, out;
  // Entry 4's stream and picture A of entry 3 with bad headers.
  issue::BuiltIssue damaged = e.built;
  damaged.archive[damaged.tables.contents[4].offset] = 7;
  damaged.archive[damaged.tables.inlinePictures[0].offset + 1] = 9;
  WriteIssue(damaged, dir.Path());
  std::ostringstream err;
  EXPECT_EQ(exporter::ExportIssue(dir.Path(), out.Path(), err), 1);
  const std::string message = err.str();
  EXPECT_NE(message.find("entry 004"), std::string::npos) << message;
  EXPECT_NE(message.find("entry 003 picture A"), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 2) << message;
  // The reader would stop on the damaged picture: that article is laid out
  // from its text, the others are the reader's shots.
  EXPECT_FALSE(fs::exists(out.Path() / "articles/003-1.png"));
  EXPECT_TRUE(fs::exists(out.Path() / "articles/002-1.png"));
  EXPECT_FALSE(fs::exists(out.Path() / "pictures/004.png"));
  EXPECT_FALSE(fs::exists(out.Path() / "inline/003-A.png"));
  EXPECT_TRUE(fs::exists(out.Path() / "inline/003-B.png"));
  EXPECT_TRUE(fs::exists(out.Path() / "pictures/005.png"));
  EXPECT_TRUE(fs::exists(out.Path() / "texts/003.txt"));
  const std::string index = ReadText(out.Path() / "index.html");
  EXPECT_EQ(index.find("pictures/004.html"), std::string::npos);
  EXPECT_NE(index.find("pictures/005.html"), std::string::npos);
  const std::string article = ReadText(out.Path() / "articles/003.html");
  EXPECT_EQ(article.find("003-A.png"), std::string::npos);
  // The HTML layout puts B where the reader does: 29 characters of 8 pixels are x = 232, and 240
  // is row 15.
  EXPECT_NE(article.find("src=\"../inline/003-B.png\" alt=\"\" width=\"48\" height=\"32\" "
                         "style=\"left:29ch;top:240px\""),
            std::string::npos)
      << article;
}

// Every file under `root` by its path inside it, with its bytes.
std::map<std::string, std::vector<uint8_t>> Tree(const fs::path& root) {
  // Keyed by relative path so that two folders can be compared, and sorted, so the order in which
  // a directory is read does not matter.
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& item : fs::recursive_directory_iterator(root))
    if (item.is_regular_file())
      files[fs::relative(item.path(), root).string()] = ReadFileBytes(item.path());
  return files;
}

// One job and many give the same files, the page shots and the sound files
// too, and say the same in the same order.
TEST(Export, TheSameFilesWithOneJobAndWithMany) {
  const fs::path demo = fs::path(ZP51_BINARY_DIR_DEFAULT) / "demo";
  if (!fs::exists(demo / "ZP#51.EXE")) GTEST_SKIP() << "no demo issue in this build";
  TempDir one, many;
  std::ostringstream err;
  ASSERT_EQ(exporter::ExportIssue(demo, one.Path(), err, 1), 0) << err.str();
  ASSERT_EQ(exporter::ExportIssue(demo, many.Path(), err, 6), 0) << err.str();
  const auto first = Tree(one.Path());
  // Two empty trees would be equal too, so the size and two known files are checked before the
  // comparison.
  EXPECT_GT(first.size(), 400u);
  EXPECT_TRUE(first.count("music/ZP_51_1.opus") && first.count("articles/171-34.png"));
  EXPECT_TRUE(first == Tree(many.Path()));

  const Exported& e = Fixture();
  issue::BuiltIssue damaged = e.built;
  damaged.archive[damaged.tables.contents[4].offset] = 7;
  damaged.archive[damaged.tables.inlinePictures[0].offset + 1] = 9;
  // Damaged last but expected first: the messages go in entry order, also when four jobs run at
  // once.
  damaged.archive[damaged.tables.contents[2].offset] = 7;
  TempDir dir, out1, out2;
  WriteIssue(damaged, dir.Path());
  std::ostringstream said1, said2;
  EXPECT_EQ(exporter::ExportIssue(dir.Path(), out1.Path(), said1, 1), 1);
  EXPECT_EQ(exporter::ExportIssue(dir.Path(), out2.Path(), said2, 4), 1);
  EXPECT_EQ(said1.str(), said2.str());
  EXPECT_LT(said1.str().find("entry 002"), said1.str().find("entry 003 picture A"));
  EXPECT_TRUE(Tree(out1.Path()) == Tree(out2.Path()));
}

}  // namespace
}  // namespace zp::test
