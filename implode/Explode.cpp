// Explode: DecodeStream from memory into memory.
#include <memory>

#include "implode/Decoder.h"
#include "implode/MemoryInput.h"

namespace zp::implode {
namespace {

// Decodes through callbacks that share one MemoryStreams via param: ReadMemory draws on the input,
// WriteMemory appends to the caller's vector.
struct MemoryStreams {
  MemoryInput input;
  std::vector<uint8_t>* output = nullptr;
  std::size_t limit = 0;
};

unsigned ReadMemory(uint8_t* buffer, uint16_t size, void* param) {
  return static_cast<MemoryStreams*>(param)->input.Read(buffer, size);
}

bool WriteMemory(const uint8_t* buffer, uint16_t size, void* param) {
  auto& m = *static_cast<MemoryStreams*>(param);
  // The subtraction cannot wrap, as output starts empty and stays within limit. With limit 5000
  // and 4096 held, 905 more are refused whole.
  if (size > m.limit - m.output->size()) return false;
  m.output->insert(m.output->end(), buffer, buffer + size);
  return true;
}

}  // namespace

Result Explode(std::span<const uint8_t> stream, std::vector<uint8_t>& output, std::size_t limit) {
  output.clear();
  MemoryStreams m{{stream}, &output, limit};
  // About 35 KB, so kept off the stack.
  auto work = std::make_unique<DecoderWorkArea>();
  return DecodeStream(ReadMemory, WriteMemory, *work, &m);
}

}  // namespace zp::implode
