// ISO 9660 images put together byte by byte, for damage no writer makes and for what
// writers other than this host's make: a primary descriptor at sector 16 whose root
// directory is at sector 20, the end of the descriptors at 17 (at 18 after a Joliet
// descriptor at 17), and whatever sectors and records the test writes.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/core/bytes.h"
#include "platform/dos/iso/records.h"
#include "platform/dos/volume_bytes.h"

namespace testing_support {

inline constexpr uint32_t kIsoRootBlock = 20;

// A number in both byte orders, little-endian first.
inline std::string BothOrders32(uint32_t v) {
  std::string b(8, '\0');
  auto* p = reinterpret_cast<uint8_t*>(b.data());
  core::PutU32(p, v);
  for (int i = 0; i < 4; ++i) p[7 - i] = static_cast<uint8_t>(v >> (8 * i));
  return b;
}

// A directory record; length and idLength, when given, are written in place of the true
// ones (a record that lies about itself).
inline std::string RecordBytes(const std::string& id, uint32_t extent, uint32_t size,
                               uint8_t flags = 0, const std::string& systemUse = "",
                               int length = -1, int idLength = -1) {
  namespace iso = dos::iso;
  std::string b(iso::kRecIdAt, '\0');
  b.replace(iso::kRecExtentAt, 8, BothOrders32(extent));
  b.replace(iso::kRecSizeAt, 8, BothOrders32(size));
  const char date[7] = {96, 5, 17, 10, 20, 30, 0};
  b.replace(iso::kRecDateAt, 7, date, 7);
  b[iso::kRecFlagsAt] = static_cast<char>(flags);
  b[iso::kRecIdLengthAt] = static_cast<char>(idLength >= 0 ? idLength : id.size());
  b += id;
  if (id.size() % 2 == 0) b += '\0';
  b += systemUse;
  b[iso::kRecLengthAt] = static_cast<char>(length >= 0 ? length : b.size());
  return b;
}

// "." and ".." of a directory of size bytes at block, its parent at parent; selfUse: the
// System Use area of ".".
inline std::string DotRecords(uint32_t block, uint32_t parent, uint32_t size = 2048,
                              const std::string& selfUse = "") {
  return RecordBytes(std::string(1, '\0'), block, size, dos::iso::kFlagDirectory, selfUse) +
         RecordBytes(std::string(1, '\1'), parent, size, dos::iso::kFlagDirectory);
}

// A Joliet identifier: the name in UCS-2, big-endian.
inline std::string Ucs2(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += std::string(1, '\0') + c;
  return out;
}

// A System Use field: its signature, length, version 1 and data.
inline std::string SuspField(const char* signature, const std::string& data) {
  return std::string(signature, 2) + static_cast<char>(4 + data.size()) + '\1' + data;
}
// The SP field that says a disc has System Use fields (Rock Ridge), skipping nothing.
inline std::string SpField(uint8_t skip = 0) {
  return SuspField("SP", std::string("\xBE\xEF") + static_cast<char>(skip));
}
// A continuation area of length bytes at offset of block.
inline std::string CeField(uint32_t block, uint32_t offset, uint32_t length) {
  return SuspField("CE", BothOrders32(block) + BothOrders32(offset) + BothOrders32(length));
}

class IsoBytes {
 public:
  // The root directory at kIsoRootBlock holds rootBytes.
  explicit IsoBytes(uint32_t sectors, uint32_t rootBytes = 2048)
      : bytes_(size_t{sectors} * dos::kCdSector, '\0') {
    std::string pvd(dos::kCdSector, '\0');
    pvd[dos::kPvdTypeAt] = static_cast<char>(dos::kPrimaryDescriptor);
    pvd.replace(dos::kPvdStandardAt, 5, "CD001");
    pvd[dos::kPvdVersionAt] = 1;
    pvd.replace(dos::kPvdVolumeAt, 11, "HOSTILE    ");
    pvd.replace(dos::kPvdSpaceSizeAt, 8, BothOrders32(sectors));
    pvd[dos::kPvdBlockSizeAt] = 0x00;
    pvd[dos::kPvdBlockSizeAt + 1] = 0x08;
    pvd.replace(
        dos::kPvdRootAt, dos::kPvdRootBytes,
        RecordBytes(std::string(1, '\0'), kIsoRootBlock, rootBytes, dos::iso::kFlagDirectory));
    Put(16, 0, pvd);
    Put(17, 0, End());
  }
  // A Joliet descriptor whose root directory of rootBytes is at block.
  void Joliet(uint32_t block, uint32_t rootBytes = 2048) {
    std::string svd = bytes_.substr(16 * dos::kCdSector, dos::kCdSector);
    svd[dos::kPvdTypeAt] = static_cast<char>(dos::kSupplementaryDescriptor);
    svd.replace(dos::kSvdEscapesAt, 3, "%/E");
    svd.replace(dos::kPvdRootAt, dos::kPvdRootBytes,
                RecordBytes(std::string(1, '\0'), block, rootBytes, dos::iso::kFlagDirectory));
    Put(17, 0, svd);
    Put(18, 0, End());
  }
  void Put(uint32_t block, size_t offset, const std::string& bytes) {
    bytes_.replace(size_t{block} * dos::kCdSector + offset, bytes.size(), bytes);
  }
  void Write(const std::string& path) const { std::ofstream(path, std::ios::binary) << bytes_; }

 private:
  static std::string End() {
    return std::string(1, static_cast<char>(dos::kLastDescriptor)) + "CD001\1";
  }
  std::string bytes_;
};

}  // namespace testing_support
