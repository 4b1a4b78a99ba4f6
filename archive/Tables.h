// Reading and writing the issue's constant tables: tables.bin and the table
// block inside the reader executable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/IssueTables.h"

namespace zp {

// Explicit little-endian (de)serialisation of the layouts in base/IssueTables.h.
void WriteContentsEntry(const ContentsEntry& entry, uint8_t* out44);
ContentsEntry ReadContentsEntry(const uint8_t* in44);
std::vector<uint8_t> SerializeTables(const IssueTables& tables);
// nullopt when the size does not fit the layout.
std::optional<IssueTables> ParseTables(std::span<const uint8_t> bytes);

// The reader executable carries its tables in a reserved block of constant
// data that starts with this 16-byte marker, followed by a 32-bit length and
// the tables.bin bytes. The issue builder patches the block in a copy of the
// reader; the headless machine reads it from ZP#51.EXE.
// The marker's bytes must appear in a binary only in the block itself: code
// that searches for it keeps its copy transformed (see Tables.cpp).
inline constexpr std::size_t kTableBlockMarkerSize = 16;
inline constexpr std::size_t kTableBlockCapacity = 65536;  // marker + length + tables
// Finds and parses the table block inside an executable image.
std::optional<IssueTables> FindTablesInImage(std::span<const uint8_t> image);
// The table block and the appended archive of a built reader image, without the
// native program around them: the same tables and archive for a reader that
// takes its tables from the file (the browser edition). nullopt when the image
// has no tables or its archive does not lie behind the block.
std::optional<std::vector<uint8_t>> ReaderlessImage(std::span<const uint8_t> image);
// Writes tables into the block of a reader image; false if no block or too large.
bool PatchTablesInImage(std::vector<uint8_t>& image, const IssueTables& tables);

}  // namespace zp
