// The keyboard queue behind the BIOS and DOS key reads.
#include "machine/MachineImpl.h"

namespace zp::machine {

void Machine::PushKey(uint16_t ax) { impl_->keys.push_back(ax); }

// Lets frames pass until a key is queued; -1 once the window is closing.
int Machine::WaitForKey() {
  auto& keys = impl_->keys;
  while (keys.empty()) {
    if (closeRequested_) return -1;
    ++inputPolls_;
    AdvanceToNextFrame();
  }
  const uint16_t key = keys.front();
  keys.pop_front();
  return key;
}

int Machine::BiosReadKey() {
  if (trace_) Trace("int16 ax=0000");
  return WaitForKey();
}

}  // namespace zp::machine
