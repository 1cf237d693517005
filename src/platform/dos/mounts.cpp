/*
 * Reads the kernel's mount table and finds diskette geometry from sizes. HostMounts passes
 * /proc/self/mountinfo through ParseMountInfo, and MountAt searches that list, read afresh on each
 * call. DisketteSectorsOfDevice takes a device's size from sysfs and looks it up with
 * DisketteSectorsForSize.
 */
#include "platform/dos/mounts.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <sstream>

namespace dos {
namespace {

bool IsOctal(char c) {
  return c >= '0' && c <= '7';
}

// "\040" becomes 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three octal digits behind
// it is copied as it stands.
std::string Unescape(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f = Fields(line);
    // Six fixed fields (0 to 5) come first, then a varying number of optional ones up to a lone
    // "-", so the type and source can only be found by searching for it.
    size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (f.size() < 5 || dash + 2 >= f.size()) continue;
    mounts.push_back({Unescape(f[4]), f[dash + 1], Unescape(f[dash + 2])});
  }
  return mounts;
}

std::vector<MountEntry> HostMounts() {
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream text;
  text << in.rdbuf();
  return ParseMountInfo(text.str());
}

// The loop runs on after a match so that the last one, the uppermost mount, wins. Paths are
// compared as text: a trailing slash would not match.
bool MountAt(const std::string& hostDir, MountEntry& mount) {
  bool found = false;
  for (auto& m : HostMounts()) {
    if (m.mountPoint == hostDir) {
      mount = m;
      found = true;
    }
  }
  return found;
}

int DisketteSectorsForSize(long long bytes) {
  struct Format {
    long long bytes;
    int sectors;
  };
  static constexpr Format kFormats[] = {{163840, 8}, {184320, 9},   {327680, 8},   {368640, 9},
                                        {737280, 9}, {1228800, 15}, {1474560, 18}, {2949120, 36}};
  for (const auto& f : kFormats) {
    if (f.bytes == bytes) return f.sectors;
  }
  return 0;
}

int DisketteSectorsOfDevice(const std::string& device) {
  struct stat st {};
  if (stat(device.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return 0;
  // A device of 2880 sectors gives 2880 * 512 = 1474560 bytes and so 18 sectors per track.
  std::ifstream size("/sys/dev/block/" + std::to_string(major(st.st_rdev)) + ":" +
                     std::to_string(minor(st.st_rdev)) + "/size");
  long long sectors = 0;
  if (!(size >> sectors)) return 0;
  return DisketteSectorsForSize(sectors * 512);  // sysfs counts 512-byte sectors
}

bool IsCdromFileSystem(std::string_view fsType) {
  return fsType == "iso9660" || fsType == "udf";
}

}  // namespace dos
