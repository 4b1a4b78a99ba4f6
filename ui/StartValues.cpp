#include "ui/StartValues.h"

#include <cstring>

#include "base/Run.h"
#include "ui/Input.h"

namespace zp {
namespace {

constexpr char kStatusLineText[] = "ZEPHYRILLON #51            page 01/08";

}  // namespace

void SetUiStartValues(Run& run) {
  static_assert(sizeof(kStatusLineText) == 38);
  std::memcpy(run.ui.statusLine.data(), kStatusLineText, sizeof(kStatusLineText));
  run.ui.readerStatusText.fill(' ');
  std::memcpy(run.ui.readerStatusText.data() + 41, "00/00", 5);
  run.ui.readerStatusText[46] = 0x00;
  run.ui.pointerShape = &NormalPointer;
}

}  // namespace zp
