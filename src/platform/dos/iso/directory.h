// One directory of an ISO 9660 medium read into its entries, record by record, each
// checked against its sector and the directory's length before anything of it is used.
// Names come from the tree the medium is read by: Rock Ridge names (NM, their
// continuation areas followed), Joliet names, or the plain names translated. A file of
// several extents is one entry of their whole size; a zisofs file has its uncompressed
// size; a directory moved away by Rock Ridge (to keep the tree shallow) is listed where
// its child link puts it, and the relocation directory itself is hidden.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/iso/system_use.h"

namespace dos::iso {

enum class NameKind { kPlain, kRockRidge, kJoliet };

// The medium, read through one descriptor; reads past its end fail.
struct Medium {
  int fd = -1;
  uint64_t bytes = 0;
  bool Read(uint64_t at, uint8_t* out, size_t count) const;
};

// How the directories of one tree are read.
struct Tree {
  Medium medium;
  NameKind names = NameKind::kPlain;
  uint8_t suspSkip = 0;  // SP's skip, for Rock Ridge
};

struct Extent {
  uint32_t block = 0;  // where the data starts (after an extended attribute record)
  uint32_t bytes = 0;
};

struct IsoEntry {
  std::string dos;       // its DOS name
  std::string fcb;       // the same in the 11-character form
  std::string name;      // host-style name
  bool ownName = false;  // name is the disc's Rock Ridge or Joliet name, not a translation
  bool dir = false;
  // The data as stored, in order: nearly every entry has one extent, kept inline so that
  // a listing allocates nothing for it; a directory has only the first.
  Extent first;
  std::vector<Extent> more;  // the extents after the first
  uint64_t size = 0;         // of the data as read (a zisofs file's uncompressed)
  std::optional<ZisofsField> zisofs;
  uint32_t stamp = 0;
  uint64_t recordAt = 0;  // where its first directory record lies on the medium

  uint64_t StoredBytes() const;
  std::vector<Extent> Extents() const;
};

// A directory, the root too, whose data is at most this long; beyond it is damage.
inline constexpr uint64_t kMaxDirBytes = 64u << 20;
// Whether a directory's extent lies on the medium and is not longer than that.
bool DirFits(const Extent& dir, uint64_t mediumBytes);

// The entries of the directory in dir (not "." and ".."), in the order of their records;
// root: the tree's root, where the relocation directory is hidden. False when its data
// cannot be read.
bool ReadDirectory(const Tree& tree, const Extent& dir, bool root, std::vector<IsoEntry>& out);

// The root directory of a tree from its record in a volume descriptor (34 bytes).
std::optional<Extent> RootExtent(const uint8_t* record, uint64_t mediumBytes);

}  // namespace dos::iso
