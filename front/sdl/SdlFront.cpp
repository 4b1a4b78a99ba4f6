#include "front/sdl/SdlFront.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/FileNames.h"
#include "front/display/Png.h"
#include "front/sdl/WindowIcon.h"
#include "machine/BiosKeys.h"

namespace zp::front {
namespace {

constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 480;
constexpr char kWindowTitle[] = "ZEPHYRILLON #51";
// The name window systems tie the window to the desktop entry by
// (StartupWMClass in zp51.desktop).
constexpr char kWindowClass[] = "zp51";
// How long the title names a screenshot just saved.
constexpr uint64_t kShotTitleNs = 3'000'000'000;

// The window icon, painted by the same art as the desktop icon.
void SetWindowIcon(SDL_Window* window) {
  const WindowIconImage icon = WindowIcon();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.argb), icon.width, icon.height,
                                         32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

uint64_t WallNs() {
  static_assert(sizeof(Uint64) == 8);
  const Uint64 counter = SDL_GetPerformanceCounter();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  return static_cast<uint64_t>(static_cast<long double>(counter) * 1e9L / frequency);
}

int LargestScaleThatFits() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  // Leave room for the window's frame.
  const int scale = std::min((usable.w - 32) / kLogicalWidth, (usable.h - 64) / kLogicalHeight);
  return std::max(1, scale);
}

// Refuses a scale whose window would be larger than the whole screen.
bool ScaleFitsScreen(int scale, std::string& error) {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(0, &bounds) != 0) return true;  // nothing to compare with
  const int width = kLogicalWidth * scale;
  const int height = kLogicalHeight * scale;
  if (width <= bounds.w && height <= bounds.h) return true;
  error = "--scale " + std::to_string(scale) + " needs a " + std::to_string(width) + "x" +
          std::to_string(height) + " window, larger than the " + std::to_string(bounds.w) + "x" +
          std::to_string(bounds.h) + " screen (--scale " + std::to_string(LargestScaleThatFits()) +
          " fits)";
  return false;
}

// The largest 4:3 rectangle in an output of the given size; with
// `integerOnly`, the largest whole multiple of 640x480 (a fit below 1x).
SDL_Rect FitPicture(int outputWidth, int outputHeight, bool integerOnly) {
  int width = std::min(outputWidth, outputHeight * kLogicalWidth / kLogicalHeight);
  int height = width * kLogicalHeight / kLogicalWidth;
  const int scale = std::min(outputWidth / kLogicalWidth, outputHeight / kLogicalHeight);
  if (integerOnly && scale >= 1) {
    width = kLogicalWidth * scale;
    height = kLogicalHeight * scale;
  }
  return SDL_Rect{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// The audio libraries report a missing sound card on standard error (ALSA
// prints a screenful); the reader says nothing and plays silently instead.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// The cursor and page keys as the BIOS queues them (scan code, ASCII 0).
uint16_t BiosCodeOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT: return machine::kKeyLeft;
    case SDLK_RIGHT: return machine::kKeyRight;
    case SDLK_UP: return machine::kKeyUp;
    case SDLK_DOWN: return machine::kKeyDown;
    case SDLK_PAGEUP: return machine::kKeyPageUp;
    case SDLK_PAGEDOWN: return machine::kKeyPageDown;
    case SDLK_HOME: return machine::kKeyHome;
    case SDLK_END: return machine::kKeyEnd;
    default: return 0;
  }
}

}  // namespace

