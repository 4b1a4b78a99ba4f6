#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "screen/Screen.h"
#include "screen/Text.h"
#include "tests/screen/TracedRun.h"

namespace zp::test {
namespace {

constexpr uint8_t kPaper = 0x33;
using Image = std::vector<uint8_t>;  // 327,680 bytes like the display memory

// The screen as the glyph bits say it must look.
void Stamp(Image& image, unsigned x, unsigned y, uint8_t code, uint8_t colour) {
  for (unsigned r = 0; r < 16; ++r)
    for (unsigned b = 0; b < 8; ++b)
      if (ScreenFont[16u * code + r] & (0x80 >> b)) {
        const std::size_t a = 640u * (y + r) + x + b;
        if (a < image.size()) image[a] = colour;
      }
}

struct TextRig : TracedRun {
  TextRig() {
    UseChipset(0);
    FillRectangle(*run, 0, 0, 640, 512, kPaper);
    expected.assign(machine::kDisplayMemorySize, kPaper);
  }
  void Draw(const std::string& text, uint8_t column, uint8_t row, uint8_t colour,
            InlinePicturePlacer placer = nullptr) {
    DrawString(*run, reinterpret_cast<const uint8_t*>(text.c_str()), column, row, colour, placer);
  }
  // Compares the whole display memory with the expected image.
  ::testing::AssertionResult Matches() const {
    const auto& vram = Panel().DisplayMemory();
    for (std::size_t a = 0; a < expected.size(); ++a)
      if (vram[a] != expected[a])
        return ::testing::AssertionFailure() << "pixel (" << a % 640 << ", " << a / 640 << ") is "
                                             << int(vram[a]) << ", expected " << int(expected[a]);
    return ::testing::AssertionSuccess();
  }
  Image expected;
};

// Text rows 6, 12, 19 and 25 hold the bank boundaries; every glyph lands
// whole, in its cell, in every column.
TEST(DrawGlyph, CellsAcrossBankBoundariesLandWhole) {
  TextRig rig;
  for (unsigned row : {6u, 12u, 19u, 25u})
    for (unsigned column = 0; column < 80; ++column) {
      const uint8_t code = uint8_t(0xB0 + (column * 5 + row) % 0x50);  // blocks, lines, letters
      const uint8_t colour = uint8_t(column + row);
      DrawGlyph(*rig.run, uint16_t(8 * column), uint16_t(16 * row), code, colour);
      Stamp(rig.expected, 8 * column, 16 * row, code, colour);
    }
  EXPECT_TRUE(rig.Matches());
}

TEST(DrawString, ColourCodesAndSavedColour) {
  TextRig rig;
  zp::Run& run = *rig.run;
  // A 0x01 before any 0x02 takes the saved colour of the start: 0.
  rig.Draw(
      "A\x01"
      "B",
      0, 0, 0x24);
  Stamp(rig.expected, 0, 0, 'A', 0x24);
  Stamp(rig.expected, 8, 0, 'B', 0x00);
  // Highlight and back.
  rig.Draw(
      "C\x02"
      "D\x01"
      "E",
      0, 1, 0x24);
  Stamp(rig.expected, 0, 16, 'C', 0x24);
  Stamp(rig.expected, 8, 16, 'D', 0xFA);
  Stamp(rig.expected, 16, 16, 'E', 0x24);
  EXPECT_EQ(run.screen.savedColour, 0x24);
  // The saved colour carries over into the next call.
  rig.Draw(
      "\x01"
      "F",
      0, 2, 0x10);
  Stamp(rig.expected, 0, 32, 'F', 0x24);
  // Two highlights in a row save the highlight itself.
  rig.Draw(
      "\x02\x02"
      "G\x01"
      "H",
      0, 3, 0x24);
  Stamp(rig.expected, 0, 48, 'G', 0xFA);
  Stamp(rig.expected, 8, 48, 'H', 0xFA);
  EXPECT_EQ(run.screen.savedColour, 0xFA);
  EXPECT_TRUE(rig.Matches());
}

TEST(DrawString, ControlBytesOtherThanTheCodesAreGlyphs) {
  TextRig rig;
  rig.Draw("\x0D\x0A\x1A\xFF \x03", 0, 4, 0x24);
  const uint8_t drawn[] = {0x0D, 0x0A, 0x1A, 0xFF, 0x20, 0x03};
  for (unsigned i = 0; i < sizeof drawn; ++i) Stamp(rig.expected, 8 * i, 64, drawn[i], 0x24);
  EXPECT_TRUE(rig.Matches());
}

TEST(DrawString, WrapsFromColumn79ToTheNextRow) {
  TextRig rig;
  rig.Draw("XYZ", 79, 5, 0x24);
  Stamp(rig.expected, 632, 80, 'X', 0x24);
  Stamp(rig.expected, 0, 96, 'Y', 0x24);
  Stamp(rig.expected, 8, 96, 'Z', 0x24);
  EXPECT_TRUE(rig.Matches());
}

TEST(DrawString, TextBelowTheDisplayMemoryIsDropped) {
  TextRig rig;
  rig.Draw("\xDB\xDB", 79, 31, 0x24);  // row 31 is the last that exists; its wrap does not
  Stamp(rig.expected, 632, 496, 0xDB, 0x24);
  rig.Draw("\xDB", 0, 200, 0x24);
  EXPECT_TRUE(rig.Matches());
}

// The text channel: each drawn glyph is reported with its cell and ink (codes
// act and are not reported), over 128 glyphs too, and the pixels are those
// drawn without anyone listening.
struct TextRecorder final : machine::Front {
  void OnFrame(machine::FrontPanel&) override {}
  void OnTextDrawn(std::span<const machine::DrawnCell> drawn) override {
    cells.insert(cells.end(), drawn.begin(), drawn.end());
  }
  std::vector<machine::DrawnCell> cells;
};

TEST(DrawString, ReportsEachGlyphItDrawsToTheFront) {
  TextRig quiet, heard;
  TextRecorder recorder;
  heard.Panel().SetFront(&recorder);
  const std::string text =
      "\x02"
      "Hi\x01"
      " \x82" +
      std::string(200, 'x');
  for (TextRig* rig : {&quiet, &heard}) rig->Draw(text, 78, 3, 0x24);
  EXPECT_EQ(quiet.Panel().DisplayMemory(), heard.Panel().DisplayMemory());
  ASSERT_EQ(recorder.cells.size(), 4u + 200u);
  const auto at = [&](std::size_t i) {
    const machine::DrawnCell& c = recorder.cells[i];
    return std::array<int, 4>{c.column, c.row, c.code, c.colour};
  };
  EXPECT_EQ(at(0), (std::array<int, 4>{78, 3, 'H', 0xFA}));
  EXPECT_EQ(at(1), (std::array<int, 4>{79, 3, 'i', 0xFA}));
  EXPECT_EQ(at(2), (std::array<int, 4>{0, 4, ' ', 0x24}));
  EXPECT_EQ(at(3), (std::array<int, 4>{1, 4, 0x82, 0x24}));
  EXPECT_EQ(at(203), (std::array<int, 4>{41, 6, 'x', 0x24}));
}

std::vector<std::pair<uint8_t, uint8_t>>* placed = nullptr;  // (letter, column at the call)

TEST(DrawString, InlinePictureCodeCallsThePlacerAndKeepsTheCell) {
  TextRig rig;
  std::vector<std::pair<uint8_t, uint8_t>> calls;
  placed = &calls;
  const InlinePicturePlacer placer = [](zp::Run& run, uint8_t letter) {
    placed->push_back({letter, run.screen.savedColour});
  };
  rig.Draw(
      "a\xFD"
      "Ab\xFD"
      "B",
      0, 7, 0x24, placer);
  Stamp(rig.expected, 0, 112, 'a', 0x24);
  Stamp(rig.expected, 8, 112, 'b', 0x24);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, 'A');
  EXPECT_EQ(calls[1].first, 'B');

