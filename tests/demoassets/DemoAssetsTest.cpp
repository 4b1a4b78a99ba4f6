// Checks the demo issue's generated pictures and music: the layouts the
// reader and the issue builder rely on, that the modules play in two
// independent players, and that every run writes the same bytes.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "machine/LittleEndian.h"
#include "tests/common/TempDir.h"
#include "tools/demo/DemoAssets.h"
#include "tools/demo/art/InlinePictures.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Returns the whole file as bytes. One that cannot be opened gives an empty vector, so the tests
// check the size before they index into it.
Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// These helpers read at a byte offset without checking the length themselves. The PCX, CEL and S3M
// headers are little-endian; the IFF background is big-endian and goes through Be32.
unsigned Le16(const Bytes& b, std::size_t at) { return zp::machine::ReadLe16(b, at); }
uint32_t Le32(const Bytes& b, std::size_t at) { return zp::machine::ReadLe32(b, at); }
uint32_t Be32(const Bytes& b, std::size_t at) {
  // The first byte is widened to unsigned before the shift by 24, because a value of 0x80 or more
  // would not fit a signed int. The other three shifts stay within its range.
  return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}
std::string Tag(const Bytes& b, std::size_t at) {
  return std::string(b.begin() + at, b.begin() + at + 4);
}

// Leaves out UTF-8 continuation bytes, so a title's length is in characters and an accented letter
// counts once.
std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The issue source folder, written once for all tests.
class DemoAssets : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held by a plain pointer so that the folder's life is tied to the suite: the tear-down
    // deletes the object, and its destructor removes the folder with all the files.
    dir_ = new zp::test::TempDir;
    zp::demo::WriteDemoArt(dir_->Path());
    zp::demo::WriteDemoMusic(dir_->Path());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static const fs::path& Dir() { return dir_->Path(); }

 private:
  static zp::test::TempDir* dir_;
};

zp::test::TempDir* DemoAssets::dir_ = nullptr;

}  // namespace

// Checks the lists that describe the assets, without opening the files. The set of file names is
// shared by the full-size and the inline pictures, so a name may not occur in both lists either.
TEST_F(DemoAssets, ContentsListsMatchTheIssueShape) {
  const auto pictures = zp::demo::DemoPictures();
  ASSERT_EQ(pictures.size(), 16u);
  int small = 0;
  std::set<std::string> files;
  for (const auto& p : pictures) {
    EXPECT_LE(CodePoints(p.title), 31u) << p.title;
    EXPECT_TRUE(files.insert(p.file).second) << p.file;
    // One picture is in the small 320 x 200 format; the others have to be 640 x 480.
    if (p.width == 320) {
      EXPECT_EQ(p.height, 200);
      ++small;
    } else {
      EXPECT_EQ(p.width, 640);
      EXPECT_EQ(p.height, 480);
    }
  }
  EXPECT_EQ(small, 1);

  const auto inlines = zp::demo::DemoInlinePictures();
  ASSERT_EQ(inlines.size(), 38u);
  int largest = 0;
  std::set<std::string> subjects;
  for (std::size_t i = 0; i < inlines.size(); ++i) {
    const auto& c = inlines[i];
    SCOPED_TRACE(c.file);
    EXPECT_TRUE(files.insert(c.file).second);
    EXPECT_TRUE(subjects.insert(c.subject).second);
    // Two pictures to each article, A and B side by side.
    EXPECT_EQ(c.article, inlines[i ^ 1].article);
    // At the start of each pair, the article has to differ from that of the pair before, so four
    // pictures in a row cannot belong to one article.
    if (i % 2 == 0 && i >= 2) {
      EXPECT_NE(c.article, inlines[i - 2].article);
    }
    EXPECT_GE(c.width, 64);
    EXPECT_GE(c.height, 48);
    // 440 x 296 is the whole text area a picture may lie in, from x 184 to 624 and y 112 to 408.
    EXPECT_LE(c.width, 440);
    EXPECT_LE(c.height, 296);
    largest = std::max(largest, c.width * c.height);
  }
  // A reader meets each painting once in the issue.
  std::set<zp::demo::art::InlinePainter> painters;
  for (const auto& r : zp::demo::art::InlineRecipes())
    EXPECT_TRUE(painters.insert(r.paint).second) << r.file;
  EXPECT_EQ(largest, 320 * 200);

  const auto tunes = zp::demo::DemoTunes();
  EXPECT_EQ(CodePoints(tunes.tune1), 8u);
  EXPECT_EQ(CodePoints(tunes.tune2), 12u);
  EXPECT_EQ(CodePoints(tunes.credit), 25u);
}

