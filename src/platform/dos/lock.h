// An advisory lock that cooperating programs take on one file: many may share it, or one
// holds it alone. On the host it is flock on the file, so a program that ends in any way
// (killed among them) lets go of it.
#pragma once

#include <string_view>

namespace dos {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on path, creating the file (empty) when missing; taken again, the lock
  // held changes kind. Without wait, a lock another program holds gives kLockViolation at
  // once. A file on a drive with no host file of its own (a disk image), and one that can
  // be neither created nor opened (a read-only medium), has nothing to lock: kOk.
  int Take(std::string_view path, bool exclusive, bool wait);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace dos
