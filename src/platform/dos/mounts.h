// The host's mounted file systems, from /proc/self/mountinfo.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct MountEntry {
  std::string mountPoint;
  std::string fsType;
  std::string source;  // the device, when the file system has one
};

// Lines of mountinfo: "36 35 98:0 / /mnt/cd ro,relatime - iso9660 /dev/sr0 ro"; octal
// escapes (\040) in paths are decoded. Later lines stack on earlier ones.
std::vector<MountEntry> ParseMountInfo(std::string_view text);
std::vector<MountEntry> HostMounts();
// The file system mounted exactly at hostDir, if any (the uppermost one).
bool MountAt(const std::string& hostDir, MountEntry& mount);

// Sectors per track of a diskette of that many bytes (1474560: 18); 0 for other sizes.
int DisketteSectorsForSize(long long bytes);
// The geometry of a diskette in a block device: sectors per track, 0 when it holds none.
int DisketteSectorsOfDevice(const std::string& device);
bool IsCdromFileSystem(std::string_view fsType);

}  // namespace dos
