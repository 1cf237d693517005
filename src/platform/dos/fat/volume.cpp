#include "platform/dos/fat/volume.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/bytes.h"
#include "platform/core/step.h"
#include "platform/dos/dos.h"
#include "platform/dos/medium_io.h"

namespace dos::fat {
namespace {

// FSInfo sector of FAT32, little-endian:
//   0x000  4  0x41615252        0x1E4  4  0x61417272
//   0x1E8  4  free clusters     0x1EC  4  next free cluster hint
//   0x1FC  4  0xAA550000
constexpr size_t kFsInfoLead = 0x000, kFsInfoMiddle = 0x1E4, kFsInfoFree = 0x1E8,
                 kFsInfoNext = 0x1EC;
constexpr uint32_t kFsInfoLeadMark = 0x41615252, kFsInfoMiddleMark = 0x61417272;

}  // namespace

int Volume::Open(int fd, bool writable, std::shared_ptr<MediumWatch> watch,
                 std::unique_ptr<Volume>& volume) {
  uint8_t sector[kBootSectorBytes];
  off_t end = lseek(fd, 0, SEEK_END);
  Bpb bpb;
  if (end <= 0 || !ReadFully(fd, 0, sector, sizeof sector) ||
      !ParseBootSector(sector, static_cast<uint64_t>(end), bpb)) {
    close(fd);
    return kDriveNotReady;
  }
  std::unique_ptr<Volume> v(new Volume(fd, writable, std::move(watch), bpb));
  struct stat st {};
  v->device_ = fstat(fd, &st) == 0 && S_ISBLK(st.st_mode);
  int rc = v->LoadFat();
  if (rc == kOk) volume = std::move(v);
  return rc;
}

Volume::~Volume() {
  Flush(true);
  close(fd_);
}

int Volume::LoadFat() {
  fat_.resize(static_cast<size_t>(bpb_.sectorsPerFat) * bpb_.bytesPerSector);
  if (!ReadFully(fd_, bpb_.fatStart * bpb_.bytesPerSector, fat_.data(), fat_.size())) {
    return kDriveNotReady;
  }
  fatDirty_.assign(bpb_.sectorsPerFat, false);
  free_ = 0;
  for (uint32_t c = 2; c < bpb_.clusterCount + 2; ++c) {
    if (Next(c) == 0) ++free_;
  }
  if (bpb_.fsInfoSector != 0) {
    fsInfo_.resize(kBootSectorBytes);
    uint64_t at = static_cast<uint64_t>(bpb_.fsInfoSector) * bpb_.bytesPerSector;
    if (!ReadFully(fd_, at, fsInfo_.data(), fsInfo_.size()) ||
        core::GetU32(&fsInfo_[kFsInfoLead]) != kFsInfoLeadMark ||
        core::GetU32(&fsInfo_[kFsInfoMiddle]) != kFsInfoMiddleMark) {
      fsInfo_.clear();
    }
  }
  return kOk;
}

uint32_t Volume::Next(uint32_t c) const {
  switch (bpb_.fatBits) {
    case 12: {
      uint32_t v = core::GetU16(&fat_[c + c / 2]);
      return c & 1 ? v >> 4 : v & 0xFFF;
    }
    case 16:
      return core::GetU16(&fat_[2 * static_cast<size_t>(c)]);
    default:
      return core::GetU32(&fat_[4 * static_cast<size_t>(c)]) & 0x0FFFFFFF;
  }
}

void Volume::MarkFatDirty(uint64_t byte) {
  auto sector = static_cast<uint32_t>(byte / bpb_.bytesPerSector);
  fatDirty_[sector] = true;
  dirtyFrom_ = std::min(dirtyFrom_, sector);
  dirtyTo_ = std::max(dirtyTo_, sector + 1);
}

void Volume::SetNext(uint32_t c, uint32_t next) {
  uint32_t old = Next(c);
  if ((old == 0) != (next == 0)) free_ += next == 0 ? 1 : -1;
  size_t at = 0, width = 0;
  switch (bpb_.fatBits) {
    case 12: {
      at = c + c / 2;
      width = 2;
      uint16_t v = core::GetU16(&fat_[at]);
      v = c & 1 ? static_cast<uint16_t>((v & 0x000F) | (next << 4))
                : static_cast<uint16_t>((v & 0xF000) | (next & 0xFFF));
      core::PutU16(&fat_[at], v);
      break;
    }
    case 16:
      at = 2 * static_cast<size_t>(c);
      width = 2;
      core::PutU16(&fat_[at], static_cast<uint16_t>(next));
      break;
    default:
      at = 4 * static_cast<size_t>(c);
      width = 4;
      core::PutU32(&fat_[at], (core::GetU32(&fat_[at]) & 0xF0000000) | (next & 0x0FFFFFFF));
      break;
  }
  MarkFatDirty(at);
  MarkFatDirty(at + width - 1);  // a FAT12 entry may cross a sector boundary
}

uint32_t Volume::EndMark() const {
  return bpb_.fatBits == 12 ? 0xFF8 : bpb_.fatBits == 16 ? 0xFFF8 : 0x0FFFFFF8;
}

int Volume::Chain(uint32_t first, std::vector<uint32_t>& clusters) const {
  clusters.clear();
  if (first == 0) return kOk;
  for (uint32_t c = first;;) {
    // No sound chain is longer than the volume has clusters, so going past that count means a
    // loop.
    if (!InRange(c) || clusters.size() >= bpb_.clusterCount) return kAccessDenied;
    clusters.push_back(c);
    uint32_t next = Next(c);
    if (next >= EndMark()) return kOk;
    c = next;  // a free, bad or reserved link fails the range check above
  }
}

int Volume::Allocate(uint32_t count, uint32_t after, std::vector<uint32_t>& added) {
  added.clear();
  if (count > free_) return kDiskFull;
  // Nothing is changed until enough clusters are found, so kDiskFull leaves the FAT as it was. The
  // search wraps: with clusters 2 to 101 and searchFrom_ at 101 it looks at 101, then 2. count has
  // to be at least 1, because added.back() is used below.
  uint32_t c = searchFrom_;
  for (uint32_t seen = 0; added.size() < count && seen < bpb_.clusterCount; ++seen, ++c) {
    if (!InRange(c)) c = 2;
    if (Next(c) == 0) added.push_back(c);
  }
  if (added.size() < count) return kDiskFull;
  for (size_t i = 0; i < added.size(); ++i) {
    SetNext(added[i], i + 1 < added.size() ? added[i + 1] : 0x0FFFFFFF & (EndMark() | 7));
  }
  if (after != 0) SetNext(after, added.front());
  searchFrom_ = added.back() + 1;
  return kOk;
}

void Volume::Free(uint32_t first) {
  for (uint32_t c = first, n = 0; InRange(c) && n < bpb_.clusterCount; ++n) {
    // The link is read before it is cleared. In a looped chain the walk comes back to a cluster it
    // has cleared and stops at the zero.
    uint32_t next = Next(c);
    if (next == 0) break;
    SetNext(c, 0);
    c = next;
  }
}

uint64_t Volume::ClusterOffset(uint32_t cluster) const {
  return (bpb_.dataStart + static_cast<uint64_t>(cluster - 2) * bpb_.sectorsPerCluster) *
         bpb_.bytesPerSector;
}

int Volume::Read(uint64_t offset, void* buffer, size_t bytes) const {
  auto* out = static_cast<uint8_t*>(buffer);
  const uint64_t size = bpb_.bytesPerSector;
  if (!ReadFully(fd_, offset, out, bytes)) return kDriveNotReady;
  if (cachedBytes_ == 0) return kOk;
  for (const auto& area : cache_) {  // what is cached overrides what the medium holds
    // Reading 100 bytes at 1000 with 512-byte sectors starts at sector 1: a cached sector 1 gives
    // the first 24 bytes, a cached sector 2 the other 76.
    for (auto it = area.lower_bound(offset / size); it != area.end(); ++it) {
      uint64_t start = it->first * size;
      if (start >= offset + bytes) break;
      uint64_t from = std::max(start, offset), to = std::min(start + size, offset + bytes);
      std::memcpy(out + (from - offset), it->second.data() + (from - start), to - from);
    }
  }
  return kOk;
}

void Volume::Write(uint64_t offset, const void* buffer, size_t bytes, Area area, bool freeAfter) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  const uint64_t size = bpb_.bytesPerSector;
  auto& cache = cache_[static_cast<int>(area)];
  while (bytes > 0) {
    uint64_t sector = offset / size, within = offset % size;
    size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, size - within));
    auto it = cache.find(sector);
    if (it == cache.end()) {
      std::vector<uint8_t> block(size);
      bool kept = within > 0 || (within + n < size && !(freeAfter && n == bytes));
      if (kept) Read(sector * size, block.data(), size);
      it = cache.emplace(sector, std::move(block)).first;
      cachedBytes_ += size;
    }
    std::memcpy(it->second.data() + within, in, n);
    in += n;
    offset += n;
    bytes -= n;
  }
}

