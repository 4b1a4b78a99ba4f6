// The archive code of the program on a machine: opening, positioning and the
// three decoding paths, against the built fixture issue.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "archive/Extraction.h"
#include "implode/Encoder.h"
#include "machine/FrontPanel.h"
#include "tests/common/FixtureIssue.h"
#include "tools/zpissue/ArticleText.h"
#include "tools/zpissue/Images.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

// Reference bytes come straight from the fixture's source folder, so a comparison with them covers
// both packing and decoding.
std::vector<uint8_t> Source(const std::string& relative) {
  return ReadFileBytes(Fixture().source.Path() / relative);
}

// The reference for a text is the issue tool's own conversion, not the raw file, because articles
// are stored converted. The path is passed on as well, and `pictures` must match how the article
// was built.
std::vector<uint8_t> ExpectedArticle(const std::string& relative, bool pictures) {
  const std::vector<uint8_t> raw = Source(relative);
  return issue::ConvertArticle(std::string(raw.begin(), raw.end()), relative, pictures).bytes;
}

// Every call writes the same OUT.BIN, so a second extraction in one directory relies on the older
// file being replaced. The result is a copy and outlives the next call.
std::vector<uint8_t> Extract(ProgramFileRun& dir, uint32_t offset) {
  ExtractItemToFile(dir.GetRun(), "OUT.BIN", offset);
  return ReadFileBytes(dir.Path() / "OUT.BIN");
}

// Copies the first textCount bytes; the 0xFF terminator sits just behind them and is not included.
// A copy is needed wherever a later decode reuses the area.
std::vector<uint8_t> TextArea(Run& run) {
  const uint8_t* area = run.workBuffer.ArticleTextArea();
  return {area, area + run.archive.textCount};
}

// Works like TextArea for the picture area: pictureCount bytes, without the 0xFF that follows
// them.
std::vector<uint8_t> PictureArea(Run& run) {
  const uint8_t* area = run.workBuffer.InlinePictureArea();
  return {area, area + run.archive.pictureCount};
}

