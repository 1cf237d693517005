// The directory records of ISO 9660 and the names they carry. A record is read only
// within the bytes of its own sector, so that no length in it can reach beyond them.
// Numbers stored in both byte orders are read in their little-endian half.
//
// Directory record:
//   offset size  field
//   0      1     length of the record; 0: the rest of the sector is padding
//   1      1     extended attribute record length: blocks before the file's data
//   2      8     first block of the extent, both byte orders
//   10     8     data length, both byte orders
//   18     7     recording date: years since 1900, month, day, hour, minute, second,
//                offset from GMT in 15-minute steps
//   25     1     flags (below)
//   26     1     file unit size (interleaved files)
//   27     1     interleave gap size
//   28     4     volume sequence number, both byte orders
//   32     1     identifier length n
//   33     n     identifier ("\0" for the directory itself, "\1" for its parent); one
//                pad byte when n is even; then the System Use area to the record's end
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"

namespace dos::iso {

inline constexpr size_t kRecLengthAt = 0, kRecAttrBlocksAt = 1, kRecExtentAt = 2, kRecSizeAt = 10,
                        kRecDateAt = 18, kRecFlagsAt = 25, kRecUnitAt = 26, kRecGapAt = 27,
                        kRecSequenceAt = 28, kRecIdLengthAt = 32, kRecIdAt = 33;
static_assert(core::FillsRecord(kRecIdAt, {{kRecLengthAt, 1},
                                           {kRecAttrBlocksAt, 1},
                                           {kRecExtentAt, 8},
                                           {kRecSizeAt, 8},
                                           {kRecDateAt, 7},
                                           {kRecFlagsAt, 1},
                                           {kRecUnitAt, 1},
                                           {kRecGapAt, 1},
                                           {kRecSequenceAt, 4},
                                           {kRecIdLengthAt, 1}}));

inline constexpr uint8_t kFlagDirectory = 0x02;
inline constexpr uint8_t kFlagAssociated = 0x04;   // another file's resource fork
inline constexpr uint8_t kFlagMoreExtents = 0x80;  // the file goes on in the next record

struct Record {
  uint8_t length = 0;
  uint8_t attrBlocks = 0;
  uint32_t extent = 0;
  uint32_t size = 0;
  uint8_t flags = 0;
  uint32_t stamp = 0;   // the recording date, packed for DOS
  std::string_view id;  // the identifier's bytes
  const uint8_t* systemUse = nullptr;
  size_t systemUseBytes = 0;

  bool Self() const { return id.size() == 1 && id[0] == '\0'; }
  bool Parent() const { return id.size() == 1 && id[0] == '\1'; }
};

// The record at p with avail bytes left before the end of its sector; false for padding
// (length 0) and for a record whose lengths do not fit: shorter than its fixed part or
// its identifier, or longer than what is left of the sector.
bool ReadRecord(const uint8_t* p, size_t avail, Record& record);

// The name a plain ISO 9660 identifier stands for, as Linux shows it: without its version
// (";1") and the dot left at its end ("README.;1" is "readme"), in lower case.
std::string PlainName(std::string_view id);
// A Joliet identifier (UCS-2, big-endian) in UTF-8, without its version and final dots:
// "test.txt;1" is "test.txt".
std::string JolietName(std::string_view id);

}  // namespace dos::iso
