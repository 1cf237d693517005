// The boot sector of a FAT volume: the BIOS parameter block and what follows from it
// (FAT kind, where the FATs, the root directory and the clusters lie).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dos::fat {

struct Bpb {
  uint32_t bytesPerSector = 0;
  uint32_t sectorsPerCluster = 0;
  uint32_t reservedSectors = 0;
  uint32_t fatCount = 0;
  uint32_t rootEntries = 0;  // 0 on FAT32
  uint64_t totalSectors = 0;
  uint32_t sectorsPerFat = 0;
  uint8_t media = 0;
  uint32_t sectorsPerTrack = 0;
  uint32_t heads = 0;
  uint32_t rootCluster = 0;   // FAT32
  uint32_t fsInfoSector = 0;  // FAT32; 0 when none
  bool hasSerial = false;     // an extended boot signature
  uint32_t serial = 0;
  std::string label11;  // the boot sector's label field, when hasSerial

  // Derived.
  int fatBits = 0;            // 12, 16 or 32
  uint32_t clusterCount = 0;  // data clusters, numbered 2 .. clusterCount + 1
  uint64_t fatStart = 0;      // first sector of the first FAT
  uint64_t rootStart = 0;     // FAT12/16: first sector of the root directory
  uint32_t rootSectors = 0;   // FAT12/16
  uint64_t dataStart = 0;     // first sector of cluster 2
  uint32_t clusterBytes = 0;
};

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
inline constexpr size_t kBootSectorBytes = 512;
inline constexpr size_t kBytesPerSectorAt = 0x0B, kSectorsPerClusterAt = 0x0D, kReservedAt = 0x0E,
                        kFatCountAt = 0x10, kRootEntriesAt = 0x11, kTotal16At = 0x13,
                        kMediaAt = 0x15, kFatSectors16At = 0x16, kSectorsPerTrackAt = 0x18,
                        kHeadsAt = 0x1A, kTotal32At = 0x20;
inline constexpr size_t kSignature16At = 0x26, kLabel16At = 0x2B;
inline constexpr size_t kFatSectors32At = 0x24, kRootClusterAt = 0x2C, kFsInfoAt = 0x30,
                        kSignature32At = 0x42, kLabel32At = 0x47;
inline constexpr size_t kBootMarkAt = 0x1FE;
static_assert(kBootMarkAt + 2 == kBootSectorBytes);
inline constexpr uint16_t kBootMark = 0xAA55;  // 55h AAh
// The serial follows an extended boot signature of either value, the label only the second.
inline constexpr uint8_t kSerialSignature = 0x28, kLabelSignature = 0x29;

// False when the sector is no FAT boot sector or its numbers do not fit together or do
// not fit a medium of mediumBytes.
bool ParseBootSector(const uint8_t* sector, uint64_t mediumBytes, Bpb& bpb);

// Where the label field and the serial lie in the boot sector of this kind of FAT.
size_t LabelFieldOffset(const Bpb& bpb);

// Sectors per track of a diskette, 0 for a fixed disk: the BIOS tells the medium by it.
int DisketteSectorsPerTrack(const Bpb& bpb);

}  // namespace dos::fat
