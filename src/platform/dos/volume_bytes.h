// Volume facts read from, or made into, the bytes of a medium: the FAT boot sector and
// root directory, and the ISO 9660 primary volume descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dos {

struct FatVolume {
  std::string label11;  // empty when the root holds no label entry
  bool hasSerial = false;
  uint32_t serial = 0;
};

// Reads a FAT12/16/32 volume from a device or an image (fd at any position). False when
// the first sector is no FAT boot sector.
bool ReadFatVolume(int fd, FatVolume& volume);

inline constexpr size_t kCdSector = 2048;

// The volume descriptors of ISO 9660 start at this sector, the primary one first.
inline constexpr int kFirstDescriptorSector = 16;

// Primary volume descriptor, the fields written or read here (a supplementary one, of
// Joliet names, has the same layout):
//   offset size  field
//   0      1     type: 1 primary, 2 supplementary, 255 the end of the descriptors
//   1      5     "CD001"
//   6      1     version 1
//   8      32    system identifier
//   40     32    volume identifier
//   80     8     volume space size in sectors, both byte orders (little-endian first)
//   88     32    escape sequences: Joliet's "%/@", "%/C" or "%/E" (supplementary only)
//   120    4     volume set size 1, both byte orders
//   124    4     volume sequence number 1, both byte orders
//   128    4     logical block size 2048, both byte orders
//   156    34    the root directory's record
//   190    128   volume set identifier
//   881    1     file structure version 1
inline constexpr size_t kPvdTypeAt = 0, kPvdStandardAt = 1, kPvdVersionAt = 6, kPvdSystemAt = 8,
                        kPvdVolumeAt = 40, kPvdSpaceSizeAt = 80, kSvdEscapesAt = 88,
                        kPvdSetSizeAt = 120, kPvdSequenceAt = 124, kPvdBlockSizeAt = 128,
                        kPvdRootAt = 156, kPvdSetAt = 190, kPvdStructureAt = 881;
inline constexpr size_t kPvdRootBytes = 34;
inline constexpr uint8_t kPrimaryDescriptor = 1, kSupplementaryDescriptor = 2,
                         kLastDescriptor = 255;
inline constexpr size_t kPvdIdentifierWidth = 32, kPvdSetWidth = 128;
static_assert(kPvdSystemAt + kPvdIdentifierWidth == kPvdVolumeAt);
static_assert(kPvdSetAt + kPvdSetWidth <= kPvdStructureAt && kPvdStructureAt < kCdSector);
static_assert(kPvdRootAt + kPvdRootBytes == kPvdSetAt);

// The primary volume descriptor that a directory standing for a CD-ROM answers with: the
// label as volume identifier, the serial as volume set identifier, the size in sectors.
void MakePrimaryDescriptor(std::string_view label11, const uint32_t* serial, int64_t bytes,
                           uint8_t* out);
// The first 11 characters of a descriptor's volume identifier, upper case.
std::string CdLabelOf(const uint8_t* descriptor);

// A 32-bit serial number from a longer identity (a file system UUID): its 32-bit words,
// little-endian, combined by exclusive or.
uint32_t FoldSerial(const uint8_t* bytes, size_t size);

}  // namespace dos
