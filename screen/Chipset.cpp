/*
 * Finds out which SVGA chipset is present, lets the user pick one from a menu, and stores the
 * choice in the Run. Detection only prints what it found: the stored chipset comes from the key
 * pressed, which also selects the mode words from ChipsetModeTable. The probes write to hardware
 * registers and put the old value back before they judge the answer. Text is printed partly
 * through DOS and partly through the BIOS in colour, both continuing at the same cursor, so the
 * order of the output calls decides the layout.
 */
#include "screen/Chipset.h"

#include <array>
#include <string>
#include <string_view>

#include "base/Run.h"
#include "machine/BiosKeys.h"
#include "machine/VgaPorts.h"
#include "screen/Video.h"

namespace zp {

namespace {

constexpr uint8_t kPromptColour = 3;
constexpr uint8_t kWarningColour = 4;
constexpr uint8_t kMoveCursor = 1;
constexpr int kEsc = machine::AsciiOf(machine::kKeyEscape);

// Two control characters and 19 visible ones: the name printed next starts in column 19, where the
// menu's left column starts too.
constexpr std::string_view kDetected = "\n\rDetected:          ";
static_assert(kDetected.size() == 21);
constexpr std::string_view kPrompt = "\n\r\n\rChoose a VGA card:";
static_assert(kPrompt.size() == 22);
constexpr std::string_view kVesaWarning =
    "\n\rDon't select VESA now, because unable to read from the WINDOW A."
    "\n\rPlease load a better VESA driver, if you wanna select VESA !";
static_assert(kVesaWarning.size() == 128);

// The first character of an entry is the key to press, and ChipsetOfKey turns it into the code.
// Cards sharing a key share one chipset code, so a changed key here selects other mode words.
constexpr std::array<std::string_view, 19> kLeftColumn = {
    "0. PARADISE P1024",
    "0. PARADISE VGA PRO",
    "0. PARADISE WD90C1x",
    "0. PARADISE WD90C3x",
    "1. VESA STANDARD",
    "2. TRIDENT 8900",
    "3. TSENG ET-4000",
    "3. DEFINICON",
    "3. ORCHID PRO DESIGNER II",
    "3. GENOA 7900",
    "4. VIDEO 7",
    "5. ATI VGA WONDER XL",
    "5. ATI VGA WONDER +",
    "5. ATI VGA ULTRA",
    "5. ATI GRAPHICS VANTAGE",
    "6. AHEAD A",
    "7. AHEAD B",
    "8. DIAMOND SPEEDSTAR",
    "9. STB",
};
// Paired with kLeftColumn by index; the empty entries keep the rows in step and put the Esc line
// on the last row.
constexpr std::array<std::string_view, 19> kRightColumn = {
    "A. NCR",
    "B. TSENG ET-3000",
    "B. GENOA 5x00",
    "C. EVEREX",
    "D. OAK",
    "E. CHIPS & TECH",
    "F. REALTEK",
    "G. S3",
    "G. STEALTH VRAM",
    "H. CIRRUS GD-54xx",
    "H. AVGA-2, AVGA-3",
    "I. MX-68010",
    "J. PRIMUS P-2000",
    "K. AVANCE AL-2101",
    "L. COMPAQ",
    "",
    "",
    "",
    "ESC. QUIT NOW",
};
// The four characters taken off are the line feeds and carriage returns, which take no column: 22
// - 4 = 18.
constexpr std::size_t kPromptEnd = kPrompt.size() - 4;  // cursor column after the prompt
constexpr std::size_t kLeftStart = 19;
constexpr std::size_t kRightStart = 52;

// The nineteen menu lines as one '$'-terminated string. The first line goes
// on after the prompt, which leaves the cursor in column 18.
std::string MenuText() {
  std::string text;
  for (std::size_t i = 0; i < kLeftColumn.size(); ++i) {
    // The first line needs only 19 - 18 = 1 space, since the prompt already fills the columns
    // before it.
    std::string line(i == 0 ? kLeftStart - kPromptEnd : kLeftStart, ' ');
    line += kLeftColumn[i];
    if (!kRightColumn[i].empty()) {
      // Pads up to column 52, for the first line to a length of 52 - 18 = 34. An entry reaching
      // past that column would be cut off here; the longest now ends at column 44.
      line.resize(kRightStart - (i == 0 ? kPromptEnd : 0), ' ');
      line += kRightColumn[i];
    }
    text += line;
    text += "\n\r";
  }
  text += '$';
  return text;
}

// Writes text at the cursor in the given colour, moving the cursor along.
void WriteAtCursor(machine::Machine& m, std::string_view text, uint8_t colour) {
  const auto [row, column] = m.BiosReadCursor();
  m.BiosWriteString(reinterpret_cast<const uint8_t*>(text.data()), uint16_t(text.size()), colour,
                    row, column, kMoveCursor);
}

void Print(machine::Machine& m, std::string_view textWithDollar) {
  m.DosPrintString(textWithDollar);
}

bool RomHas(machine::Machine& m, uint16_t offset, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (m.RomByte(uint16_t(offset + i)) != uint8_t(bytes[i])) return false;
  return true;
}

bool ProbeTrident(machine::Machine& m) {
  using machine::kSeqData;
  // Register 0x0E is saved, set to 0 and read again; a low nibble of 2 in spite of the 0 written
  // marks a Trident.
  m.Out16(machine::kSeqIndex, 0x000E);
  const uint16_t saved = m.In16(kSeqData);
  m.Out16(kSeqData, 0x0000);
  const uint8_t t = uint8_t(m.In16(kSeqData) & 0x0F);
  m.Out16(kSeqData, saved);
  return t == 2;
}

// CRT Controller index port: colour or monochrome address by MISC bit 0.
uint16_t CrtIndexPort(machine::Machine& m) {
  return (m.In8(machine::kMiscOutputRead) & 1) ? machine::kCrtIndexColour : machine::kCrtIndexMono;
}

bool ProbeTsengPort(machine::Machine& m) {
  const uint8_t saved = m.In8(0x3CD);
  m.Out8(0x3CD, 0x55);
  const uint8_t back = m.In8(0x3CD);
  m.Out8(0x3CD, saved);
  return back == 0x55;
}

// Called once ProbeTsengPort has succeeded. It flips the low four bits of CRTC register 0x33, so
// 0x05 becomes 0x0A, and a register that keeps the change means an ET-4000.
bool TsengIsEt4000(machine::Machine& m) {
  const uint16_t crt = CrtIndexPort(m);
  m.Out8(crt, 0x33);
  const uint8_t w = m.In8(uint16_t(crt + 1));
  m.Out8(uint16_t(crt + 1), uint8_t(w ^ 0x0F));
  const uint8_t back = m.In8(uint16_t(crt + 1));
  m.Out8(uint16_t(crt + 1), w);
  return back == uint8_t(w ^ 0x0F);
}

bool ProbeRealtek(machine::Machine& m) {
  const uint16_t crt = CrtIndexPort(m);
  m.Out8(crt, 0x1F);
  const uint8_t v = m.In8(uint16_t(crt + 1));
  m.Out8(uint16_t(crt + 1), v);
  // The register got its own value back, so a match means that it reads as 0x2A regardless of this
  // probe.
  return m.In8(uint16_t(crt + 1)) == 0x2A;
}

// Chipset code of a menu key, or -1 for a key the menu does not know.
int ChipsetOfKey(int key) {
  if (key >= '0' && key <= '9') return key - '0';
  // Letters continue after the digits in either case: A is 10 and L is 21, the highest code, so
  // ChipsetModeTable needs at least 22 entries.
  if (key >= 'A' && key <= 'L') return 10 + key - 'A';
  if (key >= 'a' && key <= 'l') return 10 + key - 'a';
  return -1;
}

}  // namespace

void DetectChipset(Run& run) {
  machine::Machine& m = run.machine;
  WriteAtCursor(m, kDetected, kPromptColour);

  bool recognised = true;
  // The first match wins and later probes are not run, so the order matters for a card that would
  // answer to several.
  if (ProbeTrident(m)) {
    Print(m, "Trident SVGA$");
  } else if (RomHas(m, 0x007D, "VGA=")) {
    Print(m, "Paradise SVGA$");
  } else if (RomHas(m, 0x0025, "AHEA")) {
    Print(m, "Ahead SVGA$");
  } else if (ProbeTsengPort(m)) {
    Print(m, TsengIsEt4000(m) ? "Tseng Et-4000 SVGA$" : "Tseng Et-3000 SVGA$");
  } else if (ProbeRealtek(m)) {
    Print(m, "Realtek SVGA$");
  } else {
    recognised = false;
  }

  uint16_t currentMode = 0;
  // A low byte of 0x4F means that the VESA function is supported. This check runs whatever the
  // probes found, so a recognised card can be reported as VESA compatible as well.
  if ((m.VesaCurrentMode(currentMode) & 0xFF) == 0x4F) {
    Print(m, "\n\r                   VESA compatible SVGA\n\r$");
    std::array<uint8_t, 256> vesaModeInfo{};
    m.VesaModeInfo(0x100, vesaModeInfo.data());
    // Byte 2 holds the attributes of window A; 7 means present, readable and writable. The array
    // starts zeroed, so a call that fills in nothing also leads to the warning.
    if (vesaModeInfo[2] != 7) WriteAtCursor(m, kVesaWarning, kWarningColour);
  } else if (!recognised) {
    Print(m, "Unknown SVGA$");
  }
}

void ChooseChipset(Run& run) {
  machine::Machine& m = run.machine;
  m.BiosSetMode(0x0012, 0);
  DetectChipset(run);
  WriteAtCursor(m, kPrompt, kPromptColour);
  m.DosPrintString(MenuText());

  int code = -1;
  while (code < 0) {
    const int key = m.DosReadKey();
    // Tested before ChipsetOfKey, which gives -1 for these keys too and would keep the loop
    // waiting.
    if (key == kEsc || key < 0) {  // a closed window leaves like Esc
      m.BiosSetMode(0x0003, 0);
      m.DosExit(0);
    }
    code = ChipsetOfKey(key);
  }
  SetChipsetChoice(run, {uint8_t(code), ChipsetModeTable[std::size_t(code)]});
}

ChipsetChoice CurrentChipsetChoice(const Run& run) {
  return {run.screen.chipset, run.screen.modeWords};
}

// Changes only the stored choice; no video mode is set here.
void SetChipsetChoice(Run& run, const ChipsetChoice& choice) {
  run.screen.chipset = choice.chipset;
  run.screen.modeWords = choice.modeWords;
}

}  // namespace zp
