// WAV output of the module player.
#include "front/headless/Wav.h"

#include <vector>

namespace zp::headless {
namespace {

void Put32(std::ofstream& out, uint32_t v) {
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 24)};
  out.write(bytes, 4);
}

void Put16(std::ofstream& out, uint16_t v) {
  const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}

void Header(std::ofstream& out, uint32_t dataBytes) {
  out.write("RIFF", 4);
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 2);
  Put32(out, machine::kAudioRate);
  Put32(out, machine::kAudioRate * 4);
  Put16(out, 4);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
}

}  // namespace

bool WavWriter::Open(const std::filesystem::path& path) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return false;
  Header(out_, 0);
  frames_ = 0;
  return static_cast<bool>(out_);
}

void WavWriter::CatchUp(machine::Machine& machine) {
  if (!out_.is_open()) return;
  const uint64_t due = machine.NowNs() * machine::kAudioRate / 1'000'000'000ull;
  // A WAV file holds at most 4 GB of samples.
  constexpr uint64_t kMaxFrames = (0xFFFFFFFFull - 36) / 4;
  std::vector<int16_t> buffer;
  while (frames_ < due && frames_ < kMaxFrames) {
    const std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(due - frames_, 4800));
    buffer.assign(count * 2, 0);
    machine.Player().Render(buffer.data(), count);
    for (int16_t sample : buffer) {
      const char bytes[2] = {static_cast<char>(sample & 0xFF), static_cast<char>((sample >> 8) & 0xFF)};
      out_.write(bytes, 2);
    }
    frames_ += count;
  }
}

bool WavWriter::Close() {
  if (!out_.is_open()) return true;
  out_.seekp(0);
  Header(out_, static_cast<uint32_t>(frames_ * 4));
  out_.close();
  return !out_.fail();
}

}  // namespace zp::headless
