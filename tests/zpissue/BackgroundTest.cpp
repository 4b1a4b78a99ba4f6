// zpissue background: any 640x480 picture becomes a background that the
// builder takes without a refusal or a warning.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/zpissue/ZpissueTest.h"
#include "tools/zpissue/Background.h"
#include "tools/zpissue/Commands.h"
#include "tools/zpissue/Diagnostics.h"
#include "tools/zpissue/Images.h"
#include "tools/zpissue/Readability.h"

namespace zp::test {
namespace {

using Rgb = std::array<uint8_t, 3>;

// BackgroundProblems matches on this line number. If a line is added or removed above the
// background entry in the fixture, change it too, or the filter finds nothing: the checks on
// converted pictures would then pass without testing anything, and the checks that raw input is
// refused would fail.
constexpr int kBackgroundLine = 8;  // of the fixture's issue.txt

// The fixture's problems on the background line with `png` as its background.
std::vector<issue::Problem> BackgroundProblems(const fs::path& png) {
  const std::vector<issue::Problem> problems = WithBackground([&](const fs::path& dir) {
    fs::copy_file(png, dir / "bg.png");
    std::string list = Str(ReadFileBytes(dir / "issue.txt"));
    // The 14 is the length of "background.iff". If the fixture stops naming that file, find gives
    // npos and replace throws std::out_of_range, so the test cannot go on with the old background.
    list.replace(list.find("background.iff"), 14, "bg.png");
    WriteFileBytes(dir / "issue.txt", std::vector<uint8_t>(list.begin(), list.end()));
  });
  // The background also feeds the master palette, so a swap may bring up problems on other lines,
  // such as a poorly shown inline picture. Those are dropped here.
  std::vector<issue::Problem> found;
  for (const issue::Problem& p : problems)
    if (p.file == "issue.txt" && p.line == kBackgroundLine) found.push_back(p);
  return found;
}

// Pixels are stored row by row, pixel (x, y) at index 640 * y + x. The comparison loop below turns
// an index back into x and y on that assumption.
std::vector<Rgb> Picture(const std::function<Rgb(int x, int y)>& colour) {
  std::vector<Rgb> pixels;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pixels.push_back(colour(x, y));
  return pixels;
}

TEST(Background, AnyPictureBecomesOneTheReaderDrawsOnReadably) {
  // The fixed seed gives the same noise picture on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const auto noise = [&](int, int) {
    return Rgb{uint8_t(random()), uint8_t(random()), uint8_t(random())};
  };
  // The formulas stay within a byte: the ramp ends at 128 + 639 / 5 = 255, and the gradient
  // reaches 639 / 3 = 213 and 479 / 2 = 239.
  const struct {
    const char* what;
    std::vector<Rgb> pixels;
  } cases[] = {
      {"white", Picture([](int, int) {
         return Rgb{255, 255, 255};
       })},
      {"black", Picture([](int, int) {
         return Rgb{0, 0, 0};
       })},
      {"noise", Picture(noise)},
      {"light grey ramp", Picture([](int x, int) {
         return Rgb{uint8_t(128 + x / 5), 200, 200};
       })},
      {"colour gradient", Picture([](int x, int y) {
         return Rgb{uint8_t(x / 3), uint8_t(y / 2), 90};
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteRgbPng(dir.Path() / "in.png", 640, 480, c.pixels);
    // As it is, the picture is refused (it has no palette).
    EXPECT_FALSE(BackgroundProblems(dir.Path() / "in.png").empty());
    std::string out;
    ASSERT_EQ(
        Command({"background", (dir.Path() / "in.png").string(), (dir.Path() / "out.png").string()},
                &out),
        0);
    EXPECT_NE(out.find("out.png: "), std::string::npos) << out;
    // The streamed message is evaluated just when the check fails, so front() is not called on an
    // empty list.
    const std::vector<issue::Problem> problems = BackgroundProblems(dir.Path() / "out.png");
    EXPECT_TRUE(problems.empty()) << problems.front().message;

    std::string error;
    const auto png = issue::ReadPng(dir.Path() / "out.png", error);
    ASSERT_TRUE(png && png->indexed) << error;
    // Away from the reader's text the picture keeps its colours, within what
    // 83 colours can hold; under it every pixel stands out from the titles.
    const double titles = issue::Luminance8(png->palette.at(0xFE));
    // Counts the pixels outside the text areas that moved visibly from their source colour.
    int far = 0;
    for (std::size_t i = 0; i < png->rgb.size(); ++i) {
      const int x = int(i % 640), y = int(i / 640);
      const Rgb& was = c.pixels[i];
      const Rgb& now = png->rgb[i];
      if (issue::UnderReaderText(x, y)) {
        // This is the usual contrast ratio of two luminances. It requires the background to be the
        // darker one: with titles at 1.0, a pixel may reach 1.05 / 3 - 0.05 = 0.30.
        EXPECT_GE((titles + 0.05) / (issue::Luminance8(now) + 0.05), 3.0) << x << "," << y;
      } else {
        // d is the largest difference in a single channel, so a pixel (100, 100, 100) shown as
        // (100, 150, 110) has d = 50 and counts as far.
        int d = 0;
        for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(now[ch] - was[ch]));
        if (d > 48) ++far;
      }
      // Stops at the first bad pixel instead of printing up to 307200 messages. HasFailure looks
      // at the whole test, so a failure in an earlier case also ends this loop after one pixel.
      if (::testing::Test::HasFailure()) break;
    }
    // One pixel in twenty, 15360 of 307200, may be further off than 48.
    EXPECT_LT(far, 640 * 480 / 20);
  }
}

// The case of a plain indexed picture of 14 colours, whose map leaves the
// reader's slots black.
TEST(Background, AFewColourPictureGetsTheReadersSlots) {
  TempDir dir;
  std::vector<uint8_t> indices(640 * 480);
  // Each row has a single index and the rows cycle through the 14 colours, so row 13 is index 13
  // and row 14 starts again at 0.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i / 640 % 14);
  std::vector<Rgb> palette;
  for (int i = 0; i < 14; ++i) palette.push_back({uint8_t(18 * i), uint8_t(200 - 9 * i), 120});
  WriteIndexedPng(dir.Path() / "in.png", 640, 480, indices, palette);
  EXPECT_FALSE(BackgroundProblems(dir.Path() / "in.png").empty());
  ASSERT_EQ(
      Command({"background", (dir.Path() / "in.png").string(), (dir.Path() / "out.png").string()}),
      0);
  const std::vector<issue::Problem> problems = BackgroundProblems(dir.Path() / "out.png");
  EXPECT_TRUE(problems.empty()) << problems.front().message;
}

// The message names the background as issue.txt must: by its path inside
// the source folder it was written into, wherever zpissue was run.
TEST(Background, SaysHowIssueTxtNamesIt) {
  TempDir dir;
  fs::create_directories(dir.Path() / "src" / "art");
  // An empty issue.txt is enough to make src count as a source folder.
  WriteFileBytes(dir.Path() / "src" / "issue.txt", {});
  WriteRgbPng(dir.Path() / "in.png", 640, 480, Picture([](int x, int) {
                return Rgb{uint8_t(x / 3), 40, 90};
              }));
  std::string out;
  ASSERT_EQ(Command({"background", (dir.Path() / "in.png").string(),
                     (dir.Path() / "src" / "art" / "bg.png").string()},
                    &out),
            0);
  EXPECT_NE(out.find("name it with 'background | art/bg.png' in issue.txt"), std::string::npos)
      << out;
  // No issue.txt lies beside this output, so the message must not offer the full path as a name to
  // put in one.
  ASSERT_EQ(
      Command({"background", (dir.Path() / "in.png").string(), (dir.Path() / "bg.png").string()},
              &out),
      0);
  EXPECT_EQ(out.find("'background | " + (dir.Path() / "bg.png").string()), std::string::npos)
      << out;
}

TEST(Background, RefusesWhatItCannotUse) {
  TempDir dir;
  WriteRgbPng(dir.Path() / "small.png", 320, 200, std::vector<Rgb>(320 * 200, Rgb{1, 2, 3}));
  std::string err;
  EXPECT_EQ(Command({"background", (dir.Path() / "small.png").string(),
                     (dir.Path() / "out.png").string()},
                    nullptr, &err),
            1);
  EXPECT_NE(err.find("is 320x200, not 640x480"), std::string::npos) << err;
  EXPECT_EQ(
      Command({"background", (dir.Path() / "none.png").string(), (dir.Path() / "out.png").string()},
              nullptr, &err),
      1);
  // Both refused calls above named out.png as their output, so this one check covers the two of
  // them.
  EXPECT_FALSE(fs::exists(dir.Path() / "out.png"));
  // Wrong usage, here a missing output path, exits with 2; an input that cannot be used exits with
  // 1.
  EXPECT_EQ(Command({"background", "one.png"}, nullptr, &err), 2);
}

}  // namespace
}  // namespace zp::test
