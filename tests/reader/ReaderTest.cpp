#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/Extraction.h"
#include "tests/common/HandMadeIssueRun.h"
#include "ui/ArticleReader.h"

namespace zp::test {
using namespace std::string_literals;
namespace {

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("Line " + std::to_string(i) + " of the text");
  return lines;
}

std::string StatusCounter(const Run& run) {
  const auto& s = run.ui.readerStatusText;
  return std::string(s.begin() + 41, s.begin() + 46);
}

// Rows of pixels of the text rows 6-25 and the status row 4.
bool TextAreaIsBackground(const HandMadeIssueRun& rig) {
  for (int y = 96; y < 416; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (rig.Pixel(x, y) != rig.background[y * 640 + x]) return false;
    }
  }
  return true;
}

TEST(ArticleReader, PageTableCountsTwentyLinesAPage) {
  struct Case {
    int lines;
    const char* counter;
    uint16_t lastPage;
  };
  for (const Case& c : {Case{19, "01/01", 0}, Case{20, "01/02", 1}, Case{41, "01/03", 2}}) {
    HandMadeIssueRun rig;
    const uint32_t offset = rig.AddStream(ArticleText(NumberedLines(c.lines)), true);
    const ContentsEntry& entry = rig.SetEntry(0, ItemKind::Article, "AN ARTICLE", offset);
    rig.Build();
    EXPECT_TRUE(rig.RunUntilScriptDone([&] { rig.OpenArticle(entry); })) << c.lines;
    EXPECT_EQ(StatusCounter(*rig.run), c.counter) << c.lines;
    EXPECT_EQ(rig.run->ui.reader.lastPage, c.lastPage) << c.lines;
    EXPECT_EQ(std::string(rig.run->ui.readerStatusText.begin(),
                          rig.run->ui.readerStatusText.begin() + 41),
              "AN ARTICLE" + std::string(31, ' '));
  }
}

TEST(ArticleReader, TwentyLinesLeaveAnEmptySecondPage) {
  HandMadeIssueRun rig;
  const uint32_t offset = rig.AddStream(ArticleText(NumberedLines(20)), true);
  const ContentsEntry& entry = rig.SetEntry(0, ItemKind::Article, "TWENTY", offset);
  rig.Build();
  rig.front.Click(kNextX, kButtonY, 1);
  EXPECT_TRUE(rig.RunUntilScriptDone([&] { rig.OpenArticle(entry); }));
  EXPECT_EQ(StatusCounter(*rig.run), "02/02");
  EXPECT_TRUE(TextAreaIsBackground(rig));
}

// The arrow buttons at the first and the last page, with both mouse buttons.
TEST(ArticleReader, ArrowButtonsAtFirstAndLastPage) {
  struct Case {
    int lines;
    bool startAtLast;  // a right click on next first
    int x;
    uint16_t button;
    uint16_t page;
    bool redraws;
  };
  const Case cases[] = {
      {45, false, kPreviousX, 1, 0, false}, {45, false, kPreviousX, 2, 0, true},
      {45, false, kNextX, 1, 1, true},      {45, false, kNextX, 2, 2, true},
      {45, true, kNextX, 1, 2, false},      {45, true, kNextX, 2, 2, true},
      {45, true, kPreviousX, 1, 1, true},   {45, true, kPreviousX, 2, 0, true},
      {10, false, kNextX, 2, 0, false},     {10, false, kNextX, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, last " << c.startAtLast << ", x " << c.x
                                    << ", button " << c.button);
    HandMadeIssueRun rig;
    const uint32_t offset = rig.AddStream(ArticleText(NumberedLines(c.lines)), true);
    const ContentsEntry& entry = rig.SetEntry(0, ItemKind::Article, "ARROWS", offset);
    rig.Build();
    if (c.startAtLast) rig.front.Click(kNextX, kButtonY, 2);
    rig.front.Click(c.x, kButtonY, c.button);
    int clears = 0;  // a screen clear is ten moves out of the background store
    rig.Panel().SetTrace([&](std::string_view line) {
      if (line.starts_with("xms ah=0B")) ++clears;
    });
    EXPECT_TRUE(rig.RunUntilScriptDone([&] { rig.OpenArticle(entry); }));
    EXPECT_EQ(rig.run->ui.reader.currentPage, c.page);
    const int expected = 1 + (c.startAtLast ? 1 : 0) + (c.redraws ? 1 : 0);
    EXPECT_EQ(clears, expected * 10);
  }
}

