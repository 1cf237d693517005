// Choosing the reader of a kind, and the archive file's bytes through the DOS files.
#include "archive_readers/entries.h"
#include "archive_readers/readers.h"

namespace archive_readers {
namespace {

// Puts a read window between the reader and the source, so that many small header reads cost few
// reads of the source. A kind without a case gives an empty listing with no message, and nothing
// is read.
Listing ListInto(ArchiveBytes& unbuffered, ArchiveKind kind, EntryList& list) {
  BufferedBytes bytes(unbuffered);
  switch (kind) {
    case ArchiveKind::kZip:
      return ListZip(bytes, list);
    case ArchiveKind::kArj:
      return ListArj(bytes, list);
    case ArchiveKind::kArc:  // ARC holds no paths
      return ListArc(bytes, list);
    case ArchiveKind::kRar:
      return ListRar(bytes, list);
    default:
      return {};
  }
}

}  // namespace

Listing ListArchive(ArchiveBytes& bytes, ArchiveKind kind, std::string_view prefix,
                    const ListProgress& progress) {
  EntryList list(prefix, progress);
  return ListInto(bytes, kind, list);
}

// Compares the same slice of both lines, not the whole lines. When several entries match, the
// first one wins; -1 means none did.
int LineIndex(const Listing& listing, const panel::PanelLine& line) {
  const std::string key = panel::Columns(line, 2, 79);
  for (size_t i = 0; i < listing.lines.size(); ++i) {
    if (panel::Columns(listing.lines[i], 2, 79) == key) return static_cast<int>(i);
  }
  return -1;
}

Listing ListArchiveFile(std::string_view path, ArchiveKind kind, std::string_view prefix,
                        const ListProgress& progress) {
  FileBytes bytes;
  // Tested before opening, so a file of no known kind gives an empty listing rather than an error.
  if (kind == ArchiveKind::kNone) return {};
  if (!bytes.Open(path)) return EntryList(prefix).Stop(kCannotOpen);
  return ListArchive(bytes, kind, prefix, progress);
}

// The list keeps no lines in this mode, so the reader's message is all that is left to return.
std::string ListMembers(ArchiveBytes& bytes, ArchiveKind kind, const EachMember& each) {
  EntryList list(each);
  return ListInto(bytes, kind, list).message;
}

std::string ListMembersFile(std::string_view path, ArchiveKind kind, const EachMember& each) {
  FileBytes bytes;
  if (kind == ArchiveKind::kNone) return {};
  if (!bytes.Open(path)) return kCannotOpen;
  return ListMembers(bytes, kind, each);
}

bool IsMultiVolume(ArchiveBytes& bytes, ArchiveKind kind) {
  if (kind == ArchiveKind::kArj) return ArjIsMultiVolume(bytes);
  if (kind == ArchiveKind::kRar) return RarIsMultiVolume(bytes);
  return false;
}

// A file that cannot be opened counts as not multi-volume; callers cannot tell the two apart.
bool IsMultiVolumeFile(std::string_view path, ArchiveKind kind) {
  FileBytes bytes;
  return bytes.Open(path) && IsMultiVolume(bytes, kind);
}

}  // namespace archive_readers
