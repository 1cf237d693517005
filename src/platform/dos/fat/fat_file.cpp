/*
 * Reads, writes and cuts one open file through a position, a directory entry and a cluster list,
 * all held in memory. A write first lengthens the list, then hands the bytes to the volume, and
 * raises the entry's size and the changed flag. That flag decides whether the entry is stamped and
 * put into its directory before the volume is flushed. Closing drops the volume and directory,
 * after which reading, writing, truncating and syncing give kInvalidHandle.
 */
#include "platform/dos/fat/fat_file.h"

#include <algorithm>

#include "platform/dos/dos.h"

namespace dos::fat {

int FatFile::Read(void* buffer, size_t bytes, size_t& done) {
  done = 0;
  if (!volume_) return kInvalidHandle;
  const uint32_t cb = volume_->bpb().clusterBytes;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < bytes && pos_ < static_cast<int64_t>(entry_.size)) {
    uint64_t index = static_cast<uint64_t>(pos_) / cb, within = static_cast<uint64_t>(pos_) % cb;
    if (index >= chain_.size()) return kAccessDenied;  // a chain shorter than the size
    // Clusters that follow one another on the medium are read in one go.
    size_t run = 1;
    while (index + run < chain_.size() && chain_[index + run] == chain_[index] + run) ++run;
    // The least of what the run holds, what the caller still wants and what the file has left.
    // With 4096-byte clusters, position 5000 and a run of two, the run gives 8192 - 904 = 7288
    // bytes.
    uint64_t n = std::min<uint64_t>(
        {run * cb - within, bytes - done, entry_.size - static_cast<uint64_t>(pos_)});
    int rc = volume_->Read(volume_->ClusterOffset(chain_[index]) + within, out + done, n);
    if (rc != kOk) return rc;
    done += n;
    pos_ += static_cast<int64_t>(n);
  }
  return kOk;
}

// On a nearly full disk this takes the clusters there are and still returns kDiskFull, so WriteAt
// can store the part that fits.
int FatFile::Grow(uint64_t end) {
  const uint32_t cb = volume_->bpb().clusterBytes;
  uint64_t need = (end + cb - 1) / cb;
  if (need <= chain_.size()) return kOk;
  uint64_t more = std::min<uint64_t>(need - chain_.size(), volume_->FreeClusters());
  if (more == 0) return kDiskFull;
  std::vector<uint32_t> added;
  int rc =
      volume_->Allocate(static_cast<uint32_t>(more), chain_.empty() ? 0 : chain_.back(), added);
  if (rc != kOk) return rc;
  if (chain_.empty()) entry_.firstCluster = added.front();
  chain_.insert(chain_.end(), added.begin(), added.end());
  changed_ = true;
  return need <= chain_.size() ? kOk : kDiskFull;
}

int FatFile::WriteAt(const uint8_t* in, size_t bytes, size_t& done) {
  const uint32_t cb = volume_->bpb().clusterBytes;
  int grown = Grow(static_cast<uint64_t>(pos_) + bytes);
  uint64_t room = chain_.size() * static_cast<uint64_t>(cb) - static_cast<uint64_t>(pos_);
  // Past the chain's end the unsigned subtraction above has wrapped to a huge number, so room is
  // set to 0 here.
  if (static_cast<uint64_t>(pos_) > chain_.size() * static_cast<uint64_t>(cb)) room = 0;
  size_t fits = static_cast<size_t>(std::min<uint64_t>(bytes, room));
  while (done < fits) {
    uint64_t index = static_cast<uint64_t>(pos_) / cb, within = static_cast<uint64_t>(pos_) % cb;
    size_t n = static_cast<size_t>(std::min<uint64_t>(cb - within, fits - done));
    // Lets the volume skip reading a sector's old tail from the medium when no file data lies
    // there.
    bool last = static_cast<uint64_t>(pos_) + n >= entry_.size;  // nothing of the file after it
    volume_->Write(volume_->ClusterOffset(chain_[index]) + within, in + done, n, Area::kData, last);
    done += n;
    pos_ += static_cast<int64_t>(n);
  }
  if (static_cast<uint64_t>(pos_) > entry_.size) entry_.size = static_cast<uint32_t>(pos_);
  if (done > 0) changed_ = true;
  if (volume_->CacheFull()) {
    int rc = StoreEntry(false);
    if (rc != kOk) return rc;
  }
  return done == bytes ? kOk : grown != kOk ? grown : kDiskFull;
}

