// The issue's constant tables: ArchiveOffsets, the contents table (8 pages of
// 40 entries plus 13 unreachable records), the inline-picture table and
// MasterPalette. Their byte layout is that of tables.bin:
//   ArchiveOffsets (24) | 333 ContentsEntry records (14,652) |
//   InlinePictureRecord x n (8 each) | MasterPalette (768)
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zp {

enum class ItemKind : uint8_t { Heading = 0, Article = 1, Picture = 2, File = 3 };

struct ArchiveOffsets {
  int32_t archiveStartFromEnd = 0;
  uint32_t startPicture2 = 0;
  uint32_t musicModule1 = 0;
  uint32_t musicModule2 = 0;
  uint32_t startPicture1 = 0;
  uint32_t backgroundPicture = 0;
};

inline constexpr std::size_t kContentsEntrySize = 44;
inline constexpr std::size_t kEntriesPerPage = 40;
inline constexpr std::size_t kContentsPages = 8;
inline constexpr std::size_t kContentsEntries = kEntriesPerPage * kContentsPages;  // 320
inline constexpr std::size_t kContentsRecords = kContentsEntries + 13;             // 333
inline constexpr std::size_t kArchiveOffsetsSize = 24;
inline constexpr std::size_t kInlineRecordSize = 8;
inline constexpr std::size_t kPaletteSize = 768;

struct ContentsEntry {
  std::array<uint8_t, 31> title{};  // magazine encoding, space padded
  uint8_t titleEnd = 0x00;
  uint8_t marker = 0xFE;
  uint8_t kind = 0;  // ItemKind, other values act as Heading
  uint32_t offset = 0;
  uint32_t storedLength = 0;
  uint16_t pictureRef = 0;
};

// 40 entries: 0-19 the left column, 20-39 the right.
using ContentsPage = std::array<ContentsEntry, kEntriesPerPage>;

struct InlinePictureRecord {
  uint32_t offset = 0;
  uint32_t storedLength = 0;
};

using Palette = std::array<uint8_t, kPaletteSize>;  // 256 x (r, g, b), 0-63

struct IssueTables {
  ArchiveOffsets offsets;
  std::array<ContentsEntry, kContentsRecords> contents{};  // 8 pages, then 13 spare records
  std::vector<InlinePictureRecord> inlinePictures;         // InlinePictureTable
  Palette masterPalette{};
  // The music menu's issue texts (code page 437, space padded). They are not
  // part of tables.bin: the table block carries them after the tables.bin bytes.
  std::array<uint8_t, 8> tune1Title{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::array<uint8_t, 12> tune2Title{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::array<uint8_t, 25> composerCredit{};  // filled with spaces by the builder

  const ContentsEntry& Entry(unsigned page, unsigned index) const {
    return contents[page * kEntriesPerPage + index];
  }
};

}  // namespace zp
