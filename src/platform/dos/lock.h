// An advisory lock that cooperating programs take on one file: many may share it, or one
// holds it alone. On the host it is flock on the file, so a program that ends in any way
// (killed among them) lets go of it. The program that holds it alone writes its process
// id into the file (a line of decimal digits), so that one waiting for it can say who;
// the file is emptied again when it lets go, and a killed holder's id names no process.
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
  // After a Take that gave kLockViolation: waits up to ms more for the lock (asleep, and in
  // line for it as a waiter that another program taking it again at once cannot starve);
  // kLockViolation when it is still held, also when a signal (a break) cut the wait short.
  int TakeWithin(bool exclusive, int ms);
  void Release();
  // After kLockViolation: the process id of the program that holds the lock alone, as the
  // file names it while that process lives; 0 when no live one is named (a lock shared).
  int Holder() const;

 private:
  int Held(bool exclusive);  // notes the lock taken: kOk
  void ClearHolder();

  int fd_ = -1;
  bool writable_ = false;   // the file takes the holder's id
  bool exclusive_ = false;  // held alone, the id written
};

}  // namespace dos