// A right press outside the arrows, the music and the exit button leaves the
// reader; a left press there does nothing.
TEST(ArticleReader, RightPressLeavesLeftPressDoesNothing) {
  struct Case {
    int x, y;
    uint16_t button;
    bool leaves;
  };
  const Case cases[] = {{200, 200, 2, true},         {200, 200, 1, false},
                        {kSaveX, kButtonY, 2, true}, {kSaveX, kButtonY, 1, false},
                        {300, 70, 2, true},          {300, 70, 1, false},
                        {kMenuX, kButtonY, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " button " << c.button);
    HandMadeIssueRun rig;
    const uint32_t offset = rig.AddStream(ArticleText(NumberedLines(30)), true);
    const ContentsEntry& entry = rig.SetEntry(0, ItemKind::Article, "LEAVING", offset);
    rig.SetEntry(1, ItemKind::Heading, "A HEADING", 0);
    rig.Build();
    rig.front.Click(c.x, c.y, c.button);
    const bool waited = rig.RunUntilScriptDone([&] { rig.OpenArticle(entry); });
    EXPECT_EQ(waited, !c.leaves);
    if (c.leaves) {
      // The contents page again: its status line at column 32 of row 4 and
      // the master palette.
      EXPECT_NE(rig.Pixel(32 * 8 + 2, 4 * 16 + 8), rig.background[(4 * 16 + 8) * 640 + 258]);
      EXPECT_EQ(rig.Panel().Dac(), rig.tables.masterPalette);
    }
  }
}

// An article at rest, the pointer still, writes nothing to the display from
// frame to frame, so the fronts neither compare nor redraw it.
TEST(ArticleReader, AtRestItLeavesTheDisplayUntouched) {
  HandMadeIssueRun rig;
  const uint32_t offset = rig.AddStream(ArticleText(NumberedLines(30)), true);
  const ContentsEntry& entry = rig.SetEntry(0, ItemKind::Article, "RESTING", offset);
  rig.Build();
  for (int i = 0; i < 12; ++i) rig.front.Click(200, 200, 0);
  std::vector<uint64_t> writes;
  rig.front.everyFrame = [&writes](machine::FrontPanel& panel) {
    writes.push_back(panel.DisplayWrites());
  };
  EXPECT_TRUE(rig.RunUntilScriptDone([&] { rig.OpenArticle(entry); }));
  ASSERT_GT(writes.size(), 20u);
  // The pointer is drawn at its first move; from then on the frames are still.
  const std::vector<uint64_t> last(writes.end() - 16, writes.end());
  EXPECT_EQ(last.front(), last.back());
  EXPECT_GT(last.front(), writes.front());
}

// An article whose line 23 (second page, third line: text row 8) carries
// picture B behind 24 spaces, and whose first line carries picture A.
void BuildPictureArticle(HandMadeIssueRun& rig, const ContentsEntry*& entry,
                         const std::vector<std::string>& extraLines = {}) {
  std::vector<std::string> lines = NumberedLines(30);
  lines[0] = std::string(24, ' ') +
             "\xFD"
             "A";
  lines[22] = std::string(24, ' ') +
              "\xFD"
              "B";
  for (std::size_t i = 0; i < extraLines.size(); ++i) lines[23 + i] = extraLines[i];
  const uint32_t text = rig.AddStream(ArticleText(lines), true);
  const uint32_t a = rig.AddStream(MakeCel(40, 10, std::vector<uint8_t>(400, 0x51)), false);
  std::vector<uint8_t> pixelsB(12 * 6);
  for (std::size_t i = 0; i < pixelsB.size(); ++i) pixelsB[i] = static_cast<uint8_t>(0x70 + i % 5);
  const uint32_t b = rig.AddStream(MakeCel(12, 6, pixelsB), false);
  rig.tables.inlinePictures.push_back({7, 0});  // another article's pictures
  rig.tables.inlinePictures.push_back({a, 0});
  rig.tables.inlinePictures.push_back({b, 0});
  entry = &rig.SetEntry(0, ItemKind::Article, "PICTURES", text, 2);
}