void Volume::DropCache() {
  for (auto& area : cache_) area.clear();
  cachedBytes_ = 0;
  fatDirty_.assign(fatDirty_.size(), false);
  dirtyFrom_ = UINT32_MAX;
  dirtyTo_ = 0;
}

// Each copy in runs of dirty sectors; false when a write failed. The first copy is whole
// before the next is touched, so a stop between them leaves one consistent FAT first,
// which is the one DOS and fsck.fat go by.
bool Volume::WriteFatCopies(bool durable) {
  const uint64_t size = bpb_.bytesPerSector;
  bool failed = false;
  // The first copy is whole before the next is touched, so a stop between them leaves one
  // consistent FAT first, which is the one DOS and fsck.fat go by.
  for (uint32_t copy = 0; copy < bpb_.fatCount; ++copy) {
    core::Step("fat-copy");
    uint64_t base = bpb_.fatStart + static_cast<uint64_t>(copy) * bpb_.sectorsPerFat;
    for (uint32_t first = dirtyFrom_; first < dirtyTo_;) {
      if (!fatDirty_[first]) {
        ++first;
        continue;
      }
      uint32_t end = first;
      while (end < dirtyTo_ && fatDirty_[end]) ++end;
      failed |= !WriteFully(fd_, (base + first) * size, &fat_[first * size], (end - first) * size);
      first = end;
    }
    if (durable) fdatasync(fd_);
  }
  std::fill(fatDirty_.begin() + dirtyFrom_, fatDirty_.begin() + dirtyTo_, false);
  dirtyFrom_ = UINT32_MAX;
  dirtyTo_ = 0;
  return !failed;
}

