// A FAT image damaged as a crash or a bad writer leaves it: a root entry that claims more
// bytes than its clusters hold, so that a read fails past its last cluster.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/core/bytes.h"
#include "platform/dos/drives.h"

namespace testing_support {

// The image of drive letter, with its root entry name11 (11 characters: "BAD     DAT")
// claiming size bytes; the drive is mapped again afterwards, as a disk put in anew.
inline void OverstateFatFileSize(char letter, const std::string& image, const std::string& name11,
                                 uint32_t size) {
  dos::UnmapDrive(letter);  // so that all it wrote is in the image
  {
    std::fstream f(image, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t entry = bytes.find(name11);  // the root directory comes before any data
    if (entry == std::string::npos) throw std::runtime_error("no entry " + name11 + " in " + image);
    uint8_t field[4];
    core::PutU32(field, size);
    f.seekp(static_cast<std::streamoff>(entry + 0x1C));  // the entry's size
    f.write(reinterpret_cast<const char*>(field), sizeof field);
  }
  dos::DriveMapping mapping;
  mapping.hostRoot = image;
  dos::MapDrive(letter, mapping);
}

}  // namespace testing_support