std::unique_ptr<SdlFront> SdlFront::Create(const WindowOptions& options, std::string& error,
                                           bool& badScale) {
  badScale = false;
  // Without a Wayland session, trying Wayland only prints the library's own
  // complaints; the X server and the console's display are still tried.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  // The window's class (X11) and app id (Wayland), unless the user set them.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  SDL_SetHint(SDL_HINT_APP_NAME, kWindowTitle);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // With no window system SDL falls back to drivers that show nothing; take
  // those only when the user asked for them by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(wanted && SDL_strcmp(wanted, driver) == 0)) {
    error = "no window system found";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  if (options.scale > 0 && !ScaleFitsScreen(options.scale, error)) {
    badScale = true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  std::unique_ptr<SdlFront> front(new SdlFront());
  front->integerOnly_ = options.integer;
  const int scale = options.scale > 0 ? options.scale : LargestScaleThatFits();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  front->window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    kLogicalWidth * scale, kLogicalHeight * scale, flags);
  if (!front->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  SetWindowIcon(front->window_);
  front->renderer_ =
      SDL_CreateRenderer(front->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!front->renderer_)
    front->renderer_ = SDL_CreateRenderer(front->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!front->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(front->window_, kLogicalWidth / 2, kLogicalHeight / 2);
  SDL_StartTextInput();
  return front;
}

SdlFront::~SdlFront() {
  if (sharpTexture_) SDL_DestroyTexture(sharpTexture_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlFront::OnFrame(machine::FrontPanel& machine) {
  const bool changed = watch_.Changed(machine) || needsPresent_;
  if (changed) Present(machine);
  if (shotTitleUntilNs_ != 0 && WallNs() >= shotTitleUntilNs_) {
    SDL_SetWindowTitle(window_, kWindowTitle);
    shotTitleUntilNs_ = 0;
  }
  if (pacer_.CountIdle(machine.InputPolls(), !changed) >= kQuietFramesBeforeSleep) {
    SleepUntilInput(machine);
    return;
  }

  // Pace virtual time to the wall clock.
  const uint64_t frameNs = static_cast<uint64_t>(1e9 / machine.RefreshHz());
  const uint64_t due = pacer_.DueNs(machine.NowNs(), WallNs(), frameNs);
  SDL_Event event;
  for (;;) {
    const uint64_t t = WallNs();
    if (t >= due) break;
    const int waitMs = static_cast<int>((due - t + 999999) / 1000000);
    if (SDL_WaitEventTimeout(&event, waitMs)) HandleEvent(machine, event);
  }
  while (SDL_PollEvent(&event)) HandleEvent(machine, event);
  if (needsPresent_) Present(machine);
}

// The program waits for input and the display stays as it is: no frame
// until an event comes (the module plays on the audio thread meanwhile).
// Virtual time stands still while nothing happens; the pacing takes up from
// the wall clock again afterwards. After input the next frames run paced
// again, so the program sees a press for the frames the mouse latches it.
void SdlFront::SleepUntilInput(machine::FrontPanel& machine) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, kLongestSleepMs)) {
    HandleEvent(machine, event);
    while (SDL_PollEvent(&event)) HandleEvent(machine, event);
    pacer_.EndIdle();
  }
  pacer_.Release();
  if (needsPresent_) Present(machine);
}

SDL_Texture* SdlFront::TextureFor(int width, int height) {
  if (texture_ && textureWidth_ == width && textureHeight_ == height) return texture_;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  textureWidth_ = width;
  textureHeight_ = height;
  return texture_;
}

SDL_Rect SdlFront::PictureRect() const {
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  return FitPicture(outputWidth, outputHeight, integerOnly_);
}

void SdlFront::Present(const machine::FrontPanel& machine) {
  needsPresent_ = false;
  ComposeDisplay(machine, image_);
  SDL_Texture* texture = TextureFor(image_.width, image_.height);
  if (!texture) return;
  SDL_UpdateTexture(texture, nullptr, image_.argb.data(), image_.width * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dest = PictureRect();
  const bool integral = dest.w % image_.width == 0 && dest.h % image_.height == 0;
  if (integral || !SDL_RenderTargetSupported(renderer_)) {
    SDL_RenderCopy(renderer_, texture, nullptr, &dest);
  } else {
    // Sharp at any size: nearest-neighbour to the largest whole multiple
    // that fits the picture area (1x below it), then one linear step to it.
    const int w = image_.width * std::max(1, dest.w / image_.width);
    const int h = image_.height * std::max(1, dest.h / image_.height);
    if (!sharpTexture_ || sharpWidth_ != w || sharpHeight_ != h) {
      if (sharpTexture_) SDL_DestroyTexture(sharpTexture_);
      sharpTexture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      SDL_SetTextureScaleMode(sharpTexture_, SDL_ScaleModeLinear);
      sharpWidth_ = w;
      sharpHeight_ = h;
    }
    SDL_SetRenderTarget(renderer_, sharpTexture_);
    SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, sharpTexture_, nullptr, &dest);
  }
  SDL_RenderPresent(renderer_);
}

void SdlFront::UpdatePointer(machine::FrontPanel& machine, int windowX, int windowY) {
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return;
  // Window points to output pixels (HiDPI), then to the 640x480 picture.
  const double px = static_cast<double>(windowX) * outputWidth / windowWidth;
  const double py = static_cast<double>(windowY) * outputHeight / windowHeight;
  const SDL_Rect dest = PictureRect();
  const bool inside = px >= dest.x && py >= dest.y && px < dest.x + dest.w && py < dest.y + dest.h;
  if (inside != cursorHidden_) {
    SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);
    cursorHidden_ = inside;
  }
  int x = static_cast<int>((px - dest.x) * kLogicalWidth / dest.w);
  int y = static_cast<int>((py - dest.y) * kLogicalHeight / dest.h);
  x = std::clamp(x, 0, kLogicalWidth - 1);
  y = std::clamp(y, 0, kLogicalHeight - 1);
  machine.SetMousePixel(x, y);
}

