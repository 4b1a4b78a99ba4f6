// The names of the files the reader keeps in its folder: the program with its
// issue, the table file, the configuration, the two modules and the names save
// mode writes. A name an issue gives a File entry must not be one of them.
#pragma once

#include <string_view>

namespace zp {

// True when `name`, trailing spaces dropped and compared without regard to
// case as DOS does, names one of the reader's own files: ZP#51.EXE, tables.bin,
// ZP#51.CFG, ZP_51_1.S3M, ZP_51_2.S3M, ZP51TEXT.nnn or ZP51Gnnn.PCX (nnn three
// digits).
bool IsOwnFileName(std::string_view name);

}  // namespace zp
