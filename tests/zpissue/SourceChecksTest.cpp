// What the issue builder refuses and warns of in a source, and where it
// points: the file and line, or the whole file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/common/FileSizeLimit.h"
#include "tests/zpissue/ZpissueTest.h"
#include "tools/zpissue/IssueError.h"
#include "tools/zpissue/SourceFile.h"

namespace zp::test {
namespace {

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
  EXPECT_NO_THROW(
      issue::BuildIssue(FixtureWithLine(dir, "file | " + name + " | files/readme.txt")));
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
  for (const char* name :
       {"ZP#51.EXE", "zp#51.exe", "Zp#51.Cfg", "ZP_51_1.S3M", "zp_51_2.s3m", "ZP51TEXT.000",
        "zp51text.319", "ZP51G123.PCX", "zp51g999.pcx", "tables.bin", "TABLES.BIN"})
    ExpectFileTitleRefused(name, std::string("named ") + name + " would overwrite");
  // Names that only look like them are fine.
  for (const char* name :
       {"ZP51TEXT.TXT", "ZP51G12.PCX", "ZP51GABC.PCX", "ZP#51.TXT", "ZP_51_3.S3M", "TABLES.TXT"})
    ExpectFileTitleBuilds(name);
}

// The same rule as the reader's (the reader's table is in FrameTest): only a
// name DOS could create, refused with the list's file and line.
TEST(Builder, FileEntriesTakeOnlyNamesDosCouldCreate) {
  for (const char* name :
       {".bashrc", "*", "?.TXT", "$(touch X)", "CON", "con.txt", "LPT1", "COM9.X", "Nul.Doc",
        "A+B.TXT", "[A].TXT", "ABCDEFGHI.TX", "A.B.C", "NAME."})
    ExpectFileTitleRefused(name, "a file name DOS could create");
  for (const char* name : {"COM0.TXT", "LPT10", "{A}`~.!@#", "\xC3\x81RV\xC3\x8DZ.TXT" /* ÁRVÍZ */})
    ExpectFileTitleBuilds(name);
}

TEST(Builder, ReadsOnlyRegularFilesInsideTheSourceAndNoMoreThanAnItemTakes) {
  struct Case {
    const char* name;
    std::string line;                            // added to page 1 (line 26), or issue.txt's ...
    std::string replace;                         // ... line to replace by `line`
    std::function<void(const fs::path&)> setUp;  // the source folder
    int at;                                      // issue.txt line of the refusal; -1: builds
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
       4, "larger than 589,823 bytes, the most the reader's memory holds for a module"},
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
      src +
          "/issue.txt:26: title: the reader's font has no character U+201E '„' (column 8) or "
          "U+201D '”' (column 12)",
      src + "/issue.txt:27: unknown statement 'articel'",
      src + "/issue.txt:28: /etc/hostname: an absolute path",
      src + "/texts/w.txt:1: the line has 79 characters",
      src +
          "/texts/w.txt:3: the reader's font has no character U+2013 '–' (column 4) or U+2026 "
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

}  // namespace
}  // namespace zp::test
