// A FAT12/16 image made loop by its bytes, as damage or a hostile writer leaves it: the
// entry of a subdirectory pointed at the first cluster of the directory holding it, so
// that DIR\SUB\SUB\... never ends.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/core/bytes.h"

namespace testing_support {

// dir11, sub11: the 11-character names ("TREE       "); dir lies in the root.
inline void LoopFatDirectory(const std::string& image, const std::string& dir11,
                             const std::string& sub11) {
  std::fstream f(image, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto* b = reinterpret_cast<uint8_t*>(bytes.data());
  // Boot sector: bytes per sector 0x0B, sectors per cluster 0x0D, reserved 0x0E, FATs
  // 0x10, root entries 0x11, sectors per FAT 0x16; an entry's first cluster at 0x1A.
  size_t sector = core::GetU16(b + 0x0B), cluster = sector * b[0x0D];
  size_t root = (core::GetU16(b + 0x0E) + size_t{b[0x10]} * core::GetU16(b + 0x16)) * sector;
  size_t data = root + size_t{core::GetU16(b + 0x11)} * 32;
  auto find = [&](size_t from, size_t slots, const std::string& name11) {
    for (size_t at = from; at < from + slots * 32; at += 32) {
      if (bytes.compare(at, 11, name11) == 0) return at;
    }
    throw std::runtime_error("no entry " + name11 + " in " + image);
  };
  size_t dirEntry = find(root, core::GetU16(b + 0x11), dir11);
  uint16_t dirCluster = core::GetU16(b + dirEntry + 0x1A);
  size_t subEntry = find(data + (dirCluster - 2) * cluster, cluster / 32, sub11);
  core::PutU16(b + subEntry + 0x1A, dirCluster);
  f.seekp(0);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support
