// The catalogue's records. Each catalogue file is a plain sequence of one kind of record,
// record n (from 0) at byte n * size, with no header or trailer; integers are
// little-endian, strings length-prefixed (a count byte, then the capacity's worth of bytes;
// zeros are written after the significant ones). Each table below is written once more as
// named offsets, checked at compile time to fill the record without a gap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/bytes.h"

namespace records {

// DiskRecord (".CSD", ascending index), 48 bytes:
//   offset size field       type
//    0     31   name        string 30   the disk's name
//   31      4   index       signed 32   1..32767, unique; names the disk's index file
//   35      4   totalBytes  signed 32   capacity
//   39      4   freeBytes   signed 32   free bytes when entered
//   43      1   medium      unsigned 8  1 5.25", 2 3.5", 3 hard disk, 4 CD-ROM
//   44      4   serial      32-bit      volume serial; a sector checksum for a CD-ROM
inline constexpr uint32_t kDiskRecordSize = 48;
inline constexpr size_t kDiskNameCapacity = 30;
inline constexpr size_t kDiskNameAt = 0;
inline constexpr size_t kDiskIndexAt = 31;
inline constexpr size_t kDiskTotalBytesAt = 35;
inline constexpr size_t kDiskFreeBytesAt = 39;
inline constexpr size_t kDiskMediumAt = 43;
inline constexpr size_t kDiskSerialAt = 44;
static_assert(core::FillsRecord(kDiskRecordSize, {{kDiskNameAt, kDiskNameCapacity + 1},
                                                  {kDiskIndexAt, 4},
                                                  {kDiskTotalBytesAt, 4},
                                                  {kDiskFreeBytesAt, 4},
                                                  {kDiskMediumAt, 1},
                                                  {kDiskSerialAt, 4}}));
struct DiskRecord {
  std::string name;
  int32_t index = 0;
  int32_t totalBytes = 0;
  int32_t freeBytes = 0;
  uint8_t medium = 0;
  uint32_t serial = 0;

  bool operator==(const DiskRecord&) const = default;
};

// ProgramRecord (".CSP", ascending number), 108 bytes:
//   offset size field        type
//    0     31   name         string 30
//   31      9   fileName     string 8    without extension; empty for a tree or disk set
//   40      4   extension    string 3    without the dot
//   44      4   firstDisk    signed 32   index of the (first) disk holding it
//   48      1   diskCount    unsigned 8  at least 1
//   49     41   description  string 40
//   90      2   category     signed 16   category id
//   92      4   stamp        32-bit      packed DOS date (high word) and time (low word)
//   96      4   length       signed 32   bytes
//  100      4   number       signed 32   1..32767, unique
//  104      4   archive      signed 32   number of the containing archive's record, or 0
inline constexpr uint32_t kProgramRecordSize = 108;
inline constexpr size_t kProgramNameCapacity = 30;
inline constexpr size_t kProgramFileNameCapacity = 8;
inline constexpr size_t kProgramExtensionCapacity = 3;
inline constexpr size_t kProgramDescriptionCapacity = 40;
inline constexpr size_t kProgramNameAt = 0;
inline constexpr size_t kProgramFileNameAt = 31;
inline constexpr size_t kProgramExtensionAt = 40;
inline constexpr size_t kProgramFirstDiskAt = 44;
inline constexpr size_t kProgramDiskCountAt = 48;
inline constexpr size_t kProgramDescriptionAt = 49;
inline constexpr size_t kProgramCategoryAt = 90;
inline constexpr size_t kProgramStampAt = 92;
inline constexpr size_t kProgramLengthAt = 96;
inline constexpr size_t kProgramNumberAt = 100;
inline constexpr size_t kProgramArchiveAt = 104;
static_assert(core::FillsRecord(kProgramRecordSize,
                                {{kProgramNameAt, kProgramNameCapacity + 1},
                                 {kProgramFileNameAt, kProgramFileNameCapacity + 1},
                                 {kProgramExtensionAt, kProgramExtensionCapacity + 1},
                                 {kProgramFirstDiskAt, 4},
                                 {kProgramDiskCountAt, 1},
                                 {kProgramDescriptionAt, kProgramDescriptionCapacity + 1},
                                 {kProgramCategoryAt, 2},
                                 {kProgramStampAt, 4},
                                 {kProgramLengthAt, 4},
                                 {kProgramNumberAt, 4},
                                 {kProgramArchiveAt, 4}}));
struct ProgramRecord {
  std::string name;
  std::string fileName;
  std::string extension;
  int32_t firstDisk = 0;
  uint8_t diskCount = 1;
  std::string description;
  int16_t category = 0;
  uint32_t stamp = 0;
  int32_t length = 0;
  int32_t number = 0;
  int32_t archive = 0;

