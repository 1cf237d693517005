// libFuzzer target: arbitrary bytes as an archive of one kind (ARCHIVE_KIND: 1 ZIP,
// 2 ARJ, 3 ARC, 4 RAR, which covers RAR 1.4, 1.5-4 and 5 by signature). The top level and
// the level of the first directory line are listed, and the volume flags read; the reader
// must give lines or a message, never crash, hang or allocate without bound. Seed the
// corpus with archives made by zip, arj and arc, and the RAR fixtures.
#include <cstddef>
#include <cstdint>
#include <string>

#include "archives/readers/archive.h"
#include "archives/readers/volumes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  arc::MemoryBytes bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  arc::Listing top = arc::ListArchive(bytes, ARCHIVE_KIND, "");
  for (size_t i = 0; i < top.lines.size(); ++i) {
    if (pnl::IsDirectoryLine(top.lines[i]) && top.names[i] != "..") {
      arc::ListArchive(bytes, ARCHIVE_KIND, top.names[i] + "\\");
      break;
    }
  }
  arc::IsMultiVolume(bytes, ARCHIVE_KIND);
  arc::HasNextVolume(bytes, ARCHIVE_KIND);
  return 0;
}
