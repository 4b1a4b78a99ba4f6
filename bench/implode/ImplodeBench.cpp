// Codec throughput against the reference implementation. Decoding: article
// text, a 640x480 picture and a module, MB/s of output. Encoding: per input
// kind (BenchCorpus.h) and dictionary size, MB/s of input and stream sizes
// of every level of ours and of libstorm's. Before the benchmarks it prints
// the peak heap of a streamed 20 MiB encode at each level, after them a
// table of the encode runs, one row per kind and dictionary, every level
// and libstorm side by side. The repetitions of all benchmarks run in a
// shuffled order, so that a slow spell of the machine does not land on one
// encoder's runs only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BenchCorpus.h"
#include "Fixtures.h"
#include "StormOracle.h"
#include "implode/Decoder.h"
#include "implode/Encoder.h"

namespace zp::implode {
namespace {

using Bytes = std::vector<uint8_t>;

struct Input {
  const char* name;
  Bytes data;
  LiteralMode mode;
};

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = {
      {"article", fixtures::ArticleText(60000), LiteralMode::Ascii},
      {"picture", fixtures::PcxPicture(), LiteralMode::Binary},
      {"module", fixtures::ModuleFile(), LiteralMode::Binary},
  };
  return inputs;
}

// Memory source and sink shared by both implementations' callbacks.
struct Io {
  const uint8_t* in;
  std::size_t inSize;
  std::size_t inPos;
  uint8_t* out;
  std::size_t outCap;
  std::size_t outPos;
};

std::size_t Take(Io& io, uint8_t* buf, std::size_t want) {
  const std::size_t n = std::min(want, io.inSize - io.inPos);
  std::memcpy(buf, io.in + io.inPos, n);
  io.inPos += n;
  return n;
}

void Give(Io& io, const uint8_t* buf, std::size_t n) {
  n = std::min(n, io.outCap - io.outPos);
  std::memcpy(io.out + io.outPos, buf, n);
  io.outPos += n;
}

unsigned OurRead(uint8_t* buf, uint16_t size, void* p) {
  return static_cast<unsigned>(Take(*static_cast<Io*>(p), buf, size));
}
bool OurWrite(const uint8_t* buf, uint16_t size, void* p) {
  Give(*static_cast<Io*>(p), buf, size);
  return true;
}
unsigned int StormRead(char* buf, unsigned int* size, void* p) {
  return static_cast<unsigned int>(
      Take(*static_cast<Io*>(p), reinterpret_cast<uint8_t*>(buf), *size));
}
void StormWrite(char* buf, unsigned int* size, void* p) {
  Give(*static_cast<Io*>(p), reinterpret_cast<uint8_t*>(buf), *size);
}

Bytes ReferenceStream(const Input& in) {
  Bytes s = oracle::StormImplode(in.data, static_cast<unsigned>(in.mode), 4096);
  s.resize(s.size() + 16, 0);  // the reference decoder wants more than 4 bytes at once
  return s;
}

void DecodeOurs(benchmark::State& state, std::size_t which, bool ownStream) {
  const Input& in = Inputs()[which];
  Bytes stream = ownStream ? Implode(in.data, in.mode, 4096) : ReferenceStream(in);
  Bytes out(in.data.size() + 64);
  auto work = std::make_unique<DecoderWorkArea>();
  for (auto _ : state) {
    Io io{stream.data(), stream.size(), 0, out.data(), out.size(), 0};
    const Result r = DecodeStream(OurRead, OurWrite, *work, &io);
    if (r != Result::Ok || io.outPos != in.data.size()) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.data.size()));
}

void DecodeStorm(benchmark::State& state, std::size_t which) {
  const Input& in = Inputs()[which];
  Bytes stream = ReferenceStream(in);
  Bytes out(in.data.size() + 64);
  std::vector<char> work(64 * 1024);
  for (auto _ : state) {
    Io io{stream.data(), stream.size(), 0, out.data(), out.size(), 0};
    const unsigned r = ::explode(StormRead, StormWrite, work.data(), &io);
    if (r != 0 || io.outPos != in.data.size()) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.data.size()));
}

using bench::Kind;
using bench::Kinds;

