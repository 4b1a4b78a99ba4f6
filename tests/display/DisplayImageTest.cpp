#include <gtest/gtest.h>

#include "front/display/DisplayImage.h"

namespace zp::front {
namespace {

TEST(DisplayImage, DacComponentsWidenToEightBits) {
  std::array<uint8_t, 768> dac{};
  dac[0] = 63;  // entry 0: (63, 1, 32)
  dac[1] = 1;
  dac[2] = 32;
  const auto lut = DacLookup(dac);
  EXPECT_EQ(lut[0], 0xFFFF0482u);
  EXPECT_EQ(lut[1], 0xFF000000u);
}

TEST(DisplayImage, A320x200CaptureIsShownAtFourToThree) {
  DisplayImage small;
  small.width = 320;
  small.height = 200;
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
      ASSERT_EQ(big.argb[static_cast<std::size_t>(y) * 640 + x], first + static_cast<uint32_t>(x / 2));
  }
  for (int r : repeats) EXPECT_TRUE(r == 2 || r == 3);
  EXPECT_EQ(big.argb.back(), 320u * 200 - 1);

  DisplayImage text;
  text.width = 640;
  text.height = 400;
  text.argb.assign(640 * 400, 7);
  EXPECT_EQ(ScaleForCapture(text).height, 400);
}

}  // namespace
}  // namespace zp::front
