// Inside the check: the catalogue's files as read, the records as mended, and the steps
// that look at one kind of file each. Each step adds its findings and mends the records,
// so that the mended catalogue checks clean.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/check/check.h"
#include "catalogue/records/records.h"

namespace check {

// One file of the catalogue as it lies on the disk.
struct RawFile {
  std::string extension;  // ".CSP"
  uint32_t recordSize = 1;
  bool present = false;
  std::vector<uint8_t> bytes{};

  size_t Count() const { return bytes.size() / recordSize; }
  size_t Tail() const { return bytes.size() % recordSize; }
  const uint8_t* At(size_t i) const { return bytes.data() + i * recordSize; }
};

struct RawCatalogue {
  RawFile disks{.extension = ".CSD", .recordSize = records::kDiskRecordSize};
  RawFile programs{.extension = ".CSP", .recordSize = records::kProgramRecordSize};
  RawFile links{.extension = ".CSL", .recordSize = records::kDiskLinkRecordSize};
  RawFile linkIndex{.extension = ".CSI", .recordSize = records::kLinkIndexRecordSize};
  RawFile categories{.extension = ".CSV", .recordSize = category_tree::kCategoryRecordSize};
  RawFile waiting{.extension = ".CSW", .recordSize = records::kWaitingDiskRecordSize};
};

// Reads every file whole (tails too) from the catalogue the settings name; the caller holds
// the catalogue.
RawCatalogue ReadCatalogue();

// The records as the repair leaves them, and which files it changes.
struct Mended {
  std::vector<records::DiskRecord> disks;
  std::vector<records::ProgramRecord> programs;
  std::vector<records::DiskLinkRecord> links;
  std::vector<records::LinkIndexRecord> linkIndex;
  std::vector<category_tree::CategoryRecord> categories;
  std::vector<records::WaitingDiskRecord> waiting;
  std::set<std::string> changed;  // extensions of the files to write
};

struct Analysis {
  std::vector<Finding> findings;
  Mended mended;
  bool categoriesPresent = false;
  // Where each mended program and category stood, for findings of the later steps.
  std::vector<std::string> programPlaces, categoryPlaces;

  void Add(std::string text, std::string repair, const std::string& extension) {
    findings.push_back({std::move(text), std::move(repair)});
    if (!extension.empty()) mended.changed.insert(extension);
  }
};

Analysis Analyse(const RawCatalogue& raw);
// Puts the mended files in place; the caller holds a change of the catalogue.
void WriteMended(const Mended& mended);

// ---- Shared by the steps ----------------------------------------------------------------

// The file's name as the user knows it: IME_KATALOGA and the extension.
std::string FileName(std::string_view extension);
// "TEST.CSP, zapis 3": record position (from 0) shown from 1.
std::string RecordPlace(std::string_view extension, size_t position);

// Adds to keys the 32-bit field at the offset of every record of the file.
void CollectField(const RawFile& file, size_t offset, std::set<int32_t>& keys);

// A name as a finding shows it: control bytes (damage) as "?".
std::string Shown(std::string_view name);

// Every file: a tail that is no whole record.
void CheckTail(const RawFile& file, Analysis& a);

// A string field read as stored: its count byte past the capacity, or (name: a name,
// which is typed or read from a disk) control bytes among its characters. The decoded
// text is mended: cut by the decoder already, control bytes made "?".
void CheckText(const uint8_t* field, size_t capacity, bool name, std::string_view what,
               const std::string& where, std::string& text, const std::string& extension,
               Analysis& a);

// A size below 0 becomes 0.
void CheckSize(int32_t& value, std::string_view what, const std::string& where,
               const std::string& extension, Analysis& a);

// Where the records of a file that needs new keys may find them: keys that other files
// name and no record has (a record that lost its key most likely had one of those), and
// keys that nothing else may take.
struct KeySpace {
  int32_t max = 0;               // keys run from 1 to max
  std::set<int32_t> named{};     // named elsewhere
  std::set<int32_t> reserved{};  // never given
  bool ordered = false;          // the file is kept in key order
  size_t firstPosition = 0;      // where in the file the first of the keys stands
  // What to add to the repair of record i renewed from one key to another, if anything.
  std::function<std::string(size_t i, int32_t from, int32_t to)> note{};
};

// Renews the keys of the records outside 1..max and of every later record of a key used
// twice (the first keeps it), each with a finding (places[i] names record i, keyWord the
// key). A record that lost its key takes the lowest named key free between the keys of
// its neighbours (any free named key when the file is not ordered); else the lowest key
// that no record holds and nothing names or reserves. Gives for each record the key it
// had when it was renewed, else nullopt; a record left without a free key keeps its own.
std::vector<std::optional<int32_t>> RenewKeys(std::vector<int32_t>& keys, const KeySpace& space,
                                              std::string_view keyWord,
                                              const std::vector<std::string>& places,
                                              const std::string& extension, Analysis& a);

// Whether the keys stand in ascending order.
bool Ascending(const std::vector<int32_t>& keys);

// Sorts the records by key, keeping the order of equal keys, and their places alongside
// when there are any; whether the order changed.
template <class R, class Key>
bool SortByKey(std::vector<R>& records, std::vector<std::string>* places, Key key) {
  std::vector<size_t> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t x, size_t y) { return key(records[x]) < key(records[y]); });
  if (std::is_sorted(order.begin(), order.end())) return false;
  std::vector<R> sorted;
  std::vector<std::string> sortedPlaces;
  for (size_t i : order) {
    sorted.push_back(std::move(records[i]));
    if (places) sortedPlaces.push_back(std::move((*places)[i]));
  }
  records = std::move(sorted);
  if (places) *places = std::move(sortedPlaces);
  return true;
}

// ---- The steps, in the order Analyse runs them ------------------------------------------

void CheckCategories(const RawFile& file, Analysis& a);
void CheckDisks(const RawCatalogue& raw, Analysis& a);
// After categories and disks. Gives the programs renewed because their number was used
// twice: (the number they shared, the number they got), in file order.
std::vector<std::pair<int32_t, int32_t>> CheckPrograms(const RawCatalogue& raw, Analysis& a);
// The link files against the mended programs: the link blocks of a shared number after
// the first go, in order, to the programs renewed from it.
void CheckLinks(const RawCatalogue& raw, const std::vector<std::pair<int32_t, int32_t>>& renewed,
                Analysis& a);
void CheckDiskCounts(Analysis& a);                            // after the links
void CheckMissingDisks(const RawFile& waiting, Analysis& a);  // after the links
void CheckCategoryTotals(Analysis& a);                        // last, over the mended programs

}  // namespace check
