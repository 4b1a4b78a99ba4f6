/*
 * Measures how far drawn colours stand out from the pixels behind them, and how far a palette
 * shifts a picture's colours. MeasureContrasts turns layout cells into pixel rectangles and has
 * AreaContrast grade each ink against a histogram of the palette indices found there; button
 * colours are compared as a single pair. Every ratio goes through ContrastRatio, which widens
 * 6-bit palette components to 8 bits before taking luminance. WorstColourError works apart from
 * this, on plain RGB distance. Nothing is kept between calls.
 */
#include "tools/zpissue/Readability.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/ScreenLayout.h"

namespace zp::issue {
namespace {

// Repeats the top two bits at the bottom, so the 6-bit range fills the 8-bit one: 63 becomes 252 |
// 3 = 255 and gives exactly 1.0, and 32 becomes 130. A plain shift would leave white at 252. The
// caller must pass at most 63.
double Linear(uint8_t v6) { return LinearLight(((v6 << 2) | (v6 >> 4)) / 255.0); }

double Luminance(const uint8_t* rgb6) {
  return 0.2126 * Linear(rgb6[0] & 63) + 0.7152 * Linear(rgb6[1] & 63) +
         0.0722 * Linear(rgb6[2] & 63);
}

// The same widening as in Linear, but masked here, so bits above the sixth cannot spill into the
// result.
uint8_t Eight(uint8_t v6) { return static_cast<uint8_t>(((v6 & 63) << 2) | ((v6 & 63) >> 4)); }

struct Rect {
  int x0, y0, x1, y1;  // inclusive
};

// Screen areas as the reader lays them out, in pixels.
constexpr int Cells(unsigned n) { return static_cast<int>(kCellWidth * n); }
constexpr int Rows(unsigned n) { return static_cast<int>(kCellHeight * n); }
constexpr int kTextBottom = Rows(kFirstTextRow + kPageLines) - 1;  // contents rows end there too
constexpr int kRight = static_cast<int>(kScreenWidth) - 1;
// Both status lines, the reader's (from column 22) to the contents' end.
const Rect kStatusLine{Cells(kReaderStatus.column), Rows(kReaderStatus.row), Cells(69) - 1,
                       Rows(kReaderStatus.row + 1) - 1};
// A cell's pixel position is its left or top edge, so the edge of the cell after the last one,
// less 1, is the last pixel inside.
const Rect kTitlesLeft{Cells(kContentsLeftColumn), Rows(kFirstTextRow),
                       Cells(kContentsLeftColumn + kTitleCells) - 1, kTextBottom};
const Rect kTitlesRight{Cells(kContentsRightColumn), Rows(kFirstTextRow),
                        Cells(kContentsRightColumn + kTitleCells) - 1, kTextBottom};
const Rect kTextArea{Cells(kTextColumn), Rows(kFirstTextRow), kRight, kTextBottom};
const Rect kScreen{0, 0, kRight, static_cast<int>(kScreenHeight) - 1};

// The lowest contrast that all but kContrastShare of the area's pixels reach;
// the ink counts as seen on a pixel when any of `inks` stands out from it.
double AreaContrast(const Palette& p, std::span<const uint8_t> pixels, std::span<const Rect> rects,
                    std::initializer_list<uint8_t> inks) {
  // Contrast depends only on the palette index, so counting pixels per index first means 256
  // ratios per ink instead of one per pixel.
  std::array<std::size_t, 256> count{};
  std::size_t total = 0;
  // The index into `pixels` is not checked: the span must reach the last pixel of every rectangle,
  // in rows of 640. Overlapping rectangles would count their shared pixels twice.
  for (const Rect& r : rects)
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x, ++total) ++count[pixels[std::size_t(y) * 640 + x]];
  std::array<std::pair<double, std::size_t>, 256> byContrast{};
  for (unsigned i = 0; i < 256; ++i) {
    // 1 is the ratio of two equal colours, the lowest there is.
    double best = 1;
    for (uint8_t ink : inks) best = std::max(best, ContrastRatio(&p[3 * ink], &p[3 * i]));
    byContrast[i] = {best, count[i]};
  }
  // Pairs sort by contrast first, so the walk below starts with the background colours that hide
  // the ink most.
  std::sort(byContrast.begin(), byContrast.end());
  const double allowed = kContrastShare * static_cast<double>(total);
  std::size_t below = 0;
  for (const auto& [contrast, n] : byContrast) {
    below += n;
    // With 1000 pixels, 100 may fall short: if exactly 100 have the lowest contrast the walk goes
    // on, and with 101 that contrast is the answer. Indices that no pixel uses add 0 and so cannot
    // cross the limit.
    if (static_cast<double>(below) > allowed) return contrast;
  }
  // Reached only when the rectangles hold no pixels, since otherwise the full count exceeds its
  // tenth.
  return byContrast.back().first;
}

}  // namespace

