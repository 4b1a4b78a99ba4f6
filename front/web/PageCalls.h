// The calls between the program's side and the page's script (zp51-page.js),
// which keeps the canvas, the input queue, the music and the browser storage.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zp::web::page {

enum class InputKind : int32_t { Move = 1, Buttons = 2, Key = 3, Wheel = 4 };

// Pointer positions are screen pixels of the 640x480 picture.
struct InputEvent {
  InputKind kind = InputKind::Move;
  int32_t a = 0;  // Move: x; Buttons: the button bits; Key: scan << 8 | ascii; Wheel: steps
  int32_t b = 0;  // Move: y; Buttons: x
  int32_t c = 0;  // Buttons: y
};

// The next queued input event; false when the queue is empty.
bool TakeInput(InputEvent& event);
// Shows `width` x `height` pixels (bytes R, G, B, A); `stretched` for 4:3.
void Present(const uint32_t* rgba, int width, int height, bool stretched);
// Frames in a row the program has waited for input with nothing changing.
void ReportFrame(int stableFrames);
// Gives the page its turn for up to `ms` milliseconds; returns early when
// input arrives. The program's stack waits meanwhile (ASYNCIFY).
void Wait(double ms);

// A created file was closed: `own` files (configuration, music modules) are
// kept in the page's storage for the next visit, others offered as downloads.
void FileClosed(const char* path, const char* name, bool own);
// The text on show changed: `utf8` holds 30 lines of 80 characters, and
// `colours` the ink of each of those cells (0: no glyph of the program's).
void ShowText(const char* utf8, const uint8_t* colours, int cells);
// The program ended with `code`.
void Ended(int code);

// Music: whether the browser can play it, and the player's operations.
bool AudioAvailable();
void MusicPlay(const uint8_t* module, std::size_t size);
void MusicVolume(double gain);
void MusicStop();

}  // namespace zp::web::page
