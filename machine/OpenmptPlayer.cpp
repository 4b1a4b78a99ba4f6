// Threading: the program thread calls PlayerInit/Start/FadeOut/Stop, the
// audio side calls Render (possibly on the audio device's own thread). The
// libopenmpt module object is handed over under `mutex_`; once installed only
// Render uses it, and PlayerStop takes it back under the same mutex, so after
// PlayerStop returns nothing renders from it. The fade's gain travels through
// an atomic. The module is created from the block's bytes; libopenmpt keeps
// its own copy of what it needs, so the block is not read afterwards.
#include "machine/OpenmptPlayer.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "machine/Machine.h"
#include "machine/PlayerFade.h"

namespace zp::machine {

namespace {

// Without dither: the library's default adds noise from a randomly seeded
// generator, so no two runs would render the same samples.
openmpt_module* CreateModule(std::span<const uint8_t> bytes) {
  openmpt_module* module = openmpt_module_create_from_memory2(
      bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
      nullptr, nullptr, nullptr, nullptr);
  if (module != nullptr) openmpt_module_ctl_set_integer(module, "dither", 0);
  return module;
}

class OpenmptPlayer final : public ModulePlayer {
 public:
  explicit OpenmptPlayer(bool soundAvailable) : soundAvailable_(soundAvailable) {}
  ~OpenmptPlayer() override { PlayerStop(); }

  uint16_t PlayerInit() override {
    deviceReady_ = soundAvailable_;
    return deviceReady_ ? 0 : 0xFFFF;
  }

  void PlayerStart(std::span<uint8_t> block) override {
    PlayerStop();
    initialVolume_ = block.size() > kGlobalVolumeOffset ? block[kGlobalVolumeOffset] : 0;
    gain_.store(1.0f, std::memory_order_relaxed);
    if (!deviceReady_ || block.empty()) return;
    // A module that the library refuses plays as silence; the program goes on.
    openmpt_module* module = CreateModule(block);
    if (module == nullptr) return;
    openmpt_module_set_repeat_count(module, -1);
    std::lock_guard<std::mutex> lock(mutex_);
    module_ = module;
    appliedGain_ = 1.0f;
  }

  void PlayerFadeOut(Machine& machine, std::span<uint8_t> block) override {
    FadeGlobalVolume(machine, block, initialVolume_,
                     [this](float gain) { gain_.store(gain, std::memory_order_relaxed); });
  }

  void PlayerStop() override {
    openmpt_module* module = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::swap(module, module_);
    }
    if (module != nullptr) openmpt_module_destroy(module);
  }

  void Render(int16_t* stereo, std::size_t frames) override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t done = 0;
    if (module_ != nullptr) {
      while (done < frames) {
        std::size_t got = openmpt_module_read_interleaved_stereo(module_, kAudioRate, frames - done,
                                                                 stereo + 2 * done);
        if (got == 0) break;
        done += got;
      }
      ApplyGain(stereo, done);
    }
    std::memset(stereo + 2 * done, 0, (frames - done) * 2 * sizeof(int16_t));
  }

 private:
  // Ramps from the gain applied last to the current one over the buffer, so
  // a fade step does not click.
  void ApplyGain(int16_t* stereo, std::size_t frames) {
    float target = gain_.load(std::memory_order_relaxed);
    float start = appliedGain_;
    appliedGain_ = target;
    if (start == 1.0f && target == 1.0f) return;
    for (std::size_t i = 0; i < frames; ++i) {
      float g = frames > 1 ? start + (target - start) * static_cast<float>(i + 1) /
                                         static_cast<float>(frames)
                           : target;
      for (int c = 0; c < 2; ++c) {
        float v = std::round(static_cast<float>(stereo[2 * i + c]) * g);
        stereo[2 * i + c] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
      }
    }
  }

  const bool soundAvailable_;
  bool deviceReady_ = false;
  uint8_t initialVolume_ = 0;
  std::atomic<float> gain_{1.0f};
  std::mutex mutex_;
  openmpt_module* module_ = nullptr;  // guarded by mutex_
  float appliedGain_ = 1.0f;          // guarded by mutex_
};

}  // namespace

std::unique_ptr<ModulePlayer> MakeOpenmptPlayer(bool soundAvailable) {
  return std::make_unique<OpenmptPlayer>(soundAvailable);
}

bool OpenmptCanLoad(std::span<const uint8_t> module) {
  openmpt_module* loaded = CreateModule(module);
  if (loaded == nullptr) return false;
  openmpt_module_destroy(loaded);
  return true;
}

double ModuleLoopSeconds(std::span<const uint8_t> module) {
  openmpt_module* loaded = CreateModule(module);
  if (loaded == nullptr) return 0;
  const double seconds = openmpt_module_get_duration_seconds(loaded);
  openmpt_module_destroy(loaded);
  return seconds > 0 ? seconds : 0;
}

}  // namespace zp::machine
