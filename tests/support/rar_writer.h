// RAR archives of stored members written by the tests (no free program writes RAR): in
// the layout of RAR 2, marker, main header, a file header with its checks per member, the
// end block, enough for the RAR extractors to take members out; and in that of RAR 5,
// with file times.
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

// ---- RAR 5 -----------------------------------------------------------------------------

// A variable-length integer: 7 bits a byte, the low ones first, 80h on all but the last.
inline std::string Vint(uint64_t v) {
  std::string out;
  do {
    out += static_cast<char>((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
    v >>= 7;
  } while (v);
  return out;
}

// A RAR 5 block: the CRC-32 of what follows it, the header size, the header.
inline std::string Rar5Block(const std::string& header) {
  std::string sized = Vint(header.size()) + header;
  return Le32(Crc32(sized)) + sized;
}

struct Rar5Member {
  std::string name{};  // with "/"
  std::string data{};
  // The file-time record after its type: flags, then the times; "" for none.
  std::string times{};
  uint32_t headerTime = 0;  // the file header's own Unix time, 0 for none
  bool directory = false;
};

// The file-time record's data with the modification time alone, as RAR 5 writes it on
// Windows (100 ns since 1601) or on Unix (seconds since 1970).
inline std::string Rar5WindowsTime(uint64_t fileTime) {
  std::string t(8, '\0');
  core::PutU64(reinterpret_cast<uint8_t*>(t.data()), fileTime);
  return Vint(0x02) + t;
}
inline std::string Rar5UnixTime(uint32_t seconds) {
  return Vint(0x03) + Le32(seconds);
}

// RAR 5 archives of stored members, as RAR 5 writes them: the marker, the main header,
// one file header per member (its extra area holding the file-time record), the end
// header.
inline std::string StoredRar5(const std::vector<Rar5Member>& members) {
  std::string out("Rar!\x1a\x07\x01\x00", 8);
  out += Rar5Block(Vint(1) + Vint(0) + Vint(0));
  for (const Rar5Member& m : members) {
    std::string extra;
    if (!m.times.empty()) {
      std::string record = Vint(3) + m.times;
      extra = Vint(record.size()) + record;
    }
    uint64_t fileFlags = (m.directory ? 0x01 : 0) | (m.headerTime ? 0x02 : 0) | 0x04;
    std::string header = Vint(2) + Vint(0x02 | (extra.empty() ? 0 : 0x01));
    if (!extra.empty()) header += Vint(extra.size());
    header += Vint(m.data.size()) + Vint(fileFlags) + Vint(m.data.size()) +
              Vint(m.directory ? 0x10 : 0x20);
    if (m.headerTime) header += Le32(m.headerTime);
    // Stored, written on Windows: the attributes are DOS ones.
    header += Le32(Crc32(m.data)) + Vint(0) + Vint(0) + Vint(m.name.size()) + m.name + extra;
    out += Rar5Block(header) + m.data;
  }
  return out + Rar5Block(Vint(5) + Vint(0) + Vint(0));
}

}  // namespace testing_support
