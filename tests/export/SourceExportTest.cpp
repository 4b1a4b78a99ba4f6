// zpexport --source: the fixture and the demo issue back to a source folder
// that rebuilds them byte for byte, and an issue the builder cannot express.
#include <gtest/gtest.h>

#include <sstream>

#include "implode/Encoder.h"
#include "tests/common/FixtureAssets.h"
#include "tests/common/FixtureIssue.h"
#include "tests/common/TempDir.h"
#include "tools/export/Export.h"
#include "tools/export/SourceExport.h"
#include "tools/zpissue/Builder.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  const auto bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

void ExpectSameIssue(const issue::BuiltIssue& rebuilt, const issue::BuiltIssue& original) {
  EXPECT_EQ(SerializeTables(rebuilt.tables), SerializeTables(original.tables));
  EXPECT_EQ(rebuilt.tables.tune1Title, original.tables.tune1Title);
  EXPECT_EQ(rebuilt.tables.tune2Title, original.tables.tune2Title);
  EXPECT_EQ(rebuilt.tables.composerCredit, original.tables.composerCredit);
  EXPECT_TRUE(rebuilt.archive == original.archive);
}

// Writes `built` into `issueDir` and exports its source into `out`, which
// must end with 1 for a source that will not build the same issue; returns
// what WONT-BUILD.txt lists.
std::string ExportThatWontBuild(const issue::BuiltIssue& built, const fs::path& issueDir,
                                const fs::path& out, std::string* errors = nullptr) {
  WriteIssue(built, issueDir);
  std::ostringstream err;
  EXPECT_EQ(exporter::ExportSource(issueDir, out, err), 1);
  if (errors) *errors = err.str();
  return ReadText(out / "WONT-BUILD.txt");
}

TEST(SourceExport, TheFixtureRebuildsByteForByte) {
  TempDir source, issueDir, out;
  MakeFixtureIssue(source.Path());
  const issue::BuiltIssue built = issue::BuildIssue(source.Path());
  WriteIssue(built, issueDir.Path());
  std::ostringstream err;
  ASSERT_EQ(exporter::RunExport({"--source", issueDir.Path().string(), out.Path().string()}, err),
            0)
      << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_FALSE(fs::exists(out.Path() / "WONT-BUILD.txt"));
  ExpectSameIssue(issue::BuildIssue(out.Path()), built);
  // Markup comes back as the source wrote it.
  const std::string list = ReadText(out.Path() / "issue.txt");
  EXPECT_NE(list.find("tune2 | Második dal!\n"), std::string::npos) << list;
  EXPECT_NE(list.find("file | README.TXT  olvass el | files/"), std::string::npos) << list;
  EXPECT_NE(list.find("kind 7 | Ismeretlen fajta\n"), std::string::npos) << list;
  EXPECT_EQ(ReadText(out.Path() / "texts/003.txt"), ReadText(source.Path() / "texts/pictures.txt"));
}

// The demo issue that the build makes, with the reader that it was built with.
TEST(SourceExport, TheDemoRebuildsByteForByte) {
  const fs::path build = ZP51_BINARY_DIR_DEFAULT;
  const fs::path demo = build / "demo";
  const fs::path reader = build / "front/sdl/zp51-reader";
  if (!fs::exists(demo / "ZP#51.EXE") || !fs::exists(reader))
    GTEST_SKIP() << "no demo issue in " << demo;
  TempDir out, rebuilt;
  std::ostringstream err;
  ASSERT_EQ(exporter::ExportSource(demo, out.Path(), err), 0) << err.str();
  issue::WriteBuiltIssue(issue::BuildIssue(out.Path()), reader, rebuilt.Path());
  for (const char* name : {"ZP#51.EXE", "tables.bin"})
    EXPECT_TRUE(ReadFileBytes(rebuilt.Path() / name) == ReadFileBytes(demo / name)) << name;
}

