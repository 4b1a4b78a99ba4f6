/*
 * Feeds a decoder from a stream or from memory and passes its output on, counting the bytes. Both
 * entry points fill a Streams record, which Decode hands to the decoder as the callbacks' `param`;
 * the callbacks note failures in its outcome.
 */
#include "tools/zpissue/StreamDecode.h"

#include <memory>

#include "implode/Decoder.h"
#include "implode/MemoryInput.h"

namespace zp::issue {
namespace {

struct Streams {
  std::istream* file = nullptr;  // the input, when it is a stream ...
  implode::MemoryInput memory;   // ... or else these bytes
  std::ostream* out = nullptr;
  StreamOutcome outcome;
};

unsigned ReadInput(uint8_t* buffer, uint16_t size, void* param) {
  auto& s = *static_cast<Streams*>(param);
  if (s.file) {
    if (!*s.file) return 0;
    s.file->read(reinterpret_cast<char*>(buffer), size);
    // Reaching the end sets only the eof and fail bits, so a short last block is not reported as a
    // failed input.
    if (s.file->bad()) s.outcome.inputFailed = true;
    return static_cast<unsigned>(s.file->gcount());
  }
  return s.memory.Read(buffer, size);
}

bool WriteOutput(const uint8_t* buffer, uint16_t size, void* param) {
  auto& s = *static_cast<Streams*>(param);
  s.outcome.decodedBytes += size;
  // Returns true even after a failed write, so decoding continues and decodedBytes still covers
  // the whole output.
  if (!s.out || s.outcome.outputFailed) return true;
  if (!s.out->write(reinterpret_cast<const char*>(buffer), size)) s.outcome.outputFailed = true;
  return true;
}

StreamOutcome Decode(Streams& s) {
  auto work = std::make_unique<implode::DecoderWorkArea>();
  s.outcome.result = implode::DecodeStream(ReadInput, WriteOutput, *work, &s);
  // Buffered bytes may fail only when flushed, so success is settled here.
  if (s.out && !s.outcome.outputFailed && !s.out->flush()) s.outcome.outputFailed = true;
  return s.outcome;
}

}  // namespace

StreamOutcome DecodeToStream(std::istream& in, std::ostream* out) {
  Streams s;
  s.file = &in;
  s.out = out;
  return Decode(s);
}

StreamOutcome DecodeToStream(std::span<const uint8_t> in, std::ostream* out) {
  Streams s;
  s.memory.bytes = in;
  s.out = out;
  return Decode(s);
}

}  // namespace zp::issue
