#include "platform/dos/volume_bytes.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/dos/path.h"

namespace dos {
namespace {

void Put4Both(uint8_t* p, uint32_t v) {  // ISO 9660 both-byte-order field: LE then BE
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<uint8_t>(v >> (8 * i));
    p[7 - i] = static_cast<uint8_t>(v >> (8 * i));
  }
}
void Put2Both(uint8_t* p, uint16_t v) {
  p[0] = p[3] = static_cast<uint8_t>(v);
  p[1] = p[2] = static_cast<uint8_t>(v >> 8);
}
void PutText(uint8_t* p, std::string_view text, size_t width) {
  std::memset(p, ' ', width);
  std::memcpy(p, text.data(), std::min(text.size(), width));
}

bool ReadAt(int fd, uint64_t offset, uint8_t* buffer, size_t size) {
  return pread(fd, buffer, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// FAT boot sector (little-endian):
//   offset size  field
//   0x0B   2     bytes per sector (512..4096)
//   0x0D   1     sectors per cluster
//   0x0E   2     reserved sectors (the FATs start after them)
//   0x10   1     number of FATs
//   0x11   2     root directory entries (0 on FAT32)
//   0x16   2     sectors per FAT (0 on FAT32)
//   0x24   4     FAT32: sectors per FAT
//   0x2C   4     FAT32: first cluster of the root directory
//   0x26   1     FAT12/16: extended boot signature (0x28 or 0x29: serial follows)
//   0x27   4     FAT12/16: volume serial number
//   0x42   1     FAT32: extended boot signature
//   0x43   4     FAT32: volume serial number
//   0x1FE  2     0x55 0xAA
struct Bpb {
  uint32_t bytesPerSector, sectorsPerCluster, reserved, fats, rootEntries, sectorsPerFat;
  uint32_t rootCluster;
  bool fat32;
};

bool ParseBpb(const uint8_t* s, Bpb& b) {
  if (s[0x1FE] != 0x55 || s[0x1FF] != 0xAA) return false;
  b.bytesPerSector = core::GetU16(s + 0x0B);
  b.sectorsPerCluster = s[0x0D];
  b.reserved = core::GetU16(s + 0x0E);
  b.fats = s[0x10];
  b.rootEntries = core::GetU16(s + 0x11);
  b.fat32 = b.rootEntries == 0 && core::GetU16(s + 0x16) == 0;
  b.sectorsPerFat = b.fat32 ? core::GetU32(s + 0x24) : core::GetU16(s + 0x16);
  b.rootCluster = b.fat32 ? core::GetU32(s + 0x2C) : 0;
  bool powerOfTwo = (b.bytesPerSector & (b.bytesPerSector - 1)) == 0;
  return b.bytesPerSector >= 512 && b.bytesPerSector <= 4096 && powerOfTwo &&
         b.sectorsPerCluster != 0 && b.fats != 0 && b.sectorsPerFat != 0;
}

// Directory entries are 32 bytes: name 11 at 0 (0x00 ends the directory, 0xE5 marks a
// deleted entry, 0x05 stands for a first byte 0xE5), attribute at 11 (0x0F: a long-name
// part; the volume bit without the directory bit: the label).
enum class Scan { kMore, kEnd };
Scan FindLabel(const uint8_t* entries, size_t count, std::string& label) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = entries + i * 32;
    if (e[0] == 0x00) return Scan::kEnd;
    if (e[0] == 0xE5 || e[11] == 0x0F || (e[11] & 0x18) != 0x08) continue;
    label.assign(reinterpret_cast<const char*>(e), 11);
    if (static_cast<uint8_t>(label[0]) == 0x05) label[0] = static_cast<char>(0xE5);
    return Scan::kEnd;
  }
  return Scan::kMore;
}

void ReadRootLabel(int fd, const Bpb& b, std::string& label) {
  uint64_t fatStart = static_cast<uint64_t>(b.reserved) * b.bytesPerSector;
  uint64_t dataStart =
      fatStart + static_cast<uint64_t>(b.fats) * b.sectorsPerFat * b.bytesPerSector;
  if (!b.fat32) {
    std::vector<uint8_t> root(static_cast<size_t>(b.rootEntries) * 32);
    if (ReadAt(fd, dataStart, root.data(), root.size()))
      FindLabel(root.data(), b.rootEntries, label);
    return;
  }
  uint64_t rootStart = dataStart;  // FAT32: clusters are counted from 2 after the FATs
  size_t clusterBytes = static_cast<size_t>(b.sectorsPerCluster) * b.bytesPerSector;
  std::vector<uint8_t> cluster(clusterBytes);
  uint32_t c = b.rootCluster;
  for (int guard = 0; guard < 65536 && c >= 2 && c < 0x0FFFFFF7; ++guard) {
    uint64_t at = rootStart + static_cast<uint64_t>(c - 2) * clusterBytes;
    if (!ReadAt(fd, at, cluster.data(), clusterBytes)) return;
    if (FindLabel(cluster.data(), clusterBytes / 32, label) == Scan::kEnd) return;
    uint8_t next[4];
    if (!ReadAt(fd, fatStart + static_cast<uint64_t>(c) * 4, next, 4)) return;
    c = core::GetU32(next) & 0x0FFFFFFF;
  }
}

}  // namespace

