// The standard VGA's I/O ports, which the program writes and reads and the
// machine answers (machine/Vga.cpp). The chipsets' own bank ports stay with
// the code that knows each chipset.
#pragma once

#include <cstdint>

namespace zp::machine {

inline constexpr uint16_t kMiscOutputWrite = 0x3C2;
inline constexpr uint16_t kMiscOutputRead = 0x3CC;
inline constexpr uint16_t kSeqIndex = 0x3C4;
inline constexpr uint16_t kSeqData = 0x3C5;
inline constexpr uint16_t kDacMask = 0x3C6;
// Written, the index the DAC is read from; read, the DAC's state.
inline constexpr uint16_t kDacReadIndex = 0x3C7;
inline constexpr uint16_t kDacWriteIndex = 0x3C8;
inline constexpr uint16_t kDacData = 0x3C9;
inline constexpr uint16_t kGcIndex = 0x3CE;
inline constexpr uint16_t kGcData = 0x3CF;
// The CRT controller and input status 1 sit at 3Dxh in colour and at 3Bxh
// in mono, as bit 0 of the miscellaneous output register says.
inline constexpr uint16_t kCrtIndexColour = 0x3D4;
inline constexpr uint16_t kCrtDataColour = 0x3D5;
inline constexpr uint16_t kCrtIndexMono = 0x3B4;
inline constexpr uint16_t kCrtDataMono = 0x3B5;
inline constexpr uint16_t kInputStatus1Colour = 0x3DA;
inline constexpr uint16_t kInputStatus1Mono = 0x3BA;
// Input status 1: bit 3 is set during the vertical retrace, bit 0 whenever
// the display is not drawing (retrace included).
inline constexpr uint8_t kVerticalRetraceBit = 0x08;
inline constexpr uint8_t kDisplayInactiveBit = 0x01;

}  // namespace zp::machine
