// The module player's four operations, as the program calls them, plus the
// pull side that an audio device (or the headless WAV writer) uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zp::machine {

class Machine;

class ModulePlayer {
 public:
  virtual ~ModulePlayer() = default;
  // Looks for a sound device; 0 when one is ready, 0xFFFF when none.
  virtual uint16_t PlayerInit() = 0;
  // Starts playing the S3M module held in `block` (the whole file, in place)
  // from its first order. Returns at once; playback goes on by itself.
  virtual void PlayerStart(std::span<uint8_t> block) = 0;
  // Lowers the global-volume byte (offset 0x30 of `block`) by one per display
  // frame until it is 0, waiting on `machine`'s clock; returns when silent.
  virtual void PlayerFadeOut(Machine& machine, std::span<uint8_t> block) = 0;
  // Stops playback; afterwards the player no longer touches the block.
  virtual void PlayerStop() = 0;
  // Audio side: fills `frames` interleaved stereo 16-bit frames at 48 kHz.
  virtual void Render(int16_t* stereo, std::size_t frames) = 0;
};

// Plays nothing; the fade still takes its frames.
class SilentPlayer final : public ModulePlayer {
 public:
  uint16_t PlayerInit() override { return 0xFFFF; }
  void PlayerStart(std::span<uint8_t>) override {}
  void PlayerFadeOut(Machine& machine, std::span<uint8_t> block) override;
  void PlayerStop() override {}
  void Render(int16_t* stereo, std::size_t frames) override;
};

inline constexpr int kAudioRate = 48000;

}  // namespace zp::machine
