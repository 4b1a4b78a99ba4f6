#include <gtest/gtest.h>

#include "tools/demo/DemoAssets.h"

TEST(DemoAssets, Counts) {
  EXPECT_EQ(zp::demo::DemoPictures().size(), 16u);
  EXPECT_EQ(zp::demo::DemoInlinePictures().size(), 38u);
}
