// The RAR layouts, which both the listing and the next-volume test read. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace archive_readers {

// Marks at the start of the archive. RAR 1.5 to 4 and RAR 5 share the first four bytes.
inline constexpr std::string_view kRar14Mark = "RE~^";
inline constexpr std::string_view kRarMarkHead = "Rar!";
inline constexpr std::string_view kRar15Mark{"Rar!\x1a\x07\x00", 7};
inline constexpr std::string_view kRar5Mark{"Rar!\x1a\x07\x01\x00", 8};

// ---- RAR 1.4 --------------------------------------------------------------------------
// Main header, at the start of the archive:
//   offset size  field
//    0      4    mark
//    4      2    header size: the file headers start there
//    6      1    flags (01h: a volume of a set)
inline constexpr size_t kRar14MainSizeAt = 4, kRar14MainFlagsAt = 6;
inline constexpr uint8_t kRar14Volume = 0x01;

// File header, 21 bytes, then the name and, with flag 08h, the comment's size (2) and text:
//    0      4    packed size
//    4      4    unpacked size
//    8      2    check value
//   10      2    header size
//   12      4    stamp
//   16      1    attributes
//   17      1    flags (02h: continued in the next volume; 08h: a comment follows the name)
//   18      1    version
//   19      1    name size
//   20      1    method
inline constexpr size_t kRar14FileHeader = 21;
inline constexpr size_t kRar14PackedAt = 0, kRar14UnpackedAt = 4, kRar14HeaderSizeAt = 10,
                        kRar14StampAt = 12, kRar14FlagsAt = 17, kRar14NameSizeAt = 19,
                        kRar14MethodAt = 20;
static_assert(kRar14MethodAt + 1 == kRar14FileHeader);
inline constexpr uint8_t kRar14SplitAfter = 0x02, kRar14Comment = 0x08;

// ---- RAR 1.5 to 4: blocks after the 7-byte mark -------------------------------------
// Base header of every block:
//    0      2    header check
//    2      1    type: 73h main, 74h file, 75h comment, 7Bh end
//    3      2    flags; 8000h: a 4-byte added size follows at 7
//    5      2    header size
//    7      4    the added size (file blocks always: their packed size)
// The next block starts at the header's start + header size + added size.
inline constexpr size_t kRar15TypeAt = 2, kRar15FlagsAt = 3, kRar15SizeAt = 5, kRar15AddedAt = 7;
inline constexpr size_t kRar15Base = 7, kRar15LongBase = 11;
static_assert(kRar15SizeAt + 2 == kRar15Base && kRar15AddedAt + 4 == kRar15LongBase);
inline constexpr uint8_t kRar15MainBlock = 0x73, kRar15FileBlock = 0x74, kRar15CommentBlock = 0x75,
                         kRar15EndBlock = 0x7B;
inline constexpr uint16_t kRar15LongBlock = 0x8000;
// Main block flags, and the end block's.
inline constexpr uint16_t kRar15Volume = 0x01, kRar15EncryptedHeaders = 0x80;
inline constexpr uint16_t kRar15NextVolume = 0x01;

// File header, after the base header:
//    7      4    packed size
//   11      4    unpacked size
//   15      1    host system
//   16      4    CRC-32
//   20      4    stamp
//   24      1    version
//   25      1    method
//   26      2    name size
//   28      4    attributes
//   32      4    with flag 100h: the high half of the packed size
//   36      4    with flag 100h: the high half of the unpacked size
// The name follows at 32, or at 40 with flag 100h.
inline constexpr size_t kRar15PackedAt = 7, kRar15UnpackedAt = 11, kRar15StampAt = 20,
                        kRar15NameSizeAt = 26, kRar15AttributesAt = 28, kRar15HighPackedAt = 32,
                        kRar15HighUnpackedAt = 36;
inline constexpr size_t kRar15FileHeader = 32, kRar15LargeFileHeader = 40;
static_assert(kRar15AttributesAt + 4 == kRar15FileHeader);
static_assert(kRar15HighUnpackedAt + 4 == kRar15LargeFileHeader);
// File flags: continued in the next volume, a comment in the header, 64-bit sizes, a
// Unicode name after the zero byte of the name, and the dictionary bits all set for a
// directory.
inline constexpr uint16_t kRar15SplitAfter = 0x02, kRar15FileComment = 0x08,
                          kRar15LargeFile = 0x100, kRar15UnicodeName = 0x200,
                          kRar15DirectoryMask = 0xE0;

// A file's comment inside its header (RAR 1.5 to 2), after the name: a base header, then
//    7      2    size of the text
//    9      1    version
//   10      1    method (30h: stored)
//   11      2    check value of the text
//   13           the text
inline constexpr size_t kRar15CommentSizeAt = 7, kRar15CommentMethodAt = 10, kRar15CommentHead = 13;
inline constexpr uint8_t kRar15Stored = 0x30;

// ---- RAR 5: blocks after the 8-byte mark --------------------------------------------
// A block: a 4-byte check value, the header size as a variable-length integer, then the
// header, whose fields are variable-length integers: type, flags (0001h: an extra area
// size follows; 0002h: a data size follows), [extra area size], [data size], then the
// type's own fields: for the main header (type 1) its archive flags (0001h: a volume), for
// the end header (type 5) its end flags (0001h: not the last volume), for a file header
// (type 2) its file flags (0001h: a directory; 0002h: a 4-byte Unix time follows; 0004h:
// a 4-byte CRC follows), the size, the attributes, [time], [CRC], the compression, the
// host system, the name size and the name. The extra area is the header's last bytes, the
// data follows the header.
inline constexpr size_t kRar5CheckSize = 4;
inline constexpr uint64_t kRar5MainBlock = 1, kRar5FileBlock = 2, kRar5EncryptionBlock = 4,
                          kRar5EndBlock = 5;
inline constexpr uint64_t kRar5ExtraArea = 0x01, kRar5DataArea = 0x02;
inline constexpr uint64_t kRar5Volume = 0x01, kRar5NotLast = 0x01;
inline constexpr uint64_t kRar5Directory = 0x01, kRar5HasTime = 0x02, kRar5HasCrc = 0x04;
inline constexpr size_t kRar5UnixTimeSize = 4, kRar5CrcSize = 4;

// The extra area: records of a size (vint, of the type and the data), a type (vint) and
// the data. The file-time record (type 3) holds flags (vint: 01h Unix times, else
// Windows ones; 02h modification, 04h creation, 08h access time present), then the times
// present in that order, each a 4-byte Unix time (seconds since 1970) or an 8-byte
// Windows one (100 ns since 1601).
inline constexpr uint64_t kRar5FileTimeRecord = 3;
inline constexpr uint64_t kRar5UnixTimes = 0x01, kRar5HasModified = 0x02;
inline constexpr size_t kRar5WindowsTimeSize = 8;
inline constexpr uint64_t kWindowsTicksPerSecond = 10'000'000;
inline constexpr int64_t kWindowsEpochToUnix = 11'644'473'600;  // seconds from 1601 to 1970

// Reads a variable-length integer (7 bits a byte, the low ones first, at most 10 bytes);
// false past the end.
inline bool ReadVint(std::string_view data, size_t& at, uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 70 && at < data.size(); shift += 7) {
    uint8_t b = static_cast<uint8_t>(data[at++]);
    if (shift < 64) value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

}  // namespace archive_readers
