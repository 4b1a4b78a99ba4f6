// Construction, configuration and the trace of the virtual PC.
#include "machine/Machine.h"

#include <algorithm>
#include <cstdio>

#include "machine/FrontPanel.h"
#include "machine/MachineImpl.h"

namespace zp::machine {

// Builds the virtual PC in its starting state and holds small services for the rest of it: hex
// text, adapter names, trace lines, drawn glyphs passed to the front. The constructor settles the
// XMS figures before cutting free memory into fragments, and derives the first frame's time from
// the mode Impl starts in. It and SetPlayer both put in a silent player where none is given, so
// Player() and RenderAudio can dereference without a check.
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

std::optional<Adapter> AdapterFromName(std::string_view name) {
  struct Named {
    std::string_view name;
    Adapter adapter;
  };
  static constexpr Named kNames[] = {
      {"vesa", Adapter::VesaOnly},
      {"trident", Adapter::Trident},
      {"paradise", Adapter::Paradise},
      {"ahead", Adapter::Ahead},
      {"et4000", Adapter::TsengEt4000},
      {"et3000", Adapter::TsengEt3000},
      {"realtek", Adapter::Realtek},
      {"none", Adapter::None},
      {"vesa-nowindow", Adapter::VesaNoWindowRead},
  };
  // The match is exact and case-sensitive. An unknown name gives nullopt, which differs from
  // "none", a real choice of adapter.
  for (const auto& entry : kNames) {
    if (entry.name == name) return entry.adapter;
  }
  return std::nullopt;
}

Machine::Machine(MachineConfig config)
    : config_(std::move(config)),
      player_(std::make_unique<SilentPlayer>()),
      impl_(std::make_unique<Impl>()) {
  config_.xmsLargestKb = std::min(config_.xmsLargestKb, config_.xmsFreeKb);
  // Free extended memory as fragments no larger than the largest block.
  if (config_.xmsLargestKb > 0) {
    // A largest block of 0 must not get here, as each piece would be 0 and the loop endless. With
    // 1000 KB free and a largest block of 400, the pieces are 400, 400 and 200.
    uint32_t left = config_.xmsFreeKb;
    while (left > 0) {
      const uint32_t piece = std::min(left, config_.xmsLargestKb);
      impl_->freeFragmentsKb.push_back(piece);
      left -= piece;
    }
  }
  impl_->periodNs = FramePeriodNs(impl_->kind, impl_->displayRows);
  impl_->nextFrameNs = impl_->periodNs;
  console_.Reset(80, 25);
  if (config_.echoStdout) {
    console_.SetSink([](std::string_view text) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fflush(stdout);
    });
  }
}

Machine::~Machine() = default;

void FrontPanel::SetPlayer(std::unique_ptr<ModulePlayer> player) {
  machine_.player_ = player ? std::move(player) : std::make_unique<SilentPlayer>();
}

void Machine::ReportDrawnText(std::span<const DrawnCell> cells) {
  if (front_) front_->OnTextDrawn(cells);
}

void Machine::Trace(const std::string& line) {
  // Calling an empty std::function would throw. Callers that build a line test trace_ themselves
  // to save that work.
  if (trace_) trace_(line);
}

void Machine::SetChipsetHint(uint8_t code) {
  impl_->chipsetHint = code <= 21 ? code : -1;
  if (trace_) Trace("chipset " + std::to_string(code));
}

int FrontPanel::DisplayRows() const { return machine_.impl_->displayRows; }
uint8_t FrontPanel::DacMask() const { return machine_.impl_->dacMask; }

}  // namespace zp::machine
