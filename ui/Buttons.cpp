// The button bar's artwork. The frames follow fixed rows and columns; the
// faces are hand-made pixel art in 0x47 on the face colour 0x18, placed in the
// normal picture and moved 2 pixels right and down in the pressed one.
#include <string_view>

#include "ui/ButtonArt.h"

namespace zp {
namespace {

constexpr uint8_t kFace = kButtonFaceColour;
constexpr uint8_t kDark = kButtonDarkColour;
constexpr uint8_t kLight = kButtonLightColour;
constexpr uint8_t kInk = kButtonInkColour;
constexpr uint8_t kDiskBody = kDiskBodyColour;

// '.' face colour, '#' and 'L' ink, 'B' the disk's body, 'm' marks.
constexpr uint8_t ArtColour(char c) {
  // Any character without a case of its own, '.' included, becomes the face colour, so a mistyped
  // letter leaves a hole in the picture and not an error. 'L' and '#' give the same ink; the two
  // letters only keep the disk's label readable in the table.
  switch (c) {
    case '#':
    case 'L': return kInk;
    case 'B': return kDiskBody;
    case 'm': return kDark;
    default: return kFace;
  }
}

// One picture's art and its place. rowCount has to match the length of the array behind rows,
// since the pointer carries no size; the width comes from each row's own length.
struct Face {
  int top;   // first row in the normal picture
  int left;  // first column in the normal picture
  const std::string_view* rows;
  int rowCount;
};

// 13 rows of 67 pixels. From left 12 the arrow covers columns 12-78, and 14-80 when pressed,
// inside the frame in both looks.
constexpr std::string_view kLeftArrowRows[] = {
    "............#......................................................",
    "..........###......................................................",
    "........#####......................................................",
    "......#######......................................................",
    "....###############################################################",
    "..#################################################################",
    "###################################################################",
    "..#################################################################",
    "....###############################################################",
    "......#######......................................................",
    "........#####......................................................",
    "..........###......................................................",
    "............#......................................................",
};

// The left arrow mirrored. It starts at column 10 instead of 12, so the margins are mirrored too:
// 10 pixels on the left and 12 on the right.
constexpr std::string_view kRightArrowRows[] = {
    "......................................................#............",
    "......................................................###..........",
    "......................................................#####........",
    "......................................................#######......",
    "###############################################################....",
    "#################################################################..",
    "###################################################################",
    "#################################################################..",
    "###############################################################....",
    "......................................................#######......",
    "......................................................#####........",
    "......................................................###..........",
    "......................................................#............",
};

constexpr std::string_view kMenuRows[] = {
    "........................................##..##..",
    "........................................##..##..",
    "................................................",
    "###......###..##########..###.....##..##......##",
    "####....####..##########..####....##..##......##",
    "##.##..##.##..##..........####....##..##......##",
    "##..####..##..##..........##.##...##..##......##",
    "##...##...##..########....##..##..##..##......##",
    "##........##..########....##..##..##..##......##",
    "##........##..##..........##...##.##..##......##",
    "##........##..##..........##....####..##......##",
    "##........##..##########..##....####..###....###",
    "##........##..##########..##.....###...########.",
};

// The rows read across, then down, four to a source line, 19 in all. The dots at the right end of
// the first two rows cut the corner, and those in rows 12-17 leave a gap in the body.
constexpr std::string_view kDiskRows[] = {
    "BBBBBBBBBBBBBBBBB..", "BBBBBBBBBBBBBBBBBB.", "BBBLLLLLLLLLLLLLBBB", "BBBLLLLLLLLLLLLLBBB",
    "BBBLLmmmmmmmmmLLBBB", "BBBLLLLLLLLLLLLLBBB", "BBBLLmmmmmmmmmLLBBB", "BBBLLLLLLLLLLLLLBBB",
    "BBBLLmmmmmmLLLLLBBB", "BBBLLLLLLLLLLLLLBBB", "BBBBBBBBBBBBBBBBBBB", "BBBBBBBBBBBBBBBBBBB",
    "BBBBBBBBBBB...BBBBB", "BBBBBBBBBBB...BBBBB", "BBBBBBBBBBB...BBBBB", "BBBBBBBBBBB...BBBBB",
    "BBBBBBBBBBB...BBBBB", "BBBBBBBBBBB...BBBBB", "BBBBBBBBBBBBBBBBBBB",
};

// Two picture rows stand on each source line, so row 0 and row 1 are neighbours here; only the
// last line holds a single row.
constexpr std::string_view kZeneRows[] = {
    "#########..#########..###....##..#########", "#########..#########..###....##..#########",
    ".......##..##.........####...##..##.......", "......##...##.........####...##..##.......",
    ".....##....##.........##.##..##..##.......", "....##.....#######....##.##..##..#######..",
    "....##.....#######....##.##..##..#######..", "...##......##.........##..##.##..##.......",
    "..##.......##.........##..##.##..##.......", ".##........##.........##...####..##.......",
    "##.........##.........##...####..##.......", "#########..#########..##....###..#########",
    "#########..#########..##....###..#########",
};

constexpr std::string_view kDosRows[] = {
    "########......######.....########.", "#########....########...##########",
    "##.....###..###....###..##......##", "##......##..##......##..##........",
    "##......##..##......##..##........", "##......##..##......##..#########.",
    "##......##..##......##...#########", "##......##..##......##..........##",
    "##......##..##......##..........##", "##......##..##......##..........##",
    "##.....###..###....###..##......##", "#########....########...##########",
    "########......######.....########.",
};

// The order is the button order: entry 0 is button 1. kButtonEvents in ui/Input.cpp follows the
// same order, so the disk at index 3 goes with kSaveButton; reorder both tables together.
constexpr Face kFaces[kButtonCount] = {
    {10, 12, kLeftArrowRows, 13}, {10, 10, kRightArrowRows, 13}, {9, 20, kMenuRows, 13},
    {7, 35, kDiskRows, 19},       {10, 22, kZeneRows, 13},       {10, 28, kDosRows, 13},
};

// Row-major index: row 2, column 3 is 2 * 89 + 3 = 181. A column past 88 would land in the next
// row without notice, while an index past the 2937 pixels stops the build, because the pictures
// are computed in constant expressions.
constexpr void Set(ButtonImage& image, int row, int column, uint8_t colour) {
  image[static_cast<std::size_t>(row) * kButtonWidth + static_cast<std::size_t>(column)] = colour;
}

// Both ends are included, so equal ends paint one pixel, and a first beyond last paints nothing.
constexpr void Span(ButtonImage& image, int row, int first, int last, uint8_t colour) {
  for (int c = first; c <= last; ++c) Set(image, row, c, colour);
}

// Raised frame: light at the top and left, dark at the bottom and right.
constexpr void DrawNormalFrame(ButtonImage& image) {
  // The outline runs through rows 2 and 30 and columns 2 and 86. Its four corner pixels and the
  // two-pixel margin outside it are never set here and keep the face colour from MakeButton.
  Span(image, 2, 3, 85, kDark);
  Span(image, 30, 3, 85, kDark);
  for (int r = 3; r <= 29; ++r) Set(image, r, 2, kDark);
  // The light rows get one pixel shorter each time, ending at 85, 84 and 83, and the dark spans
  // below start right after them at 86, 85 and 84. That makes the slanted join at the top right
  // corner.
  Span(image, 3, 3, 85, kLight);
  Span(image, 4, 3, 84, kLight);
  Span(image, 5, 3, 83, kLight);
  Span(image, 3, 86, 86, kDark);
  Span(image, 4, 85, 86, kDark);
  Span(image, 5, 84, 86, kDark);
  // These rows leave columns 6-82 free. With rows 6-26 that is the 77 x 21 area in which a face
  // may stand.
  for (int r = 6; r <= 26; ++r) {
    Span(image, r, 3, 5, kLight);
    Span(image, r, 83, 86, kDark);
  }
  // The same slanted join at the bottom left: light ends at columns 5, 4 and 3 while dark starts
  // at 6, 5 and 4.
  Span(image, 27, 3, 5, kLight);
  Span(image, 27, 6, 86, kDark);
  Span(image, 28, 3, 4, kLight);
  Span(image, 28, 5, 86, kDark);
  Span(image, 29, 3, 3, kLight);
  Span(image, 29, 4, 86, kDark);
}

// Sunken frame: dark at the top and left, light at the bottom and right.
constexpr void DrawPressedFrame(ButtonImage& image) {
  // The outline has the same extent as in the raised frame, but the dark edge is six pixels thick
  // and the light one two. The free area becomes rows 8-28 and columns 8-84, which is the raised
  // one moved by the same 2 pixels as the face.
  Span(image, 2, 3, 85, kDark);
  Span(image, 3, 2, 85, kDark);
  Set(image, 3, 86, kLight);
  for (int r = 4; r <= 7; ++r) Span(image, r, 2, 84, kDark);
  for (int r = 8; r <= 28; ++r) Span(image, r, 2, 7, kDark);
  for (int r = 4; r <= 28; ++r) Span(image, r, 85, 86, kLight);
  Span(image, 29, 2, 3, kDark);
  Span(image, 29, 4, 86, kLight);
  Span(image, 30, 3, 85, kLight);
}

// Paints the whole rectangle of the art, dots included, so a face that reached into the frame
// would wipe out part of it with face colour. The shift applies to rows and columns alike: the
// disk, at 7, 35, stands at 9, 37 when pressed.
constexpr void DrawFace(ButtonImage& image, const Face& face, int shift) {
  for (int r = 0; r < face.rowCount; ++r) {
    const std::string_view row = face.rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      Set(image, face.top + r + shift, face.left + static_cast<int>(c) + shift, ArtColour(row[c]));
    }
  }
}

// index counts from 0, unlike the button numbers of the public functions.
constexpr ButtonImage MakeButton(int index, bool pressed) {
  ButtonImage image{};
  // The fill has to come first: neither frame paints the margin, the outer corners or the middle.
  image.fill(kFace);
  if (pressed) {
    DrawPressedFrame(image);
    DrawFace(image, kFaces[index], 2);
  } else {
    DrawNormalFrame(image);
    DrawFace(image, kFaces[index], 0);
  }
  return image;
}

constexpr std::array<ButtonImage, kButtonCount> MakeAll(bool pressed) {
  std::array<ButtonImage, kButtonCount> all{};
  for (int i = 0; i < kButtonCount; ++i) all[static_cast<std::size_t>(i)] = MakeButton(i, pressed);
  return all;
}

// Computed at compile time and kept for the whole run, so the pointers handed out below stay valid
// and nobody has to free them.
constexpr std::array<ButtonImage, kButtonCount> kNormalImages = MakeAll(false);
constexpr std::array<ButtonImage, kButtonCount> kPressedImages = MakeAll(true);

}  // namespace

const ButtonImage* NormalButtonImage(int button) {
  // The test comes before the subtraction, since button 0 would otherwise turn into a huge
  // unsigned index. DrawButtonImage in ui/Input.cpp skips a nullptr.
  if (button < 1 || button > kButtonCount) return nullptr;
  return &kNormalImages[static_cast<std::size_t>(button - 1)];
}

const ButtonImage* PressedButtonImage(int button) {
  if (button < 1 || button > kButtonCount) return nullptr;
  return &kPressedImages[static_cast<std::size_t>(button - 1)];
}

}  // namespace zp