  bool operator==(const ProgramRecord&) const = default;
};

// DiskLinkRecord (".CSL", one contiguous block per program in the order of entry), 4 bytes:
//    0      4   diskIndex   signed 32   the second, third, ... disk of a program
inline constexpr uint32_t kDiskLinkRecordSize = 4;
inline constexpr size_t kDiskLinkDiskIndexAt = 0;
static_assert(core::FillsRecord(kDiskLinkRecordSize, {{kDiskLinkDiskIndexAt, 4}}));
struct DiskLinkRecord {
  int32_t diskIndex = 0;

  bool operator==(const DiskLinkRecord&) const = default;
};

// LinkIndexRecord (".CSI", ascending program), 9 bytes:
//    0      4   program     signed 32   number of the program
//    4      4   firstLink   signed 32   record number (from 0) of its first link in ".CSL"
//    8      1   linkCount   unsigned 8  consecutive links of the program; may be 0
inline constexpr uint32_t kLinkIndexRecordSize = 9;
inline constexpr size_t kLinkIndexProgramAt = 0;
inline constexpr size_t kLinkIndexFirstLinkAt = 4;
inline constexpr size_t kLinkIndexLinkCountAt = 8;
static_assert(core::FillsRecord(kLinkIndexRecordSize, {{kLinkIndexProgramAt, 4},
                                                       {kLinkIndexFirstLinkAt, 4},
                                                       {kLinkIndexLinkCountAt, 1}}));
struct LinkIndexRecord {
  int32_t program = 0;
  int32_t firstLink = 0;
  uint8_t linkCount = 0;

  bool operator==(const LinkIndexRecord&) const = default;
};

// WaitingDiskRecord (".CSW", in the order of removal), 60 bytes: a disk taken out of the
// catalogue while its programs stay, remembered so that entering it again gives it back its
// index and so its programs:
//    0     48   disk        DiskRecord  as it was catalogued (layout above)
//   48     12   label       string 11   its volume label without the dot, as last read
inline constexpr uint32_t kWaitingDiskRecordSize = 60;
inline constexpr size_t kWaitingLabelCapacity = 11;
inline constexpr size_t kWaitingDiskAt = 0;
inline constexpr size_t kWaitingLabelAt = 48;
static_assert(core::FillsRecord(kWaitingDiskRecordSize,
                                {{kWaitingDiskAt, kDiskRecordSize},
                                 {kWaitingLabelAt, kWaitingLabelCapacity + 1}}));
struct WaitingDiskRecord {
  DiskRecord disk;
  std::string label;

  bool operator==(const WaitingDiskRecord&) const = default;
};

void Encode(const DiskRecord& record, uint8_t* out);
void Encode(const ProgramRecord& record, uint8_t* out);
void Encode(const DiskLinkRecord& record, uint8_t* out);
void Encode(const LinkIndexRecord& record, uint8_t* out);
void Decode(const uint8_t* in, DiskRecord& record);
void Decode(const uint8_t* in, ProgramRecord& record);
void Decode(const uint8_t* in, DiskLinkRecord& record);
void Decode(const uint8_t* in, LinkIndexRecord& record);
void Encode(const WaitingDiskRecord& record, uint8_t* out);
void Decode(const uint8_t* in, WaitingDiskRecord& record);

// A disk's figures and a program's length come from 64-bit counts (a 4 GiB drive, a 3 GiB
// file, the used bytes of several disks): each is kept at the limit of its signed 32-bit
// field instead of wrapping round to the other sign.
void SetDiskFigures(DiskRecord& disk, int64_t totalBytes, int64_t freeBytes);
// A size as the screens show it. The fields are signed, but a size below 0 is damage
// (the catalogue check reports it), shown as 0 rather than as a negative number.
inline int64_t ShownSize(int32_t bytes) {
  return bytes < 0 ? 0 : bytes;
}
// The shown capacity less the shown free space, taken in 64 bits; 0 when a damaged record
// has more free space than capacity.
int64_t UsedBytes(const DiskRecord& disk);
void AddToLength(ProgramRecord& program, int64_t bytes);

// The empty hidden marker in the root of a catalogued floppy or hard disk: the disk's
// index in six digits and ".CAT" (index 42: 000042.CAT).
std::string IndexFileName(int32_t index);

}  // namespace records