// An issue from another builder: a title with leading spaces, one with a bar,
// and an article stream with a line longer than the builder allows and a
// byte of the display alphabet. All is written; the problems are listed.
TEST(SourceExport, WhatTheBuilderCannotExpressIsListed) {
  TempDir source, issueDir, out;
  MakeFixtureIssue(source.Path());
  issue::BuiltIssue built = issue::BuildIssue(source.Path());
  auto& contents = built.tables.contents;
  const std::string spaced = "  Beljebb";
  std::fill(contents[1].title.begin(), contents[1].title.end(), ' ');
  std::copy(spaced.begin(), spaced.end(), contents[1].title.begin());
  contents[2].title[3] = '|';
  std::vector<uint8_t> text(90, 'x');
  text.push_back(0xE0);
  for (uint8_t b : {0x0D, 0x0A, 0x1A}) text.push_back(b);
  const auto stream = implode::Implode(text, implode::LiteralMode::Ascii, 4096);
  // The stream goes in front of the archive, so everything else moves on.
  built.archive.insert(built.archive.begin(), stream.begin(), stream.end());
  const auto shift = static_cast<uint32_t>(stream.size());
  for (auto& entry : contents) entry.offset += shift;
  for (auto& record : built.tables.inlinePictures) record.offset += shift;
  auto& o = built.tables.offsets;
  for (uint32_t* at :
       {&o.startPicture1, &o.startPicture2, &o.musicModule1, &o.musicModule2, &o.backgroundPicture})
    *at += shift;
  o.archiveStartFromEnd -= static_cast<int32_t>(shift);
  contents[8].offset = 0;  // the long article
  std::string errors;
  const std::string listed = ExportThatWontBuild(built, issueDir.Path(), out.Path(), &errors);
  EXPECT_NE(listed.find("entry 001 title: leading spaces are trimmed away"), std::string::npos)
      << listed;
  EXPECT_NE(listed.find("entry 002 title: a '|' would split"), std::string::npos) << listed;
  EXPECT_NE(listed.find("texts/008.txt:1: the line has 91 characters"), std::string::npos)
      << listed;
  EXPECT_NE(errors.find("texts/008.txt:1:"), std::string::npos) << errors;
  // Everything else is written all the same.
  const std::string written = ReadText(out.Path() / "texts/008.txt");
  EXPECT_EQ(written.substr(0, 90), std::string(90, 'x'));
  EXPECT_EQ(written.size(), 92u);  // the display letter as a plain one, and the line end
  EXPECT_TRUE(fs::exists(out.Path() / "inline/003-B.cel"));
  EXPECT_TRUE(fs::exists(out.Path() / "background.iff"));
}

// Items the builder expresses, laid out otherwise than it lays them out: the
// source is written and the difference is reported, not passed as exact.
TEST(SourceExport, AnotherLayoutIsReportedAsNotTheSame) {
  TempDir source, issueDir, out;
  MakeFixtureIssue(source.Path());
  issue::BuiltIssue built = issue::BuildIssue(source.Path());
  // A heading that points one byte on: its offset is byte 24 + 34 of tables.bin.
  built.tables.contents[0].offset += 1;
  const std::string listed = ExportThatWontBuild(built, issueDir.Path(), out.Path());
  EXPECT_NE(listed.find("tables.bin: the rebuilt tables differ from byte 58"), std::string::npos)
      << listed;
  EXPECT_TRUE(fs::exists(out.Path() / "issue.txt"));
}

TEST(SourceExport, RefusesAnIssueWithoutItsExecutable) {
  TempDir empty;
  std::ostringstream err;
  EXPECT_EQ(exporter::ExportSource(empty.Path(), empty.Path() / "out", err), 1);
  EXPECT_FALSE(fs::exists(empty.Path() / "out"));
}

TEST(SourceExport, MarkupOfAStoredText) {
  const std::vector<uint8_t> stored = {'a',  0x02, 'b',  0x01, 0xFD, 'A',
                                       0x0D, 0x0A, 0x93, 0x0D, 0x0A, 0x1A};
  EXPECT_EQ(exporter::ArticleSourceText(stored), "a{{b}}[[A]]\nő\n");
}

}  // namespace
}  // namespace zp::test