// Every stored item through ExtractItemToFile, and the memory paths for the
// articles and inline pictures, compared with the source files.
void ExpectEveryItem(ProgramFileRun& dir) {
  const IssueTables& t = dir.GetRun().tables;
  const auto entry = [&](unsigned i) { return t.contents[i]; };
  EXPECT_EQ(Extract(dir, entry(kNineteen).offset), ExpectedArticle("texts/nineteen.txt", false));
  EXPECT_EQ(Extract(dir, entry(kTwenty).offset), ExpectedArticle("texts/twenty.txt", false));
  EXPECT_EQ(Extract(dir, entry(kLong).offset), ExpectedArticle("texts/long.txt", false));
  EXPECT_EQ(Extract(dir, entry(kPictures).offset), ExpectedArticle("texts/pictures.txt", true));
  // This entry is expected to hold the same text as kNineteen, so two contents entries with one
  // source must both decode to it.
  EXPECT_EQ(Extract(dir, entry(kPage3Article).offset),
            ExpectedArticle("texts/nineteen.txt", false));
  EXPECT_EQ(Extract(dir, entry(kBigPicture).offset), Source("pictures/big.pcx"));
  EXPECT_EQ(Extract(dir, entry(kReadme).offset), Source("files/readme.txt"));
  // This picture is not compared with a source file; the checks are that CheckPcx reports no
  // problem and that the height fits.
  const std::vector<uint8_t> small = Extract(dir, entry(kSmallPicture).offset);
  EXPECT_EQ(issue::CheckPcx(small, true), "");
  // Byte 10 is the low byte of the little-endian Ymax in a PCX header. Rows count from 0, so 199
  // is the last of 200.
  EXPECT_EQ(small[10], 199);  // Ymax: the viewer's 320x200 mode
  EXPECT_EQ(Extract(dir, t.offsets.musicModule1), Source("music/one.s3m"));
  EXPECT_EQ(Extract(dir, t.offsets.musicModule2), Source("music/two.s3m"));
  EXPECT_EQ(Extract(dir, t.offsets.startPicture1), Source("pictures/start1.pcx"));
  EXPECT_EQ(issue::CheckPcx(Extract(dir, t.offsets.startPicture2), false), "");

  zp::Run& run = dir.GetRun();
  // Runs the same items through the memory path. kOnlyA is compared only between the two paths,
  // since no source text is checked for it above.
  for (unsigned i : {kNineteen, kTwenty, kLong, kPictures, kOnlyA}) {
    // The flag tells the decoder whether the article has inline pictures, which lowers the limit
    // for its text; a pictureRef of 0 means it has none.
    DecodeArticleText(run, entry(i).offset, entry(i).pictureRef != 0);
    // The two operands may be evaluated in either order, so this also needs ExtractItemToFile to
    // leave the text area and textCount alone.
    EXPECT_EQ(TextArea(run), Extract(dir, entry(i).offset)) << "entry " << i;
  }
  DecodeInlinePicture(run, t.inlinePictures[0].offset);
  EXPECT_EQ(PictureArea(run), Source("inline/a.cel"));
  DecodeInlinePicture(run, t.inlinePictures[1].offset);
  // Only the dimensions are checked for this slot and the '-' slot, as width and height.
  EXPECT_EQ(issue::CelSize(PictureArea(run)), std::make_pair(48, 32));
  DecodeInlinePicture(run, t.inlinePictures[3].offset);  // the '-' slot
  EXPECT_EQ(issue::CelSize(PictureArea(run)), std::make_pair(15, 11));
  // The count excludes the terminator, so indexing with it reaches the 0xFF behind the last
  // picture byte.
  EXPECT_EQ(run.workBuffer.InlinePictureArea()[run.archive.pictureCount], 0xFF);
}

TEST(Extraction, EveryItemDecodesByteExact) {
  ProgramFileRun dir(Fixture().built);
  ExpectEveryItem(dir);
}

TEST(Extraction, ArchiveIsFoundFromTheEndBehindAnyLoadImage) {
  // The archive start is counted from the end of the file, so the number of bytes in front must
  // not matter: none, an odd few, or more than 64 KB.
  for (std::size_t prefix : {0u, 17u, 300000u}) {
    SCOPED_TRACE(prefix);
    ProgramFileRun dir(Fixture().built, prefix);
    ExpectEveryItem(dir);
  }
}

TEST(Extraction, BackgroundIsTheArchiveTail) {
  ProgramFileRun dir(Fixture().built);
  const std::vector<uint8_t> exe = ReadFileBytes(dir.Path() / "ZP#51.EXE");
  const IssueTables& t = dir.GetRun().tables;
  // archiveStartFromEnd is negative. Converted to size_t it wraps, and the sum wraps back to the
  // right place: a file of 2000000 bytes with -1728075 gives 271925.
  const std::size_t start = exe.size() + t.offsets.archiveStartFromEnd;
  // The range runs to the end of the file, so equality shows both that the background is stored
  // uncompressed and that nothing follows it.
  const std::vector<uint8_t> tail(exe.begin() + start + t.offsets.backgroundPicture, exe.end());
  EXPECT_EQ(tail, Source("background.iff"));
  // 307200 is 640 x 480, the number of pixels on the screen; with the 824 other bytes the tail is
  // 308024 long.
  EXPECT_EQ(tail.size(), 824u + 307200u);
}

TEST(Extraction, StoredLengthsAreNeverRead) {
  ProgramFileRun dir(Fixture().built);
  // Nonzero lengths become 1 and zero lengths become the largest value, so a decoder that relied
  // on the field would stop early or run on.
  for (ContentsEntry& e : dir.Tables().contents) e.storedLength = e.storedLength ? 1 : 0xFFFFFFFF;
  for (InlinePictureRecord& r : dir.Tables().inlinePictures) r.storedLength = 3;
  ExpectEveryItem(dir);
}

