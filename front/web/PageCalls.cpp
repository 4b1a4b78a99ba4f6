/*
 * Carries calls from the C++ side to the page script's object through small JavaScript bodies,
 * with typed wrappers in zp::web::page around them. Pointers cross as byte addresses into the
 * program's memory, flags as 0 or 1, and strings are turned into JavaScript strings on the way.
 * Input comes back the other way, when the program asks for it, through a four-number buffer.
 */
#include "front/web/PageCalls.h"

#include <emscripten.h>

// Module.zpPage is the page script's object; see zp51-page.js.
EM_JS(int, zp_take_input, (int32_t * out), {
  const e = Module.zpPage.takeInput();
  if (!e) return 0;
  HEAP32[(out >> 2)] = e[0];
  HEAP32[(out >> 2) + 1] = e[1] | 0;
  HEAP32[(out >> 2) + 2] = e[2] | 0;
  HEAP32[(out >> 2) + 3] = e[3] | 0;
  return 1;
});
// `subarray` is a view of the program's memory, not a copy, so the pixels hold this picture only
// until the program writes the buffer again. Four bytes a pixel make 640x480 a view of 1,228,800
// bytes.
EM_JS(void, zp_present, (const uint32_t* rgba, int width, int height, int stretched), {
  Module.zpPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                        stretched != 0);
});
EM_JS(void, zp_report_frame, (int stable), { Module.zpPage.frame(stable); });
// Listed in ASYNCIFY_IMPORTS: the program's stack unwinds here and resumes at wakeUp.
EM_JS(void, zp_wait, (double ms),
      { Asyncify.handleSleep(function(wakeUp) { Module.zpPage.wait(ms, wakeUp); }); });
EM_JS(void, zp_file_closed, (const char* path, const char* name, int own),
      { Module.zpPage.fileClosed(UTF8ToString(path), UTF8ToString(name), own != 0); });
// `slice` copies the colours, so the page may keep them after the program changes its array.
EM_JS(void, zp_show_text, (const char* utf8, const uint8_t* colours, int cells),
      { Module.zpPage.showText(UTF8ToString(utf8), HEAPU8.slice(colours, colours + cells)); });
EM_JS(void, zp_ended, (int code), { Module.zpPage.ended(code); });
EM_JS(int, zp_audio_available, (), { return Module.zpPage.audioAvailable() ? 1 : 0; });
// Copied with `slice` as well: the page can go on using the bytes whatever the program later does
// with the block.
EM_JS(void, zp_music_play, (const uint8_t* bytes, int size),
      { Module.zpPage.musicPlay(HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, zp_music_volume, (double gain), { Module.zpPage.musicVolume(gain); });
EM_JS(void, zp_music_stop, (), { Module.zpPage.musicStop(); });

namespace zp::web::page {

bool TakeInput(InputEvent& event) {
  // Left unset because it is read only after zp_take_input has returned 1 and filled all four.
  int32_t values[4];
  if (!zp_take_input(values)) return false;
  event.kind = static_cast<InputKind>(values[0]);
  // Numbers an event does not carry arrive as 0, through the `| 0` on the script side.
  event.a = values[1];
  event.b = values[2];
  event.c = values[3];
  // Only the four known kinds are reported as events, so a caller's switch over InputKind needs no
  // default.
  return event.kind == InputKind::Move || event.kind == InputKind::Buttons ||
         event.kind == InputKind::Key || event.kind == InputKind::Wheel;
}

void Present(const uint32_t* rgba, int width, int height, bool stretched) {
  zp_present(rgba, width, height, stretched ? 1 : 0);
}

void ReportFrame(int stableFrames) { zp_report_frame(stableFrames); }

// Returns only when the page calls wakeUp; until then the program's stack is set aside and the
// browser runs its own work.
void Wait(double ms) { zp_wait(ms); }

void FileClosed(const char* path, const char* name, bool own) {
  zp_file_closed(path, name, own ? 1 : 0);
}

void ShowText(const char* utf8, const uint8_t* colours, int cells) {
  zp_show_text(utf8, colours, cells);
}

void Ended(int code) { zp_ended(code); }

bool AudioAvailable() { return zp_audio_available() != 0; }

void MusicPlay(const uint8_t* module, std::size_t size) {
  zp_music_play(module, static_cast<int>(size));
}

void MusicVolume(double gain) { zp_music_volume(gain); }

void MusicStop() { zp_music_stop(); }

}  // namespace zp::web::page
