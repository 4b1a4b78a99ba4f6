// The composer's layout beside an inline picture, on a material of one unit.
#include <gtest/gtest.h>

#include <string>

#include "tools/demo/Composer.h"
#include "tools/demo/TextUtil.h"
#include "ui/ScreenLayout.h"

namespace {

// A question and a long answer set beside a 128 x 96 picture (six rows):
// the question keeps its highlight, the answer follows a blank row and goes
// on below the picture without a break.
TEST(DemoComposer, TextBesideAPictureKeepsItsHighlightsAndFillsTheRows) {
  zp::demo::Material material;
  material.names = zp::demo::ParseCorpus("[szerkeszto]\nKvarc\n");
  material.topics["t"] = zp::demo::ParseCorpus(
      "[bekezdes]\n{{Kérdés:}} Mivel rajzolsz?\n~\n{{Válasz:}} Egérrel, de a finom részleteket "
      "pontról pontra, "
      "nagyítva rakom ki. Sokan azt hiszik, hogy a képeket beszkennelem, pedig a legtöbbjük "
      "egyetlen fekete "
      "képernyőből indul, és a billentyűzetre csak a színek váltásához meg a mentéshez van "
      "szükségem. Egy "
      "nagyobb képen két hétig is dolgozom, esténként egy-két órát, és a vázlat után jön a hosszú "
      "munka.\n");
  zp::demo::PlannedArticle article;
  article.title = "Próba";
  article.topic = "t";
  article.minBytes = 100;
  article.maxBytes = 200;
  article.pictures = true;
  const zp::demo::InlineSlot slots[2] = {{true, 128, 96}, {}};
  const auto lines = zp::demo::ComposeArticle(material, article, slots).lines;
  ASSERT_GE(lines.size(), 10u);
  // The picture's line puts it at x 488, right of the text (the reader
  // counts the line's CR in its length).
  const std::string& first = lines[3];
  ASSERT_EQ(first.substr(first.size() - 5), "[[A]]");
  EXPECT_EQ(zp::InlinePictureX(zp::demo::EncodedLength(first) + 1), 488u);
  EXPECT_EQ(first.rfind("{{Kérdés:}} Mivel rajzolsz?", 0), 0u);
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5].rfind("{{Válasz:}} Egérrel", 0), 0u);
  for (size_t i = 4; i < 9; ++i) EXPECT_LE(zp::demo::DrawnWidth(lines[i]), 488 / 8 - 7) << lines[i];
  // Below the picture the answer runs on at full width.
  EXPECT_FALSE(lines[9].empty());
  EXPECT_GT(zp::demo::DrawnWidth(lines[9]), 488 / 8 - 7);
}

}  // namespace
