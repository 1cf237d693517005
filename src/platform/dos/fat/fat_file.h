// An open file of a FAT drive. Its data goes through the volume's write cache; its
// directory entry (size, first cluster, stamp) is written after the data and the FAT, at
// a flush, a sync (which waits until the medium holds it) or the close.
#pragma once

#include <memory>
#include <vector>

#include "platform/dos/drive.h"
#include "platform/dos/fat/directory.h"
#include "platform/dos/fat/dirent.h"
#include "platform/dos/fat/volume.h"

namespace dos::fat {

class FatFile : public DriveFile {
 public:
  // slot: the file's short entry in dir.
  FatFile(std::shared_ptr<Volume> volume, std::shared_ptr<Directory> dir, size_t slot,
          const ShortEntry& entry, std::vector<uint32_t> chain, bool writable)
      : volume_(std::move(volume)),
        dir_(std::move(dir)),
        slot_(slot),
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
  int CloseForChange() override;  // the entry goes into the directory, not to the medium

 private:
  int Grow(uint64_t end);  // clusters for bytes up to end, as far as the disk has them
  void PutEntry();         // into the directory, stamped, when changed
  // Writes the entry and flushes: data, FAT, then the entry; durable as Volume::Flush.
  int StoreEntry(bool durable);
  int WriteAt(const uint8_t* buffer, size_t bytes, size_t& done);

  std::shared_ptr<Volume> volume_;
  std::shared_ptr<Directory> dir_;
  size_t slot_;
  ShortEntry entry_;
  std::vector<uint32_t> chain_;
  bool writable_;
  bool changed_ = false;
  int64_t pos_ = 0;
};

}  // namespace dos::fat
