// Feeds arbitrary bytes to the decoder through callbacks that check every
// buffer they are handed. The first input byte picks the read piece size so
// short reads are covered too. A stream that decodes OK is re-encoded and
// must decode to the same output again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "implode/Decoder.h"
#include "implode/Encoder.h"

namespace {

struct Io {
  const uint8_t* data;
  std::size_t size;
  std::size_t pos;
  std::size_t piece;
  std::vector<uint8_t> output;
  bool wrote = false;
  bool readAfterEnd = false;
};

unsigned Read(uint8_t* buffer, uint16_t size, void* param) {
  auto& io = *static_cast<Io*>(param);
  if (size != 2048) std::abort();
  std::size_t n = io.size - io.pos;
  if (n > io.piece) n = io.piece;
  if (n > size) n = size;
  // Touch both ends of the buffer the decoder offered, so ASan checks it.
  buffer[0] = 0x5A;
  buffer[size - 1] = 0x5A;
  std::memcpy(buffer, io.data + io.pos, n);
  io.pos += n;
  return static_cast<unsigned>(n);
}

bool Write(const uint8_t* buffer, uint16_t size, void* param) {
  auto& io = *static_cast<Io*>(param);
  if (size == 0 || size > 8192) std::abort();
  io.wrote = true;
  io.output.insert(io.output.end(), buffer, buffer + size);
  if (io.output.size() > (std::size_t{64} << 20)) std::abort();  // runaway output
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::size_t kPieces[] = {2048, 1, 3, 64, 1000};
  Io io{data + 1, size - 1, 0, kPieces[data[0] % 5], {}};
  auto work = std::make_unique<zp::implode::DecoderWorkArea>();
  const zp::implode::Result result = zp::implode::DecodeStream(Read, Write, *work, &io);
  if (result != zp::implode::Result::Ok || io.output.size() > 2048) return 0;
  // A valid stream: our encoder must round-trip what it decoded to.
  const auto mode = io.size > 0 && io.data[0] == 1 ? zp::implode::LiteralMode::Ascii
                                                   : zp::implode::LiteralMode::Binary;
  const std::vector<uint8_t> again = zp::implode::Implode(io.output, mode, 4096);
  std::vector<uint8_t> decoded;
  if (zp::implode::Explode(again, decoded) != zp::implode::Result::Ok || decoded != io.output) {
    std::abort();
  }
  return 0;
}