TEST(ArticleReader, PictureCodePlacesThePictureByTheLineLength) {
  HandMadeIssueRun rig;
  const ContentsEntry* entry = nullptr;
  BuildPictureArticle(rig, entry);
  rig.Build();
  EXPECT_TRUE(rig.RunUntilScriptDone([&] { rig.OpenArticle(*entry); }));
  // Picture A on the first line (row 6, y 96), 40 x 10 from x 232: its row
  // at y 102 crosses the bank boundary at x 256 unbroken.
  for (int x = 232; x < 272; ++x) EXPECT_EQ(rig.Pixel(x, 102), 0x51) << x;
  EXPECT_EQ(rig.Pixel(231, 96), rig.background[96 * 640 + 231]);
  EXPECT_EQ(rig.Pixel(272, 96), rig.background[96 * 640 + 272]);
  EXPECT_EQ(rig.Pixel(232, 106), rig.background[106 * 640 + 232]);

  rig.front.Click(kNextX, kButtonY, 1);
  rig.Panel().SetMousePixel(600, 470);
  EXPECT_TRUE(rig.RunUntilScriptDone([&] { rig.OpenArticle(*entry); }));
  // Picture B (12 x 6, every pixel copied as it is) at x 232 on row 8.
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(rig.Pixel(232 + i, 128 + j), 0x70 + (j * 12 + i) % 5) << i << "," << j;
    }
  }
  EXPECT_EQ(rig.Pixel(244, 128), rig.background[128 * 640 + 244]);
}

TEST(ArticleReader, MusicMenuReturnsToTheSamePage) {
  auto pageTwo = [](bool throughMenu) {
    HandMadeIssueRun rig;
    const ContentsEntry* entry = nullptr;
    BuildPictureArticle(rig, entry);
    rig.Build(/*sound=*/false);
    rig.front.Click(kNextX, kButtonY, 1);
    if (throughMenu) {
      rig.front.Click(kMusicX, kButtonY, 1);
      rig.front.Click(kMusicX, kButtonY, 2);
    }
    EXPECT_TRUE(rig.RunUntilScriptDone([&] { rig.OpenArticle(*entry); }));
    EXPECT_EQ(StatusCounter(*rig.run), "02/02");
    const std::vector<uint8_t> screen = rig.Screen();
    return std::vector<uint8_t>(screen.begin() + 64 * 640, screen.begin() + 416 * 640);
  };
  const std::vector<uint8_t> direct = pageTwo(false);
  const std::vector<uint8_t> again = pageTwo(true);
  EXPECT_TRUE(direct == again);
  EXPECT_EQ(direct[(128 - 64) * 640 + 232], 0x70);
}

// Picture codes without a record are passed over; pictures are clipped at
// the screen's edges and draw only the pixels that were decoded.
TEST(ArticleReader, BadPictureCodesAndPictures) {
  HandMadeIssueRun rig;
  std::vector<std::string> lines = NumberedLines(12);
  lines[0] =
      "code C \xFD"
      "C beyond the table";
  lines[1] = std::string(74, ' ') +
             "\xFD"
             "B";  // x = 8 * 79 = 632: 8 columns show
  lines[3] = std::string(10, ' ') +
             "\xFD"
             "A";
  const uint32_t text = rig.AddStream(ArticleText(lines), true);
  // Claims 30 rows, holds two and a half.
  std::vector<uint8_t> cel = MakeCel(20, 30, std::vector<uint8_t>(50, 0x61));
  const uint32_t a = rig.AddStream(cel, false);
  const uint32_t b = rig.AddStream(MakeCel(30, 4, std::vector<uint8_t>(120, 0x62)), false);
  rig.tables.inlinePictures = {{a, 0}, {b, 0}};
  const ContentsEntry& entry = rig.SetEntry(0, ItemKind::Article, "BAD CODES", text, 1);
  rig.Build();
  EXPECT_TRUE(rig.RunUntilScriptDone([&] { rig.OpenArticle(entry); }));
  // Picture B at x 632 on row 7: eight columns, nothing wrapped to x 0.
  for (int x = 632; x < 640; ++x) EXPECT_EQ(rig.Pixel(x, 112), 0x62);
  EXPECT_EQ(rig.Pixel(0, 113), rig.background[113 * 640]);
  // Picture A at x 120 (12 bytes before the CR) on row 9: rows 0 and 1
  // whole, row 2 half.
  EXPECT_EQ(rig.Pixel(120 + 19, 144 + 1), 0x61);
  EXPECT_EQ(rig.Pixel(120 + 9, 144 + 2), 0x61);
  EXPECT_EQ(rig.Pixel(120 + 10, 144 + 2), rig.background[146 * 640 + 130]);
  EXPECT_EQ(rig.Pixel(120, 144 + 3), rig.background[147 * 640 + 120]);

  // Without pictures (pictureRef 0) a code draws nothing.
  HandMadeIssueRun plain;
  const uint32_t t2 = plain.AddStream(ArticleText({std::string(24, ' ') + "\xFD"
                                                                          "A"}),
                                      true);
  const uint32_t c2 = plain.AddStream(MakeCel(4, 4, std::vector<uint8_t>(16, 0x63)), false);
  plain.tables.inlinePictures = {{c2, 0}};
  const ContentsEntry& e2 = plain.SetEntry(0, ItemKind::Article, "PLAIN", t2, 0);
  plain.Build();
  EXPECT_TRUE(plain.RunUntilScriptDone([&] { plain.OpenArticle(e2); }));
  EXPECT_TRUE(TextAreaIsBackground(plain));
}

