// The file names DOS itself could create, the rule shared by the reader (which
// writes a File entry only under such a name) and the issue builder (which
// refuses any other).
#pragma once

#include <string_view>

namespace zp {

// True when `name` (its bytes as the program has them, without trailing
// spaces) is a DOS 8.3 name: 1-8 characters, optionally a dot and 1-3 more;
// each a letter, digit, one of ! # $ % & ' ( ) - @ ^ _ ` { } ~ or a byte above
// 127; no dot first; and the part before the dot no device name (CON, PRN,
// AUX, NUL, COM1-COM9, LPT1-LPT9, in any case), which DOS opens as the device
// whatever the extension.
bool IsDosFileName(std::string_view name);

}  // namespace zp
