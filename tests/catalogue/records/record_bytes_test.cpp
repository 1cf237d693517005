/*
 * Pins the byte layout of the catalogue's records and the limits on their size figures. The layout
 * tests build the expected bytes by hand with Int and Text, then compare Encode's output to them
 * and Decode's result to the original record, so the same mistake in both directions cannot cancel
 * out. Later tests cover overlong text, damaged counts and leftover bytes, and the last one checks
 * that 64-bit sums are clamped to 32-bit fields.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "catalogue/records/records.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian integer and length-prefixed text placed by hand at an offset.
void Int(Bytes& b, size_t at, uint32_t v, int size) {
  // Low byte first: 0xFFFE with size 2 is stored as FE FF. Nothing checks the range, so at + size
  // must stay within b.
  for (int i = 0; i < size; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Writes a count byte, then the characters; the rest of the field keeps what b held, which is why
// callers start from a zeroed buffer.
void Text(Bytes& b, size_t at, std::string_view s) {
  b[at] = static_cast<uint8_t>(s.size());
  std::memcpy(&b[at + 1], s.data(), s.size());
}

// Encode receives only a pointer, so size must cover the whole encoded record.
template <class R>
Bytes Encoded(const R& record, size_t size) {
  Bytes bytes(size, 0xAA);  // whatever was in the buffer must not show through
  records::Encode(record, bytes.data());
  return bytes;
}

template <class R>
R Decoded(const Bytes& bytes) {
  R record;
  records::Decode(bytes.data(), record);
  return record;
}

TEST(RecordBytes, DiskRecordIs48BytesInTableOrder) {
  records::DiskRecord disk{"IGRE 1", 0x1234, 1457664, -1, 2, 0xA1B2C3D4};
  Bytes expected(48, 0);
  Text(expected, 0, "IGRE 1");
  // A text field takes its capacity plus the count byte: 1 + 30 puts the next field at 31, with no
  // alignment padding.
  Int(expected, 31, 0x1234, 4);
  Int(expected, 35, 1457664, 4);
  Int(expected, 39, 0xFFFFFFFF, 4);
  expected[43] = 2;
  Int(expected, 44, 0xA1B2C3D4, 4);
  EXPECT_EQ(Encoded(disk, 48), expected);
  EXPECT_EQ(Decoded<records::DiskRecord>(expected), disk);
}

TEST(RecordBytes, ProgramRecordIs108BytesInTableOrder) {
  records::ProgramRecord program;
  program.name = "Norton Commander";
  program.fileName = "NC";
  program.extension = "ZIP";
  program.firstDisk = 7;
  program.diskCount = 3;
  program.description = "file manager";
  program.category = -2;
  program.stamp = 0x206A7780;
  program.length = 123456;
  program.number = 32767;
  program.archive = 0x01020304;
  Bytes expected(108, 0);
  Text(expected, 0, "Norton Commander");
  // Capacities of 30, 8, 3 and 40 give fields of 31, 9, 4 and 41 bytes, hence the offsets 31, 40
  // and 44, and 90 after the description at 49.
  Text(expected, 31, "NC");
  Text(expected, 40, "ZIP");
  Int(expected, 44, 7, 4);
  expected[48] = 3;
  Text(expected, 49, "file manager");
  // -2 in two bytes of two's complement.
  Int(expected, 90, 0xFFFE, 2);
  Int(expected, 92, 0x206A7780, 4);
  Int(expected, 96, 123456, 4);
  Int(expected, 100, 32767, 4);
  Int(expected, 104, 0x01020304, 4);
  EXPECT_EQ(Encoded(program, 108), expected);
  EXPECT_EQ(Decoded<records::ProgramRecord>(expected), program);
}

TEST(RecordBytes, LinkRecordsAreFourAndNineBytes) {
  Bytes link(4, 0);
  Int(link, 0, 0xFFFFFFF6, 4);
  EXPECT_EQ(Encoded(records::DiskLinkRecord{-10}, 4), link);
  EXPECT_EQ(Decoded<records::DiskLinkRecord>(link), records::DiskLinkRecord{-10});

  records::LinkIndexRecord index{300, 0x10000, 255};
  Bytes expected(9, 0);
  Int(expected, 0, 300, 4);
  Int(expected, 4, 0x10000, 4);
  expected[8] = 255;
  EXPECT_EQ(Encoded(index, 9), expected);
  EXPECT_EQ(Decoded<records::LinkIndexRecord>(expected), index);
}

TEST(RecordBytes, TextsAreCutToTheirCapacityAndCountsBounded) {
  records::ProgramRecord program;
  // One character over the capacity of 30.
  program.name = std::string(31, 'N');
  program.fileName = "TOOLONGNAME";
  program.extension = "HTML";
  program.description = std::string(45, 'D');
  Bytes bytes = Encoded(program, 108);
  // The count bytes hold the cut lengths, not those of the original texts.
  EXPECT_EQ(bytes[0], 30);
  EXPECT_EQ(bytes[31], 8);
  EXPECT_EQ(bytes[40], 3);
  EXPECT_EQ(bytes[49], 40);
  records::ProgramRecord back = Decoded<records::ProgramRecord>(bytes);
  EXPECT_EQ(back.fileName, "TOOLONGN");
  EXPECT_EQ(back.extension, "HTM");

  bytes[40] = 250;  // a damaged count byte reads no further than the field
  EXPECT_EQ(Decoded<records::ProgramRecord>(bytes).extension, "HTM");
}

TEST(RecordBytes, BytesAfterTheCountAreZeroWhenWrittenAndIgnoredWhenRead) {
  Bytes bytes = Encoded(records::DiskRecord{"AB", 1, 0, 0, 1, 0}, 48);
  // "AB" fills bytes 0 to 2, so 3 to 30 are the unused rest of the name field.
  for (int i = 3; i < 31; ++i) EXPECT_EQ(bytes[i], 0) << i;
  bytes[10] = 'Z';
  EXPECT_EQ(Decoded<records::DiskRecord>(bytes).name, "AB");
}

TEST(RecordBytes, IndexFileNameIsSixDigitsAndCat) {
  EXPECT_EQ(records::IndexFileName(42), "000042.CAT");
  EXPECT_EQ(records::IndexFileName(32767), "032767.CAT");
}

// Figures past what a 32-bit field holds stop at its limits; a wrapped sum would turn a
// large disk or program negative.
TEST(RecordFigures, KeptWithinTheirFields) {
  // Needs 64 bits: 4 * kGiB is already 2^32.
  constexpr int64_t kGiB = int64_t{1} << 30;
  struct Case {
    int64_t total, free;
    int32_t totalField, freeField;
    int64_t used;
  };
  // Used space comes from the clamped fields, not the true sizes: for 16 GiB with 1 GiB free it is
  // 2147483647 - 1073741824 = 1073741823.
  for (const Case& c : {
           Case{1457664, 1000, 1457664, 1000, 1456664},
           Case{4 * kGiB, 3 * kGiB, INT32_MAX, INT32_MAX, 0},
           Case{16 * kGiB, kGiB, INT32_MAX, 1073741824, 1073741823},
           // Damaged fields below 0 count as 0: a size is never shown negative.
           Case{4 * kGiB, -1, INT32_MAX, -1, INT32_MAX}, Case{-1, -5 * kGiB, -1, INT32_MIN, 0},
           Case{1000, 5000, 1000, 5000, 0},  // more free space than capacity
       }) {
    records::DiskRecord disk;
    records::SetDiskFigures(disk, c.total, c.free);
    EXPECT_EQ(disk.totalBytes, c.totalField) << c.total;
    EXPECT_EQ(disk.freeBytes, c.freeField) << c.free;
    EXPECT_EQ(records::UsedBytes(disk), c.used) << c.total;
  }

  records::ProgramRecord program;
  records::AddToLength(program, 3 * kGiB);  // one file of 3 GiB
  EXPECT_EQ(program.length, INT32_MAX);
  program.length = 2000000000;
  // The sum 4000000000 would wrap to -294967296 in 32 bits.
  records::AddToLength(program, 2000000000);  // the used bytes of a second disk
  EXPECT_EQ(program.length, INT32_MAX);
  program.length = 1000;
  records::AddToLength(program, 1456664);
  EXPECT_EQ(program.length, 1457664);
  program.length = INT32_MIN + 10;
  // The sum falls ten below INT32_MIN, so the lower limit holds too.
  records::AddToLength(program, -20);
  EXPECT_EQ(program.length, INT32_MIN);
}

}  // namespace
