/*
 * Serves reads of one disc file through the DriveFile interface. Read starts at pos_, which Seek
 * sets, and takes the bytes either straight from the extents or from Zisofs, which fetches its
 * packed bytes through the same ReadStored. The object owns the descriptor from construction until
 * Close, and every call that would change the file gives kWriteProtected.
 */
#include "platform/dos/iso/iso_file.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "platform/dos/dos.h"
#include "platform/dos/iso/zisofs.h"
#include "platform/dos/volume_bytes.h"

namespace dos::iso {
namespace {

// The data as stored, from pos: the extents one after another.
bool ReadStored(const Medium& medium, const std::vector<Extent>& extents, uint64_t pos,
                uint8_t* out, size_t bytes) {
  for (const Extent& x : extents) {
    if (bytes == 0) break;
    // pos counts from the start of the extent at hand. With extents of 4096 and 1000 bytes, pos
    // 5000 skips the first, becomes 904, and at most 96 bytes come from the second.
    if (pos >= x.bytes) {
      pos -= x.bytes;
      continue;
    }
    size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, x.bytes - pos));
    if (!medium.Read(uint64_t{x.block} * kCdSector + pos, out, n)) return false;
    out += n;
    bytes -= n;
    pos = 0;
  }
  // False when the extents run out before the request is filled; out may then hold a part of it.
  return bytes == 0;
}

class IsoFile : public DriveFile {
 public:
  IsoFile(int fd, uint64_t mediumBytes, const IsoEntry& e)
      : medium_{fd, mediumBytes}, extents_(e.Extents()), size_(static_cast<int64_t>(e.size)) {
    if (e.zisofs) {
      // The callback keeps this, so the object must stay where it was built; the deleted copies,
      // which also rule out moves, ensure that.
      zisofs_.emplace(
          [this](uint64_t at, uint8_t* out, size_t n) {
            return medium_.fd >= 0 && ReadStored(medium_, extents_, at, out, n);
          },
          e.StoredBytes(), *e.zisofs);
    }
  }
  ~IsoFile() override { Close(); }
  IsoFile(const IsoFile&) = delete;
  IsoFile& operator=(const IsoFile&) = delete;

  int Read(void* buffer, size_t bytes, size_t& done) override {
    done = 0;
    if (medium_.fd < 0) return kInvalidHandle;
    // Seek accepts offsets past the end. A read there gives no bytes and kOk, and size_ - pos_
    // below stays positive.
    if (pos_ >= size_) return kOk;
    size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(bytes), size_ - pos_));
    auto* out = static_cast<uint8_t*>(buffer);
    int rc = kOk;
    if (zisofs_) {
      rc = zisofs_->Read(static_cast<uint64_t>(pos_), out, n, done);
    } else if (ReadStored(medium_, extents_, static_cast<uint64_t>(pos_), out, n)) {
      done = n;
    } else {
      rc = kDriveNotReady;
    }
    // A zisofs read can fail after some blocks were delivered, so the position moves by done even
    // on an error.
    pos_ += static_cast<int64_t>(done);
    return rc;
  }
  int Write(const void*, size_t, size_t& done) override {
    done = 0;
    return kWriteProtected;
  }
  int Seek(int64_t offset) override {
    if (offset < 0) return kInvalidFunction;
    pos_ = offset;
    return kOk;
  }
  int64_t Tell() override { return pos_; }
  int Size(int64_t& bytes) override {
    bytes = size_;
    return kOk;
  }
  int Truncate() override { return kWriteProtected; }
  int Sync() override { return kOk; }
  int Close() override {
    if (medium_.fd >= 0) close(medium_.fd);
    // Makes the second Close, from the destructor, do nothing, and a later Read give
    // kInvalidHandle.
    medium_.fd = -1;
    return kOk;
  }

 private:
  Medium medium_;
  std::vector<Extent> extents_;
  int64_t size_;
  int64_t pos_ = 0;
  std::optional<Zisofs> zisofs_;
};

}  // namespace

std::unique_ptr<DriveFile> OpenIsoFile(int fd, uint64_t mediumBytes, const IsoEntry& entry) {
  return std::make_unique<IsoFile>(fd, mediumBytes, entry);
}

}  // namespace dos::iso