TEST(Extraction, TextEndsWith1AThenFF) {
  ProgramFileRun dir(Fixture().built);
  zp::Run& run = dir.GetRun();
  DecodeArticleText(run, run.tables.contents[kNineteen].offset, false);
  const std::size_t n = ExpectedArticle("texts/nineteen.txt", false).size();
  // textCount includes the closing 0x1A but not the 0xFF, hence the indexes n - 1 and n below.
  ASSERT_EQ(run.archive.textCount, n);
  EXPECT_EQ(run.workBuffer.ArticleTextArea()[n - 1], 0x1A);
  EXPECT_EQ(run.workBuffer.ArticleTextArea()[n], 0xFF);
  EXPECT_EQ(run.workBuffer.bytes[9], 0);  // bytes 0-9 of WorkBuffer are not written
}

TEST(Extraction, ShorterArticleAfterLongerLeavesOldBytesBehindTerminator) {
  ProgramFileRun dir(Fixture().built);
  zp::Run& run = dir.GetRun();
  DecodeArticleText(run, run.tables.contents[kLong].offset, false);
  // Has to be copied before the next decode, which writes into the same memory.
  const std::vector<uint8_t> longer = TextArea(run);
  DecodeArticleText(run, run.tables.contents[kNineteen].offset, false);
  const std::size_t n = run.archive.textCount;
  // Guarantees at least one old byte behind the new terminator; otherwise the comparison at the
  // end would have nothing to compare.
  ASSERT_LT(n + 1, longer.size());
  const uint8_t* area = run.workBuffer.ArticleTextArea();
  EXPECT_EQ(area[n], 0xFF);
  // Index n now holds the terminator, so the untouched remainder of the longer text starts at n +
  // 1.
  EXPECT_TRUE(std::equal(longer.begin() + n + 1, longer.end(), area + n + 1));
}

TEST(Extraction, InlinePictureLeavesTheTextIntact) {
  ProgramFileRun dir(Fixture().built);
  zp::Run& run = dir.GetRun();
  const ContentsEntry& article = run.tables.contents[kPictures];
  DecodeArticleText(run, article.offset, true);
  const uint8_t* area = run.workBuffer.ArticleTextArea();
  // One byte more than textCount, so that the terminator is compared too.
  const std::vector<uint8_t> text(area, area + run.archive.textCount + 1);
  // pictureRef counts from 1 because 0 stands for no pictures: an article with pictureRef 1 uses
  // records 0 and 1 here.
  for (unsigned k = 0; k < 2; ++k)
    DecodeInlinePicture(run, run.tables.inlinePictures[article.pictureRef - 1 + k].offset);
  EXPECT_TRUE(std::equal(text.begin(), text.end(), area));
}

TEST(Extraction, ExtractOntoAnExistingFileReplacesIt) {
  ProgramFileRun dir(Fixture().built);
  WriteFileBytes(dir.Path() / "out.bin",
                 std::vector<uint8_t>(100000, 0x55));  // DOS names ignore case
  ExtractItemToFile(dir.GetRun(), "OUT.BIN", dir.GetRun().tables.contents[kReadme].offset);
  EXPECT_EQ(ReadFileBytes(dir.Path() / "out.bin"), Source("files/readme.txt"));
  // The older file's spelling is kept and no second file appears beside it. This check needs a
  // host file system that distinguishes upper and lower case.
  EXPECT_FALSE(fs::exists(dir.Path() / "OUT.BIN"));
}

