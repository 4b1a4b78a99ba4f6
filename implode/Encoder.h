// Encoder for the "implode" compressed-stream format, for the issue builder and users.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zp::implode {

enum class LiteralMode : uint8_t { Binary = 0, Ascii = 1 };

// Levels trade speed for size: 1 is the fastest, 9 (the default) makes the
// smallest streams, with a shortest-path parse over the exact bit costs.
inline constexpr unsigned kFastestLevel = 1;
inline constexpr unsigned kSmallestLevel = 9;

// Compresses `input` into one complete stream (header, codes, end code).
// dictionarySize is 1024, 2048 or 4096 and level 1 to 9; any other size or
// level, or a mode other than the two above, throws std::invalid_argument.
std::vector<uint8_t> Implode(std::span<const uint8_t> input, LiteralMode mode,
                             unsigned dictionarySize = 4096, unsigned level = kSmallestLevel);

// The same stream, written piece by piece: memory stays bounded by the
// dictionary and a fixed parse block however long the input is. The output
// does not depend on how the input is split between Write calls.
class ImplodeWriter {
 public:
  // Throws std::invalid_argument like Implode.
  ImplodeWriter(LiteralMode mode, unsigned dictionarySize = 4096, unsigned level = kSmallestLevel);
  ~ImplodeWriter();
  ImplodeWriter(const ImplodeWriter&) = delete;
  ImplodeWriter& operator=(const ImplodeWriter&) = delete;

  // Takes more input; appends the stream bytes that are ready to `out`.
  void Write(std::span<const uint8_t> input, std::vector<uint8_t>& out);
  // Codes the rest of the input and the end code and appends them to `out`.
  // Nothing may be written afterwards.
  void Finish(std::vector<uint8_t>& out);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace zp::implode
