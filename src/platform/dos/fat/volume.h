// An open FAT volume over an image file or a block device: the FAT held in memory, the
// clusters, and a write cache that reaches the medium in an order that leaves it
// consistent wherever the program stops: file data first, then every FAT copy, then the
// directory entries (and the boot sector). An operation that frees clusters flushes its
// directory change durably before it frees them, so a directory never names a free
// cluster. Every flush first makes sure the medium is still the one the FAT was read
// from: onto another disk nothing is written, the cache is dropped, and every flush from
// then on gives kDiskChanged.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/dos/fat/bpb.h"
#include "platform/dos/medium_watch.h"

namespace dos::fat {

enum class Area { kData, kFat, kDirectory };  // in the order they are flushed

class Volume {
 public:
  // Takes fd; watch marked the medium before it was read. A DOS error when the medium
  // holds no FAT volume it can use.
  static int Open(int fd, bool writable, std::shared_ptr<MediumWatch> watch,
                  std::unique_ptr<Volume>& volume);
  ~Volume();
  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;

  const Bpb& bpb() const { return bpb_; }
  bool writable() const { return writable_; }

  // The FAT entry of a cluster, as stored (0 free, >= EndMark() end of chain).
  uint32_t Next(uint32_t cluster) const;
  void SetNext(uint32_t cluster, uint32_t next);
  uint32_t EndMark() const;
  bool InRange(uint32_t cluster) const { return cluster >= 2 && cluster < bpb_.clusterCount + 2; }
  // The clusters of a chain; kAccessDenied (a damaged volume) for a loop, a free or
  // out-of-range link.
  int Chain(uint32_t first, std::vector<uint32_t>& clusters) const;
  // count free clusters, linked after `after` (0: a new chain); kDiskFull when too few.
  int Allocate(uint32_t count, uint32_t after, std::vector<uint32_t>& added);
  // Frees the chain from first on (a damaged chain is freed as far as it goes).
  void Free(uint32_t first);
  uint32_t FreeClusters() const { return free_; }

  uint64_t ClusterOffset(uint32_t cluster) const;
  int Read(uint64_t offset, void* buffer, size_t bytes) const;
  // freeAfter: what follows the bytes in their last sector is free (past a file's end),
  // so that sector is not read first: it is written with zeros there.
  void Write(uint64_t offset, const void* buffer, size_t bytes, Area area, bool freeAfter = false);
  // Writes the cache out in area order; kWriteProtected / kAccessDenied on failure,
  // kDiskChanged when another disk is in the drive. Durable: each area has reached the
  // medium before the next is written, and all of it before this returns (a sync, a free
  // that follows, the volume let go). Otherwise an image file gets it as the host writes
  // any file (cp does no more), in order for a program that stops at any point; a device,
  // which may be pulled out any moment, gets every flush durably.
  int Flush(bool durable);
  // The cache holds this much and should be flushed.
  bool CacheFull() const { return cachedBytes_ >= kCacheLimit; }

 private:
  Volume(int fd, bool writable, std::shared_ptr<MediumWatch> watch, const Bpb& bpb)
      : fd_(fd), writable_(writable), watch_(std::move(watch)), bpb_(bpb) {}
  int LoadFat();
  void MarkFatDirty(uint64_t byte);
  void DropCache();
  bool WriteFatCopies(bool durable);
  void StoreFsInfo();

  static constexpr size_t kCacheLimit = 1 << 20;
  int fd_;
  bool writable_;
  std::shared_ptr<MediumWatch> watch_;
  Bpb bpb_;
  std::vector<uint8_t> fat_;                       // the first FAT copy
  std::vector<bool> fatDirty_;                     // by sector
  uint32_t dirtyFrom_ = UINT32_MAX, dirtyTo_ = 0;  // the sectors [from, to) hold the dirty ones
  bool device_ = false;
  std::vector<uint8_t> fsInfo_;  // FAT32's FSInfo sector as read, when it is one
  bool fsInfoStale_ = false;     // its counts are not yet written since the FAT changed
  uint32_t free_ = 0;
  uint32_t searchFrom_ = 2;
  // Cached sectors by area, each by its sector number.
  std::map<uint64_t, std::vector<uint8_t>> cache_[3];
  size_t cachedBytes_ = 0;
};

}  // namespace dos::fat