void SdlFront::HandleEvent(machine::FrontPanel& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // the close button, and SIGTERM / SIGINT through SDL
      machine.RequestClose();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) machine.RequestClose();
      if (event.window.event == SDL_WINDOWEVENT_LEAVE && cursorHidden_) {
        SDL_ShowCursor(SDL_ENABLE);
        cursorHidden_ = false;
      }
      needsPresent_ = true;
      break;
    case SDL_MOUSEMOTION: UpdatePointer(machine, event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      UpdatePointer(machine, event.button.x, event.button.y);
      uint16_t bit = 0;
      if (event.button.button == SDL_BUTTON_LEFT) bit = 1;
      if (event.button.button == SDL_BUTTON_RIGHT) bit = 2;
      if (event.button.button == SDL_BUTTON_MIDDLE) bit = 4;
      // Each press and release as it came: the mouse latches a press, so a
      // click that begins and ends within one frame is still seen.
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        machine.MouseButtonDown(bit);
      } else {
        machine.MouseButtonUp(bit);
      }
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        if (!event.key.repeat) ToggleFullscreen();
      } else if (key == SDLK_F12) {
        if (!event.key.repeat) SaveScreenshot(machine);
      } else if (key == SDLK_ESCAPE) {
        machine.PushKey(machine::kKeyEscape);
      } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        machine.PushKey(machine::kKeyEnter);
      } else if (key == SDLK_BACKSPACE) {
        machine.PushKey(machine::kKeyBackspace);
      } else if (const uint16_t code = BiosCodeOf(key)) {
        machine.PushReaderKey(code);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      int steps = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps != 0) machine.TurnMouseWheel(-steps);  // towards the user: positive
      break;
    }
    case SDL_TEXTINPUT: {
      // Printable ASCII reaches the keyboard services as typed.
      for (const char* p = event.text.text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7F) machine.PushKey(c);
      }
      break;
    }
    default: break;
  }
}

void SdlFront::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needsPresent_ = true;
}

void SdlFront::SaveScreenshot(machine::FrontPanel& machine) {
  // The message goes on a line of its own, not behind "XMS filling: ".
  machine.TextConsole().EndSinkLine();
  DisplayImage image;
  ComposeDisplay(machine, image);
  image = ScaleForCapture(image);
  for (; screenshotNumber_ < 1000; ++screenshotNumber_) {
    char name[32];
    std::snprintf(name, sizeof name, "zp51-shot-%03d.png", screenshotNumber_);
    std::error_code ec;
    // Any entry of that name, a link too (dangling or not), keeps its number.
    if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) continue;
    ++screenshotNumber_;
    const std::string where = (std::filesystem::current_path(ec) / name).string();
    if (!WritePng(name, image)) {
      std::fprintf(stderr, "%s: cannot write %s\n", kProgramFileName, where.c_str());
      return;
    }
    std::fprintf(stderr, "%s: screenshot saved as %s\n", kProgramFileName, where.c_str());
    SDL_SetWindowTitle(window_, (std::string(kWindowTitle) + " - " + name).c_str());
    shotTitleUntilNs_ = WallNs() + kShotTitleNs;
    return;
  }
  std::fprintf(stderr,
               "%s: no screenshot saved: zp51-shot-000.png to zp51-shot-999.png "
               "are all taken\n",
               kProgramFileName);
}

bool AudioOutput::Open(machine::ModulePlayer* player) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = machine::kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 2048;  // 43 ms: half the wake-ups of 1024 for the same sound
  want.userdata = player;
  want.callback = [](void* userdata, Uint8* stream, int length) {
    static_cast<machine::ModulePlayer*>(userdata)->Render(reinterpret_cast<int16_t*>(stream),
                                                          static_cast<std::size_t>(length) / 4);
  };
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

AudioOutput::~AudioOutput() { Close(); }

}  // namespace zp::front
