// RAR 5: blocks of a check value, a variable-length header size and a header of
// variable-length integers; file blocks (type 2) are listed, service blocks (3) skipped,
// the end block (5) stops the walk. A header that reaches beyond the file, or whose fields
// cannot be read, ends the list with a message, keeping the members before it.
#include <ctime>
#include <string>

#include "archive_readers/entries.h"
#include "archive_readers/rar_layout.h"
#include "archive_readers/readers.h"
#include "platform/core/bytes.h"
#include "platform/dos/stamp.h"

namespace archive_readers {
namespace {

constexpr size_t kMaxHeader = 2 * 1024 * 1024;

struct Rar5File {
  std::string name;
  bool directory = false;
  uint64_t size = 0;
  uint32_t stamp = 0;
};

const uint8_t* Bytes(std::string_view data, size_t at) {
  return reinterpret_cast<const uint8_t*>(data.data() + at);
}

// The file header's own fields, from `at` (after the type, flags and area sizes) to the
// extra area.
bool ParseFile(std::string_view h, size_t at, Rar5File& f) {
  uint64_t flags, size, attrs, compression, host, nameSize;
  if (!ReadVint(h, at, flags) || !ReadVint(h, at, size) || !ReadVint(h, at, attrs)) return false;
  if (flags & kRar5HasTime) {
    if (at > h.size() || h.size() - at < kRar5UnixTimeSize) return false;
    f.stamp = dos::StampFromTime(core::GetU32(Bytes(h, at)));
    at += kRar5UnixTimeSize;
  }
  if (flags & kRar5HasCrc) at += kRar5CrcSize;
  if (!ReadVint(h, at, compression) || !ReadVint(h, at, host) || !ReadVint(h, at, nameSize)) {
    return false;
  }
  if (at > h.size() || nameSize > h.size() - at) return false;
  f.name = std::string(h.substr(at, std::min<uint64_t>(nameSize, kNameCap)));
  f.directory = flags & kRar5Directory;
  f.size = size;
  return true;
}

// The modification time of the file-time record, where the extra area has one (RAR 5
// keeps a file's times there, not in the header's own field); false when the area's
// records cannot be read.
bool ReadFileTime(std::string_view extra, uint32_t& stamp) {
  for (size_t at = 0; at < extra.size();) {
    uint64_t size, type, flags;
    if (!ReadVint(extra, at, size) || size > extra.size() - at) return false;
    std::string_view record = extra.substr(at, size);
    at += size;
    size_t r = 0;
    if (!ReadVint(record, r, type)) return false;
    if (type != kRar5FileTimeRecord) continue;
    if (!ReadVint(record, r, flags)) return false;
    if (!(flags & kRar5HasModified)) continue;
    size_t left = record.size() - r;
    if (flags & kRar5UnixTimes) {
      if (left < kRar5UnixTimeSize) return false;
      stamp = dos::StampFromTime(core::GetU32(Bytes(record, r)));
    } else {
      if (left < kRar5WindowsTimeSize) return false;
      int64_t seconds =
          static_cast<int64_t>(core::GetU64(Bytes(record, r)) / kWindowsTicksPerSecond) -
          kWindowsEpochToUnix;
      stamp = dos::StampFromTime(static_cast<time_t>(seconds));
    }
  }
  return true;
}

}  // namespace

Listing ListRar5(ArchiveBytes& bytes, EntryList& list) {
  list.totalsLine = true;
  std::string header;
  for (uint64_t at = kRar5Mark.size(); at < bytes.Size();) {
    char lead[kRar5CheckSize + 3];  // check value and up to 3 bytes of the size
    size_t got = static_cast<size_t>(std::min<uint64_t>(sizeof lead, bytes.Size() - at));
    size_t pos = kRar5CheckSize;
    uint64_t headerSize;
    if (!bytes.Read(at, lead, got)) return list.Stop(kCutShort);
    if (!ReadVint(std::string_view(lead, got), pos, headerSize)) {
      return list.Stop(got < sizeof lead ? kCutShort : kDamaged);
    }
    if (headerSize == 0 || headerSize > kMaxHeader) return list.Stop(kDamaged);
    header.resize(headerSize);
    if (!bytes.Read(at + pos, header.data(), header.size())) return list.Stop(kCutShort);
    size_t h = 0;
    uint64_t type, flags, extra = 0, data = 0;
    if (!ReadVint(header, h, type) || !ReadVint(header, h, flags) ||
        ((flags & kRar5ExtraArea) && !ReadVint(header, h, extra)) ||
        ((flags & kRar5DataArea) && !ReadVint(header, h, data)) || extra > header.size() - h) {
      return list.Stop(kDamaged);
    }
    if (type == kRar5EncryptionBlock) return list.Stop(kEncrypted);
    if (type == kRar5EndBlock) break;
    if (type == kRar5FileBlock) {
      std::string_view fields = std::string_view(header).substr(0, header.size() - extra);
      Rar5File f;
      if (!ParseFile(fields, h, f) ||
          !ReadFileTime(std::string_view(header).substr(fields.size()), f.stamp)) {
        return list.Stop(kDamaged);
      }
      list.AddMember(FromUtf8Name(f.name), f.directory, f.size, f.stamp, "", f.name);
    }
    uint64_t next = at + pos + headerSize;
    if (data > bytes.Size() - next) return list.Stop(kCutShort);
    at = next + data;
  }
  return list.Finish();
}

}  // namespace archive_readers
