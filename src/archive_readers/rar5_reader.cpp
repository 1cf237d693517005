// RAR 5: blocks of a check value, a variable-length header size and a header of
// variable-length integers; file blocks (type 2) are listed, service blocks (3) skipped,
// the end block (5) stops the walk.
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

bool ParseFile(std::string_view h, size_t at, Rar5File& f) {
  uint64_t flags, size, attrs, compression, host, nameSize;
  if (!ReadVint(h, at, flags) || !ReadVint(h, at, size) || !ReadVint(h, at, attrs)) return false;
  if (flags & kRar5HasTime) {
    if (at + 4 > h.size()) return false;
    f.stamp = dos::StampFromTime(core::GetU32(reinterpret_cast<const uint8_t*>(h.data() + at)));
    at += 4;
  }
  if (flags & kRar5HasCrc) at += 4;
  if (!ReadVint(h, at, compression) || !ReadVint(h, at, host) || !ReadVint(h, at, nameSize)) {
    return false;
  }
  if (at > h.size() || nameSize > h.size() - at) return false;
  f.name = std::string(h.substr(at, std::min<uint64_t>(nameSize, kNameCap)));
  f.directory = flags & kRar5Directory;
  f.size = size;
  return true;
}

}  // namespace

Listing ListRar5(ArchiveBytes& bytes, EntryList& list) {
  list.totalsLine = true;
  std::string header;
  for (uint64_t at = kRar5Mark.size(); at < bytes.Size();) {
    char lead[kRar5CheckSize + 3];  // check value and up to 3 bytes of the size
    size_t got = static_cast<size_t>(std::min<uint64_t>(sizeof lead, bytes.Size() - at));
    if (!bytes.Read(at, lead, got)) break;
    size_t pos = kRar5CheckSize;
    uint64_t headerSize;
    if (!ReadVint(std::string_view(lead, got), pos, headerSize) || headerSize > kMaxHeader) break;
    header.resize(headerSize);
    if (!bytes.Read(at + pos, header.data(), header.size())) break;
    size_t h = 0;
    uint64_t type, flags, extra = 0, data = 0;
    if (!ReadVint(header, h, type) || !ReadVint(header, h, flags)) break;
    if ((flags & kRar5ExtraArea) && !ReadVint(header, h, extra)) break;
    if ((flags & kRar5DataArea) && !ReadVint(header, h, data)) break;
    if (type == kRar5EncryptionBlock) return list.Stop(kEncrypted);
    if (type == kRar5EndBlock) break;
    Rar5File f;
    if (type == kRar5FileBlock && ParseFile(header, h, f)) {
      list.AddMember(FromUtf8Name(f.name), f.directory, f.size, f.stamp, "", f.name);
    }
    uint64_t next = at + pos + headerSize;
    if (data > bytes.Size() - std::min(next, bytes.Size())) break;
    at = next + data;
  }
  return list.Finish();
}

}  // namespace archive_readers
