// WAV output of the module player.
#include "front/headless/Wav.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "machine/LittleEndian.h"

namespace zp::headless {
namespace {

// Writes the machine's music as a 16-bit stereo WAV file that follows virtual time. Open puts down
// a header with a data size of zero, CatchUp appends the samples due by the machine's clock, and
// Close rewrites the header with the real size before the file is committed. frames_, the number
// of stereo frames rendered since Open, ties these steps together.
constexpr std::size_t kHeaderSize = 44;

using machine::WriteLe16;
using machine::WriteLe32;

std::array<uint8_t, kHeaderSize> Header(uint32_t dataBytes) {
  std::array<uint8_t, kHeaderSize> h{};
  std::copy_n("RIFF", 4, h.begin());
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  WriteLe32(h, 4, 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h.begin() + 8);
  WriteLe32(h, 16, 16);
  WriteLe16(h, 20, 1);  // PCM
  WriteLe16(h, 22, 2);
  WriteLe32(h, 24, machine::kAudioRate);
  // Bytes per second: two channels of two bytes make 4 bytes a frame.
  WriteLe32(h, 28, machine::kAudioRate * 4);
  WriteLe16(h, 32, 4);
  WriteLe16(h, 34, 16);
  std::copy_n("data", 4, h.begin() + 36);
  WriteLe32(h, 40, dataBytes);
  return h;
}

bool Put(machine::FileBesideName& file, const uint8_t* bytes, std::size_t size) {
  const auto put = file.Write(bytes, size);
  return put && *put == size;
}

}  // namespace

bool WavWriter::Open(const std::filesystem::path& path) {
  frames_ = 0;
  if (!file_.Create(path)) return false;
  const auto header = Header(0);
  return Put(file_, header.data(), header.size());
}

void WavWriter::CatchUp(machine::FrontPanel& machine) {
  if (!file_.IsOpen()) return;
  // Worked out from the total time, not from the step since the last call, so rounding does not
  // add up. At 48,000 Hz, 20 ms gives 960 frames.
  const uint64_t due = machine.NowNs() * machine::kAudioRate / 1'000'000'000ull;
  // A WAV file holds at most 4 GB of samples.
  constexpr uint64_t kMaxFrames = (0xFFFFFFFFull - 36) / 4;
  std::vector<int16_t> buffer;
  std::vector<uint8_t> bytes;
  while (frames_ < due && frames_ < kMaxFrames) {
    const std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(due - frames_, 4800));
    buffer.assign(count * 2, 0);
    machine.RenderAudio(buffer.data(), count);
    bytes.resize(buffer.size() * 2);
    for (std::size_t i = 0; i < buffer.size(); ++i)
      WriteLe16(bytes, 2 * i, static_cast<uint16_t>(buffer[i]));
    Put(file_, bytes.data(), bytes.size());  // a failed write fails the file
    frames_ += count;
  }
}

bool WavWriter::Close() {
  if (!file_.IsOpen()) return true;
  // The sizes go into the header, then the whole file takes its name.
  const auto header = Header(static_cast<uint32_t>(frames_ * 4));
  // Writes at offset 0, over the header that Open put there.
  if (::pwrite(file_.Descriptor(), header.data(), header.size(), 0) !=
      static_cast<ssize_t>(header.size()))
    file_.Fail();
  return file_.Commit();
}

}  // namespace zp::headless
