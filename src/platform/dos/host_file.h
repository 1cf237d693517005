// An open host file as a DriveFile.
#pragma once

#include "platform/dos/drive.h"

namespace dos {

// Owns the descriptor from construction on and closes it at the latest in the destructor. Copying
// is deleted because two owners would close the same number twice.
class HostFile : public DriveFile {
 public:
  explicit HostFile(int fd) : fd_(fd) {}
  ~HostFile() override;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  int Read(void* buffer, size_t bytes, size_t& done) override;
  int Write(const void* buffer, size_t bytes, size_t& done) override;
  int Seek(int64_t offset) override;
  int64_t Tell() override;
  int Size(int64_t& bytes) override;
  int Truncate() override;
  int Sync() override;
  int Close() override;
  // Lent, not handed over; -1 after Close.
  int HostDescriptor() const override { return fd_; }

 private:
  int fd_;
};

}  // namespace dos
