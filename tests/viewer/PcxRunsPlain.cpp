// The run-length rules written plainly, one pixel at a time.
#include "tests/viewer/PcxRunsPlain.h"

namespace zp {

// Decodes one chunk of run-length codes through a window onto one bank at a time, keeping the
// position and any cut-off run in `s` so that the next call resumes there.
void DrawPcxRunsPlain(const uint8_t* in, const uint8_t* inEnd, PcxDrawState& s,
                      EnterBankFunction enter, void* param) {
  uint8_t* window = s.bank < kPictureBanks ? enter(s.bank, param) : nullptr;
  const auto put = [&](uint8_t value) {
    if (window == nullptr) return;
    window[s.screenOffset] = value;
    // The offset wraps to 0 after 65535: a run of 3 starting there puts one pixel in this bank and
    // two in the next.
    if (++s.screenOffset == 0) {  // past the bank's last byte
      ++s.bank;
      window = s.bank < kPictureBanks ? enter(s.bank, param) : nullptr;
    }
  };
  if (s.bank >= kPictureBanks) {
    s.bank = kPictureBanks;
    s.screenOffset = 0;
  }
  while (in < inEnd) {
    if (s.expecting == PcxExpecting::Value) {
      for (unsigned k = 0; k < s.runCount; ++k) put(*in);
      ++in;
      s.expecting = PcxExpecting::Code;
      continue;
    }
    const uint8_t code = *in++;
    if (code < 0xC0) {
      put(code);
      continue;
    }
    const uint8_t count = (code & 0x3F) == 0 ? 1 : code & 0x3F;
    // The chunk ended on a run code, so its count waits in `s` for the next call's first byte.
    if (in == inEnd) {
      s.runCount = count;
      s.expecting = PcxExpecting::Value;
      break;
    }
    for (unsigned k = 0; k < count; ++k) put(*in);
    ++in;
  }
}

}  // namespace zp
