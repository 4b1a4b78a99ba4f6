// The issue builder's output: tables and archive of the fixture, text and
// picture conversion, and where pictures and text meet on a page.
#include <gtest/gtest.h>

#include "implode/Codes.h"
#include "implode/Decoder.h"
#include "tests/zpissue/ZpissueTest.h"
#include "tools/zpissue/ArticleText.h"
#include "tools/zpissue/IssueError.h"

namespace zp::test {
namespace {

// Title fields in the tables have a fixed width and are filled up with spaces. A longer input
// would be cut to n bytes.
std::vector<uint8_t> Padded(std::vector<uint8_t> bytes, std::size_t n) {
  bytes.resize(n, ' ');
  return bytes;
}

template <std::size_t N>
std::vector<uint8_t> Bytes(const std::array<uint8_t, N>& a) {
  return {a.begin(), a.end()};
}

TEST(Builder, ContentsTableOfTheFixture) {
  // A picture reference is one higher than the index into inlinePictures: 1 means
  // inlinePictures[0], and 0 means that the article has no pictures.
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
  // An item of unknown kind stores nothing in the archive, so its offset is the same as that of
  // the item after it, as checked below.
  EXPECT_EQ(t.contents[kUnknownKind].storedLength, 0u);
  // An article's stored length is its text stream alone: A follows directly.
  EXPECT_EQ(t.contents[kPictures].offset + t.contents[kPictures].storedLength,
            t.inlinePictures[0].offset);
  // The pictures lie in the order A, B right behind their article's text, and the next item starts
  // where B ends. A wrong length in any of them would shift what follows.
  EXPECT_EQ(t.inlinePictures[0].offset + t.inlinePictures[0].storedLength,
            t.inlinePictures[1].offset);
  EXPECT_EQ(t.inlinePictures[1].offset + t.inlinePictures[1].storedLength,
            t.contents[kBigPicture].offset);
  // Items follow each other without gaps; headings hold the next item's offset.
  EXPECT_EQ(t.contents[0].offset, 0u);
  // The heading in record 0 stores nothing, so it and the first article share offset 0.
  EXPECT_EQ(t.contents[kNineteen].offset, 0u);
  EXPECT_EQ(t.contents[kNineteen].storedLength, t.contents[kTwenty].offset);
  EXPECT_EQ(t.contents[6].offset, t.contents[kLong].offset);
  EXPECT_EQ(t.contents[kUnknownKind].offset, t.contents[kLong].offset);
  // Offsets may repeat but not fall, because headings and items without data share the offset of
  // what follows.
  for (std::size_t i = 1; i < kContentsRecords; ++i)
    EXPECT_GE(t.contents[i].offset, t.contents[i - 1].offset) << i;
  for (const ContentsEntry& e : t.contents) {
    EXPECT_EQ(e.titleEnd, 0x00);
    EXPECT_EQ(e.marker, 0xFE);
  }
  // Blank headings fill pages 1 to 8; 12 blank spare records and one of 0x1A.
  EXPECT_EQ(t.contents[40].kind, 0);
  // Blank records differ in their filler: record 331 is the last of the twelve spares and holds
  // spaces, while record 332 closes the table with 0x1A bytes.
  EXPECT_EQ(Bytes(t.contents[40].title), std::vector<uint8_t>(31, ' '));
  EXPECT_EQ(Bytes(t.contents[331].title), std::vector<uint8_t>(31, ' '));
  EXPECT_EQ(Bytes(t.contents[332].title), std::vector<uint8_t>(31, 0x1A));
  EXPECT_EQ(t.contents[332].kind, 0);
  // Titles in the magazine's encoding.
  EXPECT_EQ(Bytes(t.contents[kPage3Article].title),
            Padded({0xE9, 's', 'z', 'i', ' ', 0x9D, 'r', 'h', 'a', 'j', 0xA2}, 31));
  EXPECT_EQ(Bytes(t.contents[kTwenty].title),
            Padded({'H', 0xA3, 's', 'z', ' ', 's', 'o', 'r'}, 31));
  // This title is compared without padding: its eight letters fill the field exactly, with 0x93
  // standing for ő.
  EXPECT_EQ(Bytes(t.tune1Title), (std::vector<uint8_t>{'E', 'l', 's', 0x93, ' ', 'd', 'a', 'l'}));
  EXPECT_EQ(t.tune2Title[1], 0xA0);
  EXPECT_EQ(t.composerCredit[4], 0xA2);
}

TEST(Builder, ArchiveOrderAndStreamKinds) {
  const IssueTables& t = T();
  const std::vector<uint8_t>& a = Fixture().built.archive;
  const ArchiveOffsets& o = t.offsets;
  // The archive is appended to the program, so its start is kept as a negative distance from the
  // end of the file. The other offsets count from the start of the archive.
  EXPECT_EQ(o.archiveStartFromEnd, -static_cast<int32_t>(a.size()));
  EXPECT_EQ(o.startPicture2,
            t.contents[kPage3Article].offset + t.contents[kPage3Article].storedLength);
  // Records behind the last item hold the end of the items, which is where the second start
  // picture begins.
  EXPECT_EQ(t.contents[319].offset, o.startPicture2);
  EXPECT_EQ(t.contents[332].offset, o.startPicture2);
  EXPECT_LT(o.startPicture2, o.musicModule1);
  EXPECT_LT(o.musicModule1, o.musicModule2);
  EXPECT_LT(o.musicModule2, o.startPicture1);
  EXPECT_LT(o.startPicture1, o.backgroundPicture);
  // The background is last and is stored uncompressed: 824 bytes in front of the pixels plus 640 *
  // 480 = 307200 pixels make 308024.
  EXPECT_EQ(a.size() - o.backgroundPicture, 308024u);
  EXPECT_EQ(std::string(a.begin() + o.backgroundPicture, a.begin() + o.backgroundPicture + 4),
            "FORM");
  // Article text in ASCII mode, every other stream binary; all with the 4 KB dictionary.
  for (unsigned i : {kNineteen, kPictures, kLong}) EXPECT_EQ(a[t.contents[i].offset], 1) << i;
  // The first byte of a compressed stream gives its mode, 0 for binary and 1 for ASCII.
  for (uint32_t at :
       {t.contents[kBigPicture].offset, t.contents[kReadme].offset, t.inlinePictures[0].offset,
        o.startPicture2, o.musicModule1, o.musicModule2, o.startPicture1})
    EXPECT_EQ(a[at], 0) << at;
  // The second byte is the dictionary size code: 64 << 6 = 4096 bytes.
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
  // The indices sample the ranges that come from the background, mostly at their edges. Its colour
  // map starts at byte 48 with 8-bit values; the shift by two brings them to the 6 bits of the
  // master palette, so 255 becomes 63.
  for (unsigned i : {0x00u, 0x0Eu, 0x10u, 0x1Fu, 0xC1u, 0xFFu})
    for (unsigned ch = 0; ch < 3; ++ch)
      EXPECT_EQ(t.masterPalette[3 * i + ch], iff[48 + 3 * i + ch] >> 2) << i;
  EXPECT_EQ(rgb(0x0F), grey(63));
  // 0x20 and 0xC0 are single fixed colours on either side of the grey ramp, which runs from 0x21
  // at 62 down to 0xBF at 0.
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
  // The 27 tail values cover 0xA5 to 0xBF, since 0xBF - 26 = 0xA5. The checks after the loop
  // continue upwards into the ramp from 0xA4.
  for (unsigned k = 0; k < 27; ++k) EXPECT_EQ(rgb(0xBF - 26 + k), grey(tail[k])) << k;
  EXPECT_EQ(rgb(0xA4), grey(10));
  EXPECT_EQ(rgb(0xA3), grey(10));
  EXPECT_EQ(rgb(0xA2), grey(11));
}

TEST(Builder, ArticleTextConversion) {
  // Each accented letter or box character becomes one byte, {{ and }} become 0x02 and 0x01, and
  // [[B]] becomes 0xFD followed by the letter. The text ends with 0x1A after the last line end.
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
  // The count covers the whole line with the code's own two bytes: "second " is 7, and 0xFD and B
  // make it 9.
  EXPECT_EQ(text.codes[0].lineBytes, 9u);
  EXPECT_EQ(text.codes[0].line, 2);
  // Nineteen lines make 19 CRs, twenty make 20; a missing final line end is added.
  const auto crs = [](const std::string& file) {
    const std::vector<uint8_t> raw = ReadFileBytes(Fixture().source.Path() / file);
    const auto bytes =
        issue::ConvertArticle(std::string(raw.begin(), raw.end()), file, false).bytes;
    // CRs are counted because each converted line ends in CR LF, whatever line ends the source
    // file has.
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
  // The pixels use 0xA4 to 0xBF, the entries that the master palette fixes to its darkest greys,
  // 10 down to 0. The background is therefore dark whatever the PNG says about those colours.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(0xA4 + i % 28);
  // Red rises and blue falls with the index, so a wrong entry or swapped channels show up in the
  // checks below.
  std::vector<std::array<uint8_t, 3>> palette(256);
  for (int i = 0; i < 256; ++i)
    palette[i] = {static_cast<uint8_t>(i), 4, static_cast<uint8_t>(255 - i)};
  palette[0x01] = {0, 0, 0};  // the disk on the save button, against its face 0x18
  WriteIndexedPng(dir.Path() / "bg.png", 640, 480, indices, palette);
  // An indexed full picture keeps its indices and palette.
  std::vector<uint8_t> picture(640 * 480);
  // Each row holds its own row number, which wraps to 0 at row 256. Row 0 is therefore one long
  // run of index 0, as the PCX check expects.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i / 640);
  WriteIndexedPng(dir.Path() / "pictures/big.png", 640, 480, picture, palette);
  // Inline: pure colours map to the nearest MasterPalette entry.
  WriteRgbPng(dir.Path() / "inline/b.png", 2, 1, {{{247, 247, 247}, {60, 132, 60}}});
  // Only two names change in issue.txt. The inline picture was overwritten under its old name, so
  // its entry still fits. The counts 14 and 16 are the lengths of the names replaced.
  std::string list = Str(ReadFileBytes(dir.Path() / "issue.txt"));
  list.replace(list.find("background.iff"), 14, "bg.png");
  list.replace(list.find("pictures/big.pcx"), 16, "pictures/big.png");
  WriteFileBytes(dir.Path() / "issue.txt", std::vector<uint8_t>(list.begin(), list.end()));
  const issue::BuiltIssue built = issue::BuildIssue(dir.Path());
  const IssueTables& t = built.tables;
  const std::vector<uint8_t>& a = built.archive;
  // Entry 0xC1 is 193 in red and 255 - 193 = 62 in blue, which become 48 and 15 in six bits.
  EXPECT_EQ(t.masterPalette[3 * 0xC1], 0xC1 >> 2);
  EXPECT_EQ(t.masterPalette[3 * 0xC1 + 2], (255 - 0xC1) >> 2);
  EXPECT_TRUE(
      std::equal(indices.begin(), indices.end(), a.begin() + t.offsets.backgroundPicture + 824));
  std::vector<uint8_t> pcx;
  // The span runs to the end of the archive, not just to the end of this picture: the decoder
  // stops at the stream's own end marker.
  ASSERT_EQ(implode::Explode(std::span(a).subspan(t.contents[kBigPicture].offset), pcx),
            implode::Result::Ok);
  EXPECT_EQ(issue::CheckPcx(pcx, false), "");
  // The PCX palette is the last 768 bytes and keeps 8-bit values. Reduced to six bits, this 5
  // would be 1.
  EXPECT_EQ(pcx[pcx.size() - 768 + 3 * 5], 5);  // palette entry 5, 8-bit
  EXPECT_EQ(pcx[128], 0xC0 | 63);               // row 0: runs of index 0
  EXPECT_EQ(pcx[129], 0);
  std::vector<uint8_t> cel;
  ASSERT_EQ(implode::Explode(std::span(a).subspan(t.inlinePictures[1].offset), cel),
            implode::Result::Ok);
  // A CEL has 32 bytes of header, 768 of palette and then one byte for each pixel, so two pixels
  // make 802.
  ASSERT_EQ(cel.size(), 802u);
  // The colours were picked to match palette entries: 247 >> 2 = 61 is a grey of the ramp, and
  // (60, 132, 60) becomes (15, 33, 15).
  EXPECT_EQ(t.masterPalette[3 * cel[800]], 61);
  EXPECT_EQ(t.masterPalette[3 * cel[801]], 15);  // 0xC0: (15, 33, 15)
  EXPECT_EQ(cel[801], 0xC0);
  EXPECT_TRUE(std::equal(t.masterPalette.begin(), t.masterPalette.end(), cel.begin() + 32));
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
    // The fixture may have problems of its own, so just those of the article under test are kept.
    for (const issue::Problem& p : diagnostics.Problems())
      if (p.file == "texts/w.txt") found.push_back(p);
    EXPECT_EQ(diagnostics.Errors(), 0);
    if (c.warning.empty()) {
      EXPECT_TRUE(found.empty()) << found.front().message;
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].warning);
    // The warning is placed on the line with the picture code, where it can be cured; the covered
    // lines are named in the message.
    EXPECT_EQ(found[0].line, 1);
    EXPECT_NE(found[0].message.find(c.warning), std::string::npos) << found[0].message;
  }
}

TEST(Builder, PicturePlacementPadsItsLine) {
  // Gives the converted bytes of a single line, so the cases below can show the padding exactly.
  const auto line = [](const std::string& text) {
    const auto a = issue::ConvertArticle(text + "\n", "t.txt", true);
    return std::string(a.bytes.begin(), a.bytes.end() - 3);  // without CR LF 0x1A
  };
  // The picture's left edge at x = 8 * (bytes of the line + 3).
  EXPECT_EQ(line("[[B at 232]]"), std::string(24, ' ') +
                                      "\xFD"
                                      "B");
  // x = 400 needs 400 / 8 - 3 = 47 bytes: 5 of text, 34 spaces, 2 for the code and 6 for " after".
  // Text behind the code counts too, so it lowers the padding.
  EXPECT_EQ(line("Text [[A at 400]] after"), "Text " + std::string(34, ' ') +
                                                 "\xFD"
                                                 "A after");
  EXPECT_EQ(line("[[A at 40]]"),
            "\xFD"
            "A");
  EXPECT_EQ(line("[[A at 64]] [[B]]"),
            "\xFD"
            "A \xFD"
            "B");  // both share the line's x
  // Highlight bytes count as well: 0x02, "Hi", 0x01 and the space are 5, the code is 2, and 5
  // spaces of padding bring the line to 12, so 8 * (12 + 3) = 120.
  const auto code = issue::ConvertArticle("x\n{{Hi}} [[A at 120]]\n", "t.txt", true).codes.at(0);
  EXPECT_EQ(8 * (code.lineBytes + 3), 120u);
  EXPECT_EQ(code.line, 2);
  // Padding can only move a picture to the right. "Some words here " and the code already take 18
  // bytes, which is x = 8 * 21 = 168, so 64 is out of reach. x = 800 would need a line of 97
  // bytes.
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

// Converts with paragraph wrapping on and returns the lines without their line ends; a blank line
// comes back as an empty string.
std::vector<std::string> WrappedLines(const std::string& text, bool pictures = false) {
  issue::Diagnostics firstError(true);
  const auto a = issue::ConvertArticle(text, "t.txt", {pictures, true}, firstError);
  std::vector<std::string> lines;
  std::string all(a.bytes.begin(), a.bytes.end() - 1);
  for (std::size_t at = 0; at < all.size();) {
    // Relies on the converter ending each line, the last one included, with CR LF. The final 0x1A
    // was cut off above so that it does not form a line.
    const std::size_t cr = all.find("\r\n", at);
    lines.push_back(all.substr(at, cr - at));
    at = cr + 2;
  }
  return lines;
}

TEST(Builder, ParagraphsAreWrappedAt78Cells) {
  std::string words;
  // The source breaks after every seventh word, far from the wrap width, so the result shows that
  // line ends inside a paragraph count as spaces.
  for (int i = 0; i < 40; ++i) words += "szo" + std::to_string(i) + (i % 7 == 6 ? "\n" : " ");
  const auto lines = WrappedLines(words + "\n\nMasik   bekezdes.\n   kept  as is\n");
  ASSERT_GE(lines.size(), 5u);
  std::string joined;
  // The first paragraph ends at the blank line, which stops the loop.
  for (std::size_t i = 0; lines[i] != ""; ++i) {
    EXPECT_LE(lines[i].size(), 78u) << i;
    if (lines[i + 1] != "") {
      // Each line takes as many words as fit.
      const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
      // The line, a space and the first word of the next line must exceed 78; otherwise that word
      // should have stayed on this line.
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
  // The 74 letters, a space and "bb" take 77 cells, as highlight bytes are not counted. Adding "
  // cc" would make 80, so the cut falls inside the highlight.
  ASSERT_EQ(cut.size(), 4u);
  EXPECT_EQ(cut[0], std::string(74, 'a') +
                        " \x02"
                        "bb\x01");
  EXPECT_EQ(cut[1],
            "\x02"
            "cc\x01 dd");
  EXPECT_EQ(cut[2], std::string(3, ' ') +
                        "\xFD"
                        "A");
  EXPECT_EQ(cut[3], "ee");
}

TEST(Builder, InlinePictureThePaletteShowsPoorlyIsWarnedOf) {
  // Builds the fixture with inline/b.png replaced by a single row of the given colours, and
  // returns the warnings whose text begins with that name.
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
  // Yellow is the second pixel, so the message has to give x 1 as the place of the worst error.
  const auto poor = warnings({{255, 255, 255}, {255, 255, 0}});
  ASSERT_EQ(poor.size(), 1u);
  EXPECT_NE(poor[0].find("the reader's palette shows this picture's colours poorly: worst error"),
            std::string::npos)
      << poor[0];
  EXPECT_NE(poor[0].find("at x 1, y 0, #FFFF00 shown as"), std::string::npos) << poor[0];
}

}  // namespace
}  // namespace zp::test