// An illustrated article of `size` bytes whose picture code stands on the
// first line of its last page (46), near the end of the text.
const ContentsEntry& BuildLongPictureArticle(HandMadeIssueRun& rig, std::size_t size) {
  std::vector<std::string> lines(899, std::string(70, 'a'));
  const std::size_t fixed =
      899 * 72 + 2 + (26 + 2) + (3 + 2 + 1);  // lines, pad CR LF, code line, END
  lines.push_back(std::string(size - fixed, 'p'));
  lines.push_back(std::string(24, ' ') +
                  "\xFD"
                  "A");
  lines.push_back("END");
  const std::vector<uint8_t> text = ArticleText(lines);
  EXPECT_EQ(text.size(), size);
  const uint32_t offset = rig.AddStream(text, true);
  rig.tables.inlinePictures.push_back(
      {rig.AddStream(MakeCel(40, 10, std::vector<uint8_t>(400, 0x51)), false), 0});
  return rig.SetEntry(0, ItemKind::Article, "LONG PICTURES", offset, 1);
}

// The text of an illustrated article stays on show while its pictures are
// decoded behind it, so it must end below them: 64,999 bytes at most.
TEST(ArticleReader, IllustratedArticleEndsBelowItsPictures) {
  {
    HandMadeIssueRun rig;
    const ContentsEntry& entry = BuildLongPictureArticle(rig, 64999);
    rig.Build();
    rig.front.Click(kNextX, kButtonY, 2);  // the last page
    EXPECT_TRUE(rig.RunUntilScriptDone([&] { rig.OpenArticle(entry); }));
    EXPECT_EQ(StatusCounter(*rig.run), "46/46");
    for (int x = 232; x < 272; ++x) EXPECT_EQ(rig.Pixel(x, 100), 0x51) << x;
    const uint8_t* area = rig.run->workBuffer.ArticleTextArea();
    EXPECT_EQ(std::string(area + 64999 - 34, area + 64999), std::string(24, ' ') +
                                                                "\xFD"
                                                                "A\0\nEND\0\n\x1A"s);
  }
  {
    HandMadeIssueRun rig;
    const ContentsEntry& entry = BuildLongPictureArticle(rig, 65100);
    rig.Build();
    EXPECT_THROW(rig.OpenArticle(entry), machine::ProgramExit);
    EXPECT_TRUE(rig.run->archive.areaOverflow);
  }
  {
    // Decoded as if it had no pictures, the page still draws no picture over
    // its own text.
    HandMadeIssueRun rig;
    const ContentsEntry& entry = BuildLongPictureArticle(rig, 65100);
    rig.Build();
    rig.front.Click(kNextX, kButtonY, 2);
    EXPECT_TRUE(rig.RunUntilScriptDone([&] {
      DecodeArticleText(*rig.run, entry.offset, false);
      RunArticleReader(*rig.run, entry);
    }));
    const uint8_t* area = rig.run->workBuffer.ArticleTextArea();
    EXPECT_EQ(std::string(area + 65100 - 34, area + 65100), std::string(24, ' ') +
                                                                "\xFD"
                                                                "A\0\nEND\0\n\x1A"s);
    EXPECT_NE(rig.Pixel(240, 100), 0x51);
  }
}

TEST(ArticleReader, MoreThanFiftyPagesShowTheFirstFifty) {
  HandMadeIssueRun rig;
  const uint32_t offset = rig.AddStream(ArticleText(NumberedLines(20 * 55)), true);
  const ContentsEntry& entry = rig.SetEntry(0, ItemKind::Article, "LONG", offset);
  rig.Build();
  rig.front.Click(kNextX, kButtonY, 2);
  EXPECT_TRUE(rig.RunUntilScriptDone([&] { rig.OpenArticle(entry); }));
  EXPECT_EQ(StatusCounter(*rig.run), "50/50");
}

}  // namespace
}  // namespace zp::test
