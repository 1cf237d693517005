// The category file: its root, the outline's levels, unique ids, names, and the totals
// each category keeps of its programs.
#include <map>

#include "catalogue/check/analysis.h"
#include "catalogue/session/recordbytes.h"
#include "text/text.h"

namespace check {
namespace {

constexpr const char* kExtension = ".CSV";
constexpr int32_t kMaxId = 65535;  // ids are unsigned 16-bit

std::string Place(size_t position, const category_tree::CategoryRecord& category) {
  return RecordPlace(kExtension, position) + " (vrsta \"" + Shown(category.name) + "\")";
}

// Record 0 is the root: id 0 (a damaged id is mended when it still bears the root's
// name); without it the root goes in front. Gives whether it did.
bool CheckRoot(Analysis& a) {
  auto& categories = a.mended.categories;
  const bool root = !categories.empty() &&
                    (categories[0].id == 0 || categories[0].name == category_tree::kRootName);
  if (!root) {
    a.Add(FileName(kExtension) + ": prvi zapis nije korijen " + category_tree::kRootName,
          "korijen dodan", kExtension);
    category_tree::CategoryRecord rootRecord;
    rootRecord.name = category_tree::kRootName;
    categories.insert(categories.begin(), rootRecord);
    a.categoryPlaces.insert(a.categoryPlaces.begin(), FileName(kExtension) + ", korijen");
    return true;
  }
  if (categories[0].id != 0 || categories[0].level != 0) {
    a.Add(a.categoryPlaces[0] + ": korijen ima id " + text::NumberText(categories[0].id) +
              " i razinu " + text::NumberText(categories[0].level),
          "postavljeni na 0", kExtension);
    categories[0].id = 0;
    categories[0].level = 0;
  }
  return false;
}

// A record's level is at most one deeper than the record before it; the top level is 0.
void CheckLevels(Analysis& a) {
  auto& categories = a.mended.categories;
  for (size_t i = 1; i < categories.size(); ++i) {
    const int most = i == 1 ? 0 : categories[i - 1].level + 1;
    if (categories[i].level <= most) continue;
    a.Add(a.categoryPlaces[i] + ": razina " + text::NumberText(categories[i].level) +
              ", a najvise moze " + text::NumberText(most),
          "postavljena na " + text::NumberText(most), kExtension);
    categories[i].level = static_cast<uint8_t>(most);
  }
}

// Unique ids from 1; the ids stand from file position 1 on, or 0 before the root went in.
void CheckIds(bool rootAdded, Analysis& a) {
  auto& categories = a.mended.categories;
  std::vector<int32_t> ids;
  std::vector<std::string> places;
  for (size_t i = 1; i < categories.size(); ++i) {
    ids.push_back(categories[i].id);
    places.push_back(a.categoryPlaces[i]);
  }
  RenewKeys(ids, {.max = kMaxId, .firstPosition = rootAdded ? 0u : 1u}, "id", places, kExtension,
            a);
  for (size_t i = 1; i < categories.size(); ++i) {
    categories[i].id = static_cast<uint16_t>(ids[i - 1]);
  }
}

}  // namespace

void CheckCategories(const RawFile& file, Analysis& a) {
  a.categoriesPresent = file.present;
  if (!file.present) return;  // made with its root at the first use
  CheckTail(file, a);
  for (size_t i = 0; i < file.Count(); ++i) {
    category_tree::CategoryRecord category = category_tree::DecodeCategoryRecord(file.At(i));
    a.categoryPlaces.push_back(Place(i, category));
    CheckText(file.At(i) + category_tree::kCategoryNameAt, category_tree::kCategoryNameCapacity,
              true, "ime", a.categoryPlaces.back(), category.name, kExtension, a);
    a.mended.categories.push_back(std::move(category));
  }
  const bool rootAdded = CheckRoot(a);
  CheckLevels(a);
  CheckIds(rootAdded, a);
}

void CheckCategoryTotals(Analysis& a) {
  if (!a.categoriesPresent) return;
  struct Sum {
    int64_t count = 0, length = 0;
  };
  std::map<uint16_t, Sum> sums;
  for (const records::ProgramRecord& p : a.mended.programs) {
    Sum& sum = sums[static_cast<uint16_t>(p.category)];
    ++sum.count;
    sum.length += p.length;
  }
  for (size_t i = 0; i < a.mended.categories.size(); ++i) {
    category_tree::CategoryRecord& c = a.mended.categories[i];
    const Sum sum = sums[c.id];
    const int32_t count = session::ClampedI32(sum.count), length = session::ClampedI32(sum.length);
    if (c.programCount == count && c.totalLength == length) continue;
    a.Add(a.categoryPlaces[i] + ": " + text::GroupedNumberText(c.programCount) + " programa i " +
              text::GroupedNumberText(c.totalLength) + " By, a programi daju " +
              text::GroupedNumberText(count) + " i " + text::GroupedNumberText(length) + " By",
          "ispravljeno", kExtension);
    c.programCount = count;
    c.totalLength = length;
  }
}

}  // namespace check
