// Where the reader puts things on its screen: the rows and columns of the
// contents page, the article reader and the music menu, the colours it draws
// text in, where an inline picture lands, and the button bar's rectangles.
// The tools that show or check the reader's screens take them from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "base/IssueTables.h"
#include "screen/TextGrid.h"

namespace zp {

// Text colours: status lines, article and music-menu text; contents titles.
// A highlight in either switches to kHighlightColour (screen/TextGrid.h).
inline constexpr uint8_t kTextColour = 0x24;
inline constexpr uint8_t kTitleColour = 0xFE;

// The pointers' colours: the arrow's outline and fill (the titles' colour);
// the save-mode pointer's body, its label and the marks on the label.
inline constexpr uint8_t kPointerOutlineColour = 0xC5;
inline constexpr uint8_t kPointerFillColour = kTitleColour;
inline constexpr uint8_t kSavePointerBodyColour = 0x06;
inline constexpr uint8_t kSavePointerLabelColour = 0xE1;
inline constexpr uint8_t kSavePointerMarkColour = 0x12;

// The buttons' colours: face, dark and light edges, lettering and arrows, and
// the body of the disk on the save button.
inline constexpr uint8_t kButtonFaceColour = 0x18;
inline constexpr uint8_t kButtonDarkColour = 0x11;
inline constexpr uint8_t kButtonLightColour = 0x1F;
inline constexpr uint8_t kButtonInkColour = 0x47;
inline constexpr uint8_t kDiskBodyColour = 0x01;

// Where a string starts on the text grid.
struct TextPlace {
  uint8_t column;
  uint8_t row;
};

// The status line above the text, on row 4: the contents page's from column
// 32, the article reader's (title, then the page counter) from column 22.
inline constexpr TextPlace kContentsStatus{32, 4};
inline constexpr TextPlace kReaderStatus{22, 4};

// The contents page's status line as the reader starts it: the name,
// then the page counter, whose two page digits start at kStatusPageDigit.
inline constexpr char kContentsStatusText[] = "ZEPHYRILLON #51            page 01/08";
inline constexpr std::size_t kStatusPageDigit = 32;

// Both the contents entries and an article's lines start on row 6.
inline constexpr uint8_t kFirstTextRow = 6;

// The contents page: two columns of kEntriesPerPage / 2 titles, each title
// as many cells wide as an entry's title field.
inline constexpr uint8_t kContentsLeftColumn = 4;
inline constexpr uint8_t kContentsRightColumn = 44;
inline constexpr std::size_t kTitleCells = std::tuple_size_v<decltype(ContentsEntry::title)>;  // 31

// The article reader: twenty lines a page, drawn from column 2; a line of
// more cells than are left to the screen's edge wraps onto the next row.
inline constexpr unsigned kPageLines = 20;
inline constexpr uint8_t kTextColumn = 2;
inline constexpr unsigned kTextLineCells = kTextColumns - kTextColumn;  // 78

// The screen row of an article's line, by its index in the article.
constexpr unsigned PageLineRow(std::size_t lineIndex) {
  return kFirstTextRow + static_cast<unsigned>(lineIndex % kPageLines);
}

// The music menu's box: from column 10, its first line on row 9.
inline constexpr TextPlace kMusicMenuTop{10, 9};

// An inline picture is drawn when its code is met on a line. Its left edge
// is two cells past the line's length as the reader counts it while drawing:
// `lineBytes`, the bytes of the whole line with its end byte (CR). Its top
// edge is the top of the line's own row.
constexpr uint32_t InlinePictureColumn(std::size_t lineBytes) {
  return static_cast<uint32_t>(lineBytes + 2);
}
constexpr uint32_t InlinePictureX(std::size_t lineBytes) {
  return kCellWidth * InlinePictureColumn(lineBytes);
}
constexpr uint32_t InlinePictureY(uint32_t row) { return kCellHeight * row; }
// The line length (its end byte counted) that puts a picture's left edge at
// x, a multiple of kCellWidth.
constexpr std::size_t LineBytesForPictureAt(uint32_t x) { return x / kCellWidth - 2; }

// A rectangle of screen pixels.
struct PixelRect {
  uint32_t left;
  uint32_t top;
  uint32_t width;
  uint32_t height;
};

// The button bar: six buttons along the bottom, numbered 1-6 by their place
// from the left, 89 x 33 pixels each, the first from x 16, one every 104.
inline constexpr int kButtonCount = 6;
enum ButtonPlace : int {
  kPreviousPlace = 1,
  kNextPlace,
  kContentsPlace,
  kSavePlace,
  kMusicPlace,
  kExitPlace
};
inline constexpr PixelRect kFirstButton{16, 432, 89, 33};
inline constexpr uint32_t kButtonStep = 104;
inline constexpr uint32_t kButtonWidth = kFirstButton.width;
inline constexpr uint32_t kButtonHeight = kFirstButton.height;
inline constexpr uint32_t kButtonTop = kFirstButton.top;

constexpr uint32_t ButtonLeft(int place) {
  return kFirstButton.left + kButtonStep * static_cast<uint32_t>(place - 1);
}
constexpr PixelRect ButtonRect(int place) {
  return {ButtonLeft(place), kButtonTop, kButtonWidth, kButtonHeight};
}

}  // namespace zp
