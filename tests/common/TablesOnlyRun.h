// A run of the program on hand-made tables with no archive behind them, its
// machine in a folder of its own, with mouse input given read by read: what
// the user interface and frame tests run on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Run.h"
#include "frame/Program.h"
#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "screen/Chipset.h"
#include "screen/Video.h"
#include "tests/common/ExitCode.h"
#include "tests/common/QuietConfig.h"
#include "tests/common/TempDir.h"

namespace zp::test {

// Each mouse read takes the next queued mouse state (other waits, such as
// retrace pauses, take none); when the queue is empty the mouse stays as it
// is. `onPoll` runs at each read before the step is applied.
struct MouseScript : machine::Front {
  struct Step {
    int x;
    int y;
    uint16_t buttons;
  };
  std::deque<Step> steps;
  std::function<void(machine::FrontPanel&)> onPoll;
  uint64_t lastPolls = 0;
  void OnFrame(machine::FrontPanel& panel) override {
    if (panel.InputPolls() == lastPolls) return;
    lastPolls = panel.InputPolls();
    if (onPoll) onPoll(panel);
    if (steps.empty()) return;
    const Step s = steps.front();
    steps.pop_front();
    panel.SetMousePixel(s.x, s.y);
    panel.SetMouseButtons(s.buttons);
  }
  // A press at (x, y) with `buttons`, held for one more read, then released.
  void Click(int x, int y, uint16_t buttons = 1) {
    steps.push_back({x, y, buttons});
    steps.push_back({x, y, buttons});
    steps.push_back({x, y, 0});
  }
};

inline void SetTitle(ContentsEntry& entry, std::string_view text) {
  entry.title.fill(' ');
  std::memcpy(entry.title.data(), text.data(), std::min(text.size(), entry.title.size()));
}

struct TablesOnlyRun {
  explicit TablesOnlyRun(bool graphics = true,
                         const std::function<void(machine::MachineConfig&)>& adjust = nullptr) {
    machine::MachineConfig config = QuietConfig();
    if (adjust) adjust(config);
    config.directory = dir.Path();
    machine = std::make_unique<machine::Machine>(config);
    Panel().SetFront(&mouse);
    Panel().TextConsole().SetSink([this](std::string_view text) { console += text; });
    tables = std::make_unique<IssueTables>();
    for (auto& e : tables->contents) SetTitle(e, "");
    run = std::make_unique<Run>(*machine, *tables);
    InitialiseRun(*run);
    if (graphics) {
      SetChipsetChoice(*run, {1, ChipsetModeTable[1]});  // VESA, as the set-up menu leaves it
      SetVideoMode(*run, 0);
    }
  }
  ~TablesOnlyRun() { Panel().SetFront(nullptr); }

  uint8_t Pixel(uint32_t x, uint32_t y) const { return Panel().DisplayMemory()[640 * y + x]; }

  // Runs `body` until the program takes an exit; returns its exit code, or
  // -1 when `body` returned by itself.
  template <typename F>
  int UntilExit(F body) {
    return ExitCodeOf(body);
  }

  std::string console;  // everything written to the text screen, UTF-8
  TempDir dir;
  MouseScript mouse;
  std::unique_ptr<machine::Machine> machine;
  // The machine as the fronts see it.
  machine::FrontPanel Panel() const { return machine::FrontPanel(*machine); }
  std::unique_ptr<IssueTables> tables;
  std::unique_ptr<Run> run;
};

}  // namespace zp::test
