// The reader's keys and wheel: which event each gives on each screen.
#include <gtest/gtest.h>

#include <optional>

#include "machine/BiosKeys.h"
#include "ui/Keys.h"

namespace zp {
namespace {

// Checks how a key code or wheel step, taken together with the current screen, becomes an optional
// event and mouse button. The key table goes through EventOfKey row by row, an empty event meaning
// that the key does nothing on that screen. The wheel checks call EventOfWheel directly with a
// signed step.
constexpr uint16_t kLeft = zp::machine::kKeyLeft, kRight = zp::machine::kKeyRight;
constexpr uint16_t kPageUp = zp::machine::kKeyPageUp, kPageDown = zp::machine::kKeyPageDown;
constexpr uint16_t kHome = zp::machine::kKeyHome, kEnd = zp::machine::kKeyEnd,
                   kUp = zp::machine::kKeyUp;
constexpr uint16_t kEsc = zp::machine::kKeyEscape, kSpace = zp::machine::kKeySpace;

struct Case {
  KeyScreen screen;
  // Scan code in the high byte, character in the low one: 0x326D is scan code 0x32 with 'm'
  // (0x6D), and 0x324D is the same key with 'M'.
  uint16_t key;
  std::optional<UiEvent> event;
  // Compared only when an event is expected, so the 0 in the std::nullopt rows is never read.
  uint16_t button;
};

TEST(Keys, EachKeyGivesTheEventOfItsClickOnEachScreen) {
  const Case cases[] = {
      {KeyScreen::Contents, kLeft, kPreviousButton, 1},
      {KeyScreen::Contents, kPageUp, kPreviousButton, 1},
      {KeyScreen::Contents, kRight, kNextButton, 1},
      {KeyScreen::Contents, kPageDown, kNextButton, 1},
      {KeyScreen::Contents, kSpace, kNextButton, 1},
      {KeyScreen::Contents, 0x0020, kNextButton, 1},  // a space typed without a scan code
      {KeyScreen::Contents, kHome, kPreviousButton, 2},
      {KeyScreen::Contents, kEnd, kNextButton, 2},
      {KeyScreen::Contents, 0x4BE0, kPreviousButton, 1},  // the grey cursor key
      {KeyScreen::Contents, 0x326D, kMusicButton, 1},     // m
      {KeyScreen::Contents, 0x324D, kMusicButton, 1},     // M
      {KeyScreen::Contents, kEsc, std::nullopt, 0},       // a click does not go back here
      {KeyScreen::Contents, kUp, std::nullopt, 0},
      {KeyScreen::Contents, zp::machine::kKeyEnter, std::nullopt, 0},
      {KeyScreen::Contents, 0x1769, std::nullopt, 0},  // i
      {KeyScreen::Reader, kEsc, kMenuButton, 1},
      {KeyScreen::Reader, kEnd, kNextButton, 2},
      {KeyScreen::MusicMenu, kEsc, kMusicButton, 1},
      {KeyScreen::MusicMenu, 0x326D, kMusicButton, 1},
      {KeyScreen::SaveMode, kEsc, kSaveButton, 1},
      {KeyScreen::SaveMode, kRight, kNextButton, 1},
      {KeyScreen::Picture, kEsc, kMenuButton, 1},
      {KeyScreen::Picture, kRight, std::nullopt, 0},
      {KeyScreen::Picture, kSpace, std::nullopt, 0},
      {KeyScreen::Picture, 0x326D, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const auto got = EventOfKey(c.screen, c.key);
    SCOPED_TRACE(testing::Message() << "screen " << int(c.screen) << " key " << std::hex << c.key);
    // Must be fatal, since *c.event is read below: once both sides agree on presence, passing the
    // `continue` proves that c.event holds a value too.
    ASSERT_EQ(got.has_value(), c.event.has_value());
    if (!got) continue;
    EXPECT_EQ(got->event, *c.event);
    EXPECT_EQ(got->button, c.button);
  }
}

TEST(Keys, TheWheelTurnsPagesExceptOnAPicture) {
  // A negative step goes back and a positive one forward.
  EXPECT_EQ(EventOfWheel(KeyScreen::Contents, -1)->event, kPreviousButton);
  EXPECT_EQ(EventOfWheel(KeyScreen::Reader, 1)->event, kNextButton);
  EXPECT_EQ(EventOfWheel(KeyScreen::SaveMode, 1)->button, 1);
  EXPECT_FALSE(EventOfWheel(KeyScreen::Picture, 1));
  // A step of 0 gives no event even on a screen where the wheel turns pages.
  EXPECT_FALSE(EventOfWheel(KeyScreen::Contents, 0));
}

}  // namespace
}  // namespace zp
