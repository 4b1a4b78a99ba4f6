// The issue builder: tables and archive of the fixture issue, text and
// picture conversion, refusals, and the zpissue commands.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "implode/Codes.h"
#include "implode/Decoder.h"
#include "implode/Encoder.h"
#include "tests/common/FixtureIssue.h"
#include "tests/common/FileSizeLimit.h"
#include "tools/zpissue/ArticleText.h"
#include "tools/zpissue/Commands.h"
#include "tools/zpissue/Diagnostics.h"
#include "tools/zpissue/Images.h"
#include "tools/zpissue/IssueError.h"
#include "tools/zpissue/ReaderLocation.h"
#include "tools/zpissue/SourceFile.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

const IssueTables& T() { return Fixture().built.tables; }

std::vector<uint8_t> Padded(std::vector<uint8_t> bytes, std::size_t n) {
  bytes.resize(n, ' ');
  return bytes;
}

std::string Str(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

template <std::size_t N>
std::vector<uint8_t> Bytes(const std::array<uint8_t, N>& a) {
  return {a.begin(), a.end()};
}

TEST(Builder, ContentsTableOfTheFixture) {
  const IssueTables& t = T();
  EXPECT_EQ(t.contents[kPictures].pictureRef, 1);
  EXPECT_EQ(t.contents[kOnlyA].pictureRef, 3);
  EXPECT_EQ(t.inlinePictures.size(), 4u);
  for (unsigned i : {kNineteen, kTwenty, kLong, kPage3Article})
    EXPECT_EQ(t.contents[i].pictureRef, 0);
  EXPECT_EQ(t.contents[kNineteen].kind, 1);
  EXPECT_EQ(t.contents[kBigPicture].kind, 2);
  EXPECT_EQ(t.contents[kReadme].kind, 3);
  EXPECT_EQ(t.contents[kUnknownKind].kind, 7);
  EXPECT_EQ(t.contents[kUnknownKind].storedLength, 0u);
  // An article's stored length is its text stream alone: A follows directly.
  EXPECT_EQ(t.contents[kPictures].offset + t.contents[kPictures].storedLength,
            t.inlinePictures[0].offset);
  EXPECT_EQ(t.inlinePictures[0].offset + t.inlinePictures[0].storedLength,
            t.inlinePictures[1].offset);
  EXPECT_EQ(t.inlinePictures[1].offset + t.inlinePictures[1].storedLength,
            t.contents[kBigPicture].offset);
  // Items follow each other without gaps; headings hold the next item's offset.
  EXPECT_EQ(t.contents[0].offset, 0u);
  EXPECT_EQ(t.contents[kNineteen].offset, 0u);
  EXPECT_EQ(t.contents[kNineteen].storedLength, t.contents[kTwenty].offset);
  EXPECT_EQ(t.contents[6].offset, t.contents[kLong].offset);
  EXPECT_EQ(t.contents[kUnknownKind].offset, t.contents[kLong].offset);
  for (std::size_t i = 1; i < kContentsRecords; ++i)
    EXPECT_GE(t.contents[i].offset, t.contents[i - 1].offset) << i;
  for (const ContentsEntry& e : t.contents) {
    EXPECT_EQ(e.titleEnd, 0x00);
    EXPECT_EQ(e.marker, 0xFE);
  }
  // Blank headings fill pages 1 to 8; 12 blank spare records and one of 0x1A.
  EXPECT_EQ(t.contents[40].kind, 0);
  EXPECT_EQ(Bytes(t.contents[40].title), std::vector<uint8_t>(31, ' '));
  EXPECT_EQ(Bytes(t.contents[331].title), std::vector<uint8_t>(31, ' '));
  EXPECT_EQ(Bytes(t.contents[332].title), std::vector<uint8_t>(31, 0x1A));
  EXPECT_EQ(t.contents[332].kind, 0);
  // Titles in the magazine's encoding.
  EXPECT_EQ(Bytes(t.contents[kPage3Article].title),
            Padded({0xE9, 's', 'z', 'i', ' ', 0x9D, 'r', 'h', 'a', 'j', 0xA2}, 31));
  EXPECT_EQ(Bytes(t.contents[kTwenty].title),
            Padded({'H', 0xA3, 's', 'z', ' ', 's', 'o', 'r'}, 31));
  EXPECT_EQ(Bytes(t.tune1Title), (std::vector<uint8_t>{'E', 'l', 's', 0x93, ' ', 'd', 'a', 'l'}));
  EXPECT_EQ(t.tune2Title[1], 0xA0);
  EXPECT_EQ(t.composerCredit[4], 0xA2);
}

TEST(Builder, ArchiveOrderAndStreamKinds) {
  const IssueTables& t = T();
  const std::vector<uint8_t>& a = Fixture().built.archive;
  const ArchiveOffsets& o = t.offsets;
  EXPECT_EQ(o.archiveStartFromEnd, -static_cast<int32_t>(a.size()));
  EXPECT_EQ(o.startPicture2,
            t.contents[kPage3Article].offset + t.contents[kPage3Article].storedLength);
  EXPECT_EQ(t.contents[319].offset, o.startPicture2);
  EXPECT_EQ(t.contents[332].offset, o.startPicture2);
  EXPECT_LT(o.startPicture2, o.musicModule1);
  EXPECT_LT(o.musicModule1, o.musicModule2);
  EXPECT_LT(o.musicModule2, o.startPicture1);
  EXPECT_LT(o.startPicture1, o.backgroundPicture);
  EXPECT_EQ(a.size() - o.backgroundPicture, 308024u);
  EXPECT_EQ(std::string(a.begin() + o.backgroundPicture, a.begin() + o.backgroundPicture + 4),
            "FORM");
  // Article text in ASCII mode, every other stream binary; all with the 4 KB dictionary.
  for (unsigned i : {kNineteen, kPictures, kLong}) EXPECT_EQ(a[t.contents[i].offset], 1) << i;
  for (uint32_t at :
       {t.contents[kBigPicture].offset, t.contents[kReadme].offset, t.inlinePictures[0].offset,
        o.startPicture2, o.musicModule1, o.musicModule2, o.startPicture1})
    EXPECT_EQ(a[at], 0) << at;
  for (uint32_t at : {t.contents[kNineteen].offset, t.inlinePictures[3].offset, o.startPicture1})
    EXPECT_EQ(a[at + 1], 6) << at;
}

TEST(Builder, MasterPaletteFromTheBackgroundAndTheFixedColours) {
  const IssueTables& t = T();
  const std::vector<uint8_t> iff = ReadFileBytes(Fixture().source.Path() / "background.iff");
  const auto rgb = [&](unsigned i) {
    return std::vector<uint8_t>(t.masterPalette.begin() + 3 * i,
                                t.masterPalette.begin() + 3 * i + 3);
  };
  const auto grey = [](uint8_t v) { return std::vector<uint8_t>{v, v, v}; };
  for (unsigned i : {0x00u, 0x0Eu, 0x10u, 0x1Fu, 0xC1u, 0xFFu})
    for (unsigned ch = 0; ch < 3; ++ch)
      EXPECT_EQ(t.masterPalette[3 * i + ch], iff[48 + 3 * i + ch] >> 2) << i;
  EXPECT_EQ(rgb(0x0F), grey(63));
  EXPECT_EQ(rgb(0x20), (std::vector<uint8_t>{25, 12, 12}));
  EXPECT_EQ(rgb(0xC0), (std::vector<uint8_t>{15, 33, 15}));
  EXPECT_EQ(rgb(0x21), grey(62));
  EXPECT_EQ(rgb(0x22), grey(62));
  EXPECT_EQ(rgb(0x23), grey(61));
  EXPECT_EQ(rgb(0x24), grey(61));  // the text colour
  EXPECT_EQ(rgb(0x25), grey(61));
  EXPECT_EQ(rgb(0x26), grey(60));
  EXPECT_EQ(rgb(0x47), grey(47));  // the buttons' lettering
  // The ramp's tail: 9 x2, 8 x3, 7 x2, 6 x3, 5 x2, 4 x3, 3 x2, 2 x3, 1 x4, 0 x3.
  const uint8_t tail[] = {9, 9, 8, 8, 8, 7, 7, 6, 6, 6, 5, 5, 4, 4,
                          4, 3, 3, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0};
  for (unsigned k = 0; k < 27; ++k) EXPECT_EQ(rgb(0xBF - 26 + k), grey(tail[k])) << k;
  EXPECT_EQ(rgb(0xA4), grey(10));
  EXPECT_EQ(rgb(0xA3), grey(10));
  EXPECT_EQ(rgb(0xA2), grey(11));
}

TEST(Builder, ArticleTextConversion) {
  const auto text = issue::ConvertArticle(
      "Az {{ő}} ű Ő Ű Í Á Ó Ú á é í ó ö ú ü É Ö Ü ╔═■\r\nsecond [[B]]", "t.txt", true);
  const std::vector<uint8_t> expected = {
      'A',  'z',  ' ',  0x02, 0x93, 0x01, ' ',  0x96, ' ',  0xE9, ' ',  0x9D, ' ',  0x8D, ' ',
      0x8F, ' ',  0x95, ' ',  0x97, ' ',  0xA0, ' ',  0x82, ' ',  0xA1, ' ',  0xA2, ' ',  0x94,
      ' ',  0xA3, ' ',  0x81, ' ',  0x90, ' ',  0x99, ' ',  0x9A, ' ',  0xC9, 0xCD, 0xFE, 0x0D,
      0x0A, 's',  'e',  'c',  'o',  'n',  'd',  ' ',  0xFD, 'B',  0x0D, 0x0A, 0x1A};
  EXPECT_EQ(text.bytes, expected);
  ASSERT_EQ(text.codes.size(), 1u);
  EXPECT_EQ(text.codes[0].letter, 1);
  EXPECT_EQ(text.codes[0].lineBytes, 9u);
  EXPECT_EQ(text.codes[0].line, 2);
  // Nineteen lines make 19 CRs, twenty make 20; a missing final line end is added.
  const auto crs = [](const std::string& file) {
    const std::vector<uint8_t> raw = ReadFileBytes(Fixture().source.Path() / file);
    const auto bytes =
        issue::ConvertArticle(std::string(raw.begin(), raw.end()), file, false).bytes;
    return std::count(bytes.begin(), bytes.end(), 0x0D);
  };
  EXPECT_EQ(crs("texts/nineteen.txt"), 19);
  EXPECT_EQ(crs("texts/twenty.txt"), 20);
  // 78 drawn characters fit, markup not counted.
  EXPECT_NO_THROW(issue::ConvertArticle("{{" + std::string(78, 'x') + "}}\n", "t.txt", false));
}

TEST(Builder, PngPicturesAreConverted) {
  TempDir dir;
  MakeFixtureIssue(dir.Path());
  // An indexed background keeps its indices; its palette is the colour map.
  std::vector<uint8_t> indices(640 * 480);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(0xA4 + i % 28);
  std::vector<std::array<uint8_t, 3>> palette(256);
  for (int i = 0; i < 256; ++i)
    palette[i] = {static_cast<uint8_t>(i), 4, static_cast<uint8_t>(255 - i)};
  palette[0x01] = {0, 0, 0};  // the disk on the save button, against its face 0x18
  WriteIndexedPng(dir.Path() / "bg.png", 640, 480, indices, palette);
  // An indexed full picture keeps its indices and palette.
  std::vector<uint8_t> picture(640 * 480);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i / 640);
  WriteIndexedPng(dir.Path() / "pictures/big.png", 640, 480, picture, palette);
  // Inline: pure colours map to the nearest MasterPalette entry.
  WriteRgbPng(dir.Path() / "inline/b.png", 2, 1, {{{247, 247, 247}, {60, 132, 60}}});
  std::string list = Str(ReadFileBytes(dir.Path() / "issue.txt"));
  list.replace(list.find("background.iff"), 14, "bg.png");
  list.replace(list.find("pictures/big.pcx"), 16, "pictures/big.png");
  WriteFileBytes(dir.Path() / "issue.txt", std::vector<uint8_t>(list.begin(), list.end()));
  const issue::BuiltIssue built = issue::BuildIssue(dir.Path());
  const IssueTables& t = built.tables;
  const std::vector<uint8_t>& a = built.archive;
  EXPECT_EQ(t.masterPalette[3 * 0xC1], 0xC1 >> 2);
  EXPECT_EQ(t.masterPalette[3 * 0xC1 + 2], (255 - 0xC1) >> 2);
  EXPECT_TRUE(
      std::equal(indices.begin(), indices.end(), a.begin() + t.offsets.backgroundPicture + 824));
  std::vector<uint8_t> pcx;
  ASSERT_EQ(implode::Explode(std::span(a).subspan(t.contents[kBigPicture].offset), pcx), implode::Result::Ok);
  EXPECT_EQ(issue::CheckPcx(pcx, false), "");
  EXPECT_EQ(pcx[pcx.size() - 768 + 3 * 5], 5);  // palette entry 5, 8-bit
  EXPECT_EQ(pcx[128], 0xC0 | 63);               // row 0: runs of index 0
  EXPECT_EQ(pcx[129], 0);
  std::vector<uint8_t> cel;
  ASSERT_EQ(implode::Explode(std::span(a).subspan(t.inlinePictures[1].offset), cel), implode::Result::Ok);
  ASSERT_EQ(cel.size(), 802u);
  EXPECT_EQ(t.masterPalette[3 * cel[800]], 61);
  EXPECT_EQ(t.masterPalette[3 * cel[801]], 15);  // 0xC0: (15, 33, 15)
  EXPECT_EQ(cel[801], 0xC0);
  EXPECT_TRUE(std::equal(t.masterPalette.begin(), t.masterPalette.end(), cel.begin() + 32));
}