bool ReadFatVolume(int fd, FatVolume& volume) {
  uint8_t sector[512];
  Bpb b{};
  if (!ReadAt(fd, 0, sector, sizeof sector) || !ParseBpb(sector, b)) return false;
  const uint8_t* ext = sector + (b.fat32 ? 0x42 : 0x26);
  volume = {};
  if (ext[0] == 0x28 || ext[0] == 0x29) {
    volume.hasSerial = true;
    volume.serial = core::GetU32(ext + 1);
  }
  ReadRootLabel(fd, b, volume.label11);
  return true;
}

// ISO 9660 primary volume descriptor (sector 16), the fields written here:
//   offset size  field
//   0      1     type 1 (primary)
//   1      5     "CD001"
//   6      1     version 1
//   8      32    system identifier
//   40     32    volume identifier
//   80     8     volume space size in sectors, both byte orders
//   120    4     volume set size 1, both byte orders
//   124    4     volume sequence number 1, both byte orders
//   128    4     logical block size 2048, both byte orders
//   190    128   volume set identifier
//   881    1     file structure version 1
void MakePrimaryDescriptor(std::string_view label11, const uint32_t* serial, int64_t bytes,
                           uint8_t* out) {
  std::memset(out, 0, kCdSector);
  out[0] = 1;
  std::memcpy(out + 1, "CD001", 5);
  out[6] = 1;
  PutText(out + 8, "LINUX", 32);
  std::string_view label = label11.substr(0, label11.find_last_not_of(' ') + 1);
  PutText(out + 40, label, 32);
  Put4Both(out + 80, static_cast<uint32_t>(bytes / static_cast<int64_t>(kCdSector)));
  Put2Both(out + 120, 1);
  Put2Both(out + 124, 1);
  Put2Both(out + 128, static_cast<uint16_t>(kCdSector));
  char set[16] = "";
  if (serial) std::snprintf(set, sizeof set, "%04X-%04X", *serial >> 16, *serial & 0xFFFF);
  PutText(out + 190, set, 128);
  out[881] = 1;
}

std::string CdLabelOf(const uint8_t* descriptor) {
  std::string id(reinterpret_cast<const char*>(descriptor + 40), 32);
  id = Upper(id.substr(0, id.find_last_not_of(' ') + 1));
  if (id.empty()) return {};
  id.resize(11, ' ');
  return id;
}

uint32_t FoldSerial(const uint8_t* bytes, size_t size) {
  uint32_t serial = 0;
  for (size_t i = 0; i + 4 <= size; i += 4) serial ^= core::GetU32(bytes + i);
  return serial;
}

}  // namespace dos
