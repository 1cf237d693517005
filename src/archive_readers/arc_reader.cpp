// ARC: a chain of headers, each marked 1Ah: method 0 ends the archive, method 1 has the
// short 25-byte header of the first version, every other one the 29-byte header.
#include <string>

#include "archive_readers/entries.h"
#include "archive_readers/readers.h"
#include "platform/core/bytes.h"

namespace archive_readers {
namespace {

// Header, little-endian:
//   offset size  field
//    0      1    marker 1Ah
//    1      1    method (0: end of archive; 1: the first version's short header)
//    2     13    name, ended by 0
//   15      4    compressed size
//   19      2    DOS date
//   21      2    DOS time
//   23      2    CRC-16
//   25      4    original size (not in the short header)
constexpr uint8_t kMarker = 0x1A, kEndMethod = 0, kShortMethod = 1;
constexpr size_t kNameAt = 2, kNameSize = 13, kPackedAt = 15, kDateAt = 19, kTimeAt = 21,
                 kCrcAt = 23, kUnpackedAt = 25;
constexpr size_t kShortHeader = 25, kHeader = 29;
static_assert(kNameAt + kNameSize == kPackedAt && kCrcAt + 2 == kShortHeader);
static_assert(kUnpackedAt + 4 == kHeader);

}  // namespace

Listing ListArc(ArchiveBytes& bytes, EntryList& list) {
  for (uint64_t at = 0; at < bytes.Size();) {
    uint8_t h[kHeader];
    if (!bytes.Read(at, h, 2) || h[0] != kMarker || h[1] == kEndMethod) break;
    size_t headerSize = h[1] == kShortMethod ? kShortHeader : kHeader;
    if (!bytes.Read(at, h, headerSize)) break;
    std::string name =
        CString(std::string_view(reinterpret_cast<char*>(h + kNameAt), kNameSize), kNameSize);
    name = name.substr(0, name.find(' '));
    uint32_t packed = core::GetU32(h + kPackedAt);
    uint32_t unpacked = headerSize == kHeader ? core::GetU32(h + kUnpackedAt) : packed;
    uint32_t stamp =
        core::GetU16(h + kTimeAt) | (static_cast<uint32_t>(core::GetU16(h + kDateAt)) << 16);
    if (!name.empty()) list.Add(name, 0, unpacked, stamp, "", name);
    at += headerSize + packed;
  }
  return list.Finish();
}

}  // namespace archive_readers
