// Catalogue records written and read by their byte offsets, without the store's encoder:
// what a test builds a catalogue from (a damaged one too) and checks the files against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/records.h"
#include "platform/core/bytes.h"
#include "support/catalogue_dir.h"
#include "support/program_file.h"

namespace testcat {

// Writes a length byte and then the characters, so a field takes capacity + 1 bytes: the
// 30-character name at offset 0 fills 0 to 30 and the next field starts at 31. Capacity must stay
// at or below 255 to fit the length byte.
inline void PutText(uint8_t* p, size_t capacity, const std::string& text) {
  // Longer text is cut to the capacity without an error: nine characters put into a field of 8
  // store the length 8 and the first eight.
  p[0] = static_cast<uint8_t>(std::min(text.size(), capacity));
  // Bytes of the field past the text are left as they were.
  std::copy_n(text.begin(), p[0], p + 1);
}

// Records lie back to back with no header, so disk i starts at i * 48. The offsets here and in
// DisksIn must change together.
inline Bytes DiskBytes(const std::vector<records::DiskRecord>& disks) {
  Bytes bytes(disks.size() * 48);
  for (size_t i = 0; i < disks.size(); ++i) {
    uint8_t* r = bytes.data() + i * 48;
    PutText(r, 30, disks[i].name);
    core::PutI32(r + 31, disks[i].index);
    core::PutI32(r + 35, disks[i].totalBytes);
    core::PutI32(r + 39, disks[i].freeBytes);
    r[43] = disks[i].medium;
    core::PutU32(r + 44, disks[i].serial);
  }
  return bytes;
}

// The layout that ProgramsIn reads back. The description at 49 takes 41 bytes, which puts the
// category at 90.
inline Bytes ProgramBytes(const std::vector<records::ProgramRecord>& programs) {
  Bytes bytes(programs.size() * 108);
  for (size_t i = 0; i < programs.size(); ++i) {
    const records::ProgramRecord& p = programs[i];
    uint8_t* r = bytes.data() + i * 108;
    PutText(r, 30, p.name);
    PutText(r + 31, 8, p.fileName);
    PutText(r + 40, 3, p.extension);
    core::PutI32(r + 44, p.firstDisk);
    r[48] = p.diskCount;
    PutText(r + 49, 40, p.description);
    core::PutI16(r + 90, p.category);
    core::PutU32(r + 92, p.stamp);
    core::PutI32(r + 96, p.length);
    core::PutI32(r + 100, p.number);
    core::PutI32(r + 104, p.archive);
  }
  return bytes;
}

inline Bytes LinkBytes(const std::vector<int32_t>& disks) {
  Bytes bytes(disks.size() * 4);
  for (size_t i = 0; i < disks.size(); ++i) core::PutI32(bytes.data() + i * 4, disks[i]);
  return bytes;
}

// Nine bytes a record without padding, so the second starts at 9 and its numbers are unaligned;
// they are written through the byte helpers, not by copying a struct.
inline Bytes LinkIndexBytes(const std::vector<records::LinkIndexRecord>& index) {
  Bytes bytes(index.size() * 9);
  for (size_t i = 0; i < index.size(); ++i) {
    uint8_t* r = bytes.data() + i * 9;
    core::PutI32(r, index[i].program);
    core::PutI32(r + 4, index[i].firstLink);
    r[8] = index[i].linkCount;
  }
  return bytes;
}

// The name comes last: 11 bytes of numbers and 31 of text make the 42.
inline Bytes CategoryBytes(const std::vector<category_tree::CategoryRecord>& categories) {
  Bytes bytes(categories.size() * 42);
  for (size_t i = 0; i < categories.size(); ++i) {
    uint8_t* r = bytes.data() + i * 42;
    r[0] = categories[i].level;
    core::PutU16(r + 1, categories[i].id);
    core::PutI32(r + 3, categories[i].programCount);
    core::PutI32(r + 7, categories[i].totalLength);
    PutText(r + 11, 30, categories[i].name);
  }
  return bytes;
}

inline std::vector<records::DiskRecord> DisksIn(const Bytes& csd) {
  std::vector<records::DiskRecord> disks;
  // An incomplete record at the end is dropped: 100 bytes give two disks and the last 4 are
  // ignored.
  for (size_t at = 0; at + 48 <= csd.size(); at += 48) {
    const uint8_t* r = csd.data() + at;
    // A damaged length byte, say 200, is held to 30, so the text stays within its field. The
    // values are matched to the members of DiskRecord by position.
    disks.push_back({std::string(reinterpret_cast<const char*>(r + 1), std::min<size_t>(r[0], 30)),
                     core::GetI32(r + 31), core::GetI32(r + 35), core::GetI32(r + 39), r[43],
                     core::GetU32(r + 44)});
  }
  return disks;
}

inline std::vector<category_tree::CategoryRecord> CategoriesIn(const Bytes& csv) {
  std::vector<category_tree::CategoryRecord> categories;
  for (size_t at = 0; at + 42 <= csv.size(); at += 42) {
    const uint8_t* r = csv.data() + at;
    // The name's length is at 11 and its characters start at 12.
    categories.push_back(
        {r[0], core::GetU16(r + 1), core::GetI32(r + 3), core::GetI32(r + 7),
         std::string(reinterpret_cast<const char*>(r + 12), std::min<size_t>(r[11], 30))});
  }
  return categories;
}

}  // namespace testcat
