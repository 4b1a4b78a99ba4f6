// Encoder: the public entry points over the parse and writer of
// implode/StreamEncoder.h, with the tree match finder.
#include "implode/Encoder.h"

#include "implode/StreamEncoder.h"

namespace zp::implode {

// Runs one-shot and piecewise compression through the same encoder: Implode builds an
// ImplodeWriter, whose Write and Finish forward to the encoder held in state_.
struct ImplodeWriter::State {
  StreamEncoder<TreeMatchFinder> encoder;
};

ImplodeWriter::ImplodeWriter(LiteralMode mode, unsigned dictionarySize, unsigned level) {
  const unsigned dictBits = DictionaryBits(dictionarySize);
  CheckMode(mode);
  const LevelSettings& settings = Level(level);
  // The window is 64 << dictBits bytes, so 6 bits give 4096.
  state_ = std::make_unique<State>(State{StreamEncoder<TreeMatchFinder>(
      mode, dictBits,
      TreeMatchFinder(64u << dictBits, settings.depth, settings.nice, settings.chains), settings)});
}

// Defaulted here, where State is complete, as unique_ptr needs to delete it.
ImplodeWriter::~ImplodeWriter() = default;

void ImplodeWriter::Write(std::span<const uint8_t> input, std::vector<uint8_t>& out) {
  state_->encoder.Write(input, out);
}

void ImplodeWriter::Finish(std::vector<uint8_t>& out) { state_->encoder.Finish(out); }

std::vector<uint8_t> Implode(std::span<const uint8_t> input, LiteralMode mode,
                             unsigned dictionarySize, unsigned level) {
  ImplodeWriter writer(mode, dictionarySize, level);
  std::vector<uint8_t> out;
  // A binary literal takes 9 bits, hence the extra eighth: 800 input bytes reserve 916.
  out.reserve(input.size() + input.size() / 8 + 16);
  writer.Write(input, out);
  writer.Finish(out);
  return out;
}

}  // namespace zp::implode
