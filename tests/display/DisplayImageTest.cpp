/*
 * Checks the steps that turn a captured screen into a picture file: DAC entries become ARGB
 * colours, a low-resolution image is enlarged to 640x480, and an image is stored as a PNG. The
 * first two tests work purely in memory. The last one needs a real folder, because it looks at
 * links, a capped file size and what remains on disk after a refused or failed write.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "front/display/DisplayImage.h"
#include "front/display/Png.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TempDir.h"

namespace zp::front {
namespace {

TEST(DisplayImage, DacComponentsWidenToEightBits) {
  std::array<uint8_t, 768> dac{};
  dac[0] = 63;  // entry 0: (63, 1, 32)
  dac[1] = 1;
  dac[2] = 32;
  const auto lut = DacLookup(dac);
  // Alpha is full, then come red, green and blue. The values match a shift left by two with the
  // top two bits repeated below: 32 gives 128 + 2 = 0x82.
  EXPECT_EQ(lut[0], 0xFFFF0482u);
  EXPECT_EQ(lut[1], 0xFF000000u);
}

TEST(DisplayImage, A320x200CaptureIsShownAtFourToThree) {
  DisplayImage small;
  small.width = 320;
  small.height = 200;
  // Each pixel holds its own index, so an output value names its source: row value / 320, column
  // value % 320.
  for (uint32_t i = 0; i < 320 * 200; ++i) small.argb.push_back(i);
  const DisplayImage big = ScaleForCapture(small);
  ASSERT_EQ(big.width, 640);
  ASSERT_EQ(big.height, 480);
  // Every source row shows two or three times, in order; columns twice.
  std::vector<int> repeats(200, 0);
  for (int y = 0; y < 480; ++y) {
    const uint32_t first = big.argb[static_cast<std::size_t>(y) * 640];
    ASSERT_EQ(first % 320, 0u);
    ++repeats[first / 320];
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(big.argb[static_cast<std::size_t>(y) * 640 + x],
                first + static_cast<uint32_t>(x / 2));
  }
  for (int r : repeats) EXPECT_TRUE(r == 2 || r == 3);
  EXPECT_EQ(big.argb.back(), 320u * 200 - 1);

  DisplayImage text;
  text.width = 640;
  text.height = 400;
  text.argb.assign(640 * 400, 7);
  EXPECT_EQ(ScaleForCapture(text).height, 400);
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Screenshots are put in place whole: never through a link, and a write the
// system cuts short leaves nothing behind and the older file whole.
TEST(Png, WrittenWholeBesideItsNameAndNeverThroughALink) {
  namespace fs = std::filesystem;
  const test::TempDir temp;
  const fs::path& dir = temp.Path();
  fs::create_directories(dir / "outside");
  DisplayImage image;
  image.width = 64;
  image.height = 48;
  // The colours vary so that the encoded file outgrows the 100-byte limit below; a flat image
  // might compress to less.
  for (int i = 0; i < 64 * 48; ++i)
    image.argb.push_back(0xFF000000u | static_cast<uint32_t>(i * 2654435761u));
  std::ofstream(dir / "outside" / "victim") << "victim";
  std::ofstream(dir / "shot.png") << "older";
  fs::create_symlink("outside/victim", dir / "link.png");
  fs::create_symlink("outside/new", dir / "dangling.png");
  EXPECT_FALSE(WritePng(dir / "link.png", image));
  EXPECT_FALSE(WritePng(dir / "dangling.png", image));
  EXPECT_EQ(ReadText(dir / "outside" / "victim"), "victim");
  EXPECT_FALSE(fs::exists(dir / "outside" / "new"));

  bool cutShort = true;
  {
    // The block ends the limit before the checks and the second write, which must succeed.
    const zp::test::FileSizeLimit limit(100);
    cutShort = WritePng(dir / "shot.png", image);
  }
  EXPECT_FALSE(cutShort);
  EXPECT_EQ(ReadText(dir / "shot.png"), "older");
  // The four are outside, shot.png and the two links; a leftover partial file would be a fifth.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);

  EXPECT_TRUE(WritePng(dir / "shot.png", image));
  EXPECT_EQ(ReadText(dir / "shot.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace zp::front
