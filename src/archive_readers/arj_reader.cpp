// ARJ: basic headers (id 60h EAh, size, first header, name and comment), each followed by
// its check value and any extended headers; a basic header of size 0 ends the archive.
#include <string>

#include "archive_readers/entries.h"
#include "archive_readers/readers.h"
#include "platform/core/bytes.h"
#include "platform/dos/stamp.h"

namespace archive_readers {
namespace {

// Basic header, little-endian:
//   offset size  field
//    0      2    header id 60h EAh
//    2      2    basic header size: the first header, name and comment (0: end of archive)
//    4      n    first header (below), then the name and the comment, each ended by 0
//  4+size   4    check value of the basic header
//           2    extended header size (0: none); each is followed by its check value
constexpr uint16_t kHeaderId = 0xEA60;
constexpr size_t kHeadSize = 4, kBasicSizeAt = 2, kCheckSize = 4, kExtendedSizeSize = 2;
constexpr size_t kMaxBasicHeader = 2600;

// First header, counted from its own start (the size byte):
//    0      1    first header size (30, more when extra data follows)
//    1      1    archiver version
//    2      1    least version to extract
//    3      1    host system
//    4      1    flags (04h: continued on the next volume)
//    5      1    method
//    6      1    file type (3: directory)
//    7      1    reserved
//    8      4    stamp
//   12      4    compressed size
//   16      4    original size
//   20      4    CRC-32 of the original
//   24      2    position of the file name in its path
//   26      2    access mode
//   28      2    host data
constexpr size_t kFirstHeader = 30;
constexpr size_t kFirstSizeAt = 0, kHostAt = 3, kFlagsAt = 4, kTypeAt = 6, kStampAt = 8,
                 kPackedAt = 12, kUnpackedAt = 16, kHostDataAt = 28;
static_assert(kHostDataAt + 2 == kFirstHeader);
constexpr uint8_t kVolumeFlag = 0x04;
constexpr uint8_t kDirectoryType = 3;
// Archivers on these hosts store the modification time in seconds since 1970, not as a
// DOS stamp.
constexpr uint8_t kUnixHost = 2, kNextHost = 8;

struct ArjHeader {
  std::string basic;  // from the first-header size byte on
  uint64_t next = 0;  // where what follows the header (its data) starts
  bool end = false;
};

std::string Cleaned(std::string text) {
  std::erase_if(text, [](char c) { return c == 0x08 || c == 0x0A; });
  return text;
}

// Reads the header at `at`; false when it is not an ARJ header or not whole.
bool ReadHeader(ArchiveBytes& bytes, uint64_t at, ArjHeader& header) {
  uint8_t h[kHeadSize];
  if (!bytes.Read(at, h, kHeadSize) || core::GetU16(h) != kHeaderId) return false;
  size_t size = core::GetU16(h + kBasicSizeAt);
  if (size == 0) {
    header.end = true;
    return true;
  }
  if (size > kMaxBasicHeader || size < kFirstHeader) return false;
  header.basic.resize(size);
  if (!bytes.Read(at + kHeadSize, header.basic.data(), size)) return false;
  uint64_t pos = at + kHeadSize + size + kCheckSize;
  for (int guard = 0; guard < 64; ++guard) {  // extended headers
    uint8_t e[kExtendedSizeSize];
    if (!bytes.Read(pos, e, kExtendedSizeSize)) return false;
    size_t extended = core::GetU16(e);
    pos += kExtendedSizeSize;
    if (extended == 0) break;
    pos += extended + kCheckSize;
  }
  header.next = pos;
  return pos <= bytes.Size();
}

struct ArjFields {
  std::string name, comment;
  uint8_t flags = 0, type = 0;
  uint32_t stamp = 0, packed = 0, unpacked = 0;
};

ArjFields Fields(const ArjHeader& header) {
  auto p = reinterpret_cast<const uint8_t*>(header.basic.data());
  ArjFields f;
  size_t first = std::min<size_t>(p[kFirstSizeAt], header.basic.size());
  f.flags = p[kFlagsAt];
  f.type = p[kTypeAt];
  f.stamp = core::GetU32(p + kStampAt);
  if (p[kHostAt] == kUnixHost || p[kHostAt] == kNextHost) f.stamp = dos::StampFromTime(f.stamp);
  f.packed = core::GetU32(p + kPackedAt);
  f.unpacked = core::GetU32(p + kUnpackedAt);
  std::string_view rest = std::string_view(header.basic).substr(first);
  f.name = Cleaned(CString(rest, kNameCap));
  size_t zero = rest.find('\0');
  if (zero != std::string_view::npos)
    f.comment = Cleaned(CString(rest.substr(zero + 1), kCommentCap));
  return f;
}

}  // namespace

Listing ListArj(ArchiveBytes& bytes, EntryList& list) {
  ArjHeader main;
  if (!ReadHeader(bytes, 0, main) || main.end) return list.Stop(kNotArj);
  list.archiveComment = Fields(main).comment;
  list.deeperInTotal = true;
  for (uint64_t at = main.next; at < bytes.Size();) {
    ArjHeader header;
    if (!ReadHeader(bytes, at, header) || header.end) break;
    ArjFields f = Fields(header);
    list.AddMember(StoredName(f.name), f.type == kDirectoryType, f.unpacked, f.stamp, f.comment,
                   f.name);
    uint64_t next = header.next + (f.type == kDirectoryType ? 0 : f.packed);
    if (next <= at) break;
    at = next;
  }
  return list.Finish();
}

bool ArjIsMultiVolume(ArchiveBytes& bytes) {
  ArjHeader main;
  return ReadHeader(bytes, 0, main) && !main.end && (Fields(main).flags & kVolumeFlag);
}

}  // namespace archive_readers
