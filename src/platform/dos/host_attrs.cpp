/*
 * Translates between the DOS attribute byte and what a Linux host can hold: FAT ioctls, a text in
 * an extended attribute, and permission bits. HostAttr tries the FAT flags, then the stored text,
 * and without either derives the attributes from the name; SetHostAttr writes to the matching
 * place. Both work from a stat result the caller took beforehand, so the new mode is computed from
 * that snapshot.
 */
#include "platform/dos/host_attrs.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"

namespace dos {
namespace {

constexpr uint8_t kKept = kHidden | kSystem | kArchive;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether the process may write a file, by its mode bits (ACLs are not looked at).
bool ModeAllowsWriting(const struct stat& st) {
  static const uid_t euid = geteuid();
  // Root may write whatever the mode says, so for root a file counts as read-only when it has no
  // write bit at all.
  if (euid == 0) return (st.st_mode & 0222) != 0;
  // The first class that fits decides, as in the kernel: an owner with mode 0466 may not write,
  // although group and others may.
  if (st.st_uid == euid) return (st.st_mode & S_IWUSR) != 0;
  static const std::vector<gid_t> groups = [] {
    std::vector<gid_t> g(static_cast<size_t>(getgroups(0, nullptr)) + 1);
    g.resize(static_cast<size_t>(getgroups(static_cast<int>(g.size()), g.data())));
    // POSIX does not promise that getgroups lists the effective group.
    g.push_back(getegid());
    return g;
  }();
  for (gid_t g : groups) {
    if (g == st.st_gid) return (st.st_mode & S_IWGRP) != 0;
  }
  return (st.st_mode & S_IWOTH) != 0;
}

// The write bits a file gets back when its read-only attribute is cleared.
mode_t WritableBits() {
  static const mode_t bits = [] {
    // The mask can be read only by setting it, so it is put back at once; 022 gives 0200, 002
    // gives 0220.
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>((0222 & ~mask) | S_IWUSR);
  }();
  return bits;
}

bool FatAttr(const std::string& hostPath, uint32_t& attr) {
  int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attr) == 0;
  close(fd);
  return ok;
}

int SetFatAttr(const std::string& hostPath, uint32_t attr) {
  int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return DosError(errno, kFileNotFound);
  int rc = ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attr) == 0 ? kOk : DosError(errno, kFileNotFound);
  close(fd);
  return rc;
}

bool StoredAttr(const std::string& hostPath, uint8_t& attr) {
  char value[256];
  // A value longer than the buffer fails with ERANGE and reads as nothing stored.
  ssize_t n = getxattr(hostPath.c_str(), kDosAttribXattr, value, sizeof value);
  return n > 0 && ParseDosAttrib(value, static_cast<size_t>(n), attr);
}

// A host that refuses user attributes leaves the derived attributes: no error then.
void StoreAttr(const std::string& hostPath, uint8_t attr) {
  char value[8];
  int n = std::snprintf(value, sizeof value, "0x%x", attr);
  setxattr(hostPath.c_str(), kDosAttribXattr, value, static_cast<size_t>(n), 0);
}

}  // namespace

// Takes digits up to the first other character, so a block after the text is ignored: "0x21" gives
// 2, then 2 << 4 | 1 = 0x21. Just the low eight bits are kept.
bool ParseDosAttrib(const char* data, size_t size, uint8_t& attr) {
  if (size < 3 || data[0] != '0' || (data[1] != 'x' && data[1] != 'X')) return false;
  unsigned value = 0;
  size_t i = 2;
  for (; i < size && HexDigit(data[i]) >= 0; ++i) value = value << 4 | HexDigit(data[i]);
  if (i == 2) return false;
  attr = static_cast<uint8_t>(value);
  return true;
}

uint8_t HostAttr(const std::string& hostPath, const struct stat& st, std::string_view hostName,
                 bool fat, bool readOnlyMount) {
  bool dir = S_ISDIR(st.st_mode);
  if (uint32_t fatAttr = 0; fat && FatAttr(hostPath, fatAttr)) {
    return static_cast<uint8_t>(fatAttr & (kKept | kReadOnly)) | (dir ? kDirectory : 0);
  }
  uint8_t attr = 0;
  if (StoredAttr(hostPath, attr)) {
    // For a file the stored read-only bit is dropped, since the permission bits decide it below.
    attr &= dir ? (kKept | kReadOnly) : kKept;
  } else {
    attr = dir ? 0 : kArchive;
    if (hostName.size() > 1 && hostName[0] == '.') attr |= kHidden;
  }
  // A directory's write permission says nothing DOS would show: it stays as stored.
  if (!dir && (readOnlyMount || !ModeAllowsWriting(st))) attr |= kReadOnly;
  return attr | (dir ? kDirectory : 0);
}

int SetHostAttr(const std::string& hostPath, const struct stat& st, uint8_t attr, bool fat) {
  bool dir = S_ISDIR(st.st_mode);
  if (fat) return SetFatAttr(hostPath, (attr & (kKept | kReadOnly)) | (dir ? kDirectory : 0));
  if (dir) {
    StoreAttr(hostPath, (attr & (kKept | kReadOnly)) | kDirectory);
    return kOk;
  }
  mode_t mode = st.st_mode & 07777;
  // Read-only turns 0644 into 0444; clearing it under umask 022 gives 0444 | 0200 = 0644.
  mode_t wanted = (attr & kReadOnly) ? mode & ~0222 : mode | WritableBits();
  // The attribute is stored while the file can still be written.
  if (!(attr & kReadOnly) && wanted != mode && chmod(hostPath.c_str(), wanted) != 0) {
    return DosError(errno, kFileNotFound);
  }
  StoreAttr(hostPath, attr & (kKept | kReadOnly));
  if ((attr & kReadOnly) && wanted != mode && chmod(hostPath.c_str(), wanted) != 0) {
    return DosError(errno, kFileNotFound);
  }
  return kOk;
}

}  // namespace dos
