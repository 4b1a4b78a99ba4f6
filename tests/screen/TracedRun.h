// A run of the program on a bare machine, with no issue behind it, and the
// machine's trace and text screen recorded: what the screen tests run on.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Run.h"
#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "screen/Chipset.h"
#include "screen/Video.h"
#include "tests/common/QuietConfig.h"

namespace zp::test {

// Thrown by the exit hook: the run took the orderly exit.
struct OrderlyExit {};

struct TracedRun {
  explicit TracedRun(machine::MachineConfig config = QuietConfig())
      : machine(std::make_unique<machine::Machine>(std::move(config))),
        tables(std::make_unique<IssueTables>()),
        run(std::make_unique<Run>(*machine, *tables)) {
    run->hooks.exitProgram = [](Run&) { throw OrderlyExit{}; };
    Panel().TextConsole().SetSink([this](std::string_view text) { console += text; });
  }

  // Records every trace line from now on.
  void StartTrace() {
    trace.clear();
    Panel().SetTrace([this](std::string_view line) { trace.emplace_back(line); });
  }
  void StopTrace() { Panel().SetTrace(nullptr); }

  // Uses a chipset as the set-up menu would leave it, then sets 640x480.
  void UseChipset(uint8_t code) {
    SetChipsetChoice(*run, {code, ChipsetModeTable[code < kChipsetCount ? code : 0]});
    SetVideoMode(*run, 0);
  }

  // The port writes in the trace, a 16-bit write as its two bytes.
  std::vector<std::pair<uint16_t, uint8_t>> PortWrites() const {
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    for (const std::string& line : trace) {
      unsigned port = 0, value = 0;
      if (std::sscanf(line.c_str(), "out %x %x", &port, &value) == 2) {
        writes.push_back({uint16_t(port), uint8_t(value)});
      } else if (std::sscanf(line.c_str(), "outw %x %x", &port, &value) == 2) {
        writes.push_back({uint16_t(port), uint8_t(value)});
        writes.push_back({uint16_t(port + 1), uint8_t(value >> 8)});
      }
    }
    return writes;
  }
  // Trace lines that start with the prefix.
  std::vector<std::string> Lines(std::string_view prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : trace)
      if (line.starts_with(prefix)) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<machine::Machine> machine;
  // The machine as the fronts see it.
  machine::FrontPanel Panel() const { return machine::FrontPanel(*machine); }
  std::unique_ptr<IssueTables> tables;
  std::unique_ptr<Run> run;
  std::vector<std::string> trace;
  std::string console;  // everything written to the text screen, UTF-8
};

}  // namespace zp::test
