// In-memory convenience over DecodeStream.
#include <algorithm>
#include <cstring>
#include <memory>

#include "implode/Decoder.h"
#include "implode/Encoder.h"

namespace zp::implode {
namespace {

struct MemoryStreams {
  std::span<const uint8_t> input;
  std::size_t readPos = 0;
  std::vector<uint8_t>* output = nullptr;
};

unsigned ReadMemory(uint8_t* buffer, uint16_t& size, void* param) {
  auto& m = *static_cast<MemoryStreams*>(param);
  const std::size_t n = std::min<std::size_t>(size, m.input.size() - m.readPos);
  if (n > 0) std::memcpy(buffer, m.input.data() + m.readPos, n);
  m.readPos += n;
  return static_cast<unsigned>(n);
}

void WriteMemory(const uint8_t* buffer, uint16_t& size, void* param) {
  auto& m = *static_cast<MemoryStreams*>(param);
  m.output->insert(m.output->end(), buffer, buffer + size);
}

}  // namespace

uint16_t Explode(std::span<const uint8_t> stream, std::vector<uint8_t>& output) {
  output.clear();
  MemoryStreams m{stream, 0, &output};
  auto work = std::make_unique<DecoderWorkArea>();
  return DecodeStream(ReadMemory, WriteMemory, *work, &m);
}

}  // namespace zp::implode
