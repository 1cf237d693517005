// Choosing the reader of a kind, and the archive file's bytes through the DOS files.
#include "archive_readers/entries.h"
#include "archive_readers/readers.h"

namespace archive_readers {

Listing ListArchive(ArchiveBytes& unbuffered, uint8_t kind, std::string_view prefix,
                    const ListProgress& progress) {
  BufferedBytes bytes(unbuffered);
  EntryList list(prefix, progress);
  switch (kind) {
    case kZip:
      return ListZip(bytes, list);
    case kArj:
      return ListArj(bytes, list);
    case kArc:  // ARC holds no paths
      return ListArc(bytes, list);
    case kRar:
      return ListRar(bytes, list);
    default:
      return {};
  }
}

Listing ListArchiveFile(std::string_view path, uint8_t kind, std::string_view prefix,
                        const ListProgress& progress) {
  FileBytes bytes;
  if (kind == kNone) return {};
  if (!bytes.Open(path)) return EntryList(prefix).Stop(kCannotOpen);
  return ListArchive(bytes, kind, prefix, progress);
}

bool IsMultiVolume(ArchiveBytes& bytes, uint8_t kind) {
  if (kind == kArj) return ArjIsMultiVolume(bytes);
  if (kind == kRar) return RarIsMultiVolume(bytes);
  return false;
}

bool IsMultiVolumeFile(std::string_view path, uint8_t kind) {
  FileBytes bytes;
  return bytes.Open(path) && IsMultiVolume(bytes, kind);
}

}  // namespace archive_readers