// level 0: libstorm's encoder.
void EncodeKind(benchmark::State& state, std::size_t which, unsigned dict, unsigned level) {
  const bool ours = level != 0;
  const Kind& kind = Kinds()[which];
  std::size_t largest = 0;
  for (const auto& f : kind.files) largest = std::max(largest, f.size());
  Bytes out(largest * 2 + 1024);
  std::vector<char> work(64 * 1024);
  std::size_t size = 0;
  for (auto _ : state) {
    size = 0;
    for (const Bytes& f : kind.files) {
      if (ours) {
        const Bytes s = Implode(f, kind.mode, dict, level);
        size += s.size();
        benchmark::DoNotOptimize(s.data());
      } else {
        Io io{f.data(), f.size(), 0, out.data(), out.size(), 0};
        unsigned int type = static_cast<unsigned int>(kind.mode), dsize = dict;
        ::implode(StormRead, StormWrite, work.data(), &io, &type, &dsize);
        size += io.outPos;
        benchmark::DoNotOptimize(out.data());
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kind.Total()));
  state.counters["input"] = static_cast<double>(kind.Total());
  state.counters["stream"] = static_cast<double>(size);
}

// Heap bytes in use and their peak, counted by the replaced operator new.
std::atomic<std::size_t> gHeapNow{0};
std::atomic<std::size_t> gHeapPeak{0};

void ReportStreamingPeak(unsigned level) {
  const Kind& mixed = Kinds().back();
  const Bytes& data = mixed.files.front();
  std::vector<uint8_t> out;
  out.reserve(64 * 1024 * 4);
  gHeapPeak = gHeapNow.load();
  const std::size_t before = gHeapNow;
  std::size_t stream = 0;
  {
    ImplodeWriter writer(LiteralMode::Binary, 4096, level);
    for (std::size_t at = 0; at < data.size(); at += 64 * 1024) {
      writer.Write(std::span(data).subspan(at, std::min<std::size_t>(64 * 1024, data.size() - at)),
                   out);
      stream += out.size();
      out.clear();
    }
    writer.Finish(out);
    stream += out.size();
  }
  std::printf(
      "Streamed encode of %zu bytes (64 KiB pieces, 4096 dictionary) at level %u: %zu bytes, peak "
      "heap %.2f MiB\n",
      data.size(), level, stream, static_cast<double>(gHeapPeak - before) / (1024.0 * 1024.0));
}

// Encode figures are the fastest of `repetitions` runs.
void Register(int repetitions) {
  for (std::size_t i = 0; i < Inputs().size(); ++i) {
    const std::string n = Inputs()[i].name;
    benchmark::RegisterBenchmark(("Decode/ours/" + n).c_str(), DecodeOurs, i, false);
    benchmark::RegisterBenchmark(("Decode/ours_own_stream/" + n).c_str(), DecodeOurs, i, true);
    benchmark::RegisterBenchmark(("Decode/reference/" + n).c_str(), DecodeStorm, i);
  }
  for (std::size_t i = 0; i < Kinds().size(); ++i) {
    for (unsigned dict : {1024u, 2048u, 4096u}) {
      const std::string n = Kinds()[i].name + "/" + std::to_string(dict);
      // The fastest of the runs: the figure least disturbed by whatever
      // else the machine is doing.
      for (unsigned level = 0; level <= kSmallestLevel; ++level)
        benchmark::RegisterBenchmark(
            ("Encode/" + n + "/" + (level == 0 ? "libstorm" : "level" + std::to_string(level)))
                .c_str(),
            EncodeKind, i, dict, level)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(repetitions)
            ->ComputeStatistics(
                "min",
                [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
            ->ReportAggregatesOnly(true);
    }
  }
}

}  // namespace
}  // namespace zp::implode

// Kept out of line: inlined into callers, GCC would pair the malloc and free
// inside them with new and delete expressions and warn about a mismatch.
[[gnu::noinline]] void* operator new(std::size_t n) {
  void* p = std::malloc(n + 16);
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  const std::size_t now = zp::implode::gHeapNow += n;
  std::size_t peak = zp::implode::gHeapPeak;
  while (now > peak && !zp::implode::gHeapPeak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(p) + 16;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  char* base = static_cast<char*>(p) - 16;
  zp::implode::gHeapNow -= *reinterpret_cast<std::size_t*>(base);
  std::free(base);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace zp::implode {
namespace {

// Prints the usual console lines and, at the end, the encode runs side by
// side: per kind and dictionary, MB/s of input and stream bytes of every
// level and of libstorm, then level 1 against libstorm (speed ratio, its
// stream size in per cent of libstorm's), and a row of totals.
class SideBySideReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name = r.run_name.function_name;
      if (name.rfind("Encode/", 0) != 0 || r.error_occurred) continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "min") continue;
      const std::size_t slash = name.rfind('/');
      const std::string encoder = name.substr(slash + 1);
      const unsigned column =
          encoder == "libstorm" ? 0u : static_cast<unsigned>(std::stoul(encoder.substr(5)));
      const auto counter = [&r](const char* key) {
        const auto it = r.counters.find(key);
        return it == r.counters.end() ? 0.0 : static_cast<double>(it->second);
      };
      const double seconds = r.GetAdjustedRealTime() / 1e3;  // the encode runs report milliseconds
      entries_[name.substr(7, slash - 7)][column] =
          Side{counter("input"), seconds, counter("stream")};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Rows in the order of `kinds`, those that ran.
  void PrintTable(const std::vector<std::string>& kinds) const {
    if (entries_.empty()) return;
    std::printf("\nencode: MB/s and stream bytes (the fastest of the repetitions)\n%-19s",
                "kind/dict");
    for (unsigned c = 1; c <= kSmallestLevel; ++c) std::printf(" %6s%-2u %8s", "L", c, "bytes");
    std::printf(" %8s %8s %7s %7s\n", "libstorm", "bytes", "L1 x", "L1 %");
    Row total{};
    for (const std::string& k : kinds) {
      const auto it = entries_.find(k);
      if (it == entries_.end()) continue;
      PrintRow(k, it->second);
      for (unsigned c = 0; c <= kSmallestLevel; ++c) {
        total[c].input += it->second[c].input;
        total[c].seconds += it->second[c].seconds;
        total[c].stream += it->second[c].stream;
      }
    }
    PrintRow("total", total);
  }

 private:
  struct Side {
    double input = 0;
    double seconds = 0;
    double stream = 0;
    double Rate() const { return seconds > 0 ? input / seconds / 1e6 : 0.0; }
  };
  using Row = std::array<Side, kSmallestLevel + 1>;  // libstorm, then the levels

  static void PrintRow(const std::string& name, const Row& row) {
    std::printf("%-19s", name.c_str());
    for (unsigned c = 1; c <= kSmallestLevel; ++c)
      std::printf(" %8.1f %8.0f", row[c].Rate(), row[c].stream);
    std::printf(" %8.1f %8.0f %7.2f %7.2f\n", row[0].Rate(), row[0].stream,
                row[0].Rate() > 0 ? row[1].Rate() / row[0].Rate() : 0.0,
                row[0].stream > 0 ? 100.0 * row[1].stream / row[0].stream : 0.0);
  }

  std::map<std::string, Row> entries_;
};

// The encode rows, kind by kind and dictionary by dictionary.
std::vector<std::string> EncodeRows() {
  std::vector<std::string> rows;
  for (const Kind& k : Kinds())
    for (unsigned dict : {1024u, 2048u, 4096u}) rows.push_back(k.name + "/" + std::to_string(dict));
  return rows;
}

}  // namespace
}  // namespace zp::implode

int main(int argc, char** argv) {
  if (!std::getenv("ZP_NO_PEAK_HEAP"))
    for (unsigned level = zp::implode::kFastestLevel; level <= zp::implode::kSmallestLevel; ++level)
      zp::implode::ReportStreamingPeak(level);
  // Shuffled repetitions unless the command line says otherwise; five of
  // each encode unless ZP_ENCODE_REPETITIONS says how many.
  const char* repetitions = std::getenv("ZP_ENCODE_REPETITIONS");
  zp::implode::Register(repetitions ? std::max(1, std::atoi(repetitions)) : 5);
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  if (std::none_of(args.begin(), args.end(), [](const char* a) {
        return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0;
      }))
    args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  zp::implode::SideBySideReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable(zp::implode::EncodeRows());
  benchmark::Shutdown();
  return 0;
}
