// Run state of the user interface: pointer and events, contents status line,
// picture viewer, article reader.
#pragma once

#include <array>
#include <cstdint>

#include "base/IssueTables.h"

namespace zp {

using UiEvent = uint16_t;  // low byte the code, high byte the entry index
inline constexpr uint8_t kEntryClick = 0;
inline constexpr uint8_t kPreviousButton = 1;
inline constexpr uint8_t kNextButton = 2;
inline constexpr uint8_t kMenuButton = 3;
inline constexpr uint8_t kMusicButton = 4;
inline constexpr uint8_t kSaveButton = 5;
inline constexpr uint8_t kExitButton = 6;
inline constexpr UiEvent kNoEvent = 0xFF;

// The screen in use, for the keys and the mouse wheel (ui/Keys.h).
enum class KeyScreen : uint8_t { Contents, Reader, MusicMenu, SaveMode, Picture };

using PointerShape = std::array<uint8_t, 256>;  // 16 rows of 16 palette indices, 0 transparent

enum class PcxExpecting : uint8_t { Code, Value };

struct PcxDrawState {
  uint16_t screenOffset = 0;
  uint16_t bank = 0;
  PcxExpecting expecting = PcxExpecting::Code;
  uint8_t runCount = 0;
  bool headerPending = true;
  uint16_t tailLength = 0;  // bytes held in UiState::paletteTail, up to 768
  uint16_t clearFromRow = 0;
  uint16_t headerBytesLeft = 128;  // header bytes still to skip (a first chunk shorter than it)
};

inline constexpr std::size_t kMaxReaderPages = 50;

struct ReaderState {
  std::array<uint16_t, kMaxReaderPages> pageStarts{};  // offsets into ArticleTextArea
  uint16_t currentPage = 0;
  uint16_t lastPage = 0;
  uint8_t nextRow = 0;
  uint8_t lineBytes = 0;
};

struct UiState {
  // Pointer and events
  uint16_t pointerX = 0;
  uint16_t pointerY = 0;
  const PointerShape* pointerShape = nullptr;  // null means NormalPointer
  std::array<uint8_t, 256> saveUnder{};        // the screen under the pointer
  bool saveUnderStale = true;                  // saveUnder no longer shows the screen
  uint16_t clickButton = 0;                    // of the last press read: 1 left, 2 right
  uint16_t savedPointerX = 0;  // where the pointer stood before a picture or a file entry
  uint16_t savedPointerY = 0;
  // The button of a press already reported without waiting for its release
  // (1 left, 2 right, 0 none): no press is reported until it is let go.
  uint16_t unreleasedButton = 0;
  // Keys and wheel (a convenience of this reader)
  KeyScreen keyScreen = KeyScreen::Contents;
  int wheelSteps = 0;  // read from the mouse, not yet turned into page events
  // Contents page
  uint16_t contentsPageNumber = 0;
  std::array<uint8_t, 38> statusLine{};  // 37 characters and 0x00; filled at start
  // Picture viewer
  PcxDrawState pcx;
  // The last 768 bytes of the stream decoded so far (PaletteAssembly): the
  // picture's palette once the stream has ended, whatever its chunk sizes.
  std::array<uint8_t, kPaletteSize> paletteTail{};
  // Article reader
  const ContentsEntry* openArticleEntry = nullptr;
  ReaderState reader;
  std::array<uint8_t, 47> readerStatusText{};  // 46 characters and 0x00
};

}  // namespace zp
