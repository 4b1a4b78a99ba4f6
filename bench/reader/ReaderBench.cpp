// Opening an article page (clear, status line, twenty lines, two inline
// pictures decoded and drawn) and showing a 640x480 picture (decoded and
// drawn, no fades), against the plain decoding of the same picture stream.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/Extraction.h"
#include "tests/common/HandMadeIssueRun.h"
#include "ui/ArticleReader.h"
#include "ui/PictureViewer.h"

namespace zp::test {
namespace {

// A picture with smooth areas, texture and noise, as photographs give.
std::vector<uint8_t> PhotoPixels() {
  // The fixed seed gives the same picture in every run. The top 160 rows are flat bands ten rows
  // high, 0x20 to 0x2F; the corner right of 400 and below 300 is flat 0x10; the rest is a diagonal
  // gradient with noise of 0 to 2.
  std::vector<uint8_t> pixels(640 * 480);
  uint32_t seed = 12345;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int noise = static_cast<int>((seed >> 16) % 3);
      // The mask clears bit 6 and keeps the value within a byte: x = 300, y = 200 without noise
      // gives 100 + 100 = 0xC8, stored as 0x88.
      int v = y < 160 ? 0x20 + y / 10 : (x / 3 + y / 2 + noise) & 0xBF;
      if (x > 400 && y > 300) v = 0x10;
      pixels[y * 640 + x] = static_cast<uint8_t>(v);
    }
  }
  return pixels;
}

// A drawing: flat areas and long runs.
std::vector<uint8_t> DrawingPixels() {
  std::vector<uint8_t> pixels(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Cells are 80 by 60 pixels and numbered 0 to 4 along the diagonals. At the centre (320,
      // 240) the cell is (4 + 4) % 5 = 3, and being inside the disc of radius 141 it becomes 0xE3;
      // outside the disc the values are 0x20 to 0x44.
      const int cell = (x / 80 + y / 60) % 5;
      pixels[y * 640 + x] = static_cast<uint8_t>(
          ((x - 320) * (x - 320) + (y - 240) * (y - 240) < 20000) ? 0xE0 + cell : 0x20 + cell * 9);
    }
  }
  return pixels;
}

struct BenchIssue {
  HandMadeIssueRun rig;
  const ContentsEntry* article = nullptr;
  uint32_t picture = 0;  // photo-like
  uint32_t drawing = 0;
  uint32_t given = 0;  // the PCX file named by ZP51_BENCH_PCX, or the photo

  // Adds all streams and the entry first, then builds the rig, and only then uses rig.run. Text
  // decoding and the page table are done here once, so they stay out of the timed loops.
  BenchIssue() {
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i) {
      lines.push_back(
          "Egy sor az \x02"
          "igazi\x01 cikkb\x94l, amely " +
          std::to_string(i) + ". helyen \xA0ll a lapon, hetvenvalah\xA0ny bet\x81vel.");
    }
    // The literal is split because A and B are hex digits and would otherwise be read as part of
    // the \xFD escape.
    lines[1] = std::string(24, ' ') +
               "\xFD"
               "A";
    lines[10] = std::string(40, ' ') +
                "\xFD"
                "B";
    const uint32_t text = rig.AddStream(ArticleText(lines), true);
    std::vector<uint8_t> a(160 * 100), b(120 * 90);
    // The first picture has no equal neighbours within a row, the second has runs of three, so the
    // two compress differently.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(i * 7 % 251);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i / 3 % 200);
    const uint32_t pa = rig.AddStream(MakeCel(160, 100, a), false);
    const uint32_t pb = rig.AddStream(MakeCel(120, 90, b), false);
    rig.tables.inlinePictures = {{pa, 0}, {pb, 0}};
    article = &rig.SetEntry(0, ItemKind::Article, "BENCH", text, 1);
    std::vector<uint8_t> colours(768);
    // 256 palette entries of three bytes; the cast wraps, so entry 85 is 255, 0, 1.
    for (int i = 0; i < 768; ++i) colours[i] = static_cast<uint8_t>(i);
    picture = rig.AddStream(MakePcx(640, 480, PhotoPixels(), colours, 479, 480), false);
    drawing = rig.AddStream(MakePcx(640, 480, DrawingPixels(), colours, 479, 480), false);
    given = picture;
    if (const char* path = std::getenv("ZP51_BENCH_PCX")) {
      std::ifstream file(path, std::ios::binary);
      const std::vector<uint8_t> pcx{std::istreambuf_iterator<char>(file), {}};
      // An unreadable or empty file leaves the photo in place.
      if (!pcx.empty()) given = rig.AddStream(pcx, false);
    }
    rig.Build(/*sound=*/false);
    Run& run = *rig.run;
    run.ui.openArticleEntry = article;
    DecodeArticleText(run, article->offset, article->pictureRef != 0);
    SetReaderTitle(run);
    BuildPageTable(run);
  }
};

