// The category tree: one file (".CSV" beside the catalogue) of 42-byte records holding a
// flat outline. Position 0 is the root ("<ROOT>", all else 0); the categories follow in
// depth-first order, each record carrying its depth, so that a record's children are the
// following records one level deeper, up to the next record that is not deeper than it.
// Top-level categories have level 0, like the root.
//
// Record numbers are 1-based (record number k is the record at position k - 1) and change
// whenever a record is inserted or removed before them; record number 0 stands for the
// root. Programs name their category by its id, which never changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/dos/dos.h"

namespace category_tree {

// CategoryRecord, 42 bytes, little-endian:
//   offset size field         type
//    0      1   level         unsigned 8   depth (0 for the root and the top level)
//    1      2   id            unsigned 16  unique, 1 or more; 0 in the root
//    3      4   programCount  signed 32    programs filed here (not in subcategories)
//    7      4   totalLength   signed 32    their total length in bytes
//   11     31   name          string 30    upper case when set by the editor
inline constexpr uint32_t kCategoryRecordSize = 42;
inline constexpr size_t kCategoryNameCapacity = 30;
inline constexpr size_t kCategoryLevelAt = 0;
inline constexpr size_t kCategoryIdAt = 1;
inline constexpr size_t kCategoryProgramCountAt = 3;
inline constexpr size_t kCategoryTotalLengthAt = 7;
inline constexpr size_t kCategoryNameAt = 11;
static_assert(core::FillsRecord(kCategoryRecordSize,
                                {{kCategoryLevelAt, 1},
                                 {kCategoryIdAt, 2},
                                 {kCategoryProgramCountAt, 4},
                                 {kCategoryTotalLengthAt, 4},
                                 {kCategoryNameAt, kCategoryNameCapacity + 1}}));
struct CategoryRecord {
  uint8_t level = 0;
  uint16_t id = 0;
  int32_t programCount = 0;
  int32_t totalLength = 0;
  std::string name;

  bool operator==(const CategoryRecord&) const = default;
};

inline constexpr const char* kRootName = "<ROOT>";
inline constexpr const char* kParentEntry = "(..)";

void EncodeCategoryRecord(const CategoryRecord& record, uint8_t* out);
CategoryRecord DecodeCategoryRecord(const uint8_t* in);

inline constexpr const char* kCategoryFileExtension = ".CSV";

// Writes the file with the root record alone when it is missing or empty.
dos::Fault EnsureCategoryFile();

// One line of the category list: the name in columns 1-32, the program count grouped and
// right-aligned in 33-44, a space, the total length grouped and right-aligned in 46-59,
// spaces to column 80, then the record number (never shown: only 79 columns are drawn).
std::string CategoryEntryText(const CategoryRecord& record, size_t position);
// The record number an entry carries; 0 for "(..)".
int EntryRecordNumber(std::string_view entry);

struct CategoryList {
  CategoryRecord current;            // the record of the node (the root for node <= 0)
  std::vector<std::string> entries;  // its direct children sorted by text, "(..)" first
};

// The operations below open the file, work and close it. A file that cannot be opened
// (not made yet, or its medium taken out) reads as the root alone, a tree without
// categories, and a record number not in the file as the root; only AddCategory and
// EnsureCategoryFile make the file. The changes give the fault of one that stored nothing
// (catalogue/session/session.h).
CategoryList CategoryEntries(int node);
uint16_t NewCategoryId();  // the smallest free id; 1 when the file cannot be opened
// Inserts the category as the first child of node in file order, its name upper-cased;
// the file is made with its root when missing.
dos::Fault AddCategory(std::string_view name, int node);
// 0-based; nothing for a position not in the file.
dos::Fault DeleteCategoryRecord(int position);
// The data half of renaming: the name upper-cased and cut, stored at the 0-based position.
dos::Fault StoreCategoryName(int position, std::string_view name);
std::string CategoryNameAt(int position);
int ParentCategory(int node);           // 0 when the parent is the root
int CategoryRecordNumber(uint16_t id);  // 0 for id 0, an unknown id or a missing file

// Every record in file order (the root first); empty when the file cannot be opened.
std::vector<CategoryRecord> ReadCategoryRecords();
// The name of the first record with the id; nullopt for a negative id or no such record
// (a missing file holds the root alone).
std::optional<std::string> CategoryName(int32_t id);
// Adds the given numbers (negative to take away) to the count and the total length of the
// first record with the id, not its parents. Each sum is taken in 64 bits and kept within
// what its 32-bit field holds. A missing file or an unknown id changes nothing.
dos::Fault ChangeCategoryTotals(int32_t id, int64_t programs, int64_t length);

// The category every new program starts in; 0 (none) at start.
int16_t& CurrentCategory();

}  // namespace category_tree