// FSInfo's free count and next free hint, written with the directories at a durable
// flush: they are hints, which DOS and fsck.fat check against the FAT, and need not cost a
// write at every file.
void Volume::StoreFsInfo() {
  if (fsInfo_.empty()) return;
  fsInfoStale_ = false;
  core::PutU32(&fsInfo_[kFsInfoFree], free_);
  core::PutU32(&fsInfo_[kFsInfoNext], searchFrom_);
  Write(static_cast<uint64_t>(bpb_.fsInfoSector) * bpb_.bytesPerSector, fsInfo_.data(),
        fsInfo_.size(), Area::kDirectory);
}

int Volume::Flush(bool durable) {
  bool fatChanged = dirtyFrom_ < dirtyTo_;
  if (cachedBytes_ == 0 && !fatChanged && !(durable && fsInfoStale_)) return kOk;
  // Checked before every write, not at the next listing: a FAT read from one disk never
  // reaches another.
  if (!watch_->Same()) {
    DropCache();
    return kDiskChanged;
  }
  const uint64_t size = bpb_.bytesPerSector;
  durable = durable || device_;
  bool failed = false;
  auto writeArea = [&](Area area) {
    auto& cache = cache_[static_cast<int>(area)];
    for (const auto& [sector, block] : cache) {
      failed |= !WriteFully(fd_, sector * size, block.data(), block.size());
    }
    cachedBytes_ -= cache.size() * size;
    bool any = !cache.empty();
    cache.clear();
    return any;
  };
  // The first FAT sector and the boot sector (a label written into it) are the medium's
  // first bytes that tell it from another (MediumWatch).
  bool headWritten =
      (fatChanged && fatDirty_[0]) || cache_[static_cast<int>(Area::kDirectory)].count(0);
  if (writeArea(Area::kData) && durable) fdatasync(fd_);
  if (fatChanged) {
    failed |= !WriteFatCopies(durable);
    fsInfoStale_ = true;
  }
  if (fsInfoStale_ && durable) StoreFsInfo();
  if (writeArea(Area::kDirectory) && durable) fdatasync(fd_);
  watch_->Follow(fd_, headWritten);  // the drive's own writes are no change of disk
  if (!failed) return kOk;
  return errno == EROFS || errno == EBADF ? kWriteProtected : kAccessDenied;
}

}  // namespace dos::fat
