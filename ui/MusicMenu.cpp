// The music menu: a box of eleven text lines over the background, whose three
// choice lines are read through the contents grid's entry clicks.
#include "ui/MusicMenu.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "base/FileNames.h"
#include "base/Run.h"
#include "music/Music.h"
#include "screen/Text.h"
#include "ui/Input.h"
#include "ui/Keys.h"
#include "ui/ScreenLayout.h"

namespace zp {

namespace {

// Visible characters in a line; MenuLine has one more place, index 60, for the zero that ends the
// text.
constexpr std::size_t kLineWidth = 60;
constexpr std::size_t kLines = 11;

constexpr UiEvent kMusicOffLine = 0x0900;
constexpr UiEvent kTune1Line = 0x0A00;
constexpr UiEvent kTune2Line = 0x0B00;

// Code page 437 box drawing.
constexpr uint8_t kDoubleTopLeft = 0xC9, kDoubleHorizontal = 0xCD, kDoubleTopRight = 0xBB;
constexpr uint8_t kDoubleVertical = 0xBA, kDoubleBottomLeft = 0xC8, kDoubleBottomRight = 0xBC;
constexpr uint8_t kTopLeft = 0xDA, kHorizontal = 0xC4, kTopRight = 0xBF;
constexpr uint8_t kVertical = 0xB3, kBottomLeft = 0xC0, kBottomRight = 0xD9;
constexpr uint8_t kBullet = 0xFE;

using MenuLine = std::array<uint8_t, kLineWidth + 1>;
using MusicMenuBox = std::array<MenuLine, kLines>;

MenuLine Blank() {
  MenuLine line;
  line.fill(' ');
  line[0] = kDoubleVertical;
  line[kLineWidth - 1] = kDoubleVertical;
  line[kLineWidth] = 0x00;
  return line;
}

MenuLine Edge(uint8_t left, uint8_t fill, uint8_t right) {
  MenuLine line;
  line.fill(fill);
  line[0] = left;
  line[kLineWidth - 1] = right;
  line[kLineWidth] = 0x00;
  return line;
}

// Neither Put checks the length, and neither writes an end byte, so the blanks and borders after
// the text survive. The text has to fit before the border.
void Put(MenuLine& line, std::size_t at, std::span<const uint8_t> text) {
  std::copy(text.begin(), text.end(), line.begin() + static_cast<std::ptrdiff_t>(at));
}

void Put(MenuLine& line, std::size_t at, const char* text) {
  std::memcpy(line.data() + at, text, std::strlen(text));
}

// Issue texts are drawn byte for byte; a byte that DrawString would act on
// (end of text, colour switches, picture code) becomes a space so the line
// keeps its 60 characters.
void PutIssueText(MenuLine& line, std::size_t at, std::span<const uint8_t> text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    uint8_t c = text[i];
    line[at + i] = (c == 0x00 || c == 0x01 || c == 0x02 || c == 0xFD) ? ' ' : c;
  }
}

// The inner frame's middle lines: bullet at 4, the right border at 57.
MenuLine ChoiceLine() {
  MenuLine line = Blank();
  line[2] = kVertical;
  line[4] = kBullet;
  line[57] = kVertical;
  return line;
}

// The title has 18 places, 6-23, before "from", and the credit 26, 31-56, before the inner border
// at 57.
MenuLine TuneLine(const IssueTables& tables, std::span<const uint8_t> title) {
  MenuLine line = ChoiceLine();
  PutIssueText(line, 6, title);
  Put(line, 24, "from");
  PutIssueText(line, 31, tables.composerCredit);
  return line;
}

MusicMenuBox BuildMusicMenuBox(const IssueTables& tables) {
  // The lines start out uninitialised, so each of the eleven must be assigned before anything is
  // put into it or drawn.
  MusicMenuBox box;
  box[0] = Edge(kDoubleTopLeft, kDoubleHorizontal, kDoubleTopRight);
  box[1] = Blank();
  // 21 characters from column 19 end at column 39, which centres them in the 60.
  Put(box[1], 19, "== ZEPHYRILLON #51 ==");
  box[2] = Blank();
  box[3] = Blank();
  static constexpr uint8_t kMenuTitle[] = {'Z', 'E', 'N', 'E', '-', 'M', 'E', 'N', 0x9A};
  Put(box[3], 25, kMenuTitle);
  box[4] = Blank();
  box[5] = Blank();
  box[5][2] = kTopLeft;
  // The end of the range is exclusive: columns 3-56 are filled and 57 is left for the corner.
  std::fill(box[5].begin() + 3, box[5].begin() + 57, kHorizontal);
  box[5][57] = kTopRight;
  box[6] = ChoiceLine();
  static constexpr uint8_t kMusicOff[] = {'Z', 'e', 'n', 'e', ' ', 'K', 'I',  '-', 'k',
                                          'a', 'p', 'c', 's', 'o', 'l', 0xA0, 's', 'a'};
  Put(box[6], 6, kMusicOff);
  box[7] = TuneLine(tables, tables.tune1Title);
  box[8] = TuneLine(tables, tables.tune2Title);
  box[9] = Blank();
  box[9][2] = kBottomLeft;
  std::fill(box[9].begin() + 3, box[9].begin() + 57, kHorizontal);
  box[9][57] = kBottomRight;
  box[10] = Edge(kDoubleBottomLeft, kDoubleHorizontal, kDoubleBottomRight);
  return box;
}

void PlayTune(Run& run, const char* name) {
  // Whatever plays is stopped before the new module starts, also when the same tune is chosen
  // again.
  StopMusic(run);
  StartMusic(run, name);
}

}  // namespace

void RunMusicMenu(Run& run) {
  // Lives until the function returns, so Esc means the music button throughout the menu and the
  // caller's screen is back afterwards.
  const KeyScreenScope keys(run, KeyScreen::MusicMenu);
  // Must precede the bar and the box, since restoring the background would erase them. It also
  // marks the pixels saved under the pointer as stale, so the old ones are not put back over the
  // menu.
  ClearToBackground(run);
  DrawButtonBar(run);
  const MusicMenuBox box = BuildMusicMenuBox(run.tables);
  for (std::size_t k = 0; k < kLines; ++k) {
    DrawString(run, box[k].data(), kMusicMenuTop.column,
               static_cast<uint8_t>(kMusicMenuTop.row + k), kTextColour);
  }
  // Choosing a line changes the music but keeps the menu open. Only kMusicButton leaves, whether
  // from its button, M or Esc; other events are ignored. The box stays on the screen, so redrawing
  // is up to the caller.
  for (;;) {
    const UiEvent event = ReadUiEvent(run);
    if (event == kMusicOffLine) {
      StopMusic(run);
    } else if (event == kTune1Line) {
      PlayTune(run, kModuleFile1);
    } else if (event == kTune2Line) {
      PlayTune(run, kModuleFile2);
    } else if (event == kMusicButton) {
      return;
    }
  }
}

}  // namespace zp
