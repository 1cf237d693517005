#include "platform/dos/medium_watch.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>  // CDSL_CURRENT
#include <cstring>

#include "platform/dos/fat/bpb.h"
#include "platform/dos/medium_io.h"
#include "platform/dos/volume_bytes.h"

namespace dos {
namespace {

// An ISO 9660 volume has its primary volume descriptor ("CD001" after its type byte) at
// sector 16.
constexpr uint64_t kDescriptorAt = 16 * kCdSector;

int64_t Nanos(const struct timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void TakeIdentity(const struct stat& st, MediumMark& m) {
  m.found = m.present = S_ISREG(st.st_mode) || S_ISBLK(st.st_mode);
  m.device = S_ISBLK(st.st_mode);
  m.dev = st.st_dev;
  m.ino = st.st_ino;
  m.rdev = st.st_rdev;
  // A device node's times and size say nothing of the medium in it.
  m.modified = m.device ? 0 : Nanos(st.st_mtim);
  m.changed = m.device ? 0 : Nanos(st.st_ctim);
  m.bytes = m.device ? 0 : static_cast<uint64_t>(st.st_size);
}

bool SameFile(const MediumMark& a, const MediumMark& b) {
  return a.found == b.found && a.device == b.device && a.dev == b.dev && a.ino == b.ino &&
         a.rdev == b.rdev && a.modified == b.modified && a.changed == b.changed &&
         (a.device || a.bytes == b.bytes);
}

bool SameMedium(const MediumMark& a, const MediumMark& b) {
  return SameFile(a, b) && a.present == b.present && a.bytes == b.bytes && a.kind == b.kind &&
         a.head == b.head;
}

// A CD-ROM drive's own word: no disc, or another one since the last question. Other
// devices do not answer these requests.
void AskDrive(int fd, MediumMark& m) {
  int status = ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
  if (status >= 0 && status != CDS_DISC_OK && status != CDS_NO_INFO) m.present = false;
  m.reportedChange = ioctl(fd, CDROM_MEDIA_CHANGED, CDSL_CURRENT) == 1;
}

// The primary volume descriptor after the boot sector, when the medium is an ISO 9660 one.
bool ReadDescriptor(int fd, MediumMark& m) {
  uint8_t descriptor[kCdSector];
  if (m.bytes < kDescriptorAt + kCdSector ||
      !ReadFully(fd, kDescriptorAt, descriptor, sizeof descriptor) ||
      std::memcmp(descriptor + 1, "CD001", 5) != 0) {
    return false;
  }
  m.kind = MediumKind::kIso;
  m.head.insert(m.head.end(), descriptor, descriptor + sizeof descriptor);
  return true;
}

// The first FAT sector after the boot sector, when that is a FAT one.
void ReadFatSector(int fd, MediumMark& m) {
  fat::Bpb bpb;
  if (!fat::ParseBootSector(m.head.data(), m.bytes, bpb)) return;
  std::vector<uint8_t> sector(bpb.bytesPerSector);
  if (!ReadFully(fd, bpb.fatStart * bpb.bytesPerSector, sector.data(), sector.size())) return;
  m.kind = MediumKind::kFat;
  m.head.insert(m.head.end(), sector.begin(), sector.end());
}

// The kind and the first bytes of the medium, read through fd. A boot sector the same as
// that of like (the last mark) keeps its kind, which spares a FAT medium one read.
void ReadHead(int fd, MediumMark& m, const MediumMark* like) {
  if (m.device) {
    off_t end = lseek(fd, 0, SEEK_END);
    m.bytes = end > 0 ? static_cast<uint64_t>(end) : 0;
  }
  m.head.assign(fat::kBootSectorBytes, 0);
  if (m.bytes < fat::kBootSectorBytes || !ReadFully(fd, 0, m.head.data(), m.head.size())) {
    m.head.clear();
    return;
  }
  bool sameBoot = like && like->head.size() > m.head.size() &&
                  std::equal(m.head.begin(), m.head.end(), like->head.begin());
  MediumKind expected = sameBoot ? like->kind : MediumKind::kUnknown;
  if (expected != MediumKind::kFat && ReadDescriptor(fd, m)) return;
  if (expected != MediumKind::kIso) ReadFatSector(fd, m);
}

// What the medium behind fd holds now, after what its file or device was found to be.
void ReadMedium(int fd, MediumMark& m, const MediumMark* like) {
  if (m.device) AskDrive(fd, m);
  if (m.present) ReadHead(fd, m, like);
}

int OpenMedium(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

}  // namespace

MediumWatch::MediumWatch(std::string path, int fd) : path_(std::move(path)) {
  bool own = fd < 0;
  if (own) fd = OpenMedium(path_);
  struct stat st {};
  if (fd >= 0 ? fstat(fd, &st) == 0 : stat(path_.c_str(), &st) == 0) TakeIdentity(st, mark_);
  if (fd >= 0 && mark_.found) {
    ReadMedium(fd, mark_, nullptr);
  } else {
    mark_.present = false;
  }
  // An image file is read again through a descriptor of its own; a device is opened anew
  // at every look, so that the kernel looks at its medium.
  bool keep = fd >= 0 && mark_.found && !mark_.device;
  if (keep) fd_ = own ? fd : fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own && fd >= 0 && !keep) close(fd);
}

MediumWatch::~MediumWatch() {
  if (fd_ >= 0) close(fd_);
}

bool MediumWatch::Same() {
  if (gone_) return false;
  MediumMark now;
  struct stat st {};
  if (stat(path_.c_str(), &st) == 0) TakeIdentity(st, now);
  if (now.found && SameFile(now, mark_)) {  // else changed, whatever the medium holds
    int fd = now.device ? OpenMedium(path_) : fd_;
    if (fd < 0) {
      now.present = false;
    } else {
      ReadMedium(fd, now, &mark_);
      if (now.device) close(fd);
    }
  }
  gone_ = now.reportedChange || !SameMedium(now, mark_);
  return !gone_;
}

void MediumWatch::Follow(int fd, bool headWritten) {
  struct stat st {};
  if (gone_ || fstat(fd, &st) != 0) return;
  MediumMark after;
  TakeIdentity(st, after);
  if (headWritten) {
    ReadHead(fd, after, &mark_);
  } else {
    after.kind = mark_.kind;
    after.head = std::move(mark_.head);
    if (after.device) after.bytes = mark_.bytes;
  }
  mark_ = std::move(after);
}

}  // namespace dos
