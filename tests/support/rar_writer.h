// RAR archives of stored members written by the tests, in the layout of RAR 2 (no free
// program writes RAR): marker, main header, a file header with its checks per member,
// the end block. Enough for the RAR extractors to take members out.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/le_bytes.h"

namespace testing_support {

inline uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// members: the path as stored (with backslashes) and the bytes; every member has the
// stamp 5 March 2024 14:22:10.
inline std::string StoredRar(const std::vector<std::pair<std::string, std::string>>& members) {
  // A block: its check value (the low half of the CRC of what follows it), then the rest.
  auto block = [](const std::string& afterCheck) {
    return Le16(static_cast<uint16_t>(Crc32(afterCheck))) + afterCheck;
  };
  std::string out("Rar!\x1a\x07\x00", 7);
  out += block(std::string("\x73", 1) + Le16(0) + Le16(13) + Le16(0) + Le32(0));
  uint32_t stamp = (44u << 25) | (3u << 21) | (5u << 16) | (14u << 11) | (22u << 5) | 5u;
  for (const auto& [name, data] : members) {
    std::string header =
        std::string("\x74", 1) + Le16(0x8000) + Le16(static_cast<uint16_t>(32 + name.size())) +
        Le32(static_cast<uint32_t>(data.size())) + Le32(static_cast<uint32_t>(data.size())) +
        std::string(1, '\0') + Le32(Crc32(data)) + Le32(stamp) + std::string("\x14\x30", 2) +
        Le16(static_cast<uint16_t>(name.size())) + Le32(0x20) + name;
    out += block(header) + data;
  }
  return out + block(std::string("\x7b", 1) + Le16(0x4000) + Le16(7));
}

}  // namespace testing_support