  // Without a placer the letter is still consumed; a code at the very end
  // stops the text.
  rig.Draw(
      "c\xFD"
      "Ad\xFD",
      0, 8, 0x24);
  Stamp(rig.expected, 0, 128, 'c', 0x24);
  Stamp(rig.expected, 8, 128, 'd', 0x24);
  EXPECT_TRUE(rig.Matches());
  placed = nullptr;
}

TEST(ScreenFont, MagazineLettersAndHeavyAlphabet) {
  auto glyph = [](uint8_t code) {
    std::array<uint8_t, 16> g{};
    for (unsigned r = 0; r < 16; ++r) g[r] = ScreenFont[16u * code + r];
    return g;
  };
  // Capitals with an accent above: ink in rows 0-3 and in rows 2-11.
  for (uint8_t code : {0x8D, 0x8F, 0x95, 0x97, 0x9D, 0xE9}) {
    auto g = glyph(code);
    EXPECT_TRUE(g[0] | g[1]) << int(code);
    EXPECT_TRUE(g[10] | g[11]) << int(code);
  }
  // Heavy letters: the plain letter OR-ed with itself one pixel to the right.
  const char letters[] = "BFJLMTacdegklnoryzu";
  uint8_t slot = 0xE0;
  for (const char* p = letters; *p; ++p, ++slot) {
    if (slot == 0xE9) ++slot;
    auto heavy = glyph(slot), plain = glyph(uint8_t(*p));
    for (unsigned r = 0; r < 16; ++r) ASSERT_EQ(heavy[r], plain[r] | plain[r] >> 1) << *p;
  }
  EXPECT_EQ(slot, 0xF4);
  EXPECT_EQ(glyph(' '), (std::array<uint8_t, 16>{}));
}

}  // namespace
}  // namespace zp::test