TEST(Extraction, FileEntryNamePaddedWithSpaces) {
  ProgramFileRun dir(Fixture().built);
  zp::Run& run = dir.GetRun();
  const ContentsEntry& entry = run.tables.contents[kReadme];
  // Twelve characters hold a full 8.3 name. README.TXT has ten, so two padding spaces reach
  // ExtractItemToFile, which has to drop them.
  const std::string name(entry.title.begin(), entry.title.begin() + 12);  // "README.TXT  "
  ExtractItemToFile(run, name.c_str(), entry.offset);
  EXPECT_EQ(ReadFileBytes(dir.Path() / "README.TXT"), Source("files/readme.txt"));
}

TEST(Extraction, NoProgramFileInTheDirectoryTakesTheOrderlyExit) {
  const IssueTables& tables = Fixture().built.tables;
  const uint32_t offset = tables.contents[kNineteen].offset;
  {
    // Built from the tables alone, this run knows the offsets but has no program file to open in
    // its directory.
    ProgramFileRun elsewhere(tables);
    EXPECT_THROW(DecodeArticleText(elsewhere.GetRun(), offset, false), ProgramExited);
  }
  {
    ProgramFileRun elsewhere(tables);
    EXPECT_THROW(DecodeInlinePicture(elsewhere.GetRun(), tables.inlinePictures[0].offset),
                 ProgramExited);
  }
  {
    ProgramFileRun elsewhere(tables);
    EXPECT_THROW(ExtractItemToFile(elsewhere.GetRun(), "ZP_51_1.S3M", tables.offsets.musicModule1),
                 ProgramExited);
    // The failed open must not leave an empty or partial output file.
    EXPECT_FALSE(fs::exists(elsewhere.Path() / "ZP_51_1.S3M"));
    const machine::FrontPanel panel(elsewhere.Machine());
    // npos means the console shows nothing but spaces and line breaks, so this exit is silent
    // there.
    EXPECT_EQ(panel.TextConsole().ToUtf8().find_first_not_of(" \n"), std::string::npos);
  }
}

// An issue rebuilt or replaced under the running program: the next item it
// opens ends the program with a line on standard error, instead of reading
// the new archive with the old tables.
TEST(Extraction, AReplacedProgramFileTakesTheOrderlyExitWithAMessage) {
  // With the same size the new file also has the same bytes, so a check of length or content would
  // miss the change; the other case adds one byte.
  for (const bool sameSize : {true, false}) {
    SCOPED_TRACE(sameSize ? "same size" : "other size");
    ProgramFileRun dir(Fixture().built);
    zp::Run& run = dir.GetRun();
    std::string problems;
    machine::FrontPanel(dir.Machine()).SetProblemSink([&](std::string_view line) {
      problems += std::string(line) + "\n";
    });
    const uint32_t offset = run.tables.contents[kNineteen].offset;
    DecodeArticleText(run, offset, false);
    // Guards against a false alarm: opening an unchanged file again must not end the program.
    DecodeArticleText(run, offset, false);  // the same file: read on
    std::vector<uint8_t> image = ReadFileBytes(dir.Path() / "ZP#51.EXE");
    if (!sameSize) image.push_back(0);
    WriteFileBytes(dir.Path() / "new", image);
    // Renaming puts a different file under the old name, whereas writing in place would keep the
    // same one.
    fs::rename(dir.Path() / "new", dir.Path() / "ZP#51.EXE");
    EXPECT_THROW(DecodeArticleText(run, offset, false), ProgramExited);
    // The exact match also shows that the two earlier decodes reported nothing and that the
    // message came once.
    EXPECT_EQ(problems,
              "ZP#51.EXE: the issue was replaced while the reader ran; the reader ends\n");
  }
}

