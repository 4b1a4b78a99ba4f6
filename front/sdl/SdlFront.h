// The reader's window: shows the display as the program set it, takes the
// mouse and keyboard into the machine, and paces virtual time to real time.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "front/display/DisplayImage.h"
#include "front/display/DisplayWatch.h"
#include "front/display/FramePacer.h"
#include "front/start/ReaderCommandLine.h"
#include "machine/FrontPanel.h"

namespace zp::front {

class SdlFront final : public machine::Front {
 public:
  // nullptr and a message when no display can be opened; `badScale` set when
  // the display is there but the asked-for scale does not fit its screen.
  static std::unique_ptr<SdlFront> Create(const WindowOptions& options, std::string& error,
                                          bool& badScale);
  ~SdlFront() override;

  void OnFrame(machine::FrontPanel& machine) override;

 private:
  SdlFront() = default;
  void HandleEvent(machine::FrontPanel& machine, const SDL_Event& event);
  void SleepUntilInput(machine::FrontPanel& machine);
  void Present(const machine::FrontPanel& machine);
  SDL_Rect PictureRect() const;
  void UpdatePointer(machine::FrontPanel& machine, int windowX, int windowY);
  void SaveScreenshot(machine::FrontPanel& machine);
  void ToggleFullscreen();
  SDL_Texture* TextureFor(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the mode's own resolution
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  SDL_Texture* sharpTexture_ = nullptr;  // integer-scaled copy for the 4:3 modes
  int sharpWidth_ = 0;
  int sharpHeight_ = 0;

  DisplayWatch watch_;  // what was shown last
  bool needsPresent_ = true;

  // Frames in a row in which the program polled for input and the display
  // did not change; from kQuietFramesBeforeSleep on the window sleeps until
  // input comes, waking at least every kLongestSleepMs.
  static constexpr int kQuietFramesBeforeSleep = 3;
  static constexpr int kLongestSleepMs = 1000;
  FramePacer pacer_;
  DisplayImage image_;

  bool integerOnly_ = false;
  bool cursorHidden_ = false;
  int screenshotNumber_ = 0;
  uint64_t shotTitleUntilNs_ = 0;  // wall time at which the title drops the screenshot's name
};

// Opens the audio device for the machine's player; false when there is none.
class AudioOutput {
 public:
  bool Open(machine::ModulePlayer* player);
  ~AudioOutput();
  void Close();

 private:
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace zp::front
