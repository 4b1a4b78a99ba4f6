// The virtual PC the reader runs on, as the program sees it: DOS, video BIOS,
// VGA ports and display memory, mouse driver, XMS driver, keyboard, the clock
// and the module player. Program code reaches the outside world only through
// this class. The fronts see the same machine through its other face, the
// FrontPanel (machine/FrontPanel.h): what the display shows, the input they
// press, the clock they pace by and the run's wiring. See machine/README.md.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/Console.h"
#include "machine/DrawnText.h"
#include "machine/ModulePlayer.h"

namespace zp::machine {

// Thrown by DosExit: ends the run and carries the exit code to the entry point.
struct ProgramExit {
  int code;
};

// Thrown when the machine stops a run itself (for example --max-frames).
struct MachineHalt {
  int code;
};

// Exit code used when a run is stopped for exceeding its frame budget.
inline constexpr int kExitFrameLimit = 124;

// Adapter identity answered to the chipset probe.
enum class Adapter : uint8_t {
  VesaOnly,  // plain VGA with a VESA BIOS (the default)
  Trident,
  Paradise,
  Ahead,
  TsengEt4000,
  TsengEt3000,
  Realtek,
  None,              // plain VGA, no VESA BIOS, nothing recognisable
  VesaNoWindowRead,  // VESA BIOS whose window A is not readable
};

std::optional<Adapter> AdapterFromName(std::string_view name);

struct MachineConfig {
  std::filesystem::path directory = ".";  // the DOS current directory
  bool hasXms = true;
  uint32_t xmsFreeKb = 16384;     // total free extended memory
  uint32_t xmsLargestKb = 16384;  // largest free block (clamped to xmsFreeKb)
  bool hasMouse = true;
  bool hasVga = true;
  bool hasSound = true;
  Adapter adapter = Adapter::VesaOnly;
  uint32_t dosParagraphLimit = 0x9000;  // conventional memory DOS can hand out
  uint64_t maxFrames = 0;               // 0 = no limit
  bool echoStdout = true;               // console output also goes to stdout (UTF-8)
  // Room on the disk for the bytes of created files; unset: what the folder's
  // file system takes. Writes beyond it come up short, as on a full disk.
  std::optional<uint64_t> diskFreeBytes;
};

enum class SeekOrigin : uint8_t { Start = 0, Current = 1, End = 2 };

// What tells one version of an open file from another: its size, its time of
// last modification (DOS function 57h keeps it to two seconds; the host's
// own is finer) and which file it is.
struct DosFileStamp {
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const DosFileStamp&) const = default;
};

struct MouseState {
  uint16_t buttons;  // bit 0 left, bit 1 right, bit 2 middle
  uint16_t x;        // driver units
  uint16_t y;
  int16_t wheel = 0;  // wheel steps since the last read, towards the user positive
};

// XMS Extended Memory Move Structure. For handle 0 the offset is a
// conventional-memory far pointer: segment in the high word, offset in the low.
struct XmsMove {
  uint32_t length = 0;
  uint16_t sourceHandle = 0;
  uint32_t sourceOffset = 0;
  uint16_t destHandle = 0;
  uint32_t destOffset = 0;
};

struct XmsResult {
  uint16_t ax = 0;
  uint16_t dx = 0;
  uint8_t bl = 0;  // error code when ax == 0
};

// The fronts' side of the machine: machine/FrontPanel.h, which program code never includes.
class Front;
class FrontPanel;

inline constexpr uint32_t kDisplayMemorySize = 327680;
inline constexpr uint32_t kWindowSize = 65536;
inline constexpr uint16_t kVideoSegment = 0xA000;

class Machine {
 public:
  explicit Machine(MachineConfig config);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The module player (the silent one unless the front plugged in another).
  ModulePlayer& Player() { return *player_; }
  // A line for the person running the program, on standard error unless the
  // front set a sink: why the program ended where the screen cannot say it.
  void ReportProblem(std::string_view line);

