// Explode: DecodeStream from memory into memory.
#include <algorithm>
#include <cstring>
#include <memory>

#include "implode/Decoder.h"

namespace zp::implode {
namespace {

struct MemoryStreams {
  std::span<const uint8_t> input;
  std::size_t readPos = 0;
  std::vector<uint8_t>* output = nullptr;
  std::size_t limit = 0;
};

unsigned ReadMemory(uint8_t* buffer, uint16_t size, void* param) {
  auto& m = *static_cast<MemoryStreams*>(param);
  const std::size_t n = std::min<std::size_t>(size, m.input.size() - m.readPos);
  if (n > 0) std::memcpy(buffer, m.input.data() + m.readPos, n);
  m.readPos += n;
  return static_cast<unsigned>(n);
}

bool WriteMemory(const uint8_t* buffer, uint16_t size, void* param) {
  auto& m = *static_cast<MemoryStreams*>(param);
  if (size > m.limit - m.output->size()) return false;
  m.output->insert(m.output->end(), buffer, buffer + size);
  return true;
}

}  // namespace

Result Explode(std::span<const uint8_t> stream, std::vector<uint8_t>& output, std::size_t limit) {
  output.clear();
  MemoryStreams m{stream, 0, &output, limit};
  auto work = std::make_unique<DecoderWorkArea>();
  return DecodeStream(ReadMemory, WriteMemory, *work, &m);
}

}  // namespace zp::implode
