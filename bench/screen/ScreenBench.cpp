// Screen costs against a plain copy of one screenful (307,200 bytes):
// the background reset and a contents-page-like draw.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/FileNames.h"
#include "base/Run.h"
#include "screen/BackgroundStore.h"
#include "screen/Screen.h"
#include "screen/Text.h"
#include "screen/Video.h"
#include "tests/common/TempDir.h"
#include "ui/ScreenLayout.h"

namespace {

constexpr uint32_t kBody = 307200;

// A run on VESA in 640x480 with the background store filled from a small
// program file in a temporary folder.
struct Bench {
  Bench() {
    std::vector<uint8_t> file(824, 0x22);  // the picture's headers
    for (uint32_t k = 0; k < kBody; ++k) file.push_back(uint8_t(k * 7 + (k >> 9)));
    std::ofstream(dir.Path() / zp::kProgramFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    tables.offsets.archiveStartFromEnd = -int32_t(file.size());
    tables.offsets.backgroundPicture = 0;

    zp::machine::MachineConfig config;
    config.echoStdout = false;
    config.directory = dir.Path();
    machine = std::make_unique<zp::machine::Machine>(config);
    run = std::make_unique<zp::Run>(*machine, tables);
    run->hooks.exitProgram = [](zp::Run&) { std::abort(); };
    zp::FillBackgroundStore(*run);
    run->screen.chipset = 1;
    run->screen.modeWords = zp::ChipsetModeTable[1];
    zp::SetVideoMode(*run, 0);
  }

  zp::test::TempDir dir;
  zp::IssueTables tables;
  std::unique_ptr<zp::machine::Machine> machine;
  std::unique_ptr<zp::Run> run;
};

// 40 titles of 31 glyphs in two columns and a status line.
void DrawPageText(zp::Run& run) {
  static const uint8_t title[] = "Egy cikk c\xA1me: harmincegy bet\x81.";  // 31 glyphs
  static const uint8_t status[] =
      "ZEPHYRILLON 51  -  1. oldal a 8-b\xA2l          kattints egy c\xA1mre a megnyit\xA0shoz";
  static_assert(sizeof title == 32);
  zp::InvalidateBank(run);
  zp::DrawString(run, status, 0, 0, zp::kTextColour);
  constexpr unsigned kPerColumn = zp::kEntriesPerPage / 2;
  for (uint8_t i = 0; i < zp::kEntriesPerPage; ++i)
    zp::DrawString(run, title, i < kPerColumn ? 3 : 43, uint8_t(3 + i % kPerColumn),
                   zp::kTitleColour);
}

void BM_Memcpy307200(benchmark::State& state) {
  std::vector<uint8_t> from(kBody, 1), to(kBody);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBody);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kBody);
}
BENCHMARK(BM_Memcpy307200);

void BM_RestoreBackground(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) {
    zp::RestoreBackground(*bench.run);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kBody);
}
BENCHMARK(BM_RestoreBackground);

void BM_PageText(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) {
    DrawPageText(*bench.run);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PageText);

// A whole page: background reset, status line and titles.
void BM_WholePage(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) {
    zp::RestoreBackground(*bench.run);
    DrawPageText(*bench.run);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WholePage);

}  // namespace

BENCHMARK_MAIN();
