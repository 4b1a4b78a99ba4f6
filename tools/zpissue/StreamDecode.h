// Decoding one compressed stream without holding its output: the decoded
// bytes go to an output stream as the decoder hands them over, or are only
// counted.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <span>

#include "implode/Decoder.h"

namespace zp::issue {

struct StreamOutcome {
  implode::Result result = implode::Result::Ok;
  uint64_t decodedBytes = 0;  // bytes handed over by the decoder
  bool inputFailed = false;   // a read of the input failed (not its end)
  bool outputFailed = false;  // a write to `out` failed; the decoding went on
};

// The stream at the start of `in`, read as the decoder asks for it; bytes
// behind the stream's end code are not looked at. `out` may be null.
StreamOutcome DecodeToStream(std::istream& in, std::ostream* out);
StreamOutcome DecodeToStream(std::span<const uint8_t> in, std::ostream* out);

}  // namespace zp::issue