// One refusal: the fixture with edits, and where the builder must point.
struct Refusal {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // path, new content
  std::string replaceLine;                                 // issue.txt: a line to replace ...
  std::string withLine;  // ... by this one (appended to page 1 when replaceLine is empty)
  std::string file;
  int line;
  std::string message;
};

std::string Lines(int count, const std::string& line) {
  std::string s;
  for (int i = 0; i < count; ++i) s += line + "\n";
  return s;
}

std::vector<uint8_t> CelOf(int w, int h) {
  return issue::EncodeCel(w, h, std::vector<uint8_t>(std::size_t(w) * h, 1),
                          std::vector<uint8_t>(768));
}

TEST(Builder, RefusesBadSourcesNamingFileAndLine) {
  // issue.txt: page 1 is line 13, its entries lines 14-24; a new entry of page 1 becomes line 26.
  std::vector<uint8_t> pcx = ReadFileBytes(Fixture().source.Path() / "pictures/big.pcx");
  std::vector<uint8_t> tall = pcx;
  tall[10] = 399 & 0xFF;  // Ymax 399: 640x400
  tall[11] = 399 >> 8;
  std::vector<uint8_t> wide = pcx;
  wide[66] = 0x90;  // 656 bytes a scan line
  wide[67] = 0x02;
  std::vector<uint8_t> deepPcx = pcx;
  deepPcx[65] = 3;  // three planes of 8 bits
  std::vector<uint8_t> iff = ReadFileBytes(Fixture().source.Path() / "background.iff");
  std::vector<uint8_t> narrowIff = iff;
  narrowIff[20] = 1;  // width 320
  narrowIff[21] = 64;
  std::vector<uint8_t> longIff = iff;
  longIff.push_back(0);
  std::vector<uint8_t> packedIff = iff;
  packedIff[30] = 1;
  const std::string big = Lines(900, std::string(75, 'y'));
  const std::string bigWithPictures =
      std::string(70, 'x') + "[[A]]\n" + Lines(899, std::string(75, 'y'));

  const std::vector<Refusal> cases = {
      {"title of 32 cells",
       {},
       "",
       "article | " + std::string(32, 'T') + " | texts/nineteen.txt",
       "issue.txt",
       26,
       "more than 31"},
      {"title character the font lacks",
       {},
       "",
       "heading | Idézet „így”",
       "issue.txt",
       26,
       "U+201E"},
      {"title with the display alphabet's Greek", {}, "", "heading | α", "issue.txt", 26, "U+03B1"},
      {"text line of 79 characters",
       {{"texts/w.txt", "ok\nok\n" + std::string(79, 'w') + "\n"}},
       "",
       "article | W | texts/w.txt",
       "texts/w.txt",
       3,
       "79 characters"},
      {"text character the font lacks",
       {{"texts/w.txt", "ok\nő – ű\n"}},
       "",
       "article | W | texts/w.txt",
       "texts/w.txt",
       2,
       "U+2013"},
      {"text with the terminator's glyph",
       {{"texts/w.txt", "a\u00A0b\n"}},
       "",
       "article | W | texts/w.txt",
       "texts/w.txt",
       1,
       "U+00A0"},
      {"tab in a text",
       {{"texts/w.txt", "a\tb\n"}},
       "",
       "article | W | texts/w.txt",
       "texts/w.txt",
       1,
       "tab"},
      {"picture code without pictures",
       {{"texts/w.txt", "a\nb\nc\nd [[A]]\n"}},
       "",
       "article | W | texts/w.txt",
       "texts/w.txt",
       4,
       "without pictures"},
      {"picture letter C",
       {{"texts/w.txt", "x [[A]]\ny [[C]]\n"}},
       "",
       "article | W | texts/w.txt | inline/a.cel | inline/a.cel",
       "texts/w.txt",
       2,
       "only A and B"},
      {"unclosed highlight",
       {{"texts/w.txt", "a\n{{b\n"}},
       "",
       "article | W | texts/w.txt",
       "texts/w.txt",
       2,
       "not closed"},
      {"highlight closed without opening",
       {{"texts/w.txt", "b}}\n"}},
       "",
       "article | W | texts/w.txt",
       "texts/w.txt",
       1,
       "without"},
      {"1000 lines",
       {{"texts/w.txt", Lines(1000, "z")}},
       "",
       "article | W | texts/w.txt",
       "texts/w.txt",
       1000,
       "more than 999 lines"},
      {"article over 65,525 bytes",
       {{"texts/w.txt", big}},
       "",
       "article | W | texts/w.txt",
       "texts/w.txt",
       851,
       "65,525"},
      {"illustrated article over 64,999 bytes",
       {{"texts/w.txt", bigWithPictures}},
       "",
       "article | W | texts/w.txt | inline/a.cel | -",
       "texts/w.txt",
       845,
       "64,999"},
      {"illustrated article naming no picture",
       {{"texts/w.txt", "a\n"}},
       "",
       "article | W | texts/w.txt | inline/a.cel | -",
       "issue.txt",
       26,
       "names none"},
      {"picture named but its slot is '-'",
       {{"texts/w.txt", "a [[A]]\n\nb [[B]]\n"}},
       "",
       "article | W | texts/w.txt | inline/a.cel | -",
       "texts/w.txt",
       3,
       "slot is '-'"},
      {"inline picture past the right edge",
       {{"texts/w.txt", std::string(71, 'p') + "[[A]]\n"}},
       "",
       "article | W | texts/w.txt | inline/a.cel | -",
       "texts/w.txt",
       1,
       "past the screen"},
      {"inline picture over 64,989 bytes",
       {{"inline/huge.cel", Str(CelOf(320, 201))}, {"texts/w.txt", "[[A]]\n"}},
       "",
       "article | W | texts/w.txt | inline/huge.cel | -",
       "issue.txt",
       26,
       "64,989"},
      {"inline picture that is no CEL",
       {{"inline/bad.cel", "not a cel at all"}},
       "",
       "article | W | texts/pictures.txt | inline/bad.cel | inline/a.cel",
       "issue.txt",
       26,
       "CEL"},
      {"picture 640x400",
       {{"pictures/tall.pcx", Str(tall)}},
       "",
       "picture | P | pictures/tall.pcx",
       "issue.txt",
       26,
       "640x400"},
      {"picture with wider scan lines",
       {{"pictures/wide.pcx", Str(wide)}},
       "",
       "picture | P | pictures/wide.pcx",
       "issue.txt",
       26,
       "scan lines"},
      {"start picture of 320x200",
       {},
       "start1 | pictures/start1.pcx",
       "start1 | pictures/small.png",
       "issue.txt",
       6,
       "not 640x480"},
      {"background not 640x480",
       {{"bg.iff", Str(narrowIff)}},
       "background | background.iff",
       "background | bg.iff",
       "issue.txt",
       8,
       "not 640x480"},
      {"background with an extra byte",
       {{"bg.iff", Str(longIff)}},
       "background | background.iff",
       "background | bg.iff",
       "issue.txt",
       8,
       "308024"},
      {"background compressed",
       {{"bg.iff", Str(packedIff)}},
       "background | background.iff",
       "background | bg.iff",
       "issue.txt",
       8,
       "uncompressed"},
      {"background PNG without a palette",
       {},
       "background | background.iff",
       "background | pictures/start2.png",
       "issue.txt",
       8,
       "palette"},
      {"module the player cannot load",
       {{"music/xx.s3m", "xx"}},
       "module2 | music/two.s3m",
       "module2 | music/xx.s3m",
       "issue.txt",
       5,
       "music/xx.s3m: not a music module the reader's player can load"},
      {"module with the S3M signature but nothing playable",
       {{"music/bad.s3m", std::string(0x2C, 'x') + "SCRM" + std::string(200, 'y')}},
       "module1 | music/one.s3m",
       "module1 | music/bad.s3m",
       "issue.txt",
       4,
       "player can load"},
      {"missing file",
       {},
       "",
       "picture | P | pictures/none.pcx",
       "issue.txt",
       26,
       "pictures/none.pcx: does not exist"},
      {"folder named as a file",
       {{"pictures/folder/inside.txt", "x"}},
       "",
       "picture | P | pictures/folder",
       "issue.txt",
       26,
       "is a folder"},
      {"24-bit PCX",
       {{"pictures/deep.pcx", Str(deepPcx)}},
       "",
       "picture | P | pictures/deep.pcx",
       "issue.txt",
       26,
       "a 24-bit PCX (three colour planes): save it as an 8-bit PCX or a PNG"},
      {"GIF as an inline picture",
       {{"inline/a.gif", "GIF89a" + std::string(900, '\0')}},
       "",
       "article | W | texts/pictures.txt | inline/a.gif | inline/a.cel",
       "issue.txt",
       26,
       "inline/a.gif: a GIF picture, neither a CEL nor a PNG picture: save it as a PNG"},
      {"JPEG as a picture",
       {{"pictures/p.jpg", "\xFF\xD8\xFF\xE0" + std::string(900, '\0')}},
       "",
       "picture | P | pictures/p.jpg",
       "issue.txt",
       26,
       "a JPEG picture, neither a PCX nor a PNG picture"},
      {"one tune",
       {},
       "module2 | music/two.s3m",
       "# one tune",
       "issue.txt",
       28,
       "the setting 'module2' is missing; name the same file for module2 to use one tune"},
      {"missing setting",
       {},
       "module1 | music/one.s3m",
       "# no module 1",
       "issue.txt",
       28,
       "'module1' is missing"},
      {"kind that stores an item",
       {},
       "",
       "kind 2 | X",
       "issue.txt",
       26,
       "use article, picture or file"},
      {"file entry whose title is no file name",
       {},
       "",
       "file | LONGFILENAME.TXT | files/readme.txt",
       "issue.txt",
       26,
       "file name"},
      {"41 entries on a page",
       {},
       "",
       Lines(30, "heading").substr(0, 30 * 8 - 1),
       "issue.txt",
       55,
       "more than 40"},
      {"unknown statement", {}, "", "articel | X | texts/nineteen.txt", "issue.txt", 26, "unknown"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy(Fixture().source.Path(), dir.Path(), fs::copy_options::recursive);
    for (const auto& [path, content] : c.files)
      WriteFileBytes(dir.Path() / path, std::vector<uint8_t>(content.begin(), content.end()));
    std::string list = Str(ReadFileBytes(dir.Path() / "issue.txt"));
    if (c.replaceLine.empty()) {
      const std::size_t at = list.find("\npage 3");
      list.insert(at, "\n" + c.withLine);
    } else {
      list.replace(list.find(c.replaceLine), c.replaceLine.size(), c.withLine);
    }
    WriteFileBytes(dir.Path() / "issue.txt", std::vector<uint8_t>(list.begin(), list.end()));
    try {
      issue::BuildIssue(dir.Path());
      ADD_FAILURE() << "built";
    } catch (const issue::IssueError& e) {
      EXPECT_EQ(e.File(), c.file) << e.what();
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The fixture with one more line on page 1 (line 26 of issue.txt).
fs::path FixtureWithLine(const TempDir& dir, const std::string& line) {
  fs::copy(Fixture().source.Path(), dir.Path(), fs::copy_options::recursive);
  std::string list = Str(ReadFileBytes(dir.Path() / "issue.txt"));
  list.insert(list.find("\npage 3"), "\n" + line);
  WriteFileBytes(dir.Path() / "issue.txt", std::vector<uint8_t>(list.begin(), list.end()));
  return dir.Path();
}

// A file entry titled `name` (padded to 12 characters) is refused at its
// line with a message that holds `message`.
void ExpectFileTitleRefused(const std::string& name, const std::string& message) {
  SCOPED_TRACE(name);
  TempDir dir;
  try {
    std::string title = name;
    title.resize(12, ' ');
    issue::BuildIssue(FixtureWithLine(dir, "file | " + title + " a title | files/readme.txt"));
    ADD_FAILURE() << "built";
  } catch (const issue::IssueError& e) {
    EXPECT_EQ(e.File(), "issue.txt");
    EXPECT_EQ(e.Line(), 26);
    EXPECT_NE(e.Message().find(message), std::string::npos) << e.what();
  }
}

void ExpectFileTitleBuilds(const std::string& name) {
  SCOPED_TRACE(name);
  TempDir dir;
  EXPECT_NO_THROW(issue::BuildIssue(FixtureWithLine(dir, "file | " + name + " | files/readme.txt")));
}

// A 64x40 inline picture reaches the two text rows below its line: text
// there that it covers gets a warning naming those lines; text beside it,
// blanks, and lines of the next page do not.
TEST(Builder, WarnsOfAnInlinePictureOverText) {
  const struct {
    const char* what;
    std::string text;
    std::string warning;  // empty: none
  } cases[] = {
      {"on a line of its own", "[[A]]\nunder it\nand more\nfree\n",
       "picture A (64x40, columns 5-12 of rows 6-8) covers the text of lines 2 to 3"},
      {"one line reached", "[[A]]\n" + std::string(30, ' ') + "right of it\nunder it\n",
       "covers the text of line 3"},
      {"text set beside it", "Text beside [[A at 320]]\nmore text\nand more\n", ""},
      {"blanks under it", "[[A]]\n" + std::string(12, ' ') + "\n\n", ""},
      {"at the foot of a page", Lines(19, "x") + "[[A]]\nnext page\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FixtureWithLine(dir, "article | W | texts/w.txt | inline/tall.cel | -");
    WriteFileBytes(dir.Path() / "inline/tall.cel", CelOf(64, 40));
    WriteFileBytes(dir.Path() / "texts/w.txt", std::vector<uint8_t>(c.text.begin(), c.text.end()));
    issue::Diagnostics diagnostics(false);
    issue::BuildIssue(dir.Path(), diagnostics);
    std::vector<issue::Problem> found;
    for (const issue::Problem& p : diagnostics.Problems())
      if (p.file == "texts/w.txt") found.push_back(p);
    EXPECT_EQ(diagnostics.Errors(), 0);
    if (c.warning.empty()) {
      EXPECT_TRUE(found.empty()) << found.front().message;
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].warning);
    EXPECT_EQ(found[0].line, 1);
    EXPECT_NE(found[0].message.find(c.warning), std::string::npos) << found[0].message;
  }
}

// A file that cannot be read is refused with the reason.
TEST(Builder, UnreadableFilesAreRefusedWithTheReason) {
  TempDir dir;
  fs::create_directories(dir.Path() / "sub");
  std::vector<uint8_t> bytes;
  const issue::SourceLimit limit{100, "too long"};
  EXPECT_EQ(issue::ReadSourceFile(dir.Path(), "sub/none.txt", limit, bytes), "does not exist");
  EXPECT_EQ(issue::ReadSourceFile(dir.Path(), "sub", limit, bytes), "is a folder, not a file");
  EXPECT_EQ(issue::ReadSourceFile(dir.Path() / "gone", "a.txt", limit, bytes),
            "the source folder does not exist");
}

TEST(Builder, AFileWithoutReadPermissionIsRefusedSaying) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  WriteFileBytes(dir.Path() / "locked.txt", {'x'});
  fs::permissions(dir.Path() / "locked.txt", fs::perms::none);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(issue::ReadSourceFile(dir.Path(), "locked.txt", {100, "too long"}, bytes),
            "cannot be read: no permission");
}

TEST(Builder, FileEntriesNeverNameTheReadersOwnFiles) {
  for (const char* name : {"ZP#51.EXE", "zp#51.exe", "Zp#51.Cfg", "ZP_51_1.S3M", "zp_51_2.s3m",
                           "ZP51TEXT.000", "zp51text.319", "ZP51G123.PCX", "zp51g999.pcx",
                           "tables.bin", "TABLES.BIN"})
    ExpectFileTitleRefused(name, std::string("named ") + name + " would overwrite");
  // Names that only look like them are fine.
  for (const char* name : {"ZP51TEXT.TXT", "ZP51G12.PCX", "ZP51GABC.PCX", "ZP#51.TXT", "ZP_51_3.S3M",
                           "TABLES.TXT"})
    ExpectFileTitleBuilds(name);
}

// The same rule as the reader's (the reader's table is in FrameTest): only a
// name DOS could create, refused with the list's file and line.
TEST(Builder, FileEntriesTakeOnlyNamesDosCouldCreate) {
  for (const char* name : {".bashrc", "*", "?.TXT", "$(touch X)", "CON", "con.txt", "LPT1", "COM9.X",
                           "Nul.Doc", "A+B.TXT", "[A].TXT", "ABCDEFGHI.TX", "A.B.C", "NAME."})
    ExpectFileTitleRefused(name, "a file name DOS could create");
  for (const char* name : {"COM0.TXT", "LPT10", "{A}`~.!@#", "\xC3\x81RV\xC3\x8DZ.TXT" /* ÁRVÍZ */})
    ExpectFileTitleBuilds(name);
}

TEST(Builder, ReadsOnlyRegularFilesInsideTheSourceAndNoMoreThanAnItemTakes) {
  struct Case {
    const char* name;
    std::string line;                          // added to page 1 (line 26), or issue.txt's ...
    std::string replace;                       // ... line to replace by `line`
    std::function<void(const fs::path&)> setUp;  // the source folder
    int at;                                    // issue.txt line of the refusal; -1: builds
    std::string message;
  };
  const auto none = [](const fs::path&) {};
  const auto link = [](const char* target, const char* name) {
    return [=](const fs::path& src) { fs::create_symlink(target, src / name); };
  };
  const std::vector<Case> cases = {
      {"absolute path", "file | X.TXT | /etc/hostname", "", none, 26, "an absolute path"},
      {"dot-dot escape", "file | X.TXT | ../../../../etc/hostname", "", none, 26,
       "leads out of the source folder"},
      {"dot-dot inside the path", "file | X.TXT | files/../../x", "", none, 26, "leads out"},
      {"dot-dot that stays inside", "file | X.TXT | files/../files/readme.txt", "", none, -1, ""},
      {"link to a file outside", "file | X.TXT | files/out", "", link("/etc/hostname", "files/out"),
       26, "through a link"},
      {"link to a folder outside", "file | X.TXT | files/etc/hostname", "",
       link("/etc", "files/etc"), 26, "through a link"},
      {"link to a device outside", "file | X.TXT | files/zero", "", link("/dev/zero", "files/zero"),
       26, "through a link"},
      {"link inside the folder", "file | X.TXT | files/in", "", link("readme.txt", "files/in"), -1,
       ""},
      {"FIFO", "file | X.TXT | files/fifo", "",
       [](const fs::path& src) { ASSERT_EQ(mkfifo((src / "files/fifo").c_str(), 0600), 0); }, 26,
       "not a regular file"},
      {"folder", "article | A | texts", "", none, 26, "a folder"},
      {"issue.txt as a FIFO", "", "",
       [](const fs::path& src) {
         fs::remove(src / "issue.txt");
         ASSERT_EQ(mkfifo((src / "issue.txt").c_str(), 0600), 0);
       },
       0, "not a regular file"},
      {"module one byte too big", "module1 | music/big.s3m", "module1 | music/one.s3m",
       [](const fs::path& src) {
         fs::copy_file(src / "music/one.s3m", src / "music/big.s3m");
         fs::resize_file(src / "music/big.s3m", 589824);
       },
       4,
       "larger than 589,823 bytes, the most the reader's memory holds for a module"},
      {"huge sparse file entry", "file | X.TXT | files/huge", "",
       [](const fs::path& src) {
         { std::ofstream(src / "files/huge"); }
         fs::resize_file(src / "files/huge", uintmax_t{8} << 30);
       },
       26, "larger than 67,108,864 bytes"},
      {"text too long", "article | A | texts/long-source.txt", "",
       [](const fs::path& src) {
         WriteFileBytes(src / "texts/long-source.txt", std::vector<uint8_t>(262145, '\n'));
       },
       26, "larger than 262,144 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy(Fixture().source.Path(), dir.Path(), fs::copy_options::recursive);
    if (!c.line.empty()) {
      std::string list = Str(ReadFileBytes(dir.Path() / "issue.txt"));
      if (c.replace.empty())
        list.insert(list.find("\npage 3"), "\n" + c.line);
      else
        list.replace(list.find(c.replace), c.replace.size(), c.line);
      WriteFileBytes(dir.Path() / "issue.txt", std::vector<uint8_t>(list.begin(), list.end()));
    }
    c.setUp(dir.Path());
    try {
      issue::BuildIssue(dir.Path());
      EXPECT_EQ(c.at, -1) << "built";
    } catch (const issue::IssueError& e) {
      EXPECT_EQ(e.File(), "issue.txt") << e.what();
      EXPECT_EQ(e.Line(), c.at) << e.what();
      EXPECT_NE(c.at, -1) << e.what();
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
    }
  }
}

int Command(const std::vector<std::string>& args, std::string* out = nullptr,
            std::string* err = nullptr) {
  std::ostringstream o, e;
  const int code = issue::RunCommand(args, "/nonexistent/zpissue", o, e);
  if (out) *out = o.str();
  if (err) *err = e.str();
  return code;
}

// Building into the folder whose ZP#51.EXE is the reader given would replace
// the blank reader with an issue.
TEST(Builder, BuildRefusesAReaderThatIsItsOutput) {
  TempDir dir;
  const fs::path issueDir = dir.Path() / "issue";
  const std::vector<uint8_t> reader = FakeReaderImage(777);
  WriteFileBytes(issueDir / "ZP#51.EXE", reader);
  fs::create_symlink(issueDir / "ZP#51.EXE", dir.Path() / "reader");
  for (const fs::path& given : {issueDir / "ZP#51.EXE", dir.Path() / "reader"}) {
    std::string err;
    EXPECT_EQ(Command({"build", Fixture().source.Path().string(), issueDir.string(), "--reader", given.string()},
                      nullptr, &err),
              1);
    EXPECT_NE(err.find("the reader would be replaced by the issue"), std::string::npos) << err;
  }
  EXPECT_EQ(ReadFileBytes(issueDir / "ZP#51.EXE"), reader);
}

TEST(Builder, WebCommandPutsAnIssueBesideThePage) {
  TempDir dir;
  const fs::path reader = dir.Path() / "reader";
  WriteFileBytes(reader, FakeReaderImage(777));
  const fs::path issueDir = dir.Path() / "issue";
  ASSERT_EQ(Command({"build", Fixture().source.Path().string(), issueDir.string(), "--reader",
                     reader.string()}),
            0);
  const fs::path page = dir.Path() / "page";
  fs::create_directories(page / "chiptune3");
  for (const char* name : {"index.html", "zp51.wasm", "chiptune3/LICENSE", "ZP#51.EXE"}) {
    WriteFileBytes(page / name, std::vector<uint8_t>{'x'});
  }
  const fs::path web = dir.Path() / "web";
  std::string err;
  ASSERT_EQ(Command({"web", issueDir.string(), web.string(), "--page", page.string()}, nullptr, &err), 0)
      << err;
  EXPECT_EQ(ReadFileBytes(web / "index.html"), std::vector<uint8_t>{'x'});
  EXPECT_EQ(ReadFileBytes(web / "chiptune3" / "LICENSE"), std::vector<uint8_t>{'x'});
  EXPECT_EQ(ReadFileBytes(web / "tables.bin"), ReadFileBytes(issueDir / "tables.bin"));
  // The page's own ZP#51.EXE is replaced by the issue's, without the program.
  const std::vector<uint8_t> exe = ReadFileBytes(web / "ZP#51.EXE");
  EXPECT_EQ(exe, *ReaderlessImage(ReadFileBytes(issueDir / "ZP#51.EXE")));
  EXPECT_EQ(exe.size(), kTableBlockCapacity + Fixture().built.archive.size());
  // No page, or an issue folder without a reader.
  EXPECT_EQ(Command({"web", issueDir.string(), web.string(), "--page", (dir.Path() / "none").string()}), 1);
  EXPECT_EQ(Command({"web", page.string(), web.string(), "--page", page.string()}), 1);
  EXPECT_EQ(Command({"web", issueDir.string()}), 2);
}

TEST(Builder, PicturePlacementPadsItsLine) {
  const auto line = [](const std::string& text) {
    const auto a = issue::ConvertArticle(text + "\n", "t.txt", true);
    return std::string(a.bytes.begin(), a.bytes.end() - 3);  // without CR LF 0x1A
  };
  // The picture's left edge at x = 8 * (bytes of the line + 3).
  EXPECT_EQ(line("[[B at 232]]"), std::string(24, ' ') + "\xFD" "B");
  EXPECT_EQ(line("Text [[A at 400]] after"), "Text " + std::string(34, ' ') + "\xFD" "A after");
  EXPECT_EQ(line("[[A at 40]]"), "\xFD" "A");
  EXPECT_EQ(line("[[A at 64]] [[B]]"), "\xFD" "A \xFD" "B");  // both share the line's x
  const auto code = issue::ConvertArticle("x\n{{Hi}} [[A at 120]]\n", "t.txt", true).codes.at(0);
  EXPECT_EQ(8 * (code.lineBytes + 3), 120u);
  EXPECT_EQ(code.line, 2);
  for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
           {"[[A at 236]]", "not a multiple of 8"},
           {"Some words here [[A at 64]]", "already puts it at x 168"},
           {"[[A at 64]] [[B at 72]]", "different left edges"},
           {"[[A at 800]]", "more than 78"}}) {
    SCOPED_TRACE(text);
    try {
      issue::ConvertArticle(text + "\n", "t.txt", true);
      ADD_FAILURE() << "converted";
    } catch (const issue::IssueError& e) {
      EXPECT_EQ(e.Line(), 1);
      EXPECT_NE(e.Message().find(message), std::string::npos) << e.what();
    }
  }
  // Without the " at X" form the brackets are text, as before.
  EXPECT_EQ(line("[[A at]] [[A at x]]"), "[[A at]] [[A at x]]");
}

std::vector<std::string> WrappedLines(const std::string& text, bool pictures = false) {
  issue::Diagnostics firstError(true);
  const auto a = issue::ConvertArticle(text, "t.txt", {pictures, true}, firstError);
  std::vector<std::string> lines;
  std::string all(a.bytes.begin(), a.bytes.end() - 1);
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t cr = all.find("\r\n", at);
    lines.push_back(all.substr(at, cr - at));
    at = cr + 2;
  }
  return lines;
}

TEST(Builder, ParagraphsAreWrappedAt78Cells) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "szo" + std::to_string(i) + (i % 7 == 6 ? "\n" : " ");
  const auto lines = WrappedLines(words + "\n\nMasik   bekezdes.\n   kept  as is\n");
  ASSERT_GE(lines.size(), 5u);
  std::string joined;
  for (std::size_t i = 0; lines[i] != ""; ++i) {
    EXPECT_LE(lines[i].size(), 78u) << i;
    if (lines[i + 1] != "") {
      // Each line takes as many words as fit.
      const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
      EXPECT_GT(lines[i].size() + 1 + next.size(), 78u) << i;
    }
    joined += (joined.empty() ? "" : " ") + lines[i];
  }
  std::string expected = words;
  std::replace(expected.begin(), expected.end(), '\n', ' ');
  expected.pop_back();
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(lines[lines.size() - 3], "");
  EXPECT_EQ(lines[lines.size() - 2], "Masik bekezdes.");
  EXPECT_EQ(lines.back(), "   kept  as is");  // a line that begins with a space stays

  // A highlight cut by the wrap is closed and opened again; a picture line stays.
  const auto cut = WrappedLines(std::string(74, 'a') + " {{bb cc}} dd\n[[A at 64]]\nee\n", true);
  ASSERT_EQ(cut.size(), 4u);
  EXPECT_EQ(cut[0], std::string(74, 'a') + " \x02" "bb\x01");
  EXPECT_EQ(cut[1], "\x02" "cc\x01 dd");
  EXPECT_EQ(cut[2], std::string(3, ' ') + "\xFD" "A");
  EXPECT_EQ(cut[3], "ee");
}