int FatFile::Write(const void* buffer, size_t bytes, size_t& done) {
  done = 0;
  if (!volume_) return kInvalidHandle;
  if (!writable_) return kAccessDenied;
  if (static_cast<uint64_t>(pos_) + bytes > UINT32_MAX) return kDiskFull;  // FAT's size field
  // Bytes between the end and a position beyond it read as zeros.
  while (static_cast<uint64_t>(pos_) > entry_.size) {
    static const uint8_t kZeros[4096] = {};
    // WriteAt works at pos_, so pos_ goes to the file's end for each piece and back afterwards,
    // even on failure. Size 1000 and position 6000 take two pieces, 4096 and 904 bytes.
    int64_t at = pos_;
    pos_ = entry_.size;
    size_t gap = static_cast<size_t>(std::min<int64_t>(at - pos_, sizeof kZeros)), filled = 0;
    int rc = WriteAt(kZeros, gap, filled);
    pos_ = at;
    if (rc != kOk) return rc;
  }
  return WriteAt(static_cast<const uint8_t*>(buffer), bytes, done);
}

int FatFile::Seek(int64_t offset) {
  if (offset < 0) return kInvalidFunction;
  pos_ = offset;
  return kOk;
}

int FatFile::Size(int64_t& bytes) {
  bytes = entry_.size;
  return kOk;
}

int FatFile::Truncate() {
  if (!volume_) return kInvalidHandle;
  if (!writable_) return kAccessDenied;
  if (static_cast<uint64_t>(pos_) >= entry_.size) return kOk;
  const uint32_t cb = volume_->bpb().clusterBytes;
  // Rounded up, so a partly used cluster stays: position 5000 with 2048-byte clusters keeps 3,
  // position 0 keeps none.
  size_t keep = static_cast<size_t>((static_cast<uint64_t>(pos_) + cb - 1) / cb);
  entry_.size = static_cast<uint32_t>(pos_);
  std::vector<uint32_t> cut(chain_.begin() + static_cast<ptrdiff_t>(std::min(keep, chain_.size())),
                            chain_.end());
  chain_.resize(std::min(keep, chain_.size()));
  if (chain_.empty()) entry_.firstCluster = 0;
  changed_ = true;
  // The entry stops naming the clusters before they are freed.
  int rc = StoreEntry(true);
  if (rc != kOk || cut.empty()) return rc;
  // The kept chain must end here before the rest is freed, or its last link would lead into a free
  // cluster.
  if (!chain_.empty()) volume_->SetNext(chain_.back(), 0x0FFFFFFF & (volume_->EndMark() | 7));
  volume_->Free(cut.front());
  return volume_->Flush(false);
}

void FatFile::PutEntry() {
  if (!changed_) return;
  uint32_t now = NowStamp();
  entry_.date = static_cast<uint16_t>(now >> 16);
  entry_.time = static_cast<uint16_t>(now);
  entry_.attr |= kArchive;
  dir_->Put(*volume_, slot_, entry_);
  changed_ = false;
}

int FatFile::StoreEntry(bool durable) {
  PutEntry();
  return volume_->Flush(durable);
}

int FatFile::Sync() {
  return volume_ ? StoreEntry(true) : kInvalidHandle;
}

int FatFile::Close() {
  // A second call, such as the destructor's after an explicit close, ends here.
  if (!volume_) return kOk;
  int rc = writable_ ? StoreEntry(false) : kOk;
  volume_.reset();
  dir_.reset();
  return rc;
}

int FatFile::CloseForChange() {
  if (volume_ && writable_) PutEntry();
  volume_.reset();
  dir_.reset();
  return kOk;
}

}  // namespace dos::fat
