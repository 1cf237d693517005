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
