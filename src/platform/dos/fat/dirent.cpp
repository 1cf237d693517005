#include "platform/dos/fat/dirent.h"

#include <cstring>

#include "platform/core/bytes.h"
#include "platform/core/utf8.h"

namespace dos::fat {
namespace {

// Short entry, little-endian:
//   offset size  field
//   0x00   11    name, blank-padded 8 + 3 (0x00 first: end of directory; 0xE5: deleted;
//                0x05: a name whose first byte is 0xE5)
//   0x0B   1     attributes (0x0F: a long-name part instead)
//   0x0C   1     letter-case flags
//   0x0D   5     creation time and date
//   0x12   2     last access date
//   0x14   2     first cluster, high 16 bits (FAT32)
//   0x16   2     time written
//   0x18   2     date written
//   0x1A   2     first cluster, low 16 bits
//   0x1C   4     size in bytes
// Long-name part:
//   0x00   1     order (0x40: the last part, stored first)
//   0x01   10    characters 1-5, UTF-16LE
//   0x0B   1     0x0F
//   0x0D   1     checksum of the short name
//   0x0E   12    characters 6-11
//   0x1A   2     0
//   0x1C   4     characters 12-13
constexpr size_t kName = 0x00, kAttr = 0x0B, kCase = 0x0C, kClusterHigh = 0x14, kTime = 0x16,
                 kDate = 0x18, kClusterLow = 0x1A, kSize = 0x1C;
constexpr size_t kOrder = 0x00, kChecksum = 0x0D;
constexpr size_t kCharOffsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
constexpr uint8_t kLastPart = 0x40;
static_assert(kSize + 4 == kEntryBytes && kCharOffsets[12] + 2 == kEntryBytes);

}  // namespace

SlotKind KindOf(const uint8_t* slot) {
  if (slot[kName] == 0x00) return SlotKind::kEnd;
  if (slot[kName] == kDeletedMark) return SlotKind::kFree;
  if (slot[kAttr] == kLongNameAttr) return SlotKind::kLongPart;
  if ((slot[kAttr] & 0x18) == 0x08) return SlotKind::kLabel;
  return SlotKind::kEntry;
}

ShortEntry ReadShort(const uint8_t* slot) {
  ShortEntry e;
  e.name11.assign(reinterpret_cast<const char*>(slot + kName), 11);
  if (static_cast<uint8_t>(e.name11[0]) == 0x05) e.name11[0] = static_cast<char>(kDeletedMark);
  e.attr = slot[kAttr];
  e.caseFlags = slot[kCase];
  e.time = core::GetU16(slot + kTime);
  e.date = core::GetU16(slot + kDate);
  e.firstCluster = static_cast<uint32_t>(core::GetU16(slot + kClusterHigh)) << 16 |
                   core::GetU16(slot + kClusterLow);
  e.size = core::GetU32(slot + kSize);
  return e;
}

void WriteShort(const ShortEntry& e, uint8_t* slot) {
  std::string name = e.name11;
  name.resize(11, ' ');
  if (static_cast<uint8_t>(name[0]) == kDeletedMark) name[0] = 0x05;
  std::memcpy(slot + kName, name.data(), 11);
  slot[kAttr] = e.attr;
  core::PutU16(slot + kClusterHigh, static_cast<uint16_t>(e.firstCluster >> 16));
  core::PutU16(slot + kTime, e.time);
  core::PutU16(slot + kDate, e.date);
  core::PutU16(slot + kClusterLow, static_cast<uint16_t>(e.firstCluster));
  core::PutU32(slot + kSize, e.size);
}

void MarkDeleted(uint8_t* slot) {
  slot[kName] = kDeletedMark;
}

uint8_t NameChecksum(const uint8_t* name11) {
  uint8_t sum = 0;
  for (int i = 0; i < 11; ++i)
    sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + name11[i]);
  return sum;
}

LongPart ReadLongPart(const uint8_t* slot) {
  LongPart p;
  p.order = slot[kOrder] & 0x3F;
  p.last = (slot[kOrder] & kLastPart) != 0;
  p.checksum = slot[kChecksum];
  for (int i = 0; i < 13; ++i)
    p.chars[i] = static_cast<char16_t>(core::GetU16(slot + kCharOffsets[i]));
  return p;
}

void WriteLongPart(const LongPart& p, uint8_t* slot) {
  std::memset(slot, 0, kEntryBytes);
  slot[kOrder] = static_cast<uint8_t>(p.order | (p.last ? kLastPart : 0));
  slot[kAttr] = kLongNameAttr;
  slot[kChecksum] = p.checksum;
  for (int i = 0; i < 13; ++i) core::PutU16(slot + kCharOffsets[i], p.chars[i]);
}

void LongNameReader::Add(const uint8_t* slot) {
  LongPart p = ReadLongPart(slot);
  if (p.last) {
    if (p.order == 0) {
      expected_ = 0;
      return;
    }
    name_.assign(static_cast<size_t>(p.order) * 13, u'\0');
    checksum_ = p.checksum;
    expected_ = p.order;
    parts_ = 0;
  }
  if (expected_ == 0 || p.order != expected_ || p.checksum != checksum_) {
    expected_ = 0;  // out of sequence: an orphan part
    return;
  }
  std::copy(p.chars, p.chars + 13, name_.begin() + (p.order - 1) * 13);
  --expected_;
  ++parts_;
  if (expected_ == 0) expected_ = -1;  // complete: waits for its short entry
}

std::string LongNameReader::Take(const uint8_t* shortSlot) {
  bool complete = expected_ == -1 && NameChecksum(shortSlot) == checksum_;
  expected_ = 0;
  if (!complete) {
    parts_ = 0;
    return {};
  }
  size_t end = name_.find(u'\0');
  return core::Utf16ToUtf8(name_.substr(0, end));
}

}  // namespace dos::fat
