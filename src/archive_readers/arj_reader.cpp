// ARJ: basic headers (id 60h EAh, size, first header, name and comment), each followed by
// its check value and any extended headers; a basic header of size 0 ends the archive.
#include <string>

#include "archive_readers/entries.h"
#include "archive_readers/readers.h"
#include "platform/core/bytes.h"
#include "platform/dos/stamp.h"

namespace archive_readers {
namespace {

constexpr size_t kMaxBasicHeader = 2600;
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
  uint8_t h[4];
  if (!bytes.Read(at, h, 4) || h[0] != 0x60 || h[1] != 0xEA) return false;
  size_t size = core::GetU16(h + 2);
  if (size == 0) {
    header.end = true;
    return true;
  }
  if (size > kMaxBasicHeader || size < 30) return false;
  header.basic.resize(size);
  if (!bytes.Read(at + 4, header.basic.data(), size)) return false;
  uint64_t pos = at + 4 + size + 4;           // past the check value
  for (int guard = 0; guard < 64; ++guard) {  // extended headers
    uint8_t e[2];
    if (!bytes.Read(pos, e, 2)) return false;
    size_t extended = core::GetU16(e);
    pos += 2;
    if (extended == 0) break;
    pos += extended + 4;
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
  size_t first = std::min<size_t>(p[0], header.basic.size());
  f.flags = p[4];
  f.type = p[6];
  f.stamp = core::GetU32(p + 8);
  if (p[3] == kUnixHost || p[3] == kNextHost) f.stamp = dos::StampFromTime(f.stamp);
  f.packed = core::GetU32(p + 12);
  f.unpacked = core::GetU32(p + 16);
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
  for (uint64_t at = main.next; at < bytes.Size();) {
    ArjHeader header;
    if (!ReadHeader(bytes, at, header) || header.end) break;
    ArjFields f = Fields(header);
    list.AddMember(f.name, f.type == kDirectoryType, f.unpacked, f.stamp, f.comment);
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