  // ---- DOS (interrupt 21h) ----
  // Files live in the current directory only; names match without regard to
  // case. Handles are small numbers from 5 up.
  std::optional<uint16_t> DosOpen(std::string_view name);  // read-only
  // Archive attribute; replaces a file of that name. Refused for a name that
  // is a symbolic link or anything but a regular file. The file is written
  // beside its name and takes the name only when it is closed with every
  // byte stored: until then an older file of that name stays as it was, and
  // a created file still open when the program ends is dropped.
  std::optional<uint16_t> DosCreate(std::string_view name);
  // Returns bytes transferred, or nullopt on error. A write that the disk
  // cuts short returns the count it stored, as DOS does on a full disk.
  std::optional<uint16_t> DosRead(uint16_t handle, uint8_t* buffer, uint16_t count);
  std::optional<uint16_t> DosWrite(uint16_t handle, const uint8_t* buffer, uint16_t count);
  std::optional<uint32_t> DosSeek(uint16_t handle, int32_t distance, SeekOrigin origin);
  // False for an unknown handle, and for a created file that could not be
  // stored whole (a write came up short, or storing it failed): that file is
  // dropped and the name keeps what it held before.
  bool DosClose(uint16_t handle);
  // Size, modification time and identity of an open file; nullopt for an
  // unknown handle.
  std::optional<DosFileStamp> DosStamp(uint16_t handle);
  // Memory blocks in 16-byte paragraphs. Returns the block's segment.
  std::optional<uint16_t> DosAllocate(uint16_t paragraphs);
  bool DosFree(uint16_t segment);
  bool DosResizeProgram(uint16_t paragraphs);
  void DosPrintString(const uint8_t* text);    // up to '$'
  void DosPrintString(std::string_view text);  // convenience: same, text has its '$'
  void DosWriteChar(uint8_t c);
  // Function 8: read a key without echo. Returns -1 when the window closes.
  int DosReadKey();
  [[noreturn]] void DosExit(int code);

  // Conventional memory as the program's far pointers see it: blocks from
  // DosAllocate, buffers the program registers, and the video window at A000.
  void RegisterConventional(uint16_t segment, std::span<uint8_t> memory);
  void UnregisterConventional(uint16_t segment);
  // Bytes from segment:offset for count bytes; empty span when unmapped.
  std::span<uint8_t> Conventional(uint16_t segment, uint16_t offset, uint32_t count);

  // ---- Video BIOS (interrupt 10h) ----
  // Function 00h (AH = 0, mode in AL), Everex AX = 0070h with BL, VESA
  // AX = 4F02h with the mode in BX.
  void BiosSetMode(uint16_t ax, uint16_t bx);
  // Function 1Ah subfunction 00h: returns AL (1Ah when supported).
  uint8_t BiosDisplayCombination();
  // Function 03h: cursor row and column of page 0.
  std::pair<uint8_t, uint8_t> BiosReadCursor();
  // Function 13h: write string at (row, col) with attribute; mode 1 moves the cursor.
  void BiosWriteString(const uint8_t* text, uint16_t length, uint8_t attribute, uint8_t row,
                       uint8_t column, uint8_t mode);
  // Function 12h, BL = 36h: AL = 0 refresh on, 1 off.
  void BiosDisplayRefresh(bool on);
  // VESA 4F01h (mode information into 256 bytes), 4F03h (current mode into
  // BX), 4F05h (window position). Each returns AX.
  uint16_t VesaModeInfo(uint16_t mode, uint8_t* info256);
  uint16_t VesaCurrentMode(uint16_t& bx);
  uint16_t VesaSetWindow(uint16_t bx, uint16_t dx);
  // Interrupt 16h function 00h: waits for a key, returns AX (scan << 8 | ascii);
  // returns -1 when the window closes. Takes every key, PushReaderKey's too.
  int BiosReadKey();
  // Interrupt 16h function 01h, then 00h when a key is waiting: the next key
  // of any kind, or -1 at once when none is queued. Traced only when it takes one.
  int TakeKey();

