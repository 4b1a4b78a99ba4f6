// Codec throughput against the reference implementation on article text, a
// 640x480 picture and a module: decode MB/s of output, encode MB/s of input
// and stream sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "Fixtures.h"
#include "StormOracle.h"
#include "implode/Decoder.h"
#include "implode/Encoder.h"

extern "C" {
unsigned int implode(unsigned int (*read_buf)(char* buf, unsigned int* size, void* param),
                     void (*write_buf)(char* buf, unsigned int* size, void* param),
                     char* work_buf, void* param, unsigned int* type, unsigned int* dsize);
unsigned int explode(unsigned int (*read_buf)(char* buf, unsigned int* size, void* param),
                     void (*write_buf)(char* buf, unsigned int* size, void* param),
                     char* work_buf, void* param);
}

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

unsigned OurRead(uint8_t* buf, uint16_t& size, void* p) {
  return static_cast<unsigned>(Take(*static_cast<Io*>(p), buf, size));
}
void OurWrite(const uint8_t* buf, uint16_t& size, void* p) { Give(*static_cast<Io*>(p), buf, size); }
unsigned int StormRead(char* buf, unsigned int* size, void* p) {
  return static_cast<unsigned int>(Take(*static_cast<Io*>(p), reinterpret_cast<uint8_t*>(buf), *size));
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
    const uint16_t r = DecodeStream(OurRead, OurWrite, *work, &io);
    if (r != kDecodeOk || io.outPos != in.data.size()) state.SkipWithError("decode failed");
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

void EncodeOurs(benchmark::State& state, std::size_t which) {
  const Input& in = Inputs()[which];
  std::size_t size = 0;
  for (auto _ : state) {
    Bytes s = Implode(in.data, in.mode, 4096);
    size = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.data.size()));
  state.counters["input"] = static_cast<double>(in.data.size());
  state.counters["stream"] = static_cast<double>(size);
  state.counters["vs_ref_%"] = 100.0 * static_cast<double>(size) /
                               static_cast<double>(ReferenceStream(in).size() - 16);
}

void EncodeStorm(benchmark::State& state, std::size_t which) {
  const Input& in = Inputs()[which];
  Bytes out(in.data.size() * 2 + 1024);
  std::vector<char> work(64 * 1024);
  std::size_t size = 0;
  for (auto _ : state) {
    Io io{in.data.data(), in.data.size(), 0, out.data(), out.size(), 0};
    unsigned int type = static_cast<unsigned int>(in.mode), dsize = 4096;
    ::implode(StormRead, StormWrite, work.data(), &io, &type, &dsize);
    size = io.outPos;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.data.size()));
  state.counters["input"] = static_cast<double>(in.data.size());
  state.counters["stream"] = static_cast<double>(size);
}

void Register() {
  for (std::size_t i = 0; i < Inputs().size(); ++i) {
    const std::string n = Inputs()[i].name;
    benchmark::RegisterBenchmark(("Decode/ours/" + n).c_str(), DecodeOurs, i, false);
    benchmark::RegisterBenchmark(("Decode/ours_own_stream/" + n).c_str(), DecodeOurs, i, true);
    benchmark::RegisterBenchmark(("Decode/reference/" + n).c_str(), DecodeStorm, i);
  }
  for (std::size_t i = 0; i < Inputs().size(); ++i) {
    const std::string n = Inputs()[i].name;
    benchmark::RegisterBenchmark(("Encode/ours/" + n).c_str(), EncodeOurs, i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Encode/reference/" + n).c_str(), EncodeStorm, i)->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace zp::implode

int main(int argc, char** argv) {
  zp::implode::Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
