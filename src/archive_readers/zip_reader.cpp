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

constexpr size_t kEndRecord = 22;
constexpr size_t kEndSearch = kEndRecord + 65535;
constexpr size_t kCentralHeader = 46;
constexpr uint16_t kUtf8Flag = 0x0800;

struct Directory {
  uint64_t entries = 0;
  uint64_t offset = 0;
  uint16_t disk = 0;  // the number of the disk holding the end record: 0 unless spanned
  bool found = false;
};

uint64_t GetU64(const uint8_t* p) {
  return core::GetU32(p) | (static_cast<uint64_t>(core::GetU32(p + 4)) << 32);
}

// The ZIP64 end record, when its locator stands right before the end record.
void ReadZip64End(ArchiveBytes& bytes, uint64_t endAt, Directory& dir) {
  uint8_t locator[20], record[56];
  if (endAt < 20 || !bytes.Read(endAt - 20, locator, 20) || core::GetU32(locator) != 0x07064b50) {
    return;
  }
  uint64_t at = GetU64(locator + 8);
  if (at >= endAt || !bytes.Read(at, record, 56) || core::GetU32(record) != 0x06064b50) return;
  dir.entries = GetU64(record + 32);
  dir.offset = GetU64(record + 48);
}

Directory FindDirectory(ArchiveBytes& bytes, std::string& comment) {
  Directory dir;
  uint64_t size = bytes.Size();
  size_t span = static_cast<size_t>(std::min<uint64_t>(size, kEndSearch));
  std::vector<uint8_t> tail(span);
  if (span < kEndRecord || !bytes.Read(size - span, tail.data(), span)) return dir;
  for (size_t at = span - kEndRecord + 1; at-- > 0;) {
    const uint8_t* p = tail.data() + at;
    if (core::GetU32(p) != 0x06054b50) continue;
    size_t commentSize = std::min<size_t>(core::GetU16(p + 20), span - at - kEndRecord);
    comment.assign(reinterpret_cast<const char*>(p + kEndRecord), commentSize);
    dir.entries = core::GetU16(p + 10);
    dir.offset = core::GetU32(p + 16);
    dir.disk = core::GetU16(p + 4);
    dir.found = true;
    if (dir.entries == 0xFFFF || dir.offset == 0xFFFFFFFF) {
      ReadZip64End(bytes, size - span + at, dir);
    }
    return dir;
  }
  return dir;
}

// The uncompressed size of a ZIP64 member from its extra field.
uint64_t Zip64Size(std::string_view extra, uint64_t size) {
  for (size_t at = 0; at + 4 <= extra.size();) {
    auto p = reinterpret_cast<const uint8_t*>(extra.data() + at);
    size_t length = core::GetU16(p + 2);
    if (core::GetU16(p) == 0x0001 && length >= 8 && at + 4 + 8 <= extra.size()) {
      return GetU64(p + 4);
    }
    at += 4 + length;
  }
  return size;
}

}  // namespace

Listing ListZip(ArchiveBytes& bytes, EntryList& list) {
  uint8_t head[4];
  if (!bytes.Read(0, head, 4)) return list.Stop(kNotZip);
  Directory dir = FindDirectory(bytes, list.archiveComment);
  // The first part of a spanned set starts with its own marker, the last one with data.
  if (core::GetU32(head) == 0x08074b50 || core::GetU32(head) == 0x30304b50 ||
      (dir.found && dir.disk != 0)) {
    return list.Stop(kSpanned);
  }
  if (core::GetU32(head) != 0x04034b50 && core::GetU32(head) != 0x06054b50) {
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
    if (core::GetU32(h) != 0x02014b50) return list.Stop(kDamaged);
    size_t nameSize = core::GetU16(h + 28), extraSize = core::GetU16(h + 30);
    size_t commentSize = core::GetU16(h + 32);
    names.resize(nameSize + extraSize + commentSize);
    if (!bytes.Read(at + kCentralHeader, names.data(), names.size())) {
      return list.Stop(kCutShort);
    }
    std::string_view all(names);
    std::string stored(all.substr(0, nameSize));
    std::string name = (core::GetU16(h + 8) & kUtf8Flag) ? FromUtf8Name(stored) : stored;
    uint64_t unpacked = core::GetU32(h + 24);
    if (unpacked == 0xFFFFFFFF) unpacked = Zip64Size(all.substr(nameSize, extraSize), unpacked);
    uint32_t stamp = core::GetU16(h + 12) | (static_cast<uint32_t>(core::GetU16(h + 14)) << 16);
    // A trailing slash, or (from DOS archivers) the directory bit of the DOS attributes.
    bool directory =
        (!name.empty() && (name.back() == '/' || name.back() == '\\')) || (h[38] & 0x10);
    list.AddMember(name, directory, unpacked, stamp,
                   all.substr(nameSize + extraSize, std::min(commentSize, kCommentCap)), stored);
    at += kCentralHeader + names.size();
  }
  return list.Finish();
}

}  // namespace archive_readers
