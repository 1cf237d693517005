// The FAT byte layouts against bytes: a boot sector laid out by hand, and directory slots
// as mtools wrote them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/dos/fat/bpb.h"
#include "platform/dos/fat/dirent.h"

namespace {

using namespace dos::fat;

// "long name document.txt" (2 bytes "x\n"), cluster 2, as mcopy stored it in a root.
const uint8_t kMtoolsSlots[96] = {
    0x42, 0x75, 0x00, 0x6d, 0x00, 0x65, 0x00, 0x6e, 0x00, 0x74, 0x00, 0x0f, 0x00, 0xf4, 0x2e, 0x00,
    0x74, 0x00, 0x78, 0x00, 0x74, 0x00, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff,
    0x01, 0x6c, 0x00, 0x6f, 0x00, 0x6e, 0x00, 0x67, 0x00, 0x20, 0x00, 0x0f, 0x00, 0xf4, 0x6e, 0x00,
    0x61, 0x00, 0x6d, 0x00, 0x65, 0x00, 0x20, 0x00, 0x64, 0x00, 0x00, 0x00, 0x6f, 0x00, 0x63, 0x00,
    0x4c, 0x4f, 0x4e, 0x47, 0x4e, 0x41, 0x7e, 0x31, 0x54, 0x58, 0x54, 0x20, 0x00, 0x00, 0x56, 0xa9,
    0x97, 0x5d, 0x97, 0x5d, 0x00, 0x00, 0x56, 0xa9, 0x97, 0x5d, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00};

TEST(FatEntryBytes, ShortEntryFieldsAndTheirPlaces) {
  const uint8_t* e = kMtoolsSlots + 64;
  EXPECT_EQ(KindOf(e), SlotKind::kEntry);
  ShortEntry s = ReadShort(e);
  EXPECT_EQ(s.name11, "LONGNA~1TXT");
  EXPECT_EQ(s.attr, 0x20);
  EXPECT_EQ(s.time, 0xA956);
  EXPECT_EQ(s.date, 0x5D97);
  EXPECT_EQ(s.firstCluster, 2u);
  EXPECT_EQ(s.size, 2u);
  // Written back over the same bytes, nothing changes; changed fields land at their offsets.
  uint8_t copy[32];
  std::memcpy(copy, e, 32);
  WriteShort(s, copy);
  EXPECT_EQ(std::memcmp(copy, e, 32), 0);
  s.firstCluster = 0x00123456;
  s.size = 0x01020304;
  s.name11 =
      "\xE5"
      "ABC    TXT";
  WriteShort(s, copy);
  EXPECT_EQ(copy[0], 0x05);  // a first byte 0xE5 is stored as 0x05
  EXPECT_EQ(ReadShort(copy).name11[0], '\xE5');
  EXPECT_EQ(copy[0x14], 0x12);
  EXPECT_EQ(copy[0x15], 0x00);
  EXPECT_EQ(copy[0x1A], 0x56);
  EXPECT_EQ(copy[0x1B], 0x34);
  EXPECT_EQ(copy[0x1C], 0x04);
  EXPECT_EQ(copy[0x1F], 0x01);
  MarkDeleted(copy);
  EXPECT_EQ(KindOf(copy), SlotKind::kFree);
}

TEST(FatEntryBytes, LongNamePartsAssembleForTheirShortEntry) {
  EXPECT_EQ(NameChecksum(kMtoolsSlots + 64), 0xF4);
  EXPECT_EQ(KindOf(kMtoolsSlots), SlotKind::kLongPart);
  LongNameReader reader;
  reader.Add(kMtoolsSlots);
  reader.Add(kMtoolsSlots + 32);
  EXPECT_EQ(reader.Take(kMtoolsSlots + 64), "long name document.txt");
  EXPECT_EQ(reader.Parts(), 2u);
  // Parts out of order, or a short entry of another name, give no long name.
  reader.Add(kMtoolsSlots + 32);
  EXPECT_EQ(reader.Take(kMtoolsSlots + 64), "");
  uint8_t other[32];
  std::memcpy(other, kMtoolsSlots + 64, 32);
  other[0] = 'X';
  reader.Add(kMtoolsSlots);
  reader.Add(kMtoolsSlots + 32);
  EXPECT_EQ(reader.Take(other), "");
}

// A 1.44 MB diskette's boot sector as DOS formats it.
std::vector<uint8_t> Diskette() {
  std::vector<uint8_t> s(512, 0);
  auto put16 = [&](size_t at, uint16_t v) { core::PutU16(&s[at], v); };
  put16(0x0B, 512);
  s[0x0D] = 1;
  put16(0x0E, 1);
  s[0x10] = 2;
  put16(0x11, 224);
  put16(0x13, 2880);
  s[0x15] = 0xF0;
  put16(0x16, 9);
  put16(0x18, 18);
  put16(0x1A, 2);
  s[0x26] = 0x29;
  put16(0x27, 0x3C4D);
  put16(0x29, 0x1A2B);
  std::memcpy(&s[0x2B], "GAMES      ", 11);
  s[0x1FE] = 0x55;
  s[0x1FF] = 0xAA;
  return s;
}

TEST(FatBootSector, DisketteLayout) {
  Bpb b;
  ASSERT_TRUE(ParseBootSector(Diskette().data(), 1474560, b));
  EXPECT_EQ(b.fatBits, 12);
  EXPECT_EQ(b.clusterCount, 2847u);  // (2880 - 33) sectors of one cluster each
  EXPECT_EQ(b.fatStart, 1u);
  EXPECT_EQ(b.rootStart, 19u);
  EXPECT_EQ(b.dataStart, 33u);
  EXPECT_EQ(b.serial, 0x1A2B3C4Du);
  EXPECT_EQ(b.label11, "GAMES      ");
  EXPECT_EQ(DisketteSectorsPerTrack(b), 18);
  // A medium too short to hold the FATs and the root.
  EXPECT_FALSE(ParseBootSector(Diskette().data(), 33 * 512 - 1, b));
}

struct Damage {
  const char* name;
  size_t offset;
  uint8_t value;
};

class FatBootSectorDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(FatBootSectorDamage, IsNoVolume) {
  std::vector<uint8_t> s = Diskette();
  s[GetParam().offset] = GetParam().value;
  Bpb b;
  EXPECT_FALSE(ParseBootSector(s.data(), 1474560, b));
}

INSTANTIATE_TEST_SUITE_P(Fields, FatBootSectorDamage,
                         ::testing::Values(Damage{"NoBootMark", 0x1FE, 0x00},
                                           Damage{"SectorSizeZero", 0x0C, 0x00},
                                           Damage{"ClusterSizeNotPowerOfTwo", 0x0D, 3},
                                           Damage{"NoFats", 0x10, 0},
                                           Damage{"NoReservedSector", 0x0E, 0},
                                           Damage{"FatTooSmallForClusters", 0x16, 1}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
