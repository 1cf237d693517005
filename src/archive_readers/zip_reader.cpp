// ZIP: the end record found in the file's last 65,557 bytes (read once), ZIP64 end
// records when the sizes overflow, then the central directory header by header.
#include <algorithm>
#include <string>
#include <vector>

#include "archive_readers/entries.h"
#include "archive_readers/readers.h"
#include "platform/core/bytes.h"

namespace archive_readers {
namespace {

// Every header begins with its four-byte signature, "PK" and two numbers. Little-endian.
constexpr uint32_t kLocalMark = 0x04034b50;     // local file header: a plain archive
constexpr uint32_t kCentralMark = 0x02014b50;   // central directory header
constexpr uint32_t kEndMark = 0x06054b50;       // end of central directory record
constexpr uint32_t kZip64EndMark = 0x06064b50;  // ZIP64 end of central directory record
constexpr uint32_t kZip64LocatorMark = 0x07064b50;
constexpr uint32_t kSpannedMark = 0x08074b50;      // first part of a spanned set
constexpr uint32_t kSpannedOnceMark = 0x30304b50;  // "PK00": a set spanned onto one part

// End of central directory record, 22 bytes and the archive comment:
//   offset size  field
//    0      4    signature
//    4      2    number of this disk (0 unless spanned)
//    6      2    disk where the central directory starts
//    8      2    entries on this disk
//   10      2    entries in all (FFFFh: see the ZIP64 record)
//   12      4    size of the central directory
//   16      4    offset of the central directory (FFFFFFFFh: see the ZIP64 record)
//   20      2    comment size; the comment follows
constexpr size_t kEndRecord = 22;
constexpr size_t kEndDiskAt = 4, kEndEntriesAt = 10, kEndOffsetAt = 16, kEndCommentSizeAt = 20;
static_assert(kEndCommentSizeAt + 2 == kEndRecord);
constexpr size_t kEndSearch = kEndRecord + 65535;

// ZIP64 end of central directory locator, right before the end record, 20 bytes:
//    0      4    signature
//    4      4    disk holding the ZIP64 end record
//    8      8    offset of the ZIP64 end record
//   16      4    number of disks
constexpr size_t kLocator = 20, kLocatorRecordAt = 8;
static_assert(kLocatorRecordAt + 8 + 4 == kLocator);

// ZIP64 end of central directory record, 56 bytes before any extensible data:
//    0      4    signature
//    4      8    size of the rest of the record
//   12      2    version made by
//   14      2    version needed
//   16      4    number of this disk
//   20      4    disk where the central directory starts
//   24      8    entries on this disk
//   32      8    entries in all
//   40      8    size of the central directory
//   48      8    offset of the central directory
constexpr size_t kZip64End = 56, kZip64DiskAt = 16, kZip64EntriesAt = 32, kZip64OffsetAt = 48;
static_assert(kZip64OffsetAt + 8 == kZip64End);

// Central directory header, 46 bytes, then the name, the extra field and the comment:
//    0      4    signature
//    4      2    version made by
//    6      2    version needed
//    8      2    flags (0800h: the name is UTF-8)
//   10      2    method
//   12      2    DOS time
//   14      2    DOS date
//   16      4    CRC-32
//   20      4    compressed size
//   24      4    uncompressed size (FFFFFFFFh: see the ZIP64 extra field)
//   28      2    name size
//   30      2    extra field size
//   32      2    comment size
//   34      2    disk where the member starts
//   36      2    internal attributes
//   38      4    external attributes (the DOS attributes in the low byte)
//   42      4    offset of the local header
constexpr size_t kCentralHeader = 46;
constexpr size_t kCentralFlagsAt = 8, kCentralTimeAt = 12, kCentralDateAt = 14,
                 kCentralUnpackedAt = 24, kCentralNameSizeAt = 28, kCentralExtraSizeAt = 30,
                 kCentralCommentSizeAt = 32, kCentralAttributesAt = 38, kCentralLocalAt = 42;
static_assert(kCentralLocalAt + 4 == kCentralHeader);
constexpr uint16_t kUtf8Flag = 0x0800;

// An extra field is a run of blocks: id (2), size of the data (2), the data. The ZIP64
// block (id 0001h) starts with the 8-byte uncompressed size.
constexpr size_t kExtraHead = 4, kExtraSizeAt = 2;
constexpr uint16_t kZip64Extra = 0x0001;

// A 16- or 32-bit field at its largest says that the ZIP64 record holds the value.
constexpr uint16_t kZip64Short = 0xFFFF;
constexpr uint32_t kZip64Value = 0xFFFFFFFF;

struct Directory {
  uint64_t entries = 0;
  uint64_t offset = 0;
  uint32_t disk = 0;  // the number of the disk holding the end record: 0 unless spanned
  bool found = false;
};

// The ZIP64 end record, when its locator stands right before the end record.
void ReadZip64End(ArchiveBytes& bytes, uint64_t endAt, Directory& dir) {
  uint8_t locator[kLocator], record[kZip64End];
  if (endAt < kLocator || !bytes.Read(endAt - kLocator, locator, kLocator) ||
      core::GetU32(locator) != kZip64LocatorMark) {
    return;
  }
  uint64_t at = core::GetU64(locator + kLocatorRecordAt);
  if (at >= endAt || !bytes.Read(at, record, kZip64End) || core::GetU32(record) != kZip64EndMark) {
    return;
  }
  dir.entries = core::GetU64(record + kZip64EntriesAt);
  dir.offset = core::GetU64(record + kZip64OffsetAt);
  dir.disk = core::GetU32(record + kZip64DiskAt);
}

Directory FindDirectory(ArchiveBytes& bytes, std::string& comment) {
  Directory dir;
  uint64_t size = bytes.Size();
  size_t span = static_cast<size_t>(std::min<uint64_t>(size, kEndSearch));
  std::vector<uint8_t> tail(span);
  if (span < kEndRecord || !bytes.Read(size - span, tail.data(), span)) return dir;
  for (size_t at = span - kEndRecord + 1; at-- > 0;) {
    const uint8_t* p = tail.data() + at;
    if (core::GetU32(p) != kEndMark) continue;
    size_t commentSize =
        std::min<size_t>(core::GetU16(p + kEndCommentSizeAt), span - at - kEndRecord);
    comment.assign(reinterpret_cast<const char*>(p + kEndRecord), commentSize);
    dir.entries = core::GetU16(p + kEndEntriesAt);
    dir.offset = core::GetU32(p + kEndOffsetAt);
    dir.disk = core::GetU16(p + kEndDiskAt);
    dir.found = true;
    // Some writers set every field of the classic record to its largest, the disk number
    // among them.
    if (dir.entries == kZip64Short || dir.offset == kZip64Value || dir.disk == kZip64Short) {
      ReadZip64End(bytes, size - span + at, dir);
    }
    return dir;
  }
  return dir;
}

// The uncompressed size of a ZIP64 member from its extra field.
uint64_t Zip64Size(std::string_view extra, uint64_t size) {
  for (size_t at = 0; at + kExtraHead <= extra.size();) {
    auto p = reinterpret_cast<const uint8_t*>(extra.data() + at);
    size_t length = core::GetU16(p + kExtraSizeAt);
    if (core::GetU16(p) == kZip64Extra && length >= 8 && at + kExtraHead + 8 <= extra.size()) {
      return core::GetU64(p + kExtraHead);
    }
    at += kExtraHead + length;
  }
  return size;
}

}  // namespace

Listing ListZip(ArchiveBytes& bytes, EntryList& list) {
  uint8_t head[4];
  if (!bytes.Read(0, head, 4)) return list.Stop(kNotZip);
  Directory dir = FindDirectory(bytes, list.archiveComment);
  // The first part of a spanned set starts with its own marker, the last one with data.
  uint32_t mark = core::GetU32(head);
  if (mark == kSpannedMark || mark == kSpannedOnceMark || (dir.found && dir.disk != 0)) {
    return list.Stop(kSpanned);
  }
  if (mark != kLocalMark && mark != kEndMark) {
    return list.Stop(kNotZip);
  }
  if (!dir.found) return list.Stop(kCutShort);
  uint64_t size = bytes.Size();
  uint64_t at = dir.offset;
  // Every header takes at least 46 bytes, so no count beyond that is believed.
  uint64_t entries = std::min<uint64_t>(dir.entries, size / kCentralHeader);
  std::string names;
  for (uint64_t i = 0; i < entries; ++i) {
    uint8_t h[kCentralHeader];
    if (!bytes.Read(at, h, kCentralHeader)) return list.Stop(kCutShort);
    if (core::GetU32(h) != kCentralMark) return list.Stop(kDamaged);
    size_t nameSize = core::GetU16(h + kCentralNameSizeAt);
    size_t extraSize = core::GetU16(h + kCentralExtraSizeAt);
    size_t commentSize = core::GetU16(h + kCentralCommentSizeAt);
    names.resize(nameSize + extraSize + commentSize);
    if (!bytes.Read(at + kCentralHeader, names.data(), names.size())) {
      return list.Stop(kCutShort);
    }
    std::string_view all(names);
    std::string stored(all.substr(0, nameSize));
    std::string name =
        (core::GetU16(h + kCentralFlagsAt) & kUtf8Flag) ? FromUtf8Name(stored) : StoredName(stored);
    uint64_t unpacked = core::GetU32(h + kCentralUnpackedAt);
    if (unpacked == kZip64Value) unpacked = Zip64Size(all.substr(nameSize, extraSize), unpacked);
    uint32_t stamp = core::GetU16(h + kCentralTimeAt) |
                     (static_cast<uint32_t>(core::GetU16(h + kCentralDateAt)) << 16);
    // A trailing slash, or (from DOS archivers) the directory bit of the DOS attributes.
    bool directory = (!name.empty() && (name.back() == '/' || name.back() == '\\')) ||
                     (h[kCentralAttributesAt] & kDirectoryAttr);
    list.AddMember(name, directory, unpacked, stamp,
                   all.substr(nameSize + extraSize, std::min(commentSize, kCommentCap)), stored);
    at += kCentralHeader + names.size();
  }
  return list.Finish();
}

}  // namespace archive_readers
