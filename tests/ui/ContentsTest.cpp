/*
 * Checks two texts with zero-padded numbers: the page in the contents status line and the name an
 * item is saved under.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/common/TablesOnlyRun.h"
#include "ui/Contents.h"
#include "ui/SaveName.h"

namespace zp::test {
namespace {

TEST(StatusLine, PageDigits) {
  TablesOnlyRun rig(false);
  // The stored page counts from 0 and is shown plus one, so 7 reads 08.
  const std::pair<uint16_t, std::string> cases[] = {{0, "01"}, {1, "02"}, {7, "08"}, {9, "10"}};
  for (const auto& [page, digits] : cases) {
    rig.run->ui.contentsPageNumber = page;
    SetStatusLinePage(*rig.run);
    // 32 characters, two digits and /08 make 37, so index 37 holds the closing zero.
    const std::string line(reinterpret_cast<const char*>(rig.run->ui.statusLine.data()), 37);
    EXPECT_EQ(line, "ZEPHYRILLON #51            page " + digits + "/08");
    EXPECT_EQ(rig.run->ui.statusLine[37], 0);
  }
}

// A picture's number goes into the base name, an article's becomes the extension.
TEST(SaveFileName, ThreeDigitsWithLeadingZeros) {
  const struct {
    ItemKind kind;
    unsigned number;
    const char* name;
  } cases[] = {
      {ItemKind::Picture, 5, "ZP51G005.PCX"}, {ItemKind::Picture, 270, "ZP51G270.PCX"},
      {ItemKind::Article, 3, "ZP51TEXT.003"}, {ItemKind::Article, 319, "ZP51TEXT.319"},
      {ItemKind::Article, 0, "ZP51TEXT.000"}, {ItemKind::Picture, 40, "ZP51G040.PCX"},
  };
  for (const auto& c : cases) {
    const auto name = SaveFileName(c.kind, c.number);
    EXPECT_STREQ(name.data(), c.name);
  }
}

}  // namespace
}  // namespace zp::test
