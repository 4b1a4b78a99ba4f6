// The machine as a front sees it: what the display shows, the keys and the
// mouse it presses, the clock it paces itself by, the sound it plays and the
// sockets a run is wired with. The program never sees this face (it has only
// Machine's services), so it cannot press a key; a front has only this one,
// so it cannot call a service of the program's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "machine/Console.h"
#include "machine/DrawnText.h"
#include "machine/Machine.h"
#include "machine/ModulePlayer.h"

namespace zp::machine {

// What the front end is told at each display frame.
class Front {
 public:
  virtual ~Front() = default;
  // Called each time virtual time reaches the start of a vertical retrace.
  // The front may show the frame, take input (into the machine) and, for a
  // real window, sleep until the frame is due. Machine calls made from here
  // that let time pass do not call OnFrame again.
  virtual void OnFrame(FrontPanel& machine) = 0;
  // The program drew these glyphs (in this order, later cells over earlier).
  virtual void OnTextDrawn(std::span<const DrawnCell> cells) { (void)cells; }
};

class FrontPanel {
 public:
  explicit FrontPanel(Machine& machine) : machine_(machine) {}

  // ---- Wiring a run ----
  void SetFront(Front* front) { machine_.front_ = front; }
  // Null puts the silent player back.
  void SetPlayer(std::unique_ptr<ModulePlayer> player);
  // One line per port write, BIOS, mouse, XMS and DOS call.
  void SetTrace(std::function<void(std::string_view)> sink) { machine_.trace_ = std::move(sink); }
  // Where Machine::ReportProblem's lines go instead of standard error.
  void SetProblemSink(std::function<void(std::string_view)> sink) {
    machine_.problems_ = std::move(sink);
  }
  // Called with the file's path each time a file the program created is closed
  // and put in place whole (the browser front offers it as a download or keeps
  // it in the page's storage); a file dropped for a failed write is not told.
  void SetFileClosedHook(std::function<void(const std::filesystem::path&)> hook) {
    machine_.fileClosed_ = std::move(hook);
  }

  // ---- Clock ----
  uint64_t NowNs() const { return machine_.nowNs_; }
  uint64_t FrameCount() const { return machine_.frameCount_; }
  double RefreshHz() const;

  // ---- Display ----
  const std::array<uint8_t, kDisplayMemorySize>& DisplayMemory() const { return machine_.vram_; }
  const std::array<uint8_t, 768>& Dac() const { return machine_.dac_; }
  uint8_t DacMask() const;
  // 0x03, 0x12, 0x13, or for the 256-colour modes with 640-pixel rows 0x101
  // (480 rows shown) or 0x100 (a 640x400 mode: 400 rows shown).
  uint16_t VideoMode() const { return machine_.videoMode_; }
  bool GraphicsMode256() const;  // a 640x480 256-colour mode is set
  // Rows of the display in the current mode (480, 400 or 200 for graphics,
  // 25 or 30 text rows for the text modes).
  int DisplayRows() const;
  bool DisplayOn() const { return machine_.displayOn_; }
  // The 64 KB bank the window at A000 shows.
  uint32_t CurrentBank() const { return machine_.bank_; }
  // Grows with every write that may change what the display shows (display
  // memory through the window, the DAC, the mode, display refresh, the text
  // screen): a front that finds it unchanged since its last look knows the
  // display is too, without comparing display memory.
  uint64_t DisplayWrites() const { return machine_.displayWrites_; }
  Console& TextConsole() {
    ++machine_.displayWrites_;
    return machine_.console_;
  }
  const Console& TextConsole() const { return machine_.console_; }

  // ---- Sound ----
  // Fills `frames` interleaved stereo 16-bit frames at 48 kHz from the player.
  void RenderAudio(int16_t* stereo, std::size_t frames) {
    machine_.player_->Render(stereo, frames);
  }

  // ---- Input ----
  void SetMousePixel(int x, int y);  // pointer position in screen pixels (2 units each)
  // Presses and releases of the buttons in the mask (bit 0 left, bit 1 right,
  // bit 2 middle). A press is latched: the next read reports it down even
  // when the release came before that read, if it comes within two frames
  // of the release. Wheel steps likewise wait two frames for a read.
  void MouseButtonDown(uint16_t buttons);
  void MouseButtonUp(uint16_t buttons);
  // The buttons held from now on: presses and releases of the difference.
  void SetMouseButtons(uint16_t buttons);
  void TurnMouseWheel(int steps);  // towards the user positive
  void PushKey(uint16_t ax);       // scan << 8 | ascii
  // A key for the reader's conveniences (the cursor and page keys): TakeKey
  // and the BIOS key wait give it, the DOS key read never sees it.
  void PushReaderKey(uint16_t ax);
  void RequestClose() { machine_.closeRequested_ = true; }
  // Incremented on every mouse read or key wait: tells fronts the program waits for input.
  uint64_t InputPolls() const { return machine_.inputPolls_; }

 private:
  Machine& machine_;
};

}  // namespace zp::machine
