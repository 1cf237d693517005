// What tells the medium in an image or device drive from the next one put in, as DOS told
// a changed diskette before trusting what it had read of the last one:
// - the file the drive's path reaches now (a symbolic link named in the drive map is
//   followed afresh): device, inode, size, modification and change times; a block device
//   by its device number, its size and, where it gives one, the kernel's media-change
//   report (CD-ROM drives);
// - the medium's own first bytes: the boot sector (serial, label, BPB) and, on FAT, the
//   first FAT sector; on ISO 9660 the primary volume descriptor.
// A look costs a stat and two short reads; a device is opened for it, so that the kernel
// checks its medium.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dos {

enum class MediumKind { kUnknown, kFat, kIso };

struct MediumMark {
  bool found = false;    // the path reaches an image file or a block device
  bool present = false;  // with a medium that could be read
  bool device = false;
  dev_t dev = 0;
  ino_t ino = 0;
  dev_t rdev = 0;
  int64_t modified = 0, changed = 0;  // nanoseconds
  uint64_t bytes = 0;
  MediumKind kind = MediumKind::kUnknown;
  std::vector<uint8_t> head;    // the first bytes named above
  bool reportedChange = false;  // the kernel said the medium changed since its last report
};

// One medium as a drive read it, shared by the drive and what it opened over it (a FAT
// volume and its open files), so that a write is checked against the medium it was read
// from and the mark follows the drive's own writes.
class MediumWatch {
 public:
  // Marks what the path reaches now, read through fd when given (the caller keeps it).
  explicit MediumWatch(std::string path, int fd = -1);
  ~MediumWatch();
  MediumWatch(const MediumWatch&) = delete;
  MediumWatch& operator=(const MediumWatch&) = delete;

  const MediumMark& mark() const { return mark_; }
  MediumKind kind() const { return mark_.kind; }
  bool present() const { return mark_.present; }
  // Whether the path still reaches the medium marked. Once it does not, the watch is gone
  // for good: a medium put back is read afresh.
  bool Same();
  // The drive wrote to the medium through fd: the mark is taken again from it, its first
  // bytes only when headWritten (the drive wrote some of them): read otherwise, they would
  // take in what another program wrote there meanwhile.
  void Follow(int fd, bool headWritten);

 private:
  std::string path_;
  int fd_ = -1;  // the image file marked, kept for reading its first bytes again
  MediumMark mark_;
  bool gone_ = false;
};

}  // namespace dos