double LinearLight(double s) {
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double Luminance8(const std::array<uint8_t, 3>& rgb) {
  return 0.2126 * LinearLight(rgb[0] / 255.0) + 0.7152 * LinearLight(rgb[1] / 255.0) +
         0.0722 * LinearLight(rgb[2] / 255.0);
}

bool UnderReaderText(int x, int y) {
  const auto inside = [&](const Rect& r) {
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
  };
  return inside(kTextArea) || inside(kStatusLine);
}

// Taking the larger luminance as the numerator makes the order of the arguments irrelevant. The
// 0.05 keeps black from dividing by zero and sets the top of the range: white on black is 1.05 /
// 0.05 = 21.
double ContrastRatio(const uint8_t* a, const uint8_t* b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<ContrastFinding> MeasureContrasts(const Palette& p, std::span<const uint8_t> pixels) {
  const Rect titles[] = {kTitlesLeft, kTitlesRight};
  const Rect status[] = {kStatusLine};
  const Rect text[] = {kTextArea};
  const Rect screen[] = {kScreen};
  std::vector<ContrastFinding> out;
  out.push_back({kTitleColour, "contents titles", "the text area",
                 AreaContrast(p, pixels, titles, {kTitleColour})});
  out.push_back({kTextColour, "status lines", "the status line",
                 AreaContrast(p, pixels, status, {kTextColour})});
  out.push_back({kTextColour, "article and music-menu text", "the text area",
                 AreaContrast(p, pixels, text, {kTextColour})});
  out.push_back({kHighlightColour, "highlighted text", "the text area",
                 AreaContrast(p, pixels, text, {kHighlightColour})});
  // Two inks are passed, so a pixel counts as hidden only where outline and fill both fade into
  // it. The slot names the outline alone.
  out.push_back({kPointerOutlineColour, "the pointer (outline 0xC5, fill 0xFE)", "the screen",
                 AreaContrast(p, pixels, screen, {kPointerOutlineColour, kPointerFillColour}),
                 false});
  out.push_back(
      {kSavePointerBodyColour, "the save-mode pointer (body 0x06, label 0xE1)", "the screen",
       AreaContrast(p, pixels, screen, {kSavePointerBodyColour, kSavePointerLabelColour}), false});
  // The buttons cover the bar: their lettering and icons stand on their face.
  out.push_back({kButtonInkColour, "button lettering and arrows", "the button face 0x18",
                 ContrastRatio(&p[3 * kButtonInkColour], &p[3 * kButtonFaceColour]), false, false});
  out.push_back({kDiskBodyColour, "the disk on the save button", "the button face 0x18",
                 ContrastRatio(&p[3 * kDiskBodyColour], &p[3 * kButtonFaceColour]), false, false});
  return out;
}

// Compares in 8-bit RGB, where the largest possible distance is 255 times the root of 3, about
// 441.7.
ColourError WorstColourError(const Palette& master, std::span<const uint8_t> indices, int width,
                             std::span<const std::array<uint8_t, 3>> wanted) {
  ColourError worst;
  // Stops at the shorter of the two spans, so a picture with missing pixels is judged on those it
  // has.
  for (std::size_t i = 0; i < indices.size() && i < wanted.size(); ++i) {
    const uint8_t* shown = &master[3 * indices[i]];
    double d2 = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const double d = double(wanted[i][ch]) - Eight(shown[ch]);
      d2 += d * d;
    }
    const double d = std::sqrt(d2);
    // The strict comparison keeps the first of equally bad pixels, and leaves the result at its
    // defaults when every colour matches.
    if (d > worst.worst) {
      worst.worst = d;
      // Pixels run row by row: index 645 at width 320 is x 5, y 2. The width must not be 0.
      worst.x = static_cast<int>(i % static_cast<std::size_t>(width));
      worst.y = static_cast<int>(i / static_cast<std::size_t>(width));
      worst.wanted = (uint32_t{wanted[i][0]} << 16) | (uint32_t{wanted[i][1]} << 8) | wanted[i][2];
      worst.shown =
          (uint32_t{Eight(shown[0])} << 16) | (uint32_t{Eight(shown[1])} << 8) | Eight(shown[2]);
    }
  }
  return worst;
}

}  // namespace zp::issue
