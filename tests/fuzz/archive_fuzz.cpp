// libFuzzer target: arbitrary bytes as an archive of one kind (ARCHIVE_KIND: kZip, kArj,
// kArc or kRar, which covers RAR 1.4, 1.5-4 and 5 by signature). The top level and
// the level of the first directory line are listed, and the volume flags read; the reader
// must give lines or a message, never crash, hang or allocate without bound. Seed the
// corpus with archives made by zip, arj and arc, and the RAR fixtures.
#include <cstddef>
#include <cstdint>
#include <string>

#include "archive_readers/archive.h"
#include "archive_readers/volumes.h"

constexpr archive_readers::ArchiveKind kKind = archive_readers::ArchiveKind::ARCHIVE_KIND;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  archive_readers::MemoryBytes bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  archive_readers::Listing top = archive_readers::ListArchive(bytes, kKind, "");
  for (size_t i = 0; i < top.lines.size(); ++i) {
    if (panel::IsDirectoryLine(top.lines[i]) && top.names[i] != "..") {
      archive_readers::ListArchive(bytes, kKind, top.names[i] + "\\");
      break;
    }
  }
  archive_readers::IsMultiVolume(bytes, kKind);
  archive_readers::HasNextVolume(bytes, kKind);
  return 0;
}
