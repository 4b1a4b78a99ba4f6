// Byte layouts of the issue tables and of the table block in the reader image.
#include "archive/Tables.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "machine/LittleEndian.h"

namespace zp {
namespace {

using machine::ReadLe16;
using machine::ReadLe32;
using machine::WriteLe16;
using machine::WriteLe32;

// 24 + 333 * 44 + 768 = 15,444 bytes, the size with no inline pictures. What a table file has
// beyond this is inline-picture records, so their number is stored nowhere.
constexpr std::size_t kFixedTablesSize =
    kArchiveOffsetsSize + kContentsRecords * kContentsEntrySize + kPaletteSize;

// The block's marker, kept XOR-ed with kMarkerMask so that this copy never
// matches the block itself when an image is searched.
constexpr uint8_t kMarkerMask = 0xA5;
// Computed at compile time, so only masked bytes are kept: 'z' (0x7A) becomes 0xDF. The loop stops
// after 16 characters and leaves out the literal's closing zero.
constexpr std::array<uint8_t, kTableBlockMarkerSize> kMaskedMarker = [] {
  constexpr char plain[] = "zp51:TABLEBLOCK!";
  std::array<uint8_t, kTableBlockMarkerSize> masked{};
  for (std::size_t i = 0; i < kTableBlockMarkerSize; ++i)
    masked[i] = static_cast<uint8_t>(plain[i]) ^ kMarkerMask;
  return masked;
}();

// Block: marker | 32-bit length n | n bytes of tables.bin | the music menu's
// texts (tune 1 title, tune 2 title, composer credit).
constexpr std::size_t kBlockHeaderSize = kTableBlockMarkerSize + 4;
// Must equal the sizes of the three text arrays in IssueTables. With the 20-byte header it leaves
// 65,536 - 20 - 45 = 65,471 bytes for the tables.
constexpr std::size_t kMusicTextsSize = 8 + 12 + 25;

// Position of the first marker in the image, or npos.
std::size_t FindMarker(std::span<const uint8_t> image) {
  const std::size_t n = kTableBlockMarkerSize;
  if (image.size() < n) return std::string::npos;
  const uint8_t first = kMaskedMarker[0] ^ kMarkerMask;
  // Each masked byte is unmasked just for its comparison, so the plain marker is never put
  // together in memory. The first byte has matched already, hence k starts at 1.
  for (std::size_t i = 0; i + n <= image.size(); ++i) {
    if (image[i] != first) continue;
    std::size_t k = 1;
    while (k < n && image[i + k] == (kMaskedMarker[k] ^ kMarkerMask)) ++k;
    if (k == n) return i;
  }
  return std::string::npos;
}

}  // namespace

// Fields go to fixed offsets one by one, so neither struct padding nor the host's byte order
// reaches the file. The caller provides 44 writable bytes; ReadContentsEntry must use the same
// offsets.
void WriteContentsEntry(const ContentsEntry& entry, uint8_t* out44) {
  const std::span<uint8_t> out(out44, kContentsEntrySize);
  std::memcpy(out44, entry.title.data(), entry.title.size());
  out44[31] = entry.titleEnd;
  out44[32] = entry.marker;
  out44[33] = entry.kind;
  WriteLe32(out, 34, entry.offset);
  WriteLe32(out, 38, entry.storedLength);
  WriteLe16(out, 42, entry.pictureRef);
}

ContentsEntry ReadContentsEntry(const uint8_t* in44) {
  const std::span<const uint8_t> in(in44, kContentsEntrySize);
  ContentsEntry entry;
  std::memcpy(entry.title.data(), in44, entry.title.size());
  entry.titleEnd = in44[31];
  entry.marker = in44[32];
  // Taken over unchecked: values beyond ItemKind are allowed and act as Heading.
  entry.kind = in44[33];
  entry.offset = ReadLe32(in, 34);
  entry.storedLength = ReadLe32(in, 38);
  entry.pictureRef = ReadLe16(in, 42);
  return entry;
}

std::vector<uint8_t> SerializeTables(const IssueTables& tables) {
  std::vector<uint8_t> out(kFixedTablesSize + tables.inlinePictures.size() * kInlineRecordSize);
  uint8_t* p = out.data();
  const ArchiveOffsets& o = tables.offsets;
  // The order is that of the file, with startPicture2 ahead of startPicture1, and ParseTables
  // reads it back the same way. The cast keeps the sign's bits: -1000 is stored as 0xFFFFFC18.
  const uint32_t values[6] = {static_cast<uint32_t>(o.archiveStartFromEnd),
                              o.startPicture2,
                              o.musicModule1,
                              o.musicModule2,
                              o.startPicture1,
                              o.backgroundPicture};
  for (uint32_t v : values) {
    WriteLe32({p, 4}, 0, v);
    p += 4;
  }
  for (const ContentsEntry& entry : tables.contents) {
    WriteContentsEntry(entry, p);
    p += kContentsEntrySize;
  }
  for (const InlinePictureRecord& record : tables.inlinePictures) {
    WriteLe32({p, kInlineRecordSize}, 0, record.offset);
    WriteLe32({p, kInlineRecordSize}, 4, record.storedLength);
    p += kInlineRecordSize;
  }
  std::memcpy(p, tables.masterPalette.data(), kPaletteSize);
  return out;
}

std::optional<IssueTables> ParseTables(std::span<const uint8_t> bytes) {
  // Must precede the subtraction, which would wrap round for a shorter input.
  if (bytes.size() < kFixedTablesSize) return std::nullopt;
  const std::size_t inlineBytes = bytes.size() - kFixedTablesSize;
  // 15,460 bytes leave 16, two records; 15,450 leave 6 and are refused.
  if (inlineBytes % kInlineRecordSize != 0) return std::nullopt;
  IssueTables tables;
  const uint8_t* p = bytes.data();
  tables.offsets.archiveStartFromEnd = static_cast<int32_t>(ReadLe32(bytes, 0));
  tables.offsets.startPicture2 = ReadLe32(bytes, 4);
  tables.offsets.musicModule1 = ReadLe32(bytes, 8);
  tables.offsets.musicModule2 = ReadLe32(bytes, 12);
  tables.offsets.startPicture1 = ReadLe32(bytes, 16);
  tables.offsets.backgroundPicture = ReadLe32(bytes, 20);
  p += kArchiveOffsetsSize;
  for (ContentsEntry& entry : tables.contents) {
    entry = ReadContentsEntry(p);
    p += kContentsEntrySize;
  }
  tables.inlinePictures.resize(inlineBytes / kInlineRecordSize);
  for (InlinePictureRecord& record : tables.inlinePictures) {
    record.offset = ReadLe32({p, kInlineRecordSize}, 0);
    record.storedLength = ReadLe32({p, kInlineRecordSize}, 4);
    p += kInlineRecordSize;
  }
  std::memcpy(tables.masterPalette.data(), p, kPaletteSize);
  return tables;
}

std::optional<IssueTables> FindTablesInImage(std::span<const uint8_t> image) {
  const std::size_t at = FindMarker(image);
  // The whole block must lie in the image, which keeps the reads of the length, tables and texts
  // below within bounds.
  if (at == std::string::npos || image.size() - at < kTableBlockCapacity) return std::nullopt;
  const uint8_t* block = image.data() + at;
  const uint32_t length = ReadLe32(image, at + kTableBlockMarkerSize);
  // Leaves room for the texts behind the tables. The zero length of an unpatched block passes
  // here, but ParseTables then refuses it as too short.
  if (length > kTableBlockCapacity - kBlockHeaderSize - kMusicTextsSize) return std::nullopt;
  std::optional<IssueTables> tables = ParseTables(image.subspan(at + kBlockHeaderSize, length));
  if (!tables) return std::nullopt;
  const uint8_t* texts = block + kBlockHeaderSize + length;
  std::memcpy(tables->tune1Title.data(), texts, tables->tune1Title.size());
  texts += tables->tune1Title.size();
  std::memcpy(tables->tune2Title.data(), texts, tables->tune2Title.size());
  texts += tables->tune2Title.size();
  std::memcpy(tables->composerCredit.data(), texts, tables->composerCredit.size());
  return tables;
}

std::optional<std::vector<uint8_t>> ReaderlessImage(std::span<const uint8_t> image) {
  const auto tables = FindTablesInImage(image);
  if (!tables) return std::nullopt;
  const std::size_t blockEnd = FindMarker(image) + kTableBlockCapacity;
  // Widened before the sign is turned, since the lowest 32-bit value has no positive counterpart.
  // A start of -1000 means an archive of 1,000 bytes.
  const int64_t archiveSize = -int64_t{tables->offsets.archiveStartFromEnd};
  // blockEnd cannot exceed the image size, because FindTablesInImage has found the full block
  // there.
  if (archiveSize <= 0 || static_cast<uint64_t>(archiveSize) > image.size() - blockEnd) {
    return std::nullopt;
  }
  std::vector<uint8_t> out(
      image.begin() + static_cast<std::ptrdiff_t>(blockEnd - kTableBlockCapacity),
      image.begin() + static_cast<std::ptrdiff_t>(blockEnd));
  // The archive stays at the very end, so its distance from the end, and with it the copied
  // tables, still holds.
  out.insert(out.end(), image.end() - archiveSize, image.end());
  return out;
}

bool PatchTablesInImage(std::vector<uint8_t>& image, const IssueTables& tables) {
  const std::size_t at = FindMarker(image);
  if (at == std::string::npos || image.size() - at < kTableBlockCapacity) return false;
  std::vector<uint8_t> bytes = SerializeTables(tables);
  // The last check before the first write: a refused image is left unchanged.
  if (bytes.size() > kTableBlockCapacity - kBlockHeaderSize - kMusicTextsSize) return false;
  uint8_t* block = image.data() + at;
  // Stored before the texts are appended, because the length counts the table bytes alone and so
  // tells FindTablesInImage where the texts begin.
  WriteLe32(image, at + kTableBlockMarkerSize, static_cast<uint32_t>(bytes.size()));
  bytes.insert(bytes.end(), tables.tune1Title.begin(), tables.tune1Title.end());
  bytes.insert(bytes.end(), tables.tune2Title.begin(), tables.tune2Title.end());
  bytes.insert(bytes.end(), tables.composerCredit.begin(), tables.composerCredit.end());
  // Clears what a longer earlier set of tables may have left; the marker and the new length stand
  // before this range.
  std::fill(block + kBlockHeaderSize, block + kTableBlockCapacity, 0);
  std::copy(bytes.begin(), bytes.end(), block + kBlockHeaderSize);
  return true;
}

}  // namespace zp