// A problem of no one line (a missing source folder) is named without a line.
TEST(Builder, AProblemOfAWholeFileCarriesNoLineNumber) {
  TempDir dir;
  const std::string src = (dir.Path() / "missing").string();
  std::string out, err;
  EXPECT_EQ(Command({"check", src}, &out, &err), 1);
  EXPECT_EQ(err, src + "/issue.txt: the source folder does not exist\n");
}

TEST(Builder, CheckReportsEveryProblemAtOnce) {
  TempDir dir;
  fs::copy(Fixture().source.Path(), dir.Path(), fs::copy_options::recursive);
  WriteFileBytes(dir.Path() / "music/xx.s3m", {'x', 'x'});
  const std::string text = std::string(79, 'w') + "\nok\na\tb–c…d–\n";
  WriteFileBytes(dir.Path() / "texts/w.txt", std::vector<uint8_t>(text.begin(), text.end()));
  std::string list = Str(ReadFileBytes(dir.Path() / "issue.txt"));
  list.replace(list.find("music/two.s3m"), 13, "music/xx.s3m");
  list.insert(list.find("\npage 3"),
              "\nheading | Idézet „így” „\narticel | X\npicture | P | /etc/hostname\n"
              "article | W | texts/w.txt\narticle wrapped | V | texts/nineteen.txt");
  WriteFileBytes(dir.Path() / "issue.txt", std::vector<uint8_t>(list.begin(), list.end()));
  const std::string src = dir.Path().string();
  // In file and line order; every character the font lacks, once, with its column.
  const std::vector<std::string> expected = {
      src + "/issue.txt:5: music/xx.s3m: not a music module",
      src + "/issue.txt:26: title: the reader's font has no character U+201E '„' (column 8) or "
            "U+201D '”' (column 12)",
      src + "/issue.txt:27: unknown statement 'articel'",
      src + "/issue.txt:28: /etc/hostname: an absolute path",
      src + "/texts/w.txt:1: the line has 79 characters",
      src + "/texts/w.txt:3: the reader's font has no character U+2013 '–' (column 4) or U+2026 "
            "'…' (column 6); a tab character (column 2): the reader draws no tabs, use spaces"};
  for (const std::string command : {"check", "build"}) {
    SCOPED_TRACE(command);
    std::string out, err;
    std::vector<std::string> args = {command, src};
    // A refused source is reported before the reader is ever read.
    if (command == "build")
      args.insert(args.end(), {(dir.Path() / "out").string(), "--reader", "/nonexistent/reader"});
    EXPECT_EQ(Command(args, &out, &err), 1);
    // The refusals in order (the fixture's inline pictures also get warnings).
    std::istringstream lines(err);
    std::vector<std::string> refusals;
    for (std::string line; std::getline(lines, line);)
      if (line.find(": warning: ") == std::string::npos) refusals.push_back(line);
    ASSERT_EQ(refusals.size(), expected.size()) << err;
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(refusals[i].rfind(expected[i], 0), 0u) << refusals[i];
    if (command == "check") {
      EXPECT_EQ(out.rfind(src + ": 6 refusals, ", 0), 0u) << out;
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "out"));
  }
  std::string out;
  EXPECT_EQ(Command({"check", Fixture().source.Path().string()}, &out), 0);
}

