// Archives listed as directories: the members of one level of a ZIP, ARJ, ARC or RAR
// archive become panel lines, read from the headers alone (nothing is decompressed).
// Every reader is bounded: each header's next position lies after the current one and
// inside the file, no size is believed beyond the file, strings are capped, so a damaged
// archive gives a message or a shortened list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/panel.h"
#include "platform/dos/files.h"

namespace archive_readers {

using panel::ArchiveKind;
using panel::ArchiveKindOf;

// The bytes of an archive, read at any offset.
class ArchiveBytes {
 public:
  virtual ~ArchiveBytes() = default;
  virtual uint64_t Size() const = 0;
  // Reads exactly n bytes at offset; false when they are not all there.
  virtual bool Read(uint64_t offset, void* buffer, size_t n) = 0;
};

// Bytes held in memory (tests, fuzzing).
class MemoryBytes : public ArchiveBytes {
 public:
  explicit MemoryBytes(std::string_view data) : data_(data) {}
  uint64_t Size() const override { return data_.size(); }
  bool Read(uint64_t offset, void* buffer, size_t n) override;

 private:
  std::string_view data_;
};

// The bytes of a file on a DOS drive, read through the DOS files.
class FileBytes : public ArchiveBytes {
 public:
  bool Open(std::string_view path) {
    return file_.OpenRead(path) == 0 && (size_ = file_.Size(), true);
  }
  uint64_t Size() const override { return static_cast<uint64_t>(size_); }
  bool Read(uint64_t offset, void* buffer, size_t n) override {
    if (offset > Size() || n > Size() - offset) return false;
    file_.Seek(static_cast<int64_t>(offset));
    return file_.ReadSome(buffer, static_cast<uint32_t>(n)) == n;
  }

 private:
  dos::RecordFile file_{1};
  int64_t size_ = 0;
};

// Reads through a window of 64 KiB over other bytes, so that the many small reads of a
// walk over headers cost one read of the file per window.
class BufferedBytes : public ArchiveBytes {
 public:
  explicit BufferedBytes(ArchiveBytes& inner) : inner_(inner) {}
  uint64_t Size() const override { return inner_.Size(); }
  bool Read(uint64_t offset, void* buffer, size_t n) override;

 private:
  ArchiveBytes& inner_;
  std::string window_;
  uint64_t start_ = 0;
};

// One level of an archive. `lines`, `names`, `members` and `comments` run side by side:
// names[i] is the whole name of lines[i] at this level (a long name does not fit columns
// 3-14), members[i] its full path inside the archive as stored, empty for directory lines
// and "..", and comments[i] the member's whole comment, its description.
struct Listing {
  std::vector<panel::PanelLine> lines;
  std::vector<std::string> names;
  std::vector<std::string> members;
  std::vector<std::string> comments;
  // The member's own figures, which a line shifted by a long name (or laid out as RAR 1.4
  // lays it) does not give back from its columns; 0 for a directory's size.
  std::vector<uint64_t> sizes;
  std::vector<uint32_t> stamps;
  int64_t total = 0;        // uncompressed sizes of the lines added
  std::string message;      // why the listing stopped early, "" when it did not
  std::string comment;      // the archive's own comment
  bool totalsLine = false;  // RAR 1.5 and later: the count and total go on the console
};

// The index of a panel line in the listing (its mark aside: column 1 and the columns from
// 80 are the browser's), or -1.
int LineIndex(const Listing& listing, const panel::PanelLine& line);

// Called now and then while members go in, with the name of the line being added, so that
// the caller can show how far the listing is (never once per member).
using ListProgress = std::function<void(const std::string& name)>;

// Lists the level `prefix` ("" for the top, else "DIR\SUB\", in the archive's case).
Listing ListArchive(ArchiveBytes& bytes, ArchiveKind kind, std::string_view prefix,
                    const ListProgress& progress = {});
Listing ListArchiveFile(std::string_view path, ArchiveKind kind, std::string_view prefix,
                        const ListProgress& progress = {});
// Whether an ARJ or RAR archive continues on a further volume (other kinds: false).
bool IsMultiVolume(ArchiveBytes& bytes, ArchiveKind kind);
// One member as the headers give it, for a walk over the whole archive.
struct Member {
  std::string path;    // its whole path, "\" between the levels, as ListArchive shows them
  std::string stored;  // the path as the archive stores it (UTF-8 or the DOS code page)
  bool directory = false;
  uint64_t size = 0;
  uint32_t stamp = 0;
  std::string comment;
};
using EachMember = std::function<void(const Member& member)>;
// Every member of every level in one pass over the headers (listing each level would read
// them all once per level), in archive order; gives why it stopped early, "" when it did not.
std::string ListMembers(ArchiveBytes& bytes, ArchiveKind kind, const EachMember& each);
std::string ListMembersFile(std::string_view path, ArchiveKind kind, const EachMember& each);
bool IsMultiVolumeFile(std::string_view path, ArchiveKind kind);

// NAME.EXT of an entry line (columns 3-10 and 12-14).
std::string ArchiveEntryName(const panel::PanelLine& line);

inline constexpr char kNotZip[] = "Ovo nije ZIP fajl!!!! ";
inline constexpr char kNotArj[] = "Ovo nije ARJ fajl!!!";
inline constexpr char kNotRar[] = "Ovo nije RAR fajl!!!! ";
inline constexpr char kDamaged[] = "KRIVO!!!! ";
inline constexpr char kCutShort[] = "GRESKA!!!";
inline constexpr char kSpanned[] = "Arhiva je podijeljena na vise diskova";
inline constexpr char kEncrypted[] = "Zaglavlja arhive su kriptirana";
inline constexpr char kCannotOpen[] = "Arhiva se ne moze otvoriti";

}  // namespace archive_readers
