// The video BIOS: mode setting, text services, display refresh, VESA.
//
// Every 256-colour mode of the chipsets the reader supports is shown as
// 640-pixel rows of the linear display memory; modes of the 640x400 class
// show 400 rows, the others 480 (an 800x600 mode is shown as 640x480, since
// the reader draws 640-pixel rows in all of them). The DAC keeps its values
// across a mode set. Every mode set clears the text screen; in the graphics
// modes it holds only what the BIOS and DOS print there, which is not drawn.
#include <algorithm>
#include <cstring>

#include "machine/FrontPanel.h"
#include "machine/LittleEndian.h"
#include "machine/MachineImpl.h"

namespace zp::machine {
namespace {

bool VesaBios(Adapter a) { return a == Adapter::VesaOnly || a == Adapter::VesaNoWindowRead; }

// Extended 256-colour mode numbers: 480 lines unless listed as 400 lines.
constexpr uint8_t kExtendedModes[] = {
    0x5F, 0x5E, 0x5C, 0x5D, 0x2E, 0x2F, 0x30, 0x67, 0x66, 0x69, 0x62, 0x61, 0x63, 0x60, 0x53,
    0x54, 0x79, 0x78, 0x7B, 0x26, 0x25, 0x27, 0x59, 0x58, 0x5A, 0x2D, 0x2B, 0x2A, 0x29, 0x2C,
};

// The 640x400 mode of each chipset of the set-up menu, by chipset code.
constexpr uint8_t k400LineMode[22] = {0x5E, 0, 0x5C, 0x2F, 0x66, 0x61, 0x60, 0x60, 0x2F, 0x2F, 0x5E,
                                      0,    0, 0,    0x78, 0x25, 0,    0,    0x58, 0,    0x29, 0};
// Without a hint: the modes that are 640x400 on some chipset and 640x480 on none.
constexpr uint8_t kDefault400[] = {0x5E, 0x5C, 0x2F, 0x66, 0x60, 0x78, 0x25, 0x58, 0x29};

bool Is400Line(uint8_t mode, int hint) {
  if (hint >= 0 && hint < 22) return k400LineMode[hint] == mode;
  for (uint8_t m : kDefault400) {
    if (m == mode) return true;
  }
  return false;
}

}  // namespace

void Machine::ApplyMode(uint16_t biosMode, int kind, int rows) {
  auto& s = *impl_;
  s.biosMode = biosMode;
  s.kind = static_cast<ModeKind>(kind);
  s.displayRows = rows;
  s.periodNs = FramePeriodNs(s.kind, rows);
  ResetRegisters(s);
  bank_ = 0;
  displayOn_ = true;
  ++displayWrites_;
  switch (s.kind) {
    case ModeKind::Text25:
      videoMode_ = 0x03;
      console_.Reset(80, 25);
      break;
    case ModeKind::Text30:
      videoMode_ = 0x12;
      console_.Reset(80, 30);
      vram_.fill(0);
      break;
    case ModeKind::Vga320:
      videoMode_ = 0x13;
      console_.Reset(40, 25);
      vram_.fill(0);
      break;
    case ModeKind::Linear640:
      videoMode_ = rows == 400 ? 0x100 : 0x101;
      console_.Reset(80, rows / 16);
      vram_.fill(0);
      break;
  }
}

void Machine::BiosSetMode(uint16_t ax, uint16_t bx) {
  if (trace_) Trace("int10 ax=" + Hex(ax, 4) + " bx=" + Hex(bx, 4));
  if (ax == 0x4F02) {
    const uint16_t mode = bx & 0x1FF;
    if (mode == 0x100) {
      ApplyMode(mode, static_cast<int>(ModeKind::Linear640), 400);
    } else if (mode == 0x101 || mode == 0x103) {
      ApplyMode(mode, static_cast<int>(ModeKind::Linear640), 480);
    } else if (mode < 0x100) {
      BiosSetMode(mode & 0xFF, 0);
    }
    return;
  }
  if (ax == 0x0070) {  // Everex extended mode set, mode in BL
    const uint8_t bl = bx & 0xFF;
    if (bl == 0x30 || bl == 0x31) ApplyMode(0x70, static_cast<int>(ModeKind::Linear640), 480);
    return;
  }
  if ((ax >> 8) != 0) return;
  const uint8_t mode = ax & 0x7F;
  if (mode == 0x02 || mode == 0x03 || mode == 0x07) {
    ApplyMode(mode, static_cast<int>(ModeKind::Text25), 25);
  } else if (mode == 0x12) {
    ApplyMode(mode, static_cast<int>(ModeKind::Text30), 30);
  } else if (mode == 0x13) {
    ApplyMode(mode, static_cast<int>(ModeKind::Vga320), 200);
  } else if (std::find(std::begin(kExtendedModes), std::end(kExtendedModes), mode) !=
             std::end(kExtendedModes)) {
    const bool short400 = Is400Line(mode, impl_->chipsetHint);
    ApplyMode(mode, static_cast<int>(ModeKind::Linear640), short400 ? 400 : 480);
  }
}

bool FrontPanel::GraphicsMode256() const { return machine_.impl_->kind == ModeKind::Linear640; }

uint8_t Machine::BiosDisplayCombination() {
  if (trace_) Trace("int10 ax=1A00");
  return config_.hasVga ? 0x1A : 0x00;
}

std::pair<uint8_t, uint8_t> Machine::BiosReadCursor() {
  if (trace_) Trace("int10 ax=0300");
  return {static_cast<uint8_t>(console_.CursorRow()),
          static_cast<uint8_t>(console_.CursorColumn())};
}

void Machine::BiosWriteString(const uint8_t* text, uint16_t length, uint8_t attribute, uint8_t row,
                              uint8_t column, uint8_t mode) {
  if (trace_) {
    Trace("int10 ax=13" + Hex(mode, 2) + " bl=" + Hex(attribute, 2) + " cx=" + Hex(length, 4) +
          " dx=" + Hex(row << 8 | column, 4));
  }
  if (!text) return;
  const int savedRow = console_.CursorRow();
  const int savedColumn = console_.CursorColumn();
  ++displayWrites_;
  console_.SetCursor(row, column);
  const bool pairs = (mode & 2) != 0;  // modes 2 and 3: character, attribute pairs
  for (uint32_t i = 0; i < length; ++i) {
    const uint8_t c = pairs ? text[2 * i] : text[i];
    const uint8_t a = pairs ? text[2 * i + 1] : attribute;
    console_.Write(c, a);
  }
  if ((mode & 1) == 0) console_.SetCursor(savedRow, savedColumn);
}

void Machine::BiosDisplayRefresh(bool on) {
  if (trace_) Trace(std::string("int10 ax=120") + (on ? "0" : "1") + " bl=36");
  displayOn_ = on;
  ++displayWrites_;
}

uint16_t Machine::VesaModeInfo(uint16_t mode, uint8_t* info256) {
  if (trace_) Trace("int10 ax=4F01 cx=" + Hex(mode, 4));
  if (!VesaBios(config_.adapter)) return 0x4F01;
  int width = 0, height = 0;
  switch (mode & 0x1FF) {
    case 0x100:
      width = 640;
      height = 400;
      break;
    case 0x101:
      width = 640;
      height = 480;
      break;
    case 0x103:
      width = 800;
      height = 600;
      break;
    default: return 0x014F;
  }
  if (!info256) return 0x014F;
  std::memset(info256, 0, 256);
  const std::span<uint8_t> info(info256, 256);
  WriteLe16(info, 0x00, 0x001B);  // supported, extended information, colour, graphics
  // Window A: present, readable, writable (the no-read adapter lacks readable).
  info256[0x02] = config_.adapter == Adapter::VesaNoWindowRead ? 0x05 : 0x07;
  info256[0x03] = 0x00;       // no window B
  WriteLe16(info, 0x04, 4);   // granularity in KB: positions are in 4 KB units
  WriteLe16(info, 0x06, 64);  // window size in KB
  WriteLe16(info, 0x08, kVideoSegment);
  WriteLe16(info, 0x10, static_cast<uint16_t>(width));  // bytes per scan line
  WriteLe16(info, 0x12, static_cast<uint16_t>(width));
  WriteLe16(info, 0x14, static_cast<uint16_t>(height));
  info256[0x16] = 8;
  info256[0x17] = 16;
  info256[0x18] = 1;  // planes
  info256[0x19] = 8;  // bits per pixel
  info256[0x1A] = 1;  // banks
  info256[0x1B] = 4;  // packed pixel
  info256[0x1D] = 1;  // image pages - 1
  return 0x004F;
}

uint16_t Machine::VesaCurrentMode(uint16_t& bx) {
  if (trace_) Trace("int10 ax=4F03");
  if (!VesaBios(config_.adapter)) return 0x4F03;
  bx = impl_->biosMode;
  return 0x004F;
}

uint16_t Machine::VesaSetWindow(uint16_t bx, uint16_t dx) {
  if (trace_) Trace("int10 ax=4F05 bx=" + Hex(bx, 4) + " dx=" + Hex(dx, 4));
  if (bx == 0x0000) {
    impl_->vesaWindowA = dx;
    BankRegisterWritten(kRegVesa);
  }
  if (!VesaBios(config_.adapter)) return 0x4F05;
  return bx <= 0x0101 ? 0x004F : 0x014F;
}

}  // namespace zp::machine