// The problems of the fixture built with another background.
std::vector<issue::Problem> WithBackground(const std::function<void(const fs::path&)>& write) {
  TempDir dir;
  fs::copy(Fixture().source.Path(), dir.Path(), fs::copy_options::recursive);
  write(dir.Path());
  issue::Diagnostics diagnostics(false);
  issue::BuildIssue(dir.Path(), diagnostics);
  return diagnostics.Problems();
}

TEST(Builder, BackgroundMustLeaveTheReadersDrawingReadable) {
  const std::vector<uint8_t> fixtureIff = ReadFileBytes(Fixture().source.Path() / "background.iff");
  const std::vector<uint8_t> colourMap(fixtureIff.begin() + 48, fixtureIff.begin() + 48 + 768);
  const auto uniform = [&](uint8_t index) {
    return [&, index](const fs::path& src) {
      WriteFileBytes(src / "background.iff",
                     issue::EncodeIff(std::vector<uint8_t>(640 * 480, index), colourMap));
    };
  };
  const Palette& master = T().masterPalette;
  uint8_t grey30 = 0x21;
  while (master[3 * grey30] != 30) ++grey30;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> write;
    std::vector<std::string> refusals, warnings;  // in order, each a part of its message
  };
  const std::vector<Case> cases = {
      {"the fixture", [](const fs::path&) {}, {}, {}},
      {"a 14-colour PNG on a dark picture",
       [](const fs::path& src) {
         std::vector<std::array<uint8_t, 3>> palette;
         for (uint8_t i = 0; i < 14; ++i) palette.push_back({i, i, static_cast<uint8_t>(2 * i)});
         std::vector<uint8_t> indices(640 * 480);
         for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 14);
         WriteIndexedPng(src / "bg.png", 640, 480, indices, palette);
         std::string list = Str(ReadFileBytes(src / "issue.txt"));
         list.replace(list.find("background.iff"), 14, "bg.png");
         WriteFileBytes(src / "issue.txt", std::vector<uint8_t>(list.begin(), list.end()));
       },
       {"slot 0xFE (contents titles) is unreadable on the text area: contrast 1.0:1 on its worst "
        "tenth (refused below 1.5:1, warned below 3.0:1); the background's palette has 14 colours",
        "slot 0xFA (highlighted text) is unreadable on the text area",
        "slot 0xC5 (the pointer (outline 0xC5, fill 0xFE)) is unreadable on the screen",
        "slot 0x06 (the save-mode pointer (body 0x06, label 0xE1)) is unreadable on the screen",
        "slot 0x01 (the disk on the save button) is unreadable on the button face 0x18: contrast "
        "1.0:1 (refused"},
       {}},
      {"a white picture",
       uniform(0x21),
       {"slot 0xFE (contents titles) is unreadable on the text area",
        "slot 0x24 (status lines) is unreadable on the status line",
        "slot 0x24 (article and music-menu text) is unreadable on the text area"},
       {"slot 0xFA (highlighted text) is hard to read"}},
      {"a mid grey picture",
       uniform(grey30),
       {},
       {"slot 0xFE (contents titles) is hard to read on the text area: contrast 2.9:1",
        "slot 0xFA (highlighted text) is hard to read on the text area"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> refusals, warnings;
    for (const issue::Problem& p : WithBackground(c.write)) {
      if (p.message.find("slot 0x") == std::string::npos) continue;
      EXPECT_EQ(p.file, "issue.txt");
      EXPECT_EQ(p.line, 8);
      (p.warning ? warnings : refusals).push_back(p.message);
    }
    ASSERT_EQ(refusals.size(), c.refusals.size()) << ::testing::PrintToString(refusals);
    ASSERT_EQ(warnings.size(), c.warnings.size()) << ::testing::PrintToString(warnings);
    for (std::size_t i = 0; i < refusals.size(); ++i)
      EXPECT_NE(refusals[i].find(c.refusals[i]), std::string::npos) << refusals[i];
    for (std::size_t i = 0; i < warnings.size(); ++i)
      EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
  }
}

