/*
 * Reads label and serial from a FAT volume's raw bytes, and builds or reads the ISO 9660
 * descriptor that carries the same facts for a CD-ROM. For FAT, the boot sector is parsed first,
 * since its fields give the offsets at which the root directory is then searched. Labels leave
 * here either empty or in the 11-character form of a directory entry. The functions share no
 * state; the caller owns the descriptor and buffers.
 */
#include "platform/dos/volume_bytes.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/dos/fat/bpb.h"
#include "platform/dos/fat/dirent.h"
#include "platform/dos/path.h"

namespace dos {
namespace {

// An ISO 9660 both-byte-order field of 2 * size bytes: the value little-endian, then the
// same value big-endian.
void PutBothOrders(uint8_t* p, uint32_t v, size_t size) {
  // Each byte is stored twice, mirrored about the middle: 2048 with size 2 gives 00 08 08 00.
  for (size_t i = 0; i < size; ++i) p[i] = p[2 * size - 1 - i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutText(uint8_t* p, std::string_view text, size_t width) {
  std::memset(p, ' ', width);
  std::memcpy(p, text.data(), std::min(text.size(), width));
}

bool ReadAt(int fd, uint64_t offset, uint8_t* buffer, size_t size) {
  // pread leaves the file position alone, and a short read counts as a failure.
  return pread(fd, buffer, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// The boot sector's fields that tell where the root directory lies (fat/bpb.h); checked
// less strictly than a drive's, since only the label and the serial are wanted.
struct Bpb {
  uint32_t bytesPerSector, sectorsPerCluster, reserved, fats, rootEntries, sectorsPerFat;
  uint32_t rootCluster;
  bool fat32;
};

bool ParseBpb(const uint8_t* s, Bpb& b) {
  if (core::GetU16(s + fat::kBootMarkAt) != fat::kBootMark) return false;
  b.bytesPerSector = core::GetU16(s + fat::kBytesPerSectorAt);
  b.sectorsPerCluster = s[fat::kSectorsPerClusterAt];
  b.reserved = core::GetU16(s + fat::kReservedAt);
  b.fats = s[fat::kFatCountAt];
  b.rootEntries = core::GetU16(s + fat::kRootEntriesAt);
  // FAT32 has no fixed root area and keeps its FAT size in a 32-bit field, so both of these older
  // fields are zero.
  b.fat32 = b.rootEntries == 0 && core::GetU16(s + fat::kFatSectors16At) == 0;
  b.sectorsPerFat =
      b.fat32 ? core::GetU32(s + fat::kFatSectors32At) : core::GetU16(s + fat::kFatSectors16At);
  b.rootCluster = b.fat32 ? core::GetU32(s + fat::kRootClusterAt) : 0;
  // Zero passes this test too; the lower bound of 512 refuses it.
  bool powerOfTwo = (b.bytesPerSector & (b.bytesPerSector - 1)) == 0;
  return b.bytesPerSector >= 512 && b.bytesPerSector <= 4096 && powerOfTwo &&
         b.sectorsPerCluster != 0 && b.fats != 0 && b.sectorsPerFat != 0;
}

// The label is the first directory entry of its kind (fat/dirent.h) before the end.
enum class Scan { kMore, kEnd };
// kEnd means the search is over, with or without a label; kMore means that these entries ran out
// and the directory may go on in another cluster.
Scan FindLabel(const uint8_t* entries, size_t count, std::string& label) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = entries + i * fat::kEntryBytes;
    fat::SlotKind kind = fat::KindOf(e);
    if (kind == fat::SlotKind::kEnd) return Scan::kEnd;
    if (kind != fat::SlotKind::kLabel) continue;
    label = fat::ReadShort(e).name11;
    return Scan::kEnd;
  }
  return Scan::kMore;
}

void ReadRootLabel(int fd, const Bpb& b, std::string& label) {
  uint64_t fatStart = static_cast<uint64_t>(b.reserved) * b.bytesPerSector;
  // With 512-byte sectors, 1 reserved sector and 2 FATs of 9 sectors, the FAT starts at 512 and
  // the data at 19 * 512 = 9728.
  uint64_t dataStart =
      fatStart + static_cast<uint64_t>(b.fats) * b.sectorsPerFat * b.bytesPerSector;
  if (!b.fat32) {
    std::vector<uint8_t> root(static_cast<size_t>(b.rootEntries) * fat::kEntryBytes);
    if (ReadAt(fd, dataStart, root.data(), root.size()))
      FindLabel(root.data(), b.rootEntries, label);
    return;
  }
  uint64_t rootStart = dataStart;  // FAT32: clusters are counted from 2 after the FATs
  size_t clusterBytes = static_cast<size_t>(b.sectorsPerCluster) * b.bytesPerSector;
  std::vector<uint8_t> cluster(clusterBytes);
  uint32_t c = b.rootCluster;
  // Cluster numbers below 2 are no data clusters, and those from 0FFFFFF7h mark a bad cluster or
  // the end of the chain. The guard stops a chain that loops back on itself.
  for (int guard = 0; guard < 65536 && c >= 2 && c < 0x0FFFFFF7; ++guard) {
    uint64_t at = rootStart + static_cast<uint64_t>(c - 2) * clusterBytes;
    if (!ReadAt(fd, at, cluster.data(), clusterBytes)) return;
    if (FindLabel(cluster.data(), clusterBytes / fat::kEntryBytes, label) == Scan::kEnd) return;
    uint8_t next[4];
    if (!ReadAt(fd, fatStart + static_cast<uint64_t>(c) * 4, next, 4)) return;
    // A FAT32 entry uses only its low 28 bits for the cluster number.
    c = core::GetU32(next) & 0x0FFFFFFF;
  }
}

}  // namespace

bool ReadFatVolume(int fd, FatVolume& volume) {
  uint8_t sector[fat::kBootSectorBytes];
  Bpb b{};
  if (!ReadAt(fd, 0, sector, sizeof sector) || !ParseBpb(sector, b)) return false;
  const uint8_t* ext = sector + (b.fat32 ? fat::kSignature32At : fat::kSignature16At);
  // Cleared only once the boot sector has passed, so on false the caller's volume is unchanged.
  volume = {};
  // With either signature, the serial follows directly after the signature byte.
  if (ext[0] == fat::kSerialSignature || ext[0] == fat::kLabelSignature) {
    volume.hasSerial = true;
    volume.serial = core::GetU32(ext + 1);
  }
  // A root directory that can't be read leaves the label empty, and the volume still counts as
  // read.
  ReadRootLabel(fd, b, volume.label11);
  return true;
}

void MakePrimaryDescriptor(std::string_view label11, const uint32_t* serial, int64_t bytes,
                           uint8_t* out) {
  // out must have room for kCdSector bytes; fields not set below stay zero.
  std::memset(out, 0, kCdSector);
  out[kPvdTypeAt] = 1;
  std::memcpy(out + kPvdStandardAt, "CD001", 5);
  out[kPvdVersionAt] = 1;
  PutText(out + kPvdSystemAt, "LINUX", kPvdIdentifierWidth);
  // For a blank or empty label, find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves
  // an empty label.
  std::string_view label = label11.substr(0, label11.find_last_not_of(' ') + 1);
  PutText(out + kPvdVolumeAt, label, kPvdIdentifierWidth);
  // Whole sectors only: 5000 bytes count as 2.
  PutBothOrders(out + kPvdSpaceSizeAt,
                static_cast<uint32_t>(bytes / static_cast<int64_t>(kCdSector)), 4);
  PutBothOrders(out + kPvdSetSizeAt, 1, 2);
  PutBothOrders(out + kPvdSequenceAt, 1, 2);
  PutBothOrders(out + kPvdBlockSizeAt, static_cast<uint32_t>(kCdSector), 2);
  char set[16] = "";
  // Serial 1234ABCDh becomes "1234-ABCD"; with a null serial the field is filled with blanks.
  if (serial) std::snprintf(set, sizeof set, "%04X-%04X", *serial >> 16, *serial & 0xFFFF);
  PutText(out + kPvdSetAt, set, kPvdSetWidth);
  out[kPvdStructureAt] = 1;
}

std::string CdLabelOf(const uint8_t* descriptor) {
  std::string id(reinterpret_cast<const char*>(descriptor + kPvdVolumeAt), kPvdIdentifierWidth);
  id = Upper(id.substr(0, id.find_last_not_of(' ') + 1));
  // Tested before padding, so a blank identifier gives an empty string and not 11 blanks.
  if (id.empty()) return {};
  id.resize(11, ' ');
  return id;
}

uint32_t FoldSerial(const uint8_t* bytes, size_t size) {
  uint32_t serial = 0;
  // A 16-byte UUID folds as four words. Up to three bytes left over at the end are ignored, and
  // fewer than four bytes in all give 0.
  for (size_t i = 0; i + 4 <= size; i += 4) serial ^= core::GetU32(bytes + i);
  return serial;
}

}  // namespace dos
