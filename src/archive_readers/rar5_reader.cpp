// RAR 5: blocks of a check value, a variable-length header size and a header of
// variable-length integers; file blocks (type 2) are listed, service blocks (3) skipped,
// the end block (5) stops the walk.
#include <string>

#include "archive_readers/entries.h"
#include "archive_readers/readers.h"
#include "platform/core/bytes.h"
#include "platform/dos/stamp.h"

namespace archive_readers {
namespace {

constexpr uint64_t kFileBlock = 2, kEncryptionBlock = 4, kEndBlock = 5;
constexpr size_t kMaxHeader = 2 * 1024 * 1024;

// Reads a variable-length integer (7 bits a byte, at most 10 bytes); false past the end.
bool Vint(std::string_view data, size_t& at, uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 70 && at < data.size(); shift += 7) {
    uint8_t b = static_cast<uint8_t>(data[at++]);
    if (shift < 64) value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

struct Rar5File {
  std::string name;
  bool directory = false;
  uint64_t size = 0;
  uint32_t stamp = 0;
};

bool ParseFile(std::string_view h, size_t at, Rar5File& f) {
  uint64_t flags, size, attrs, compression, host, nameSize;
  if (!Vint(h, at, flags) || !Vint(h, at, size) || !Vint(h, at, attrs)) return false;
  if (flags & 2) {
    if (at + 4 > h.size()) return false;
    f.stamp = dos::StampFromTime(core::GetU32(reinterpret_cast<const uint8_t*>(h.data() + at)));
    at += 4;
  }
  if (flags & 4) at += 4;
  if (!Vint(h, at, compression) || !Vint(h, at, host) || !Vint(h, at, nameSize)) return false;
  if (at > h.size() || nameSize > h.size() - at) return false;
  f.name = std::string(h.substr(at, std::min<uint64_t>(nameSize, kNameCap)));
  f.directory = flags & 1;
  f.size = size;
  return true;
}

}  // namespace

Listing ListRar5(ArchiveBytes& bytes, EntryList& list) {
  list.totalsLine = true;
  std::string header;
  for (uint64_t at = 8; at < bytes.Size();) {
    char lead[7];  // check value and up to 3 bytes of the size
    size_t got = static_cast<size_t>(std::min<uint64_t>(7, bytes.Size() - at));
    if (!bytes.Read(at, lead, got)) break;
    size_t pos = 4;
    uint64_t headerSize;
    if (!Vint(std::string_view(lead, got), pos, headerSize) || headerSize > kMaxHeader) break;
    header.resize(headerSize);
    if (!bytes.Read(at + pos, header.data(), header.size())) break;
    size_t h = 0;
    uint64_t type, flags, extra = 0, data = 0;
    if (!Vint(header, h, type) || !Vint(header, h, flags)) break;
    if ((flags & 1) && !Vint(header, h, extra)) break;
    if ((flags & 2) && !Vint(header, h, data)) break;
    if (type == kEncryptionBlock) return list.Stop(kEncrypted);
    if (type == kEndBlock) break;
    Rar5File f;
    if (type == kFileBlock && ParseFile(header, h, f)) {
      list.AddMember(FromUtf8Name(f.name), f.directory, f.size, f.stamp, "", f.name);
    }
    uint64_t next = at + pos + headerSize;
    if (data > bytes.Size() - std::min(next, bytes.Size())) break;
    at = next + data;
  }
  return list.Finish();
}

}  // namespace archive_readers