TEST(Builder, InlinePictureThePaletteShowsPoorlyIsWarnedOf) {
  const auto warnings = [](const std::vector<std::array<uint8_t, 3>>& pixels) {
    std::vector<std::string> found;
    for (const issue::Problem& p : WithBackground([&](const fs::path& src) {
           WriteRgbPng(src / "inline/b.png", static_cast<int>(pixels.size()), 1, pixels);
         }))
      if (p.warning && p.message.rfind("inline/b.png", 0) == 0) found.push_back(p.message);
    return found;
  };
  // Pure white and the reader's green 0xC0 (15, 33, 15) are in its palette.
  EXPECT_TRUE(warnings({{255, 255, 255}, {60, 132, 60}}).empty());
  const auto poor = warnings({{255, 255, 255}, {255, 255, 0}});
  ASSERT_EQ(poor.size(), 1u);
  EXPECT_NE(poor[0].find("the reader's palette shows this picture's colours poorly: worst error"),
            std::string::npos)
      << poor[0];
  EXPECT_NE(poor[0].find("at x 1, y 0, #FFFF00 shown as"), std::string::npos) << poor[0];
}

TEST(Builder, BuildCommandWritesTheProgramAndTables) {
  TempDir dir;
  const fs::path reader = dir.Path() / "reader";
  WriteFileBytes(reader, FakeReaderImage(777));
  const fs::path out = dir.Path() / "out";
  std::string err;
  ASSERT_EQ(Command({"build", Fixture().source.Path().string(), out.string(), "--reader",
                     reader.string()},
                    nullptr, &err),
            0)
      << err;
  const std::vector<uint8_t> exe = ReadFileBytes(out / "ZP#51.EXE");
  const std::vector<uint8_t>& archive = Fixture().built.archive;
  ASSERT_EQ(exe.size(), FakeReaderImage(777).size() + archive.size());
  EXPECT_TRUE(std::equal(archive.begin(), archive.end(), exe.end() - archive.size()));
  EXPECT_NE(fs::status(out / "ZP#51.EXE").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(ReadFileBytes(out / "tables.bin"), SerializeTables(T()));
  const auto found = FindTablesInImage(exe);
  ASSERT_TRUE(found);
  EXPECT_EQ(SerializeTables(*found), SerializeTables(T()));
  EXPECT_EQ(found->tune1Title, T().tune1Title);

  std::string listing;
  ASSERT_EQ(Command({"list", out.string()}, &listing), 0);
  EXPECT_NE(listing.find("page 1 index  1 article kind   1 \"Tizenkilenc sor"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find("\"Őszi Űrhajó"), std::string::npos);
  EXPECT_NE(listing.find("kind   7 \"Ismeretlen fajta"), std::string::npos);
  const std::string readme =
      "decoded " +
      std::to_string(ReadFileBytes(Fixture().source.Path() / "files/readme.txt").size());
  EXPECT_NE(listing.find(readme), std::string::npos);
  EXPECT_NE(listing.find("picture B offset"), std::string::npos);

  // Refusals name the source file and line; a reader without a table block is refused.
  WriteFileBytes(dir.Path() / "src/issue.txt", {'b', 'a', 'd', '\n'});
  EXPECT_EQ(
      Command({"build", (dir.Path() / "src").string(), out.string(), "--reader", reader.string()},
              nullptr, &err),
      1);
  EXPECT_EQ(err.rfind((dir.Path() / "src/issue.txt").string() + ":1: ", 0), 0u) << err;
  WriteFileBytes(dir.Path() / "plain", std::vector<uint8_t>(1000, 1));
  EXPECT_EQ(Command({"build", Fixture().source.Path().string(), out.string(), "--reader",
                     (dir.Path() / "plain").string()},
                    nullptr, &err),
            1);
  EXPECT_NE(err.find("no table block"), std::string::npos);
}

TEST(Builder, FindsTheReaderBesideItselfOrInstalledElseNamesTheOption) {
  TempDir dir;
  const fs::path self = dir.Path() / "bin" / "zpissue";
  const auto places = issue::ReaderCandidates(self);
  ASSERT_GE(places.size(), 2u);
  EXPECT_EQ(places[0], dir.Path() / "bin" / "zp51-reader");
  // Installed: the prefix's libexec folder, reached from its bin folder.
  EXPECT_EQ(places[1].parent_path().parent_path().parent_path(), dir.Path());
  EXPECT_EQ(places[1].filename(), "zp51-reader");

  std::string err;
  const std::vector<fs::path> none = {places[0], places[1]};
  EXPECT_FALSE(issue::FindReader(none, err));
  EXPECT_NE(err.find(places[1].string()), std::string::npos) << err;
  EXPECT_NE(err.find("--reader PATH"), std::string::npos) << err;
  fs::create_directories(places[1].parent_path());
  WriteFileBytes(places[1], FakeReaderImage(1));
  EXPECT_EQ(issue::FindReader(none, err), places[1]);
  fs::create_directories(places[0].parent_path());
  WriteFileBytes(places[0], FakeReaderImage(1));
  EXPECT_EQ(issue::FindReader(none, err), places[0]);
}

TEST(Builder, ImplodeAndExplodeCommands) {
  TempDir dir;
  const fs::path in = dir.Path() / "in.txt";
  std::vector<uint8_t> data;
  for (int i = 0; i < 20000; ++i) data.push_back(static_cast<uint8_t>("Hello, zp51!\r\n"[i % 14]));
  WriteFileBytes(in, data);
  for (const auto& options : std::vector<std::vector<std::string>>{
           {}, {"--ascii"}, {"--dict", "1024"}, {"--ascii", "--dict", "2048"}, {"--level", "1"},
           {"--ascii", "--level", "5", "--dict", "1024"}}) {
    std::vector<std::string> args = {"implode"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(in.string());
    args.push_back((dir.Path() / "s.bin").string());
    ASSERT_EQ(Command(args), 0);
    std::vector<uint8_t> stream = ReadFileBytes(dir.Path() / "s.bin");
    EXPECT_EQ(stream[0], options.empty() || options[0] != "--ascii" ? 0 : 1);
    stream.insert(stream.end(), {1, 2, 3, 4, 5});  // bytes behind the stream are left alone
    WriteFileBytes(dir.Path() / "s.bin", stream);
    ASSERT_EQ(Command({"explode", (dir.Path() / "s.bin").string(), (dir.Path() / "out").string()}),
              0);
    EXPECT_EQ(ReadFileBytes(dir.Path() / "out"), data);
  }
  EXPECT_EQ(Command({"implode", "--dict", "512", in.string(), "x"}), 2);
  for (const char* level : {"0", "10", "x", ""})
    EXPECT_EQ(Command({"implode", "--level", level, in.string(), "x"}), 2) << level;
  std::string err;
  EXPECT_EQ(Command({"explode", in.string(), (dir.Path() / "out").string()}, nullptr, &err), 1);
  EXPECT_EQ(Command({"frobnicate"}), 2);
}


// A valid stream that decodes to `matches` x 518 + 1 zero bytes: one literal,
// then the longest matches at distance 1 (binary literals, 4 KB dictionary).
std::vector<uint8_t> ZeroBomb(std::size_t matches) {
  using namespace implode::codes;
  std::vector<uint8_t> out = {0, 6};
  uint64_t acc = 0;
  unsigned fill = 0;
  const auto put = [&](unsigned value, unsigned count) {
    acc |= uint64_t{value} << fill;
    fill += count;
    while (fill >= 8) {
      out.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      fill -= 8;
    }
  };
  put(0, 1);
  put(0, 8);
  for (std::size_t i = 0; i < matches; ++i) {
    put(1, 1);
    put(kLengthCodes[15].bits, kLengthCodes[15].length);
    put(kMaxMatch - kLengthBase[15], 8);
    put(kDistanceCodes[0].bits, kDistanceCodes[0].length);
    put(0, 6);
  }
  put(1, 1);
  put(kLengthCodes[15].bits, kLengthCodes[15].length);
  put(kEndLength - kLengthBase[15], 8);
  put(0, 7);
  return out;
}

// Peak memory growth in MB of `run` in a child process.
long PeakGrowthMb(const std::function<void()>& run) {
  const pid_t child = fork();
  if (child == 0) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    run();
    getrusage(RUSAGE_SELF, &after);
    _exit(static_cast<int>(std::min<long>(250, (after.ru_maxrss - before.ru_maxrss) / 1024)));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

TEST(Builder, ExplodeAndListStreamWhatTheyDecode) {
  TempDir dir;
  constexpr std::size_t kMatches = 320000;  // 165 MB decoded from 1 MB
  const std::vector<uint8_t> bomb = ZeroBomb(kMatches);
  WriteFileBytes(dir.Path() / "bomb", bomb);
  const std::string decoded = std::to_string(kMatches * 518 + 1);

  // Decoded onto a disk that fills at 8 MB: memory stays flat, the decoding
  // is reported as not written and no part of the output stays behind.
  EXPECT_LT(PeakGrowthMb([&] {
              const FileSizeLimit full(8 << 20);
              if (Command({"explode", (dir.Path() / "bomb").string(), (dir.Path() / "big").string()}) != 1)
                _exit(254);
            }),
            40);
  // An issue whose one article is the bomb.
  IssueTables tables;
  tables.contents[1].kind = 1;
  tables.contents[1].title.fill('B');
  tables.contents[1].storedLength = static_cast<uint32_t>(bomb.size());
  for (std::size_t i = 2; i < kContentsRecords; ++i) tables.contents[i].offset = bomb.size();
  tables.offsets = {-static_cast<int32_t>(bomb.size() + 8), static_cast<uint32_t>(bomb.size()),
                    static_cast<uint32_t>(bomb.size()), static_cast<uint32_t>(bomb.size()),
                    static_cast<uint32_t>(bomb.size()), static_cast<uint32_t>(bomb.size())};
  std::vector<uint8_t> exe = bomb;
  exe.resize(bomb.size() + 8, 0xFF);
  WriteFileBytes(dir.Path() / "issue/ZP#51.EXE", exe);
  WriteFileBytes(dir.Path() / "issue/tables.bin", SerializeTables(tables));
  std::string listing;
  EXPECT_LT(PeakGrowthMb([&] {
              if (Command({"list", (dir.Path() / "issue").string()}, &listing) != 0) _exit(254);
              if (listing.find("decoded " + decoded) == std::string::npos) _exit(253);
            }),
            40);

  // A damaged stream leaves an older output as it was, and no partial file.
  WriteFileBytes(dir.Path() / "out", {'o', 'l', 'd'});
  WriteFileBytes(dir.Path() / "cut", std::vector<uint8_t>(bomb.begin(), bomb.begin() + 5000));
  std::string err;
  EXPECT_EQ(Command({"explode", (dir.Path() / "cut").string(), (dir.Path() / "out").string()},
                    nullptr, &err),
            1);
  EXPECT_NE(err.find("not a complete compressed stream"), std::string::npos) << err;
  EXPECT_EQ(ReadFileBytes(dir.Path() / "out"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 4);
}

}  // namespace
}  // namespace zp::test
