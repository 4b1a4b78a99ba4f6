// The keyboard queue behind the BIOS and DOS key reads, filled by the front.
#include "machine/FrontPanel.h"
#include "machine/MachineImpl.h"

namespace zp::machine {

void FrontPanel::PushKey(uint16_t ax) { machine_.impl_->keys.push_back({ax, false}); }

void FrontPanel::PushReaderKey(uint16_t ax) { machine_.impl_->keys.push_back({ax, true}); }

// Lets frames pass until a key is queued (the reader's convenience keys are
// passed over unless `readerKeysToo`); -1 once the window is closing.
int Machine::WaitForKey(bool readerKeysToo) {
  auto& keys = impl_->keys;
  for (;;) {
    while (!readerKeysToo && !keys.empty() && keys.front().readerOnly) keys.pop_front();
    if (!keys.empty()) break;
    if (closeRequested_) return -1;
    ++inputPolls_;
    AdvanceToNextFrame();
  }
  const uint16_t key = keys.front().ax;
  keys.pop_front();
  return key;
}

int Machine::BiosReadKey() {
  if (trace_) Trace("int16 ax=0000");
  return WaitForKey(true);
}

int Machine::TakeKey() {
  auto& keys = impl_->keys;
  if (keys.empty()) return -1;
  const uint16_t key = keys.front().ax;
  keys.pop_front();
  if (trace_) Trace("int16 ax=0100 -> " + Hex(key, 4));
  return key;
}

}  // namespace zp::machine
