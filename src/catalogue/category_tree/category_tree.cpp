/*
 * Keeps the category outline in a flat file whose order and level fields alone say which category
 * belongs under which. The file operations run inside Reading or Changing, load the whole file
 * into a RecordImage, work on that and, for a change, store the whole image again. A node argument
 * is a record number from 1 and a position counts from 0, so the record of node k is at position k
 * - 1 and its first child, if it has one, at position k. Lookups that can do with an empty tree go
 * through LoadOrRoot; changes to existing records load the file directly and do nothing when that
 * fails.
 */
#include "catalogue/category_tree/category_tree.h"

#include <algorithm>

#include "catalogue/session/recordbytes.h"
#include "catalogue/session/recordimage.h"
#include "catalogue/session/session.h"
#include "config/config.h"
#include "platform/dos/dos.h"
#include "text/text.h"

namespace category_tree {

// Each operation holds the catalogue like the store's (catalogue/session/session.h).
using session::Changing;
using session::Reading;

namespace {

std::string CategoryFilePath() {
  return config::CatalogueFilePath(kCategoryFileExtension);
}

CategoryRecord Root() {
  CategoryRecord root;
  root.name = kRootName;
  return root;
}

// The file read whole; the root alone when it cannot be read (not made yet, or its medium
// taken out): a tree without categories.
session::RecordImage LoadOrRoot() {
  session::RecordImage image(kCategoryRecordSize);
  if (image.Load(CategoryFilePath()) == dos::kOk && image.Count() > 0) return image;
  // A fresh image drops whatever the failed load left, so the root is sure to land at position 0.
  // Nothing is written to the disk here.
  image = session::RecordImage(kCategoryRecordSize);
  uint8_t bytes[kCategoryRecordSize];
  EncodeCategoryRecord(Root(), bytes);
  image.Append(bytes);
  return image;
}

bool InFile(const session::RecordImage& image, int position) {
  return position >= 0 && static_cast<size_t>(position) < image.Count();
}

// The record at the position; the root for one that is not in the file (any more).
CategoryRecord RecordAt(const session::RecordImage& image, int position) {
  return InFile(image, position) ? DecodeCategoryRecord(image.At(static_cast<size_t>(position)))
                                 : Root();
}

std::string StoredName(std::string_view name) {
  // Cut to 30 characters before the change to upper case, the most the name field holds.
  return text::UpperText(name.substr(0, kCategoryNameCapacity));
}

// One list of fields serves both directions: with a Writer the record is read and the bytes
// filled, with a Reader the reverse. A field changed here therefore stays the same for encoding
// and decoding.
template <class Io, class R>
void CategoryFields(const Io& io, R& r) {
  io.U8(kCategoryLevelAt, r.level);
  io.U16(kCategoryIdAt, r.id);
  io.I32(kCategoryProgramCountAt, r.programCount);
  io.I32(kCategoryTotalLengthAt, r.totalLength);
  io.Str(kCategoryNameAt, kCategoryNameCapacity, r.name);
}

}  // namespace

void EncodeCategoryRecord(const CategoryRecord& record, uint8_t* out) {
  CategoryFields(session::Writer{out}, record);
}

CategoryRecord DecodeCategoryRecord(const uint8_t* in) {
  CategoryRecord record;
  CategoryFields(session::Reader{in}, record);
  return record;
}

int16_t& CurrentCategory() {
  // Lives only in memory, for the run of the program; callers set it through the reference.
  static int16_t category = 0;
  return category;
}

dos::Fault EnsureCategoryFile() {
  return Changing([&] {
    session::RecordImage image(kCategoryRecordSize);
    // An empty file is mended like a missing one: every operation needs the root record.
    if (image.Load(CategoryFilePath()) == dos::kOk && image.Count() > 0) return;
    LoadOrRoot().Store(CategoryFilePath());
  });
}

std::string CategoryEntryText(const CategoryRecord& record, size_t position) {
  std::string text = text::SpacePaddedRight(record.name, 32);
  // A count or total below 0 is damage (the catalogue check mends it), shown as 0.
  text += text::SpacePaddedLeft(text::GroupedNumberText(std::max(record.programCount, 0)), 12);
  text += ' ';
  text += text::SpacePaddedLeft(text::GroupedNumberText(std::max(record.totalLength, 0)), 14);
  // The padding puts the number at a fixed place, from column 81: position 4 appends "5".
  text = text::SpacePaddedRight(text, 80);
  return text + text::NumberText(static_cast<int32_t>(position + 1));
}

int EntryRecordNumber(std::string_view entry) {
  // The parent entry is shorter than 80 characters and so gives 0, the root. Reading starts at the
  // blank in column 80, just before the number.
  return entry.size() < 80 ? 0 : text::TextNumber(entry.substr(79));
}

CategoryList CategoryEntries(int node) {
  return Reading([&] {
    session::RecordImage image = LoadOrRoot();
    CategoryList list;
    list.current = RecordAt(image, 0);
    // These starting values list the top level: level 0 from position 1, past the root. They also
    // stay in force for a node that is not in the file.
    int childLevel = 0;
    size_t position = 1;
    if (node > 0 && InFile(image, node - 1)) {
      list.current = RecordAt(image, node - 1);
      // For node 3 with level 0 the scan starts at position 3, takes records of level 1, passes
      // over deeper ones and stops at the next of level 0.
      childLevel = list.current.level + 1;
      position = static_cast<size_t>(node);
    }
    for (; position < image.Count(); ++position) {
      CategoryRecord child = DecodeCategoryRecord(image.At(position));
      if (child.level < childLevel) break;  // the end of node's subtree
      if (child.level == childLevel) list.entries.push_back(CategoryEntryText(child, position));
    }
    // Entries begin with the name, so this sorts by name. The parent entry goes in afterwards to
    // stay first whatever the names are.
    std::sort(list.entries.begin(), list.entries.end());
    if (node > 0) list.entries.insert(list.entries.begin(), kParentEntry);
    return list;
  });
}

uint16_t NewCategoryId() {
  return Reading([&]() -> uint16_t {
    session::RecordImage image(kCategoryRecordSize);
    if (image.Load(CategoryFilePath()) != dos::kOk) return 1;
    std::vector<uint16_t> ids;
    // Starts after the root, whose id 0 is not a category's.
    for (size_t i = 1; i < image.Count(); ++i) {
      ids.push_back(session::GetU16(image.At(i) + kCategoryIdAt));
    }
    std::sort(ids.begin(), ids.end());
    for (size_t i = 1; i <= ids.size(); ++i) {
      // In the sorted ids the i-th should be i; the first larger one shows a gap. Ids 1, 2, 4 give
      // 3 at i = 3, while 1, 2, 3 have no gap and give 4.
      if (i < ids[i - 1]) return static_cast<uint16_t>(i);
    }
    return static_cast<uint16_t>(ids.size() + 1);
  });
}

dos::Fault AddCategory(std::string_view name, int node) {
  return Changing([&] {
    // Chosen within the same Changing as the insertion, so the id and the record that uses it
    // belong to one change.
    uint16_t id = NewCategoryId();
    session::RecordImage image = LoadOrRoot();  // the first category makes the file
    CategoryRecord added;
    added.id = id;
    added.name = StoredName(name);
    size_t position = 1;
    if (node > 0 && InFile(image, node - 1)) {
      added.level = static_cast<uint8_t>(RecordAt(image, node - 1).level + 1);
      // Directly after the parent's record, which keeps the depth-first order without moving the
      // parent. Every record from here on gets a record number one higher, so numbers taken
      // earlier must be read again.
      position = static_cast<size_t>(node);
    }
    uint8_t bytes[kCategoryRecordSize];
    EncodeCategoryRecord(added, bytes);
    image.Insert(position, bytes);
    image.Store(CategoryFilePath());
  });
}

dos::Fault DeleteCategoryRecord(int position) {
  return Changing([&] {
    session::RecordImage image(kCategoryRecordSize);
    if (image.Load(CategoryFilePath()) != dos::kOk || !InFile(image, position)) return;
    // Only this record goes. Deeper records after it keep their levels and would then count as
    // children of whatever shallower record comes before them, so the caller must deal with
    // subcategories first.
    image.Erase(static_cast<size_t>(position));
    image.Store(CategoryFilePath());
  });
}

dos::Fault StoreCategoryName(int position, std::string_view name) {
  return Changing([&] {
    session::RecordImage image(kCategoryRecordSize);
    if (image.Load(CategoryFilePath()) != dos::kOk || !InFile(image, position)) return;
    // The whole record is decoded and encoded again, so level, id and totals stay as they were.
    CategoryRecord record = RecordAt(image, position);
    record.name = StoredName(name);
    EncodeCategoryRecord(record, image.At(static_cast<size_t>(position)));
    image.Store(CategoryFilePath());
  });
}

std::string CategoryNameAt(int position) {
  return Reading([&] { return RecordAt(LoadOrRoot(), position).name; });
}

int ParentCategory(int node) {
  return Reading([&]() -> int {
    session::RecordImage image = LoadOrRoot();
    if (node <= 1 || !InFile(image, node - 1)) return 0;
    int level = RecordAt(image, node - 1).level;
    // In depth-first order the parent is the nearest earlier record with a lower level. For node 5
    // with level 2, a level 2 at position 3 is passed over and a level 1 at position 2 gives
    // record number 3. Top-level records find nothing lower and give 0.
    for (int position = node - 2; position >= 1; --position) {
      const uint8_t* stored = image.At(static_cast<size_t>(position));
      if (session::GetU8(stored + kCategoryLevelAt) < level) return position + 1;
    }
    return 0;
  });
}

int CategoryRecordNumber(uint16_t id) {
  return Reading([&]() -> int {
    // Without this test id 0 would match the root's own record and give 1.
    if (id == 0) return 0;
    session::RecordImage image(kCategoryRecordSize);
    if (image.Load(CategoryFilePath()) != dos::kOk) return 0;
    for (size_t i = 0; i < image.Count(); ++i) {
      if (session::GetU16(image.At(i) + kCategoryIdAt) == id) return static_cast<int>(i + 1);
    }
    return 0;
  });
}

std::vector<CategoryRecord> ReadCategoryRecords() {
  return Reading([&] {
    session::RecordImage image(kCategoryRecordSize);
    std::vector<CategoryRecord> records;
    // Loads directly, not through LoadOrRoot, so that a caller can tell an unreadable file from a
    // tree with no categories.
    if (image.Load(CategoryFilePath()) != dos::kOk) return records;
    records.reserve(image.Count());
    for (size_t i = 0; i < image.Count(); ++i) records.push_back(DecodeCategoryRecord(image.At(i)));
    return records;
  });
}

std::optional<std::string> CategoryName(int32_t id) {
  return Reading([&]() -> std::optional<std::string> {
    if (id < 0) return std::nullopt;
    session::RecordImage image = LoadOrRoot();
    // The scan includes the root, so id 0 gives the root's name.
    for (size_t i = 0; i < image.Count(); ++i) {
      CategoryRecord category = DecodeCategoryRecord(image.At(i));
      if (category.id == id) return category.name;
    }
    return std::nullopt;
  });
}

dos::Fault ChangeCategoryTotals(int32_t id, int64_t programs, int64_t length) {
  return Changing([&] {
    session::RecordImage image(kCategoryRecordSize);
    if (image.Load(CategoryFilePath()) != dos::kOk) return;
    for (size_t i = 0; i < image.Count(); ++i) {
      CategoryRecord category = DecodeCategoryRecord(image.At(i));
      if (category.id != id) continue;
      // Widened before adding, so the sum cannot overflow 32 bits: 2,147,483,000 plus 1,000 is
      // kept at 2,147,483,647.
      category.programCount = session::ClampedI32(int64_t{category.programCount} + programs);
      category.totalLength = session::ClampedI32(int64_t{category.totalLength} + length);
      EncodeCategoryRecord(category, image.At(i));
      image.Store(CategoryFilePath());
      // Stops at the first match; an id that is not found ends the loop without storing the file.
      return;
    }
  });
}

}  // namespace category_tree
