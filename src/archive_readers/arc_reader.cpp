// ARC: a chain of headers, each marked 1Ah: method 0 ends the archive, method 1 has the
// short 25-byte header of the first version, every other one the 29-byte header.
#include <string>

#include "archive_readers/entries.h"
#include "archive_readers/readers.h"
#include "platform/core/bytes.h"

namespace archive_readers {

Listing ListArc(ArchiveBytes& bytes, EntryList& list) {
  for (uint64_t at = 0; at < bytes.Size();) {
    uint8_t h[29];
    if (!bytes.Read(at, h, 2) || h[0] != 0x1A || h[1] == 0) break;
    size_t headerSize = h[1] == 1 ? 25 : 29;
    if (!bytes.Read(at, h, headerSize)) break;
    std::string name = CString(std::string_view(reinterpret_cast<char*>(h + 2), 13), 13);
    name = name.substr(0, name.find(' '));
    uint32_t packed = core::GetU32(h + 15);
    uint32_t unpacked = headerSize == 29 ? core::GetU32(h + 25) : packed;
    uint32_t stamp = core::GetU16(h + 21) | (static_cast<uint32_t>(core::GetU16(h + 19)) << 16);
    if (!name.empty()) list.Add(name, 0, unpacked, stamp, "", name);
    at += headerSize + packed;
  }
  return list.Finish();
}

}  // namespace archive_readers
