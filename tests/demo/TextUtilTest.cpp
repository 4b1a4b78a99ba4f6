// The demo material's text helpers: measuring, wrapping with highlights, the
// Hungarian article, and the corpus format.
#include <gtest/gtest.h>

#include "tools/demo/Material.h"
#include "tools/demo/TextUtil.h"

namespace {

using zp::demo::DrawnWidth;
using zp::demo::EncodedLength;

// Highlight marks take no cell but one byte each: "{{kiemelt}} szó" draws 11 cells and encodes to
// 13 bytes. A picture code draws nothing and takes two bytes, and an accented letter is one of
// each.
TEST(DemoText, MeasuresCellsAndBytes) {
  struct Case {
    const char* text;
    int cells;
    int bytes;
  } cases[] = {
      {"abc", 3, 3},
      {"őrült ŰRHAJÓ", 12, 12},
      {"{{kiemelt}} szó", 11, 13},
      {"        [[B]]", 8, 10},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawnWidth(c.text), c.cells) << c.text;
    EXPECT_EQ(EncodedLength(c.text), c.bytes) << c.text;
  }
}

// The width of 12 counts drawn cells without the marks. "egy kettő" is 9 and "három" would make it
// 15; "három négy" is 10 and "öt" would make it 13.
TEST(DemoText, WrapClosesAndReopensAHighlightAtABreak) {
  const auto lines = zp::demo::WrapParagraph("egy {{kettő három négy}} öt", 12);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "egy {{kettő}}");
  EXPECT_EQ(lines[1], "{{három négy}}");
  EXPECT_EQ(lines[2], "öt");
  for (const auto& l : lines) EXPECT_LE(DrawnWidth(l), 12);
}

// The next word decides between "a" and "az", even inside a highlight. A title that brings its own
// article replaces the one before it, and an article with nothing after it stays.
TEST(DemoText, ArticleBeforeVowels) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a Ólomkatona mondta", "az Ólomkatona mondta"},
      {"A Északi Fény", "Az Északi Fény"},
      {"a {{Örvényfutár}} című", "az {{Örvényfutár}} című"},
      {"a Kvarc és a 486-os", "a Kvarc és a 486-os"},
      {"Ha a egér", "Ha az egér"},
      {"mondta a", "mondta a"},
      {"lila alma", "lila alma"},
      {"A {{A Nyolcadik Torony}} klasszikus", "{{A Nyolcadik Torony}} klasszikus"},
      {"mint a A Nyolcadik Torony című", "mint A Nyolcadik Torony című"},
      {"a Az Utolsó Kapu", "Az Utolsó Kapu"},
  };
  for (const Case& c : cases) EXPECT_EQ(zp::demo::FixArticles(c.in), c.out) << c.in;
}

// A blank line ends a unit and "~" starts a new paragraph within it. Plain lines are joined with a
// space, while ">" lines form one string that opens with a newline and keeps its inner spaces.
TEST(DemoText, CorpusUnitsParagraphsAndListings) {
  const auto corpus = zp::demo::ParseCorpus(
      "# comment\n[bekezdes]\nelső sor\nfolytatás\n~\nmásodik\n\n% VGA KOCKA\n> kód  sor\n>   "
      "behúzva\n\n"
      "[alcim]\nCím\n");
  const auto* units = corpus.Pool("bekezdes");
  ASSERT_NE(units, nullptr);
  ASSERT_EQ(units->size(), 2u);
  EXPECT_EQ((*units)[0], (std::vector<std::string>{"első sor folytatás", "második"}));
  EXPECT_EQ((*units)[1], (std::vector<std::string>{"%VGA KOCKA", "\nkód  sor\n  behúzva"}));
  ASSERT_NE(corpus.Pool("alcim"), nullptr);
  EXPECT_EQ(corpus.Pool("nincs"), nullptr);
  // Text before the first pool name belongs nowhere, so parsing throws.
  EXPECT_THROW(zp::demo::ParseCorpus("szöveg pool nélkül\n"), std::runtime_error);
}

}  // namespace
