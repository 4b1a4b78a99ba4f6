// The two pointer shapes, 16 x 16 palette indices with 0 transparent.
#include <string_view>

#include "ui/Input.h"
#include "ui/ScreenLayout.h"

namespace zp {
namespace {

// Each character is one pixel: '.' transparent, 'o' the arrow's outline,
// '#' its fill, 'D' the save-mode pointer's body, 'L' its label, 'm' the
// label's marks.
constexpr uint8_t ShapeColour(char c) {
  switch (c) {
    case 'o': return kPointerOutlineColour;
    case '#': return kPointerFillColour;
    case 'D': return kSavePointerBodyColour;
    case 'L': return kSavePointerLabelColour;
    case 'm': return kSavePointerMarkColour;
    default: return 0x00;
  }
}

constexpr PointerShape MakeShape(const std::string_view (&rows)[16]) {
  PointerShape shape{};
  for (std::size_t r = 0; r < 16; ++r) {
    for (std::size_t c = 0; c < 16 && c < rows[r].size(); ++c)
      shape[r * 16 + c] = ShapeColour(rows[r][c]);
  }
  return shape;
}

// An arrow with its tip at the top-left pixel, a bar, and the initials ZP
// hanging from the bar.
constexpr std::string_view kNormalRows[16] = {
    "oo..............", "o#oo............", "o###oo..........", "o#####oo........",
    "o#######oo......", "o#########oo....", "oooo##oooooooo..", "....o##o........",
    ".....o##o.......", "oooooooooooooooo", "################", "oooooooooooooooo",
    "...o###oo###o...", "...oo##oo#o#o...", "...o##ooo###o...", "...o###oo#ooo...",
};

// A floppy disk: label with writing at the top left, hub hole, head slot and
// the write-protect notch at the right.
constexpr std::string_view kSaveModeRows[16] = {
    "DDDDDDDDDDDDDDDD", "DLLLLLLLLLDDDDDD", "DLmmmmmmmLDDDDDD", "DLmmmmLLLLDDDDDD",
    "DLLLLLLLLLDDDD..", "DDDDDDDDDDDDDDDD", "DDDDDDD..DDDDDDD", "DDDDDD....DDDDDD",
    "DDDDDD....DDDDDD", "DDDDDDD..DDDDDDD", "DDDDDDDDDDDDDDDD", "DDDDDDD..DDDDDDD",
    "DDDDDDD..DDDDDDD", "DDDDDDD..DDDDDDD", "DDDDDDD..DDDDDDD", "DDDDDDDDDDDDDDDD",
};

}  // namespace

const PointerShape NormalPointer = MakeShape(kNormalRows);
const PointerShape SaveModePointer = MakeShape(kSaveModeRows);

}  // namespace zp
