// A FAT12 image damaged as a rotting diskette leaves it: the cluster chain of a root file
// ends at its first cluster, so that its directory entry stands whole but its bytes past
// the first cluster can no longer be read.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/core/bytes.h"
#include "platform/dos/drives.h"

namespace testing_support {

// The image of drive letter, its root entry name11 (11 characters: "BAD     DAT") cut after
// its first cluster in every FAT copy; the drive is mapped again afterwards.
inline void CutFatChain(char letter, const std::string& image, const std::string& name11) {
  dos::UnmapDrive(letter);  // so that all it wrote is in the image
  {
    std::fstream f(image, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto* b = reinterpret_cast<uint8_t*>(bytes.data());
    // Boot sector: bytes per sector 0x0B, reserved sectors 0x0E, FATs 0x10, sectors per FAT
    // 0x16; an entry's first cluster at 0x1A. A FAT12 entry is 12 bits at n * 1.5 bytes.
    const size_t sector = core::GetU16(b + 0x0B), fatBytes = core::GetU16(b + 0x16) * sector;
    const size_t entry = bytes.find(name11);  // the root directory comes before any data
    if (entry == std::string::npos) throw std::runtime_error("no entry " + name11 + " in " + image);
    const uint16_t cluster = core::GetU16(b + entry + 0x1A);
    for (size_t copy = 0; copy < b[0x10]; ++copy) {
      uint8_t* at = b + core::GetU16(b + 0x0E) * sector + copy * fatBytes + cluster * 3 / 2;
      const uint16_t was = core::GetU16(at);
      core::PutU16(at, cluster % 2 ? static_cast<uint16_t>((was & 0x000F) | 0xFFF0)
                                   : static_cast<uint16_t>((was & 0xF000) | 0x0FFF));
    }
    f.seekp(0);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  dos::DriveMapping mapping;
  mapping.hostRoot = image;
  dos::MapDrive(letter, mapping);
}

}  // namespace testing_support
