#include "platform/dos/fat/bpb.h"

#include "platform/core/bytes.h"

namespace dos::fat {
namespace {

// Boot sector, little-endian:
//   offset size  field
//   0x00   3     jump to the boot code
//   0x0B   2     bytes per sector (512, 1024, 2048 or 4096)
//   0x0D   1     sectors per cluster (a power of two)
//   0x0E   2     reserved sectors before the first FAT (the boot sector among them)
//   0x10   1     number of FAT copies
//   0x11   2     root directory entries (FAT12/16; 0 on FAT32)
//   0x13   2     total sectors when below 65536, else 0
//   0x15   1     media descriptor (0xF8 fixed disk, 0xF0/0xF9/... diskettes)
//   0x16   2     sectors per FAT (FAT12/16; 0 on FAT32)
//   0x18   2     sectors per track
//   0x1A   2     heads
//   0x20   4     total sectors when 0x13 is 0
//   FAT12/16:
//   0x26   1     extended boot signature (0x28 or 0x29: serial follows; 0x29: label too)
//   0x27   4     volume serial number
//   0x2B   11    volume label
//   FAT32:
//   0x24   4     sectors per FAT
//   0x2C   4     first cluster of the root directory
//   0x30   2     sector of the FSInfo block
//   0x42   1     extended boot signature
//   0x43   4     volume serial number
//   0x47   11    volume label
//   0x1FE  2     0x55 0xAA
constexpr size_t kBytesPerSector = 0x0B, kSectorsPerCluster = 0x0D, kReserved = 0x0E,
                 kFatCount = 0x10, kRootEntries = 0x11, kTotal16 = 0x13, kMedia = 0x15,
                 kFatSectors16 = 0x16, kSectorsPerTrack = 0x18, kHeads = 0x1A, kTotal32 = 0x20,
                 kSignature16 = 0x26, kFatSectors32 = 0x24, kRootCluster = 0x2C, kFsInfo = 0x30,
                 kSignature32 = 0x42, kBootMark = 0x1FE;

bool PowerOfTwo(uint32_t v) {
  return v != 0 && (v & (v - 1)) == 0;
}

// FAT32 is told by its layout (no 16-bit FAT size), FAT12 from FAT16 by the cluster
// count, as the Linux driver and mtools tell them.
int FatBitsFor(bool fat32Layout, uint32_t clusters) {
  if (fat32Layout) return 32;
  if (clusters < 4085) return 12;
  return clusters < 65525 ? 16 : 0;
}

}  // namespace

size_t LabelFieldOffset(const Bpb& bpb) {
  return bpb.fatBits == 32 ? 0x47 : 0x2B;
}

bool ParseBootSector(const uint8_t* s, uint64_t mediumBytes, Bpb& b) {
  b = Bpb{};
  if (s[kBootMark] != 0x55 || s[kBootMark + 1] != 0xAA) return false;
  b.bytesPerSector = core::GetU16(s + kBytesPerSector);
  b.sectorsPerCluster = s[kSectorsPerCluster];
  b.reservedSectors = core::GetU16(s + kReserved);
  b.fatCount = s[kFatCount];
  b.rootEntries = core::GetU16(s + kRootEntries);
  b.totalSectors = core::GetU16(s + kTotal16);
  if (b.totalSectors == 0) b.totalSectors = core::GetU32(s + kTotal32);
  b.media = s[kMedia];
  b.sectorsPerTrack = core::GetU16(s + kSectorsPerTrack);
  b.heads = core::GetU16(s + kHeads);
  bool fat32Layout = core::GetU16(s + kFatSectors16) == 0;
  b.sectorsPerFat = fat32Layout ? core::GetU32(s + kFatSectors32) : core::GetU16(s + kFatSectors16);
  if (b.bytesPerSector < 512 || b.bytesPerSector > 4096 || !PowerOfTwo(b.bytesPerSector) ||
      !PowerOfTwo(b.sectorsPerCluster) || b.reservedSectors == 0 || b.fatCount == 0 ||
      b.fatCount > 4 || b.sectorsPerFat == 0 || b.totalSectors == 0) {
    return false;
  }
  b.clusterBytes = b.bytesPerSector * b.sectorsPerCluster;
  if (b.clusterBytes > 65536) return false;
  b.fatStart = b.reservedSectors;
  b.rootStart = b.fatStart + static_cast<uint64_t>(b.fatCount) * b.sectorsPerFat;
  b.rootSectors = (b.rootEntries * 32 + b.bytesPerSector - 1) / b.bytesPerSector;
  b.dataStart = b.rootStart + b.rootSectors;
  if (b.dataStart >= b.totalSectors) return false;
  uint64_t clusters = (b.totalSectors - b.dataStart) / b.sectorsPerCluster;
  if (clusters == 0 || clusters > 0x0FFFFFF5) return false;
  b.clusterCount = static_cast<uint32_t>(clusters);
  b.fatBits = FatBitsFor(fat32Layout, b.clusterCount);
  if (b.fatBits == 0 || (b.fatBits == 32) != (b.rootEntries == 0)) return false;
  // The FAT must hold an entry for every cluster, and FAT32 has no fixed root.
  uint64_t fatBytes = static_cast<uint64_t>(b.sectorsPerFat) * b.bytesPerSector;
  if ((static_cast<uint64_t>(b.clusterCount) + 2) * b.fatBits > fatBytes * 8) return false;
  if (b.fatBits == 32) {
    b.rootCluster = core::GetU32(s + kRootCluster);
    if (b.rootCluster < 2 || b.rootCluster >= b.clusterCount + 2) return false;
    b.fsInfoSector = core::GetU16(s + kFsInfo);
    if (b.fsInfoSector == 0 || b.fsInfoSector >= b.reservedSectors) b.fsInfoSector = 0;
  }
  if (b.bytesPerSector * b.dataStart > mediumBytes) return false;
  size_t signature = b.fatBits == 32 ? kSignature32 : kSignature16;
  if (s[signature] == 0x28 || s[signature] == 0x29) {
    b.hasSerial = true;
    b.serial = core::GetU32(s + signature + 1);
    if (s[signature] == 0x29) {
      b.label11.assign(reinterpret_cast<const char*>(s + LabelFieldOffset(b)), 11);
    }
  }
  return true;
}

int DisketteSectorsPerTrack(const Bpb& bpb) {
  bool diskette = bpb.media != 0xF8 && bpb.heads >= 1 && bpb.heads <= 2 &&
                  bpb.sectorsPerTrack >= 8 && bpb.sectorsPerTrack <= 36;
  return diskette ? static_cast<int>(bpb.sectorsPerTrack) : 0;
}

}  // namespace dos::fat
