// One FAT directory read whole into memory: the fixed root of FAT12/16 or a cluster chain.
// Its slots are changed in memory and stored back through the volume's write cache.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
  // cluster 0: the root (the fixed area of FAT12/16, the root cluster of FAT32).
  // kAccessDenied for a damaged chain.
  int Load(Volume& volume, uint32_t cluster);

  uint32_t cluster() const { return cluster_; }
  // Files and directories, "." and ".." among them; no label, no free slots.
  const std::vector<Listed>& entries() const { return entries_; }
  std::optional<size_t> labelSlot() const { return labelSlot_; }
  // The entry named name11 (compared in upper case), or nullptr.
  const Listed* Find(const std::string& name11) const;

  uint8_t* Slot(size_t i) { return &bytes_[i * kEntryBytes]; }
  uint64_t OffsetOf(size_t slot) const;
  // Writes slots [first, first + count) to the volume.
  void Store(Volume& volume, size_t first, size_t count);
  // Marks the entry and its long-name parts deleted and stores them.
  void Remove(Volume& volume, const Listed& listed);
  // A free slot, growing a subdirectory by a zeroed cluster when all are taken;
  // kAccessDenied when the fixed root is full, kDiskFull when no cluster is left.
  int FreeSlot(Volume& volume, size_t& slot);
  // The first of count free slots in a row (an entry and its long-name parts), growing a
  // subdirectory as FreeSlot does.
  int FreeRun(Volume& volume, size_t count, size_t& first);
  // Re-reads the entries from the bytes after a change.
  void Index();

 private:
  uint32_t cluster_ = 0;
  uint64_t fixedStart_ = 0;         // byte offset of the fixed root
  std::vector<uint32_t> clusters_;  // empty for the fixed root
  std::vector<uint64_t> clusterOffsets_;
  uint32_t clusterBytes_ = 0;
  std::vector<uint8_t> bytes_;
  std::vector<Listed> entries_;
  std::optional<size_t> labelSlot_;
};

// DOS limits a directory to 65536 entries; longer chains are damage.
inline constexpr size_t kMaxSlots = 65536;

}  // namespace dos::fat
