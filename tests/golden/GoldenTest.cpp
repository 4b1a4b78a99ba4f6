// Golden screens: whole screens of the small fixture issue, taken with the
// headless machine and compared pixel for pixel with reviewed references in
// tests/golden/ref. A failed comparison leaves NAME.actual.png and
// NAME.diff.png in golden-out/ beside the test. After an intended change,
// scripts/record-golden.sh records the references again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "GoldenImage.h"
#include "frame/Program.h"
#include "front/display/Png.h"
#include "front/headless/Runner.h"
#include "front/headless/Script.h"
#include "tests/common/FixtureAssets.h"
#include "tests/common/QuietConfig.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempDir.h"
#include "tools/zpissue/Builder.h"

namespace zp::test {
namespace {

namespace fs = std::filesystem;

fs::path ReferenceDir() { return SourceTree() / "tests/golden/ref"; }

bool Recording() {
  const char* record = std::getenv("ZP51_GOLDEN_RECORD");
  return record && *record && std::string(record) != "0";
}

// The fixture issue built once: its tables and a program file that ends in
// its archive (the program reads the archive from the end of ZP#51.EXE).
struct BuiltFixture {
  TempDir source;
  issue::BuiltIssue built;
  BuiltFixture() {
    MakeFixtureIssue(source.Path());
    // Titles on the last contents page too, in both columns.
    std::ofstream page8(source.Path() / "issue.txt", std::ios::app);
    page8 << "\npage 8\nheading | Nyolcadik oldal\narticle | Az utolsó oldal cikke | "
             "texts/twenty.txt\n";
    for (int i = 2; i < 20; ++i) page8 << "heading\n";
    page8 << "heading | Jobb oszlop\npicture | A jobb oszlop képe | pictures/small.png\n";
    page8.close();
    built = issue::BuildIssue(source.Path());
  }
  void WriteProgram(const fs::path& dir) const {
    std::vector<uint8_t> image(64 + built.archive.size(), 0);
    image[0] = 'M';
    image[1] = 'Z';
    std::copy(built.archive.begin(), built.archive.end(), image.begin() + 64);
    WriteFileBytes(dir / "ZP#51.EXE", image);
  }
};

const BuiltFixture& Fixture() {
  static const std::unique_ptr<BuiltFixture> fixture = std::make_unique<BuiltFixture>();
  return *fixture;
}

// The first run's answers (music yes, VESA) and the click past the second
// start-up picture: the reader then shows contents page 1.
constexpr const char* kToContents = "idle\nkey i\nidle\nkey 1\nidle\nclick 320 240\nidle\n";
// Contents entries of page 1: column 60, rows from y = 102 in steps of 16.
constexpr const char* kOpenPictures = "click 60 150\nidle\n";  // entry 3, "Képes cikk"

struct Screen {
  const char* name;
  std::string script;  // ends with the moment of the shot
  std::function<void(machine::MachineConfig&)> adjust;
  bool configured = false;  // ZP#51.CFG present (VESA, no music): no set-up questions
  // The text screen (UTF-8) instead of the picture: the message of a run
  // that has not drawn anything yet.
  bool text = false;
};

std::vector<Screen> Screens() {
  const std::string contents = kToContents;
  return {
      {"setup-music-question", "idle\n", nullptr},
      {"setup-chipset-menu", "idle\nkey i\nidle\n", nullptr},
      {"no-mouse", "idle\n", [](machine::MachineConfig& c) { c.hasMouse = false; }, true, true},
      {"contents-page-1", contents, nullptr},
      {"contents-page-8", contents + "click 160 448 right\nidle\n", nullptr},
      {"article-inline-pictures", contents + kOpenPictures, nullptr},
      {"article-last-page", contents + "click 60 230\nidle\nclick 160 448 right\nidle\n", nullptr},
      {"picture-640x480", contents + "click 60 166\nidle\n", nullptr},
      {"picture-320x200", contents + "click 60 182\nidle\n", nullptr},
      {"music-menu", contents + "click 476 448\nidle\n", nullptr},
      {"save-mode-pointer", contents + "click 372 448\nidle\nmove 70 134\nwait 2\n", nullptr},
  };
}

void CompareText(const std::string& name, const std::vector<uint8_t>& actual) {
  const fs::path reference = ReferenceDir() / (name + ".txt");
  if (Recording()) {
    WriteFileBytes(reference, actual);
    return;
  }
  ASSERT_TRUE(fs::exists(reference)) << "no reference " << reference;
  const std::vector<uint8_t> expected = ReadFileBytes(reference);
  if (expected == actual) return;
  const fs::path out = fs::current_path() / "golden-out";
  fs::create_directories(out);
  WriteFileBytes(out / (name + ".actual.txt"), actual);
  ADD_FAILURE() << name << ": the text screen differs from " << reference << "; see "
                << (out / name).string() << ".actual.txt";
}

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

class GoldenScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(GoldenScreens, MatchTheReference) {
  const Screen& screen = GetParam();
  TempDir dir;
  Fixture().WriteProgram(dir.Path());
  if (screen.configured)
    WriteFileBytes(dir.Path() / "ZP#51.CFG", {0, 0, 1, 2, 0x4F, 2, 0x4F, 2, 0x4F});
  const fs::path shot = dir.Path() / (screen.text ? "shot.txt" : "shot.png");

  headless::HeadlessOptions options;
  options.config = QuietConfig();
  options.config.hasSound = false;
  if (screen.adjust) screen.adjust(options.config);
  std::optional<headless::ParseError> error;
  const auto commands = headless::ParseScript(
      screen.script + (screen.text ? "text " : "shot ") + shot.string() + "\n", error);
  ASSERT_FALSE(error) << error->message;
  const IssueTables& tables = Fixture().built.tables;
  std::ostringstream errors;
  // The headless machine runs the program in the current directory.
  const fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  headless::RunScript(
      options, commands, [&](machine::Machine& m) { return RunReader(m, tables); }, errors);
  fs::current_path(previous);
  ASSERT_EQ(errors.str(), "");

  if (screen.text) {
    CompareText(screen.name, ReadFileBytes(shot));
    return;
  }
  const auto actual = ReadPngImage(shot);
  ASSERT_TRUE(actual) << "no screenshot taken";
  const fs::path reference = ReferenceDir() / (std::string(screen.name) + ".png");
  if (Recording()) {
    ASSERT_TRUE(front::WritePalettePng(reference, *actual)) << reference;
    return;
  }
  const auto expected = ReadPngImage(reference);
  ASSERT_TRUE(expected) << "no reference " << reference
                        << " (scripts/record-golden.sh records the references)";
  const ImageDifference difference = Compare(*expected, *actual);
  if (difference.pixels == 0) return;
  const fs::path out = fs::current_path() / "golden-out";
  fs::create_directories(out);
  front::WritePng(out / (std::string(screen.name) + ".actual.png"), *actual);
  front::WritePng(out / (std::string(screen.name) + ".diff.png"),
                  DifferenceImage(*expected, *actual));
  ADD_FAILURE() << screen.name << ": " << difference.pixels << " pixels differ, the first at "
                << difference.first << "; see " << (out / screen.name).string()
                << ".{actual,diff}.png";
}

INSTANTIATE_TEST_SUITE_P(Fixture, GoldenScreens, ::testing::ValuesIn(Screens()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace zp::test
