#include "front/display/DisplayWatch.h"

#include <cstring>

#include "base/Fnv1a.h"

namespace zp::front {
namespace {

uint64_t ConsoleHash(const machine::Console& console) {
  uint64_t hash = kFnv1aStart;
  for (int row = 0; row < console.Rows(); ++row) {
    for (int column = 0; column < console.Columns(); ++column) {
      hash = Fnv1aStep(hash, console.CharAt(row, column));
      hash = Fnv1aStep(hash, console.AttributeAt(row, column));
    }
  }
  return hash;
}

// Compares in 8-byte words: the watch runs every frame, and a byte loop over
// 320 KB is a noticeable share of an idle reader's time where memcmp is plain.
bool SameBytes(const uint8_t* a, const uint8_t* b, std::size_t size) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  for (; i < size; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

bool DisplayWatch::Changed(const machine::FrontPanel& machine) {
  if (looked_ && machine.DisplayWrites() == lookedAtWrites_) return false;
  looked_ = true;
  lookedAtWrites_ = machine.DisplayWrites();
  const uint16_t mode = machine.VideoMode();
  bool changed = mode != shownMode_ || machine.DisplayOn() != shownDisplayOn_;
  if (mode == 0x03 || mode == 0x12) {
    const uint64_t hash = ConsoleHash(machine.TextConsole());
    changed = changed || hash != shownConsole_;
    shownConsole_ = hash;
  } else {
    const auto& memory = machine.DisplayMemory();
    const auto& dac = machine.Dac();
    if (shownMemory_.size() != memory.size() ||
        !SameBytes(shownMemory_.data(), memory.data(), memory.size()) ||
        !SameBytes(shownDac_.data(), dac.data(), dac.size())) {
      changed = true;
      shownMemory_.assign(memory.begin(), memory.end());
      shownDac_ = dac;
    }
  }
  shownMode_ = mode;
  shownDisplayOn_ = machine.DisplayOn();
  return changed;
}

}  // namespace zp::front
