// The 32-byte entries of a FAT directory: the short (8.3) entry and the long-name parts
// that may precede it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dos::fat {

inline constexpr size_t kEntryBytes = 32;
inline constexpr uint8_t kLongNameAttr = 0x0F;
inline constexpr uint8_t kDeletedMark = 0xE5;

// What a slot of a directory holds.
enum class SlotKind { kEnd, kFree, kLongPart, kLabel, kEntry };
SlotKind KindOf(const uint8_t* slot);

// Letter-case flags of a short entry: its name or extension stands for lower case.
inline constexpr uint8_t kLowerBase = 0x08;
inline constexpr uint8_t kLowerExtension = 0x10;

struct ShortEntry {
  std::string name11;  // as stored (a leading 0x05 read back as 0xE5)
  uint8_t attr = 0;
  uint8_t caseFlags = 0;  // read only: a new entry starts without them
  uint16_t time = 0;      // last written
  uint16_t date = 0;
  uint32_t firstCluster = 0;
  uint32_t size = 0;

  uint32_t Stamp() const { return static_cast<uint32_t>(date) << 16 | time; }
};

ShortEntry ReadShort(const uint8_t* slot);
// Writes the fields of entry into slot; the bytes it does not name (creation stamp,
// letter-case flags) are left as they are, so a new entry starts from 32 zero bytes.
void WriteShort(const ShortEntry& entry, uint8_t* slot);
void MarkDeleted(uint8_t* slot);

// The checksum of an 8.3 name that every long-name part of it carries.
uint8_t NameChecksum(const uint8_t* name11);

// One long-name part: 13 UTF-16 characters of the name, parts stored last first.
struct LongPart {
  int order = 0;  // 1 for the part holding the first 13 characters
  bool last = false;
  uint8_t checksum = 0;
  char16_t chars[13] = {};
};
LongPart ReadLongPart(const uint8_t* slot);
// Writes a whole long-name slot: the part's order (with the last-part flag), its
// characters, checksum and the fixed fields.
void WriteLongPart(const LongPart& part, uint8_t* slot);

// Gathers the parts met before a short entry into the long name (UTF-8).
class LongNameReader {
 public:
  void Add(const uint8_t* slot);
  // The long name belonging to the short entry, empty when the parts met do not make one
  // for it; the parts are dropped either way.
  std::string Take(const uint8_t* shortSlot);
  void Reset() { expected_ = 0; }
  size_t Parts() const { return parts_; }

 private:
  std::u16string name_;
  int expected_ = 0;  // order of the part that must come next; 0 when none is under way
  uint8_t checksum_ = 0;
  size_t parts_ = 0;
};

}  // namespace dos::fat