TEST_F(DemoAssets, PicturesArePcxWithPaletteAndExactScanLines) {
  std::vector<zp::demo::PictureAsset> all = zp::demo::DemoPictures();
  // The two start pictures are not in the contents list, so they are added by hand to get the same
  // checks.
  all.push_back({"pictures/start1.pcx", "", 640, 480});
  all.push_back({"pictures/start2.pcx", "", 640, 480});
  for (const auto& p : all) {
    SCOPED_TRACE(p.file);
    const Bytes b = ReadAll(Dir() / p.file);
    // The smallest sensible file is the 128-byte header, some image data, and the palette of 1
    // marker byte and 256 colours of 3 bytes.
    ASSERT_GT(b.size(), 128u + 769u);
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[1], 5);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 8);
    EXPECT_EQ(Le16(b, 4), 0u);
    EXPECT_EQ(Le16(b, 6), 0u);
    // The header stores the last column and row, not the size, so a width of 640 is written as
    // 639.
    EXPECT_EQ(Le16(b, 8), static_cast<unsigned>(p.width - 1));
    EXPECT_EQ(Le16(b, 10), static_cast<unsigned>(p.height - 1));
    // The viewer picks the small mode from the vertical resolution.
    EXPECT_EQ(Le16(b, 14) == 200, p.height == 200);
    EXPECT_EQ(b[65], 1);
    EXPECT_EQ(Le16(b, 66), static_cast<unsigned>(p.width));
    // Runs stay within scan lines and the image ends exactly at the palette.
    const std::size_t paletteAt = b.size() - 769;
    // Walks through the run-length data without keeping pixels. A byte of 0xC0 or more holds a
    // count in its low six bits and is followed by the colour, so C5 07 means five pixels of
    // colour 7; a lower byte is one pixel.
    std::size_t pos = 128, row = 0;
    while (pos < paletteAt) {
      std::size_t x = 0;
      while (x < static_cast<std::size_t>(p.width) && pos < paletteAt) {
        std::size_t count = 1;
        if (b[pos] >= 0xC0) count = b[pos++] & 0x3F;
        ++pos;
        x += count;
      }
      // A run that crossed the end of a scan line would push x past the width and fail here.
      ASSERT_EQ(x, static_cast<std::size_t>(p.width)) << "row " << row;
      ++row;
    }
    // Catches a last run whose colour byte was taken from the palette, which would leave pos
    // beyond the marker.
    EXPECT_EQ(pos, paletteAt);
    EXPECT_EQ(row, static_cast<std::size_t>(p.height));
    EXPECT_EQ(b[paletteAt], 0x0C);
    EXPECT_LT(b.size(), 350'000u);
  }
}

