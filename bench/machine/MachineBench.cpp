// Virtual time costs next to nothing: 10,000 display frames of a program
// that only waits for the retrace, with and without a front taking frames.
#include <benchmark/benchmark.h>

#include <sstream>

#include "front/headless/HeadlessFront.h"
#include "machine/FrontPanel.h"
#include "machine/Machine.h"

namespace {

void WaitRetrace(zp::machine::Machine& m) {
  while (m.In8(0x3DA) & 0x08) {
  }
  while (!(m.In8(0x3DA) & 0x08)) {
  }
}

zp::machine::MachineConfig Quiet() {
  zp::machine::MachineConfig config;
  config.echoStdout = false;
  return config;
}

void TenThousandRetraces(benchmark::State& state) {
  for (auto _ : state) {
    zp::machine::Machine m(Quiet());
    m.BiosSetMode(0x005F, 0x101);
    for (int i = 0; i < 10'000; ++i) WaitRetrace(m);
    benchmark::DoNotOptimize(zp::machine::FrontPanel(m).FrameCount());
  }
}
BENCHMARK(TenThousandRetraces)->Unit(benchmark::kMillisecond);

// Runs `step` 10,000 times on a machine under the headless front, whose
// script only waits.
template <typename Step>
void UnderHeadlessFront(benchmark::State& state, Step step) {
  std::ostringstream errors;
  for (auto _ : state) {
    zp::machine::Machine m(Quiet());
    zp::headless::HeadlessFront front({{zp::headless::CommandKind::Wait, 20'000, 0, {}, 1}},
                                      errors);
    zp::machine::FrontPanel panel(m);
    panel.SetFront(&front);
    m.BiosSetMode(0x005F, 0x101);
    for (int i = 0; i < 10'000; ++i) step(m);
    benchmark::DoNotOptimize(panel.FrameCount());
  }
}

// The same under the headless front with an idle script.
void TenThousandRetracesHeadless(benchmark::State& state) {
  UnderHeadlessFront(state, [](zp::machine::Machine& m) { WaitRetrace(m); });
}
BENCHMARK(TenThousandRetracesHeadless)->Unit(benchmark::kMillisecond);

// An idle reader: one mouse poll per frame while `idle` watches the display.
void TenThousandIdlePolls(benchmark::State& state) {
  UnderHeadlessFront(state, [](zp::machine::Machine& m) { m.MouseRead(); });
}
BENCHMARK(TenThousandIdlePolls)->Unit(benchmark::kMillisecond);

}  // namespace
