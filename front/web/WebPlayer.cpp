/*
 * Plays a module by handing its bytes to the page and then sending only volume changes and a stop.
 * PlayerInit() must succeed before PlayerStart() sends anything, and `playing_` then decides
 * whether gain and stop calls reach the page.
 */
#include "front/web/WebPlayer.h"

#include <cstring>

#include "front/web/PageCalls.h"
#include "machine/Machine.h"
#include "machine/PlayerFade.h"

namespace zp::web {
namespace {

class WebPlayer final : public machine::ModulePlayer {
 public:
  explicit WebPlayer(bool soundAvailable) : soundAvailable_(soundAvailable) {}
  ~WebPlayer() override { PlayerStop(); }

  uint16_t PlayerInit() override {
    deviceReady_ = soundAvailable_;
    return deviceReady_ ? 0 : 0xFFFF;
  }

  void PlayerStart(std::span<uint8_t> block) override {
    PlayerStop();
    // Taken before the early return, since the fade uses it even when no sound plays. A block too
    // short to hold the byte gives 0.
    initialVolume_ =
        block.size() > machine::kGlobalVolumeOffset ? block[machine::kGlobalVolumeOffset] : 0;
    if (!deviceReady_ || block.empty()) return;
    page::MusicPlay(block.data(), block.size());
    playing_ = true;
    // No real gain is -1, so the SetGain(1.0) that follows is sent even if the last gain was
    // already 1.
    gain_ = -1.0;
    SetGain(1.0);
  }

  void PlayerFadeOut(machine::Machine& machine, std::span<uint8_t> block) override {
    // Runs without sound too; SetGain() then drops each step.
    machine::FadeGlobalVolume(machine, block, initialVolume_,
                              [this](float gain) { SetGain(gain); });
  }

  void PlayerStop() override {
    if (playing_) page::MusicStop();
    playing_ = false;
  }

  // The page's audio thread renders; nothing is pulled from here.
  void Render(int16_t* stereo, std::size_t frames) override {
    // Two 16-bit samples a frame, all silence.
    std::memset(stereo, 0, frames * 2 * sizeof(int16_t));
  }

 private:
  void SetGain(double gain) {
    if (!playing_ || gain == gain_) return;
    gain_ = gain;
    page::MusicVolume(gain);
  }

  const bool soundAvailable_;
  bool deviceReady_ = false;
  bool playing_ = false;
  uint8_t initialVolume_ = 0;
  double gain_ = 1.0;  // last sent to the page
};

}  // namespace

std::unique_ptr<machine::ModulePlayer> MakeWebPlayer(bool soundAvailable) {
  return std::make_unique<WebPlayer>(soundAvailable);
}

}  // namespace zp::web