TEST(Extraction, DecoderFailureTakesTheOrderlyExit) {
  ProgramFileRun dir(Fixture().built);
  zp::Run& run = dir.GetRun();
  // The background's header is no compressed stream.
  EXPECT_THROW(DecodeArticleText(run, run.tables.offsets.backgroundPicture, false), ProgramExited);
  EXPECT_THROW(ExtractItemToFile(run, "BAD.BIN", run.tables.offsets.backgroundPicture),
               ProgramExited);
  // An offset beyond the archive's end: the reads find no input.
  EXPECT_THROW(DecodeInlinePicture(run, 0x7FFFFFF0u), ProgramExited);
  // Read as a signed 32-bit number this is -16, so wrapping arithmetic would land just before the
  // archive and find real bytes there.
  EXPECT_THROW(DecodeInlinePicture(run, 0xFFFFFFF0u), ProgramExited);
}

TEST(Extraction, OutputThatCannotBeCreatedTakesTheOrderlyExit) {
  ProgramFileRun dir(Fixture().built);
  zp::Run& run = dir.GetRun();
  const uint32_t offset = run.tables.contents[kReadme].offset;
  fs::create_directory(dir.Path() / "TAKEN");
  // A directory already holds this name, so no file can be created under it.
  EXPECT_THROW(ExtractItemToFile(run, "TAKEN", offset), ProgramExited);
  // A name from the contents table never leaves the current directory.
  for (const char* name : {"../ESCAPE.TXT", "SUB/X.TXT", "C:X.TXT", "..", "", "   "})
    EXPECT_THROW(ExtractItemToFile(run, name, offset), ProgramExited) << name;
  // The parent lies outside the run's own directory, so it is checked separately.
  EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "ESCAPE.TXT"));
}

// A full disk or a failed decoding never leaves a truncated file, and an
// older file of the name stays whole.
TEST(Extraction, WriteCutShortOrDecoderFailureKeepsNoPartOfTheItem) {
  // 3000 free bytes are too few for startPicture1, so writing fails partway through the item.
  ProgramFileRun dir(Fixture().built, 5000,
                     [](machine::MachineConfig& c) { c.diskFreeBytes = 3000; });
  zp::Run& run = dir.GetRun();
  const std::vector<uint8_t> older = {'o', 'l', 'd'};
  WriteFileBytes(dir.Path() / "FULL.BIN", older);
  EXPECT_THROW(ExtractItemToFile(run, "FULL.BIN", run.tables.offsets.startPicture1), ProgramExited);
  // Shows that the exit came from the output side and not from the decoder.
  EXPECT_TRUE(run.archive.outputFailed);
  EXPECT_EQ(ReadFileBytes(dir.Path() / "FULL.BIN"), older);
  // Repeats the failure without an older file: now no file of that name may remain.
  EXPECT_THROW(ExtractItemToFile(run, "NEW.BIN", run.tables.offsets.startPicture1), ProgramExited);
  EXPECT_FALSE(fs::exists(dir.Path() / "NEW.BIN"));
  // The background's header is no stream: the decoder fails after no output.
  WriteFileBytes(dir.Path() / "BAD.BIN", older);
  EXPECT_THROW(ExtractItemToFile(run, "BAD.BIN", run.tables.offsets.backgroundPicture),
               ProgramExited);
  EXPECT_EQ(ReadFileBytes(dir.Path() / "BAD.BIN"), older);
}

// An archive of one text item of `size` bytes and one picture item, with
// tables that point at them.
struct OversizeIssue {
  issue::BuiltIssue built;
  // textSize must be at least 1, because the last byte is replaced by the 0x1A that ends an
  // article.
  OversizeIssue(std::size_t textSize, std::size_t pictureSize) {
    std::vector<uint8_t> text(textSize, 'x');
    text.back() = 0x1A;
    std::vector<uint8_t> picture(pictureSize, 0x21);
    built.tables.contents[0].kind = 1;
    built.tables.contents[0].offset = 0;
    built.archive = implode::Implode(text, implode::LiteralMode::Ascii);
    // The picture's offset is the archive size at this moment, so the record must be added after
    // the text is stored and before the picture is appended.
    built.tables.inlinePictures.push_back({static_cast<uint32_t>(built.archive.size()), 0});
    const auto p = implode::Implode(picture, implode::LiteralMode::Binary);
    built.archive.insert(built.archive.end(), p.begin(), p.end());
    // The archive is the end of the file, so its start is minus its own size.
    built.tables.offsets.archiveStartFromEnd = -static_cast<int32_t>(built.archive.size());
  }
};