void BM_OpenArticlePage(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count; each
  // call builds a fresh issue, outside the timing.
  BenchIssue issue;
  Run& run = *issue.rig.run;
  for (auto _ : state) {
    ClearReaderScreen(run);
    DrawReaderPage(run);
    // Makes the compiler treat the memory written so far as observed, so that it can't drop the
    // drawing's stores.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OpenArticlePage)->Unit(benchmark::kMillisecond);

// Argument 0: the photo-like picture, 1: the drawing, 2: a PCX file named
// by the environment variable ZP51_BENCH_PCX (the photo without it).
uint32_t PictureOf(const BenchIssue& issue, const benchmark::State& state) {
  switch (state.range(0)) {
    case 0: return issue.picture;
    case 1: return issue.drawing;
    default: return issue.given;
  }
}

void BM_ShowPictureDecodeAndDraw(benchmark::State& state) {
  BenchIssue issue;
  Run& run = *issue.rig.run;
  const uint32_t offset = PictureOf(issue, state);
  for (auto _ : state) {
    DrawPicture(run, offset);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShowPictureDecodeAndDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

bool DiscardChunk(const uint8_t* chunk, uint16_t size, void* param) {
  benchmark::DoNotOptimize(chunk);
  *static_cast<std::size_t*>(param) += size;
  return true;
}

// The decoder hands one pointer to both callbacks, so this carries what each needs: the run to
// read from and the count of bytes written.
struct PlainDecode {
  Run* run;
  std::size_t bytes;
};

unsigned ReadThrough(uint8_t* buffer, uint16_t size, void* param) {
  return ReadArchive(buffer, size, static_cast<PlainDecode*>(param)->run);
}

bool CountChunk(const uint8_t* chunk, uint16_t size, void* param) {
  // DiscardChunk casts its parameter to a size_t pointer, so it must get the address of the
  // counter, not of the struct.
  return DiscardChunk(chunk, size, &static_cast<PlainDecode*>(param)->bytes);
}

void BM_PlainDecodeOfThePicture(benchmark::State& state) {
  BenchIssue issue;
  Run& run = *issue.rig.run;
  PlainDecode plain{&run, 0};
  const uint32_t offset = PictureOf(issue, state);
  for (auto _ : state) {
    // Each pass decodes from the stream's start again, so the archive is reopened at the offset
    // and closed after every decode.
    OpenArchiveAt(run, offset);
    if (implode::DecodeStream(ReadThrough, CountChunk, run.archive.decoderWorkArea, &plain) !=
        implode::Result::Ok) {
      state.SkipWithError("decoding failed");
    }
    CloseArchive(run);
  }
  // The count runs on over all passes, so dividing gives the decoded size of one: three passes of
  // 100,000 bytes count 300,000 and report 100,000.
  state.counters["bytes"] =
      static_cast<double>(plain.bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainDecodeOfThePicture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zp::test

BENCHMARK_MAIN();
