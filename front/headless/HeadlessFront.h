// The front of the headless machine: at every display frame it carries out
// the script's commands whose time has come.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "front/display/DisplayImage.h"
#include "front/headless/Script.h"
#include "front/headless/Wav.h"
#include "machine/FrontPanel.h"

namespace zp::headless {

// Frames an `idle` may wait before it gives up.
inline constexpr uint64_t kIdleLimitFrames = 36'000;
// Frames the program has to end after the script closed the window.
inline constexpr uint64_t kCloseLimitFrames = 10'000;

class HeadlessFront final : public machine::Front {
 public:
  HeadlessFront(std::vector<Command> commands, std::ostream& errors, WavWriter* wav = nullptr);
  void OnFrame(machine::FrontPanel& machine) override;
  // After the program has ended: the captures left in the script run on
  // the final state; input and waits are skipped.
  void Finish(machine::FrontPanel& machine);
  bool Done() const { return next_ >= commands_.size(); }
  // How `shot` writes its picture (as an RGB PNG unless set); false when it cannot.
  using ShotWriter = std::function<bool(const std::string& path, const front::DisplayImage&)>;
  void SetShotWriter(ShotWriter writer) { shotWriter_ = std::move(writer); }
  // False once a capture could not be written.
  bool Ok() const { return ok_; }

 private:
  void RunCommands(machine::FrontPanel& machine);
  bool Capture(machine::FrontPanel& machine, const Command& command);
  bool IdleReached(machine::FrontPanel& machine);
  // DisplayHash, worked out again only after display writes.
  std::size_t ShownHash(const machine::FrontPanel& machine);

  std::vector<Command> commands_;
  std::size_t next_ = 0;
  std::ostream& errors_;
  WavWriter* wav_;
  bool ok_ = true;
  ShotWriter shotWriter_;
  uint64_t waitFrames_ = 0;
  bool idling_ = false;
  uint64_t idleFrames_ = 0;
  int stableFrames_ = 0;
  uint64_t lastPolls_ = 0;
  std::size_t lastHash_ = 0;
  bool hashed_ = false;
  uint64_t hashedAtWrites_ = 0;  // the machine's display writes when hash_ was taken
  std::size_t hash_ = 0;
  bool closed_ = false;
  uint64_t closedAtFrame_ = 0;
};

// Hash of what the display and the text screen show.
std::size_t DisplayHash(const machine::FrontPanel& machine);

}  // namespace zp::headless