  // ---- VGA ports and display memory ----
  void Out8(uint16_t port, uint8_t value);
  void Out16(uint16_t port, uint16_t value);  // low byte to port, high byte to port + 1
  uint8_t In8(uint16_t port);
  uint16_t In16(uint16_t port);
  // The 64 KB window at A000:0000: the bank the chipset registers select.
  uint8_t* Window();
  uint8_t RomByte(uint16_t offset);  // video BIOS ROM at C000:offset

  // ---- Mouse driver (interrupt 33h) ----
  uint16_t MouseReset();   // function 0: AX = FFFFh installed, 0 not; BX buttons
  void MouseShow();        // 1
  void MouseHide();        // 2
  MouseState MouseRead();  // 3 (a poll: gives the front its frame)
  void MouseSetPosition(uint16_t x, uint16_t y);    // 4
  void MouseSetXRange(uint16_t min, uint16_t max);  // 7
  void MouseSetYRange(uint16_t min, uint16_t max);  // 8

  // ---- XMS ----
  bool XmsInstalled();                                   // 2Fh AX = 4300h, AL = 80h
  bool XmsEntryPoint();                                  // 2Fh AX = 4310h
  XmsResult XmsCall(uint8_t function, uint16_t dx = 0);  // 00h, 08h, 09h, 0Ah
  XmsResult XmsMoveBlock(const XmsMove& move);           // 0Bh

  // ---- Clock ----
  // A busy loop of the given number of iterations (100 ns each).
  void BusyDelay(uint32_t iterations);
  // Advance virtual time to the start of the next frame (used by waits).
  void AdvanceToNextFrame();

  // ---- The window closing and the text channel ----
  // The front asked the window to close: input waits give up.
  bool CloseRequested() const { return closeRequested_; }
  // Glyphs the program drew, passed on to the front.
  void ReportDrawnText(std::span<const DrawnCell> cells);

  // Tells the adapter which chipset's bank registers the program drives
  // (0-21, the chipset codes of the set-up menu). The window then follows
  // exactly that chipset's registers, whose ports other chipsets use with
  // other meanings. Without a hint the adapter follows whichever chipset's
  // register was written last. Any other value clears the hint.
  void SetChipsetHint(uint8_t code);

 private:
  friend class FrontPanel;  // the fronts' face reads the display and drives the input
  void AdvanceTo(uint64_t ns);
  void AdvanceBy(uint64_t ns) { AdvanceTo(nowNs_ + ns); }
  void Trace(const std::string& line);
  void BankRegisterWritten(int bankRegister);
  void RecomputeBank();
  void SetBank(uint32_t bank);
  void WritePort(uint16_t port, uint8_t value);
  uint8_t ReadPort(uint16_t port);
  void ConsoleOut(uint8_t c);
  uint8_t ReadInputStatus();
  void ApplyMode(uint16_t biosMode, int kind, int rows);
  int WaitForKey(bool readerKeysToo);

  // (implementation state; see MachineImpl.h)
  struct Impl;
  MachineConfig config_;
  Front* front_ = nullptr;
  std::unique_ptr<ModulePlayer> player_;
  std::function<void(std::string_view)> trace_;
  std::function<void(const std::filesystem::path&)> fileClosed_;
  std::function<void(std::string_view)> problems_;
  std::array<uint8_t, kDisplayMemorySize> vram_{};
  std::array<uint8_t, 768> dac_{};
  Console console_;
  uint16_t videoMode_ = 3;
  bool displayOn_ = true;
  uint32_t bank_ = 0;
  uint64_t nowNs_ = 0;
  uint64_t frameCount_ = 0;
  uint64_t inputPolls_ = 0;
  uint64_t displayWrites_ = 0;
  bool closeRequested_ = false;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zp::machine
