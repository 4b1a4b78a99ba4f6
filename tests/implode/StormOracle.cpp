#include "StormOracle.h"

#include <algorithm>
#include <cstring>

namespace zp::implode::oracle {
namespace {

// Larger than either routine documents: the decoder writes past its
// documented work size.
constexpr std::size_t kWorkSize = 64 * 1024;

struct Io {
  std::span<const uint8_t> input;
  std::size_t pos = 0;
  std::vector<uint8_t>* output;
};

unsigned int ReadBuf(char* buf, unsigned int* size, void* param) {
  auto& io = *static_cast<Io*>(param);
  const std::size_t n = std::min<std::size_t>(*size, io.input.size() - io.pos);
  if (n > 0) std::memcpy(buf, io.input.data() + io.pos, n);
  io.pos += n;
  return static_cast<unsigned int>(n);
}

void WriteBuf(char* buf, unsigned int* size, void* param) {
  auto& io = *static_cast<Io*>(param);
  io.output->insert(io.output->end(), reinterpret_cast<uint8_t*>(buf),
                    reinterpret_cast<uint8_t*>(buf) + *size);
}

}  // namespace

std::vector<uint8_t> StormImplode(std::span<const uint8_t> input, unsigned type,
                                  unsigned dictionarySize) {
  std::vector<uint8_t> out;
  std::vector<char> work(kWorkSize);
  Io io{input, 0, &out};
  unsigned int t = type, d = dictionarySize;
  ::implode(ReadBuf, WriteBuf, work.data(), &io, &t, &d);
  return out;
}

unsigned StormExplode(std::span<const uint8_t> stream, std::vector<uint8_t>& output) {
  output.clear();
  // It refuses a first read of four bytes or fewer; zero bytes after the end
  // code are never looked at.
  std::vector<uint8_t> padded(stream.begin(), stream.end());
  padded.resize(padded.size() + 16, 0);
  std::vector<char> work(kWorkSize);
  Io io{padded, 0, &output};
  return ::explode(ReadBuf, WriteBuf, work.data(), &io);
}

}  // namespace zp::implode::oracle
