// The tables' byte layout, tables.bin and the reader's table block.
#include <gtest/gtest.h>

#include "archive/TableBlock.h"
#include "archive/Tables.h"
#include "tests/common/FixtureIssue.h"

namespace zp::test {
namespace {

// Builds tables whose values vary with the index, so that a shifted, swapped or truncated record
// changes the serialized bytes.
IssueTables SampleTables() {
  IssueTables t;
  t.offsets = {-1728075, 0x126217, 0x134F3E, 0x14D9D9, 0x159006, 0x15AB13};
  for (std::size_t i = 0; i < kContentsRecords; ++i) {
    ContentsEntry& e = t.contents[i];
    e.title.fill(static_cast<uint8_t>('A' + i % 26));
    e.kind = static_cast<uint8_t>(i % 5);
    // The base 0x01020304 has four different bytes, which makes a wrong byte order visible.
    e.offset = static_cast<uint32_t>(i * 1000 + 0x01020304);
    // The top bit is set, so handling the length as a signed number would show.
    e.storedLength = static_cast<uint32_t>(i * 7 + 0x80000000u);
    e.pictureRef = static_cast<uint16_t>(i % 3 == 0 ? 0 : 2 * i + 1);
  }
  for (uint32_t i = 0; i < 38; ++i) t.inlinePictures.push_back({i * 5000, i + 0xA0000000u});
  // Values stay within 0 to 63, the range of a 6-bit VGA palette component.
  for (std::size_t i = 0; i < kPaletteSize; ++i) t.masterPalette[i] = static_cast<uint8_t>(i % 64);
  return t;
}

// Compares the tables.bin form only. The tune titles and the composer credit are not part of it,
// so tests that need them compare them separately.
bool SameTables(const IssueTables& a, const IssueTables& b) {
  return SerializeTables(a) == SerializeTables(b);
}

TEST(Tables, EntryFieldsSitAtTheirByteOffsets) {
  ContentsEntry e;
  e.title.fill(' ');
  e.title[0] = 'X';
  e.kind = 2;
  e.offset = 0x15AB13;
  e.storedLength = 0x0000ED17;
  e.pictureRef = 37;
  // One record is 44 bytes: text and its zero byte up to 31, marker at 32, kind at 33, offset at
  // 34, stored length at 38 and pictureRef at 42, with the numbers little-endian.
  uint8_t bytes[44];
  WriteContentsEntry(e, bytes);
  EXPECT_EQ(bytes[0], 'X');
  EXPECT_EQ(bytes[30], ' ');
  EXPECT_EQ(bytes[31], 0x00);
  EXPECT_EQ(bytes[32], 0xFE);
  EXPECT_EQ(bytes[33], 2);
  const uint8_t offset[4] = {0x13, 0xAB, 0x15, 0x00};
  const uint8_t length[4] = {0x17, 0xED, 0x00, 0x00};
  EXPECT_TRUE(std::equal(offset, offset + 4, bytes + 34));
  EXPECT_TRUE(std::equal(length, length + 4, bytes + 38));
  EXPECT_EQ(bytes[42], 37);
  EXPECT_EQ(bytes[43], 0);
  const ContentsEntry back = ReadContentsEntry(bytes);
  EXPECT_EQ(back.title, e.title);
  EXPECT_EQ(back.offset, e.offset);
  EXPECT_EQ(back.storedLength, e.storedLength);
  EXPECT_EQ(back.pictureRef, e.pictureRef);
  // The marker was never set here, so 0xFE is its default and must survive the round trip.
  EXPECT_EQ(back.marker, 0xFE);
}

TEST(Tables, TablesBinRoundTripAndSizes) {
  const IssueTables t = SampleTables();
  const std::vector<uint8_t> bytes = SerializeTables(t);
  // Six 4-byte offsets, 333 contents records of 44 bytes, 38 inline records of 8 and 256 colours
  // of 3 bytes: 15748 in all.
  ASSERT_EQ(bytes.size(), 24u + 14652u + 38u * 8u + 768u);
  // archiveStartFromEnd of the issue, little-endian.
  const uint8_t start[4] = {0xB5, 0xA1, 0xE5, 0xFF};
  EXPECT_TRUE(std::equal(start, start + 4, bytes.begin()));
  // The 320th entry (page 7, index 39) is record 319.
  EXPECT_EQ(bytes[24 + 319 * 44 + 33], t.Entry(7, 39).kind);
  const auto parsed = ParseTables(bytes);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(SameTables(*parsed, t));
  EXPECT_EQ(parsed->offsets.archiveStartFromEnd, -1728075);
  EXPECT_EQ(parsed->inlinePictures.size(), 38u);

  IssueTables none = t;
  none.inlinePictures.clear();
  // The size without inline records, 24 + 14652 + 768, is the smallest valid one.
  EXPECT_EQ(SerializeTables(none).size(), 15444u);
  // Nothing at all, one byte short, one byte over, and 12 extra bytes, which are one and a half
  // inline records.
  for (std::size_t bad : {0u, 15443u, 15445u, 15444u + 12u}) {
    std::vector<uint8_t> cut(bad, 0);
    EXPECT_FALSE(ParseTables(cut)) << bad;
  }
}

TEST(Tables, BlockIsPatchedAndFoundInAnImage) {
  IssueTables t = SampleTables();
  const char* tune1 = "Tune one";
  // Exactly eight characters are copied, without the string's closing zero; the rest of the title
  // keeps its default.
  std::copy(tune1, tune1 + 8, t.tune1Title.begin());
  t.composerCredit.fill('c');
  std::vector<uint8_t> image = FakeReaderImage(1234);
  EXPECT_FALSE(FindTablesInImage(image));  // the block is empty until patched
  ASSERT_TRUE(PatchTablesInImage(image, t));
  EXPECT_EQ(image.size(), FakeReaderImage(1234).size());
  const auto found = FindTablesInImage(image);
  ASSERT_TRUE(found);
  EXPECT_TRUE(SameTables(*found, t));
  EXPECT_EQ(found->tune1Title, t.tune1Title);
  EXPECT_EQ(found->tune2Title, t.tune2Title);
  EXPECT_EQ(found->composerCredit, t.composerCredit);
  // Patching again with fewer records leaves no trace of the first tables.
  IssueTables smaller = t;
  // Two records need less room than the first 38, so leftovers would show if the old length or
  // data were still used.
  smaller.inlinePictures.resize(2);
  ASSERT_TRUE(PatchTablesInImage(image, smaller));
  EXPECT_EQ(FindTablesInImage(image)->inlinePictures.size(), 2u);
}

TEST(Tables, ImagesWithoutABlockOrWithADamagedOne) {
  std::vector<uint8_t> plain(100000, 0x90);
  EXPECT_FALSE(FindTablesInImage(plain));
  EXPECT_FALSE(PatchTablesInImage(plain, SampleTables()));
  // A block cut off by the end of the image.
  std::vector<uint8_t> cut = FakeReaderImage(10);
  // One byte less than prefix and block together, so the marker is present but the block is
  // incomplete.
  cut.resize(10 + kTableBlockCapacity - 1);
  EXPECT_FALSE(FindTablesInImage(cut));
  EXPECT_FALSE(PatchTablesInImage(cut, SampleTables()));
  // A length that overruns the block, or does not fit the layout.
  std::vector<uint8_t> image = FakeReaderImage(10);
  ASSERT_TRUE(PatchTablesInImage(image, SampleTables()));
  for (uint32_t length : {0xFFFFFFFFu, 65536u, 15445u}) {
    std::vector<uint8_t> damaged = image;
    // The length is a little-endian 32-bit field 16 bytes into the block, and the block starts at
    // 10. 15445 is one byte over the smallest valid size, which is no whole inline record.
    for (int i = 0; i < 4; ++i) damaged[10 + 16 + i] = static_cast<uint8_t>(length >> (8 * i));
    EXPECT_FALSE(FindTablesInImage(damaged)) << length;
  }
  // Too many inline records for the block.
  IssueTables huge = SampleTables();
  // 7000 records take 56000 bytes, and with the fixed 15444 the tables would need 71444.
  huge.inlinePictures.resize(7000);
  EXPECT_FALSE(PatchTablesInImage(image, huge));
}

TEST(Tables, ReaderlessImageKeepsTheBlockAndTheArchiveOnly) {
  IssueTables t = SampleTables();
  const std::vector<uint8_t> archive(5000, 0xA5);
  t.offsets.archiveStartFromEnd = -static_cast<int32_t>(archive.size());
  std::vector<uint8_t> image = FakeReaderImage(1234);
  ASSERT_TRUE(PatchTablesInImage(image, t));
  // Taken after patching, because the slim image must carry the filled block and not the empty
  // one.
  const std::vector<uint8_t> block(image.begin() + 1234,
                                   image.begin() + 1234 + kTableBlockCapacity);
  image.insert(image.end(), archive.begin(), archive.end());
  const auto slim = ReaderlessImage(image);
  ASSERT_TRUE(slim);
  ASSERT_EQ(slim->size(), kTableBlockCapacity + archive.size());
  EXPECT_TRUE(std::equal(block.begin(), block.end(), slim->begin()));
  EXPECT_TRUE(std::equal(archive.begin(), archive.end(), slim->end() - archive.size()));
  const auto again = FindTablesInImage(*slim);
  ASSERT_TRUE(again);
  EXPECT_TRUE(SameTables(*again, t));
  // Running it on its own result changes nothing, so callers need not know which kind of image
  // they hold.
  EXPECT_EQ(ReaderlessImage(*slim), slim);  // already without a program
  // An archive that would reach into the block or past the start, or none at all.
  for (int32_t fromEnd : {-5001 - static_cast<int32_t>(kTableBlockCapacity) - 1234, -20000, 0, 7}) {
    // The first distance is one byte more than prefix, block and archive together; 0 and 7 are not
    // negative and so name no archive at the end.
    IssueTables bad = t;
    bad.offsets.archiveStartFromEnd = fromEnd;
    std::vector<uint8_t> damaged = FakeReaderImage(1234);
    // Patching accepts these distances; the rejection is left to ReaderlessImage.
    ASSERT_TRUE(PatchTablesInImage(damaged, bad));
    damaged.insert(damaged.end(), archive.begin(), archive.end());
    EXPECT_FALSE(ReaderlessImage(damaged)) << fromEnd;
  }
  EXPECT_FALSE(ReaderlessImage(FakeReaderImage(10)));  // no tables
}

TEST(Tables, EmbeddedBlockStartsWithItsMarkerAndIsEmpty) {
  const auto block = EmbeddedTableBlock();
  ASSERT_EQ(block.size(), kTableBlockCapacity);
  EXPECT_FALSE(FindTablesInImage(block));  // length 0: no tables yet
  // The patch goes into a copy, so the embedded block itself stays empty.
  std::vector<uint8_t> copy(block.begin(), block.end());
  ASSERT_TRUE(PatchTablesInImage(copy, SampleTables()));
  EXPECT_TRUE(FindTablesInImage(copy));
}

}  // namespace
}  // namespace zp::test