// The text limit depends on the article: one with inline pictures keeps its
// text (and terminator) below InlinePictureArea, where they are decoded
// while the text is on show.
TEST(Extraction, ItemsUpToTheAreaLimitsFit) {
  // The text area starts at byte 10. 65525 bytes fill 10 to 65534 with the terminator at 65535;
  // 64999 bytes end at 65008 with the terminator at 65009.
  const struct {
    std::size_t textSize;
    bool withPictures;
    std::size_t lastTextByte;  // of WorkBuffer: the terminator's place
  } cases[] = {{65525, false, 65535}, {64999, true, 65009}};
  for (const auto& c : cases) {
    OversizeIssue issue(c.textSize, 64989);
    ProgramFileRun dir(issue.built);
    zp::Run& run = dir.GetRun();
    DecodeArticleText(run, 0, c.withPictures);
    EXPECT_EQ(run.archive.textCount, c.textSize);
    EXPECT_EQ(run.workBuffer.bytes[c.lastTextByte], 0xFF);
    DecodeInlinePicture(run, run.tables.inlinePictures[0].offset);
    // 64989 bytes and their terminator fill the picture area exactly, up to the last byte of
    // WorkBuffer.
    EXPECT_EQ(run.archive.pictureCount, 64989);
    EXPECT_EQ(run.workBuffer.bytes.back(), 0xFF);
    // Without pictures the terminator stands at 65535, beyond the 65010 limit, where decoding a
    // picture may overwrite it.
    if (c.withPictures) {
      EXPECT_EQ(run.workBuffer.bytes[c.lastTextByte], 0xFF);  // the text stays whole
    }
  }
}

TEST(Extraction, ItemLargerThanItsAreaEndsTheProgramWithoutOverrun) {
  // The first two sizes are one byte too long: 10 + 65526 puts the terminator at 65536, and 10 +
  // 65000 at 65010. The third fits without pictures but not with them, so the limit has to follow
  // the flag.
  const struct {
    std::size_t textSize;
    bool withPictures;
    std::size_t areaEnd;  // of WorkBuffer: the first byte the text must not reach
  } cases[] = {{65526, false, 65536}, {65000, true, 65010}, {65525, true, 65010}};
  for (const auto& c : cases) {
    OversizeIssue issue(c.textSize, 64990);
    ProgramFileRun dir(issue.built);
    zp::Run& run = dir.GetRun();
    EXPECT_THROW(DecodeArticleText(run, 0, c.withPictures), ProgramExited) << c.textSize;
    EXPECT_TRUE(run.archive.areaOverflow);
    // With an area end of 65536 the count stays below 65526, so text and terminator together never
    // need the first byte past the area.
    EXPECT_LT(run.archive.textCount, c.areaEnd - kArticleTextAreaStart);
    // Nothing was written from the area's end on.
    EXPECT_TRUE(std::all_of(run.workBuffer.bytes.begin() + c.areaEnd, run.workBuffer.bytes.end(),
                            [](uint8_t b) { return b == 0; }))
        << c.textSize;
  }
  // The picture area ends with WorkBuffer itself.
  OversizeIssue issue(100, 64990);
  ProgramFileRun dir(issue.built);
  zp::Run& run = dir.GetRun();
  EXPECT_THROW(DecodeInlinePicture(run, run.tables.inlinePictures[0].offset), ProgramExited);
  EXPECT_TRUE(run.archive.areaOverflow);
  // 64989 is the largest picture that fits, so the count must stop there although the item is one
  // byte longer.
  EXPECT_LE(run.archive.pictureCount, 64989);
}

}  // namespace
}  // namespace zp::test
