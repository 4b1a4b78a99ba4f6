/*
 * Writes the initial texts and pointer shape straight into `run.ui`, replacing what stood there.
 */
#include "ui/StartValues.h"

#include <cstring>

#include "base/Run.h"
#include "ui/Input.h"
#include "ui/ScreenLayout.h"

namespace zp {

void SetUiStartValues(Run& run) {
  static_assert(sizeof(kContentsStatusText) == 38);
  std::memcpy(run.ui.statusLine.data(), kContentsStatusText, sizeof(kContentsStatusText));
  run.ui.readerStatusText.fill(' ');
  std::memcpy(run.ui.readerStatusText.data() + 41, "00/00", 5);
  // The counter fills 41-45, so this zero ends the text right behind it.
  run.ui.readerStatusText[46] = 0x00;
  run.ui.pointerShape = &NormalPointer;
}

}  // namespace zp
