// An open file of a FAT drive. Its data goes through the volume's write cache; its
// directory entry (size, first cluster, stamp) is written after the data and the FAT, at
// a flush, a sync or the close.
#pragma once

#include <memory>
#include <vector>

#include "platform/dos/drive.h"
#include "platform/dos/fat/dirent.h"
#include "platform/dos/fat/volume.h"

namespace dos::fat {

class FatFile : public DriveFile {
 public:
  FatFile(std::shared_ptr<Volume> volume, uint64_t entryOffset, const ShortEntry& entry,
          std::vector<uint32_t> chain, bool writable)
      : volume_(std::move(volume)),
        entryOffset_(entryOffset),
        entry_(entry),
        chain_(std::move(chain)),
        writable_(writable) {}
  ~FatFile() override { Close(); }

  int Read(void* buffer, size_t bytes, size_t& done) override;
  int Write(const void* buffer, size_t bytes, size_t& done) override;
  int Seek(int64_t offset) override;
  int64_t Tell() override { return pos_; }
  int Size(int64_t& bytes) override;
  int Truncate() override;
  int Sync() override;
  int Close() override;

 private:
  int Grow(uint64_t end);  // clusters for bytes up to end, as far as the disk has them
  int StoreEntry();        // writes the entry and flushes: data, FAT, then the entry
  int WriteAt(const uint8_t* buffer, size_t bytes, size_t& done);

  std::shared_ptr<Volume> volume_;
  uint64_t entryOffset_;
  ShortEntry entry_;
  std::vector<uint32_t> chain_;
  bool writable_;
  bool changed_ = false;
  int64_t pos_ = 0;
};

}  // namespace dos::fat