// The file is a 32-byte header, a 768-byte palette and one uncompressed byte for each pixel. The
// largest picture, 320 x 200, gives 64,800 bytes, or 64,801 with the trailing byte, below the
// limit of 64,989.
TEST_F(DemoAssets, InlinePicturesAreCelsThatFitTheReader) {
  for (const auto& c : zp::demo::DemoInlinePictures()) {
    SCOPED_TRACE(c.file);
    const Bytes b = ReadAll(Dir() / c.file);
    ASSERT_GE(b.size(), 800u);
    EXPECT_EQ(Le16(b, 0), 0x9119u);
    EXPECT_EQ(Le16(b, 2), static_cast<unsigned>(c.width));
    EXPECT_EQ(Le16(b, 4), static_cast<unsigned>(c.height));
    EXPECT_EQ(Le16(b, 6), 0u);
    EXPECT_EQ(Le16(b, 8), 0u);
    EXPECT_EQ(b[10], 8);
    EXPECT_EQ(b[11], 0);
    EXPECT_EQ(Le32(b, 12), static_cast<uint32_t>(c.width * c.height));
    for (std::size_t i = 16; i < 32; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(b.size(), 800u + static_cast<std::size_t>(c.width * c.height));
    // A painting, not a flat card.
    EXPECT_GE(std::set<uint8_t>(b.begin() + 800, b.end()).size(), 8u);
    // Decoded together with its trailing 0xFF it must fit the picture area.
    EXPECT_LE(b.size() + 1, 64'989u);
  }
}

TEST_F(DemoAssets, BackgroundHasTheFixedIffLayoutAndButtonColours) {
  const Bytes b = ReadAll(Dir() / "background.iff");
  // The size follows from the fixed layout: colours start at byte 48, the BODY tag stands at 816
  // and the pixels at 824, and 640 x 480 of them end at 308,024. The FORM length leaves out its
  // own first 8 bytes.
  ASSERT_EQ(b.size(), 308'024u);
  EXPECT_EQ(Tag(b, 0), "FORM");
  EXPECT_EQ(Be32(b, 4), 308'016u);
  EXPECT_EQ(Tag(b, 8), "PBM ");
  EXPECT_EQ(Tag(b, 12), "BMHD");
  EXPECT_EQ(Be32(b, 16), 20u);
  EXPECT_EQ(b[20] << 8 | b[21], 640);
  EXPECT_EQ(b[22] << 8 | b[23], 480);
  EXPECT_EQ(b[28], 8);  // planes
  EXPECT_EQ(b[30], 0);  // no compression
  EXPECT_EQ(Tag(b, 40), "CMAP");
  EXPECT_EQ(Be32(b, 44), 768u);
  EXPECT_EQ(Tag(b, 816), "BODY");
  EXPECT_EQ(Be32(b, 820), 307'200u);
  struct Entry {
    int index, r, g, b;
  };
  const Entry required[] = {{0x01, 0, 0, 0},    {0x06, 9, 4, 4},    {0x11, 29, 14, 14},
                            {0x12, 31, 15, 15}, {0x18, 42, 20, 20}, {0x1F, 55, 27, 27},
                            {0xC5, 27, 15, 39}, {0xE1, 27, 39, 51}, {0xFA, 36, 36, 63},
                            {0xFE, 52, 52, 52}};
  for (const Entry& e : required) {
    const std::size_t at = 48 + 3 * static_cast<std::size_t>(e.index);
    // The file has 8-bit colours and the expected values are 6-bit levels of 0 to 63, so the two
    // low bits are dropped: a stored 208 to 211 all count as 52.
    EXPECT_EQ(b[at] >> 2, e.r) << std::hex << e.index;
    EXPECT_EQ(b[at + 1] >> 2, e.g) << std::hex << e.index;
    EXPECT_EQ(b[at + 2] >> 2, e.b) << std::hex << e.index;
  }
}

namespace {

// The reader's palette as the background's colour map completes it.
std::vector<int> ReaderLevels(const Bytes& iff) {
  // Holds three levels of 0 to 63 for each colour. The map is read from bytes 48 to 815, so the
  // caller has to pass a file at least that long.
  std::vector<int> pal(768, 0);
  for (int i = 0; i < 256; ++i) {
    // Colours that do not come from the map are set to -1 at first. The grey ramp and the three
    // fixed colours below fill all of those places.
    const bool fromMap = i <= 0x0E || (i >= 0x10 && i <= 0x1F) || i >= 0xC1;
    for (int c = 0; c < 3; ++c) pal[i * 3 + c] = fromMap ? iff[48 + i * 3 + c] >> 2 : -1;
  }
  // The grey ramp runs from 0x21 to 0xBF, bright to dark. Even levels take two places and odd ones
  // three, so 62 gets 0x21 and 0x22, and 61 gets 0x23 to 0x25.
  int index = 0x21;
  for (int level = 62; level >= 10; --level)
    for (int k = 0; k < (level % 2 == 0 ? 2 : 3); ++k, ++index)
      pal[index * 3] = pal[index * 3 + 1] = pal[index * 3 + 2] = level;
  // From level 9 down, at 0xA5, the number of copies is listed because the last levels break the
  // even and odd pattern.
  for (const auto& [level, copies] :
       {std::pair{9, 2}, {8, 3}, {7, 2}, {6, 3}, {5, 2}, {4, 3}, {3, 2}, {2, 3}, {1, 4}, {0, 3}})
    for (int k = 0; k < copies; ++k, ++index)
      pal[index * 3] = pal[index * 3 + 1] = pal[index * 3 + 2] = level;
  // 132 places from the first loop and 27 from the second bring the index to 0xC0. A changed count
  // would shift the greys after it and show here.
  EXPECT_EQ(index, 0xC0);
  const int fixed[][4] = {{0x0F, 63, 63, 63}, {0x20, 25, 12, 12}, {0xC0, 15, 33, 15}};
  for (const auto& f : fixed)
    for (int c = 0; c < 3; ++c) pal[f[0] * 3 + c] = f[1 + c];
  return pal;
}

}  // namespace

TEST_F(DemoAssets, TextAreasOfTheBackgroundStayDark) {
  const Bytes b = ReadAll(Dir() / "background.iff");
  ASSERT_EQ(b.size(), 308'024u);
  const std::vector<int> pal = ReaderLevels(b);
  // Status row, both contents columns and the article lines: text in grey
  // 61, titles in grey 52 and highlights in (36, 36, 63) must stand out.
  struct Area {
    int x0, y0, x1, y1;
  };
  // Both corners are part of the area, hence the <= in the loops.
  for (const Area& a : {Area{16, 64, 623, 79}, Area{16, 96, 631, 415}}) {
    int brightest = 0;
    for (int y = a.y0; y <= a.y1; ++y)
      for (int x = a.x0; x <= a.x1; ++x) {
        // Pixels start at byte 824, one byte each, with 640 to a row.
        const int index = b[824 + y * 640 + x];
        for (int c = 0; c < 3; ++c) brightest = std::max(brightest, pal[index * 3 + c]);
      }
    // The limit holds for the brightest of red, green and blue, so a strongly coloured spot fails
    // as well as a grey one.
    EXPECT_LE(brightest, 16) << "area at y " << a.y0;
  }
}

TEST_F(DemoAssets, InlinePicturesCarryTheReadersPalette) {
  const std::vector<int> pal = ReaderLevels(ReadAll(Dir() / "background.iff"));
  for (const auto& c : zp::demo::DemoInlinePictures()) {
    const Bytes b = ReadAll(Dir() / c.file);
    ASSERT_GE(b.size(), 800u);
    // The CEL palette starts at byte 32 and already holds levels of 0 to 63, so it is compared
    // without a shift. Equal palettes let picture and background be on screen together.
    for (int i = 0; i < 768; ++i) ASSERT_EQ(b[32 + i], pal[i]) << c.file << " palette byte " << i;
  }
}

namespace {

// libopenmpt hands back the user pointer given at creation, here the vector of messages. The text
// is copied into a string, so it outlasts the call.
void CollectLog(const char* message, void* user) {
  static_cast<std::vector<std::string>*>(user)->push_back(message);
}

}  // namespace

TEST_F(DemoAssets, ModulesPlayInBothPlayersForOverAMinute) {
  for (const char* name : {"music/zp51_1.s3m", "music/zp51_2.s3m"}) {
    SCOPED_TRACE(name);
    const Bytes b = ReadAll(Dir() / name);
    ASSERT_GT(b.size(), 0x60u);
    // Fixed header values of the S3M format: the file type 16, the SCRM tag, then the starting
    // global volume, speed and tempo.
    EXPECT_EQ(b[0x1D], 16);
    EXPECT_EQ(Tag(b, 0x2C), "SCRM");
    EXPECT_EQ(b[0x30], 64);
    EXPECT_EQ(b[0x31], 6);
    EXPECT_EQ(b[0x32], 125);
    EXPECT_TRUE(b[0x33] & 0x80) << "stereo";
    EXPECT_LT(b.size(), 140'000u);

    std::vector<std::string> log;
    int error = 0;
    openmpt_module* mod = openmpt_module_create_from_memory2(
        b.data(), b.size(), CollectLog, &log, nullptr, nullptr, &error, nullptr, nullptr);
    ASSERT_NE(mod, nullptr) << error;
    const double seconds = openmpt_module_get_duration_seconds(mod);
    // The module is freed before the checks that follow, so a failure there does not leak it.
    openmpt_module_destroy(mod);
    // Any message from the loader fails the test, even if the module was loaded and has a
    // duration.
    for (const std::string& line : log) ADD_FAILURE() << "libopenmpt: " << line;
    EXPECT_GE(seconds, 60.0);

    xmp_context ctx = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(ctx, b.data(), static_cast<long>(b.size())), 0);
    xmp_module_info info{};
    xmp_get_module_info(ctx, &info);
    ASSERT_NE(info.seq_data, nullptr);
    // libxmp gives the duration of the first sequence in milliseconds.
    const double xmpSeconds = info.seq_data[0].duration / 1000.0;
    // The two players may differ by 5 percent, which is 6 seconds for a tune of 120.
    EXPECT_NEAR(xmpSeconds, seconds, seconds * 0.05);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
  }
}

TEST_F(DemoAssets, EveryRunWritesTheSameBytes) {
  // A folder beside the suite's own with "-again" added to its name. No TempDir looks after it, so
  // it is cleared before use and removed at the end.
  const fs::path again = Dir().string() + "-again";
  fs::remove_all(again);
  zp::demo::WriteDemoArt(again);
  zp::demo::WriteDemoMusic(again);
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Dir())) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), Dir());
    // Compared inside EXPECT_TRUE so that a difference prints the file's name and not two long
    // byte lists. A file absent from the second run reads as empty and fails.
    EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(again / rel)) << rel;
    ++files;
  }
  // 16 pictures, 2 start pictures, 38 inline pictures, the background and 2 modules make 59 files.
  EXPECT_EQ(files, 16u + 2u + 38u + 1u + 2u);
  fs::remove_all(again);
}
