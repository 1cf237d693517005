// The volume facts of a host-directory drive: for a mount point the file system's own,
// for a plain directory what the drive map gives and what the system stored on it.
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/host_drive.h"
#include "platform/dos/path.h"
#include "platform/dos/volume_bytes.h"

#ifndef FS_IOC_GETFSUUID
// Declared here when the kernel headers lack it. The layout must stay one length byte and sixteen
// UUID bytes, since the ioctl number below encodes the size of the struct.
struct fsuuid2 {
  uint8_t len;
  uint8_t uuid[16];
};
#define FS_IOC_GETFSUUID _IOR(0x15, 0, struct fsuuid2)
#endif

namespace dos {
namespace {

// The label the system gave a plain directory: 11 blank-padded characters, or an empty
// value for a label it removed.
constexpr char kLabelXattr[] = "user.dorvex.label";

// Text that is empty or all blanks gives an empty string, which stands for no label; anything else
// comes back exactly 11 characters long, cut or padded with blanks.
std::string Label11(std::string_view text) {
  std::string label = Upper(text.substr(0, 11));
  if (label.find_first_not_of(' ') == std::string::npos) return {};
  label.resize(11, ' ');
  return label;
}

// The drive-map form "MYDISK01.ABC" as the 11 characters of the label.
std::string MapLabel11(std::string_view text) {
  // The base is padded to eight so that the extension lands in the last three places: "AB.C"
  // becomes AB, six blanks, C, two blanks. With no dot in the first nine characters the text is
  // taken as it stands.
  size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot > 8) return Label11(text);
  std::string base(text.substr(0, dot));
  base.resize(8, ' ');
  return Label11(base + std::string(text.substr(dot + 1, 3)));
}

// Owns one descriptor and closes it at the end of the scope, on early returns too. Copying is
// deleted because two owners would close the same number twice.
class Fd {
 public:
  explicit Fd(const std::string& path, int flags = O_RDONLY)
      : fd_(open(path.c_str(), flags | O_CLOEXEC)) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool IsFatType(const std::string& fsType) {
  return fsType == "vfat" || fsType == "msdos";
}

std::string FsLabel(const std::string& root) {
  Fd fd(root, O_RDONLY | O_DIRECTORY);
  char label[FSLABEL_MAX] = {};
  if (!fd.ok() || ioctl(fd.get(), FS_IOC_GETFSLABEL, label) != 0) return {};
  // strnlen bounds the read should the label fill the whole array without a terminator.
  return Label11(std::string_view(label, strnlen(label, sizeof label)));
}

bool ReadCdSector(const std::string& device, int index, uint8_t* buffer) {
  Fd fd(device);
  // index counts from the first descriptor sector, not from sector 0. The casts make the product
  // off_t wide. A short read counts as failure, so the buffer is used only when a whole sector
  // arrived.
  off_t at = static_cast<off_t>(kFirstDescriptorSector + index) * static_cast<off_t>(kCdSector);
  return fd.ok() && pread(fd.get(), buffer, kCdSector, at) == static_cast<ssize_t>(kCdSector);
}

// A serial from the file system's identity: its UUID, else the id statvfs gives.
bool FsSerial(const std::string& root, uint32_t& serial) {
  Fd fd(root, O_RDONLY | O_DIRECTORY);
  struct fsuuid2 uuid {};
  // The length check keeps the fold inside the 16 bytes of uuid. A fold of 0 is not accepted as a
  // serial; the statvfs id is then used instead.
  if (fd.ok() && ioctl(fd.get(), FS_IOC_GETFSUUID, &uuid) == 0 && uuid.len <= 16) {
    serial = FoldSerial(uuid.uuid, uuid.len);
    if (serial != 0) return true;
  }
  struct statvfs vfs {};
  if (statvfs(root.c_str(), &vfs) != 0) return false;
  uint64_t id = vfs.f_fsid;
  // Both halves of the id count: 0x0000000100000003 gives 1 ^ 3 = 2.
  serial = static_cast<uint32_t>(id) ^ static_cast<uint32_t>(id >> 32);
  return true;
}

}  // namespace

void HostDrive::LookAtRoot() {
  struct stat st {};
  // A root that cannot be examined keeps all that is known. The first device seen is just
  // recorded; a different one later counts as a change and drops the cached mount entry, so that
  // Mount looks it up again.
  if (stat(mapping_.hostRoot.c_str(), &st) != 0 || rootDevice_ == st.st_dev) return;
  if (rootDevice_) {
    ++changes_;
    mountKnown_ = false;
    mount_.reset();
  }
  rootDevice_ = st.st_dev;
}

uint32_t HostDrive::MediumChanges() {
  LookAtRoot();
  return changes_;
}

const MountEntry* HostDrive::Mount() {
  LookAtRoot();
  // A failed lookup is remembered too, so a plain directory is not searched for again until the
  // device changes. The pointer given out refers to mount_ and holds until LookAtRoot resets it.
  if (!mountKnown_) {
    MountEntry m;
    if (MountAt(mapping_.hostRoot, m)) mount_ = m;
    mountKnown_ = true;
  }
  return mount_ ? &*mount_ : nullptr;
}

bool HostDrive::FatMount() {
  return Mount() && IsFatType(Mount()->fsType);
}

bool HostDrive::Space(int64_t& total, int64_t& free) {
  struct statvfs vfs {};
  if (statvfs(mapping_.hostRoot.c_str(), &vfs) != 0) return false;
  // f_blocks and f_bavail count units of f_frsize: 100 blocks of 4096 bytes are 409600 bytes.
  total = static_cast<int64_t>(vfs.f_blocks) * static_cast<int64_t>(vfs.f_frsize);
  free = static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
  return true;
}

std::string HostDrive::Label() {
  const MountEntry* m = Mount();
  if (!m) {
    char stored[16];
    ssize_t n = getxattr(mapping_.hostRoot.c_str(), kLabelXattr, stored, sizeof stored);
    // An empty value is an answer as well: it means the label was removed, and the drive map's
    // label must not reappear. The map is asked when the attribute cannot be read.
    if (n >= 0) return Label11(std::string_view(stored, static_cast<size_t>(n)));
    return mapping_.label ? MapLabel11(*mapping_.label) : std::string();
  }
  if (mapping_.label) return MapLabel11(*mapping_.label);
  if (IsFatType(m->fsType)) {
    // When the device cannot be opened or read as FAT, control falls through to the file system's
    // own label at the end.
    Fd fd(m->source);
    FatVolume v;
    if (fd.ok() && ReadFatVolume(fd.get(), v)) return Label11(v.label11);
  }
  if (IsCdromFileSystem(m->fsType)) {
    uint8_t pvd[kCdSector];
    if (ReadCdSector(m->source, 0, pvd)) return CdLabelOf(pvd);
  }
  return FsLabel(mapping_.hostRoot);
}

int HostDrive::SetLabel(std::string_view label11) {
  std::string label = Label11(label11);
  if (IsCdrom()) return kAccessDenied;
  if (!Mount()) {
    // An empty label is stored as a value of size 0, which Label reads as removed.
    if (setxattr(mapping_.hostRoot.c_str(), kLabelXattr, label.data(), label.size(), 0) != 0) {
      if (errno != ENOTSUP) return errno == EROFS ? kWriteProtected : kAccessDenied;
      mapping_.label = label;  // a host without user attributes keeps it for this run
    }
    return kOk;
  }
  if (!FatMount()) return kAccessDenied;
  Fd fd(mapping_.hostRoot, O_RDONLY | O_DIRECTORY);
  char text[FSLABEL_MAX] = {};
  // One byte less than the array is copied, so the text stays terminated by the zeroed rest.
  std::memcpy(text, label.data(), std::min(label.size(), sizeof text - 1));
  if (!fd.ok() || ioctl(fd.get(), FS_IOC_SETFSLABEL, text) != 0) return kAccessDenied;
  // Label prefers the map's label on a mount, so it has to go or the label just written would stay
  // hidden.
  mapping_.label.reset();
  return kOk;
}

bool HostDrive::Serial(uint32_t& serial) {
  // The map's serial comes first. Plain directories and CD-ROMs have none otherwise.
  if (mapping_.serial) {
    serial = *mapping_.serial;
    return true;
  }
  const MountEntry* m = Mount();
  if (!m || IsCdromFileSystem(m->fsType)) return false;
  if (IsFatType(m->fsType)) {
    Fd dev(m->source);
    FatVolume v;
    if (dev.ok() && ReadFatVolume(dev.get(), v) && v.hasSerial) {
      serial = v.serial;
      return true;
    }
    // Asks the mounted FAT driver when the device gave no serial; this goes through the mounted
    // directory, not the device.
    Fd root(mapping_.hostRoot, O_RDONLY | O_DIRECTORY);
    return root.ok() && ioctl(root.get(), FAT_IOCTL_GET_VOLUME_ID, &serial) == 0;
  }
  return FsSerial(mapping_.hostRoot, serial);
}

bool HostDrive::IsCdrom() {
  // A medium set in the map decides alone; 0 leaves it to the mounted file system.
  if (mapping_.medium != 0) return mapping_.medium == 4;
  return Mount() && IsCdromFileSystem(Mount()->fsType);
}

int HostDrive::SectorsPerTrack() {
  switch (mapping_.medium) {
    case 1:
      return 15;  // 1.2 MB
    case 2:
      return 18;  // 1.44 MB
    case 0:
      return Mount() ? DisketteSectorsOfDevice(Mount()->source) : 0;
    default:
      return 0;
  }
}

// A directory standing for a CD-ROM answers every descriptor read with the primary
// descriptor made from its label, serial and size.
bool HostDrive::ReadVolumeDescriptor(int index, uint8_t* buffer2048) {
  if (!IsCdrom() || index < 0) return false;
  if (Mount() && IsCdromFileSystem(Mount()->fsType)) {
    return ReadCdSector(Mount()->source, index, buffer2048);
  }
  int64_t total = 0, free = 0;
  // If Space fails, total stays 0 and the descriptor is still made.
  Space(total, free);
  uint32_t serial = 0;
  bool hasSerial = Serial(serial);
  MakePrimaryDescriptor(Label(), hasSerial ? &serial : nullptr, total, buffer2048);
  return true;
}

}  // namespace dos
