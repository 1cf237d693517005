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

inline constexpr size_t kBootSectorBytes = 512;

// False when the sector is no FAT boot sector or its numbers do not fit together or do
// not fit a medium of mediumBytes.
bool ParseBootSector(const uint8_t* sector, uint64_t mediumBytes, Bpb& bpb);

// Where the label field and the serial lie in the boot sector of this kind of FAT.
size_t LabelFieldOffset(const Bpb& bpb);

// Sectors per track of a diskette, 0 for a fixed disk: the BIOS tells the medium by it.
int DisketteSectorsPerTrack(const Bpb& bpb);

}  // namespace dos::fat
