// One FAT directory read whole into memory: the fixed root of FAT12/16 or a cluster chain.
// Its slots change in memory and are stored back through the volume's write cache; the
// listing, its free slots and its names are kept up to date with every change, so that a
// directory is read once however many lookups and changes follow (a copy of thousands of
// files into it looks up and adds each in constant time).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos/fat/dirent.h"
#include "platform/dos/fat/volume.h"

namespace dos::fat {

struct Listed {
  size_t slot = 0;       // the short entry
  size_t firstSlot = 0;  // its first long-name part; slot when it has none
  ShortEntry entry;
  std::string longName;  // empty when none
};

class Directory {
 public:
  using NameIndex = std::unordered_multimap<std::string, size_t>;  // key to slot
  // cluster 0: the root (the fixed area of FAT12/16, the root cluster of FAT32).
  // kAccessDenied for a damaged chain.
  int Load(Volume& volume, uint32_t cluster);

  uint32_t cluster() const { return cluster_; }
  // Files and directories by slot, "." and ".." among them; no label, no free slots.
  const std::map<size_t, Listed>& entries() const { return entries_; }
  // The root's label entry, when it has one.
  std::optional<ShortEntry> Label() const;
  // The first entry (in slot order) named name11, compared in upper case; nullptr when none.
  const Listed* Find(const std::string& name11) const;
  // The first entry whose real name or short name as text is upperName (both upper-cased
  // as Upper does); "." and ".." are never found. nullptr when none.
  const Listed* FindName(const std::string& upperName) const;

  uint64_t OffsetOf(size_t slot) const;
  // Writes entry and the long-name parts before it (in the order stored, the last first)
  // into one run of free slots, growing a subdirectory by zeroed clusters when no run is
  // long enough; kAccessDenied when the fixed root is full or the directory would pass
  // 65536 slots, kDiskFull when no cluster is left. A label entry becomes the label.
  int Add(Volume& volume, const ShortEntry& entry, const std::vector<LongPart>& parts,
          const Listed** added = nullptr);
  // Rewrites the short entry at slot (as WriteShort does: bytes it does not name stay).
  void Put(Volume& volume, size_t slot, const ShortEntry& entry);
  // Marks the entry and its long-name parts deleted and stores them.
  void Remove(Volume& volume, const Listed& listed);
  // Marks the label entry deleted and stores it.
  void RemoveLabel(Volume& volume);

 private:
  uint8_t* Slot(size_t i) { return &bytes_[i * kEntryBytes]; }
  const uint8_t* Slot(size_t i) const { return &bytes_[i * kEntryBytes]; }
  size_t SlotCount() const { return bytes_.size() / kEntryBytes; }
  void Store(Volume& volume, size_t first, size_t count);
  // Reads the slots [first, last] into the listing; all of them from slot 0 at a load.
  void Take(size_t first, size_t last);
  void Forget(const Listed& listed);            // takes it out of the listing and the name indexes
  void IndexNames(const Listed& listed) const;  // into the indexes made
  // The first of count free slots in a row, growing a subdirectory when none is found.
  int FreeRun(Volume& volume, size_t count, size_t& first);

  uint32_t cluster_ = 0;
  uint64_t fixedStart_ = 0;         // byte offset of the fixed root
  std::vector<uint32_t> clusters_;  // empty for the fixed root
  std::vector<uint64_t> clusterOffsets_;
  uint32_t clusterBytes_ = 0;
  size_t sectorSlots_ = 1;
  std::vector<uint8_t> bytes_;
  std::map<size_t, Listed> entries_;
  std::optional<size_t> labelSlot_;
  // Free slots: the deleted ones before the end mark, and every slot from the end on.
  std::set<size_t> deleted_;
  size_t end_ = 0;
  // The indexes of the names, each made at the first lookup by it: the upper-case key to
  // the slots of the entries that have it.
  mutable bool shortIndexed_ = false, namesIndexed_ = false;
  mutable NameIndex byName11_;  // by the short name as stored
  mutable NameIndex byName_;    // by the real name and the short name as text
};

// DOS limits a directory to 65536 entries; longer chains are damage.
inline constexpr size_t kMaxSlots = 65536;

}  // namespace dos::fat
