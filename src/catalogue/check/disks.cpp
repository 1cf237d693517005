// The disk file: names, sizes, media, and unique indexes in ascending order.
#include "catalogue/check/analysis.h"
#include "catalogue/records/store.h"
#include "catalogue/session/recordbytes.h"
#include "text/text.h"

namespace check {
namespace {

constexpr const char* kExtension = ".CSD";
constexpr uint8_t kFirstMedium = 1, kLastMedium = 4;

void CheckFigures(records::DiskRecord& disk, const std::string& place, Analysis& a) {
  CheckSize(disk.totalBytes, "kapacitet", place, kExtension, a);
  CheckSize(disk.freeBytes, "slobodni prostor", place, kExtension, a);
  if (disk.freeBytes > disk.totalBytes) {
    a.Add(place + ": slobodno " + text::GroupedNumberText(disk.freeBytes) +
              " By je vise od kapaciteta " + text::GroupedNumberText(disk.totalBytes) + " By",
          "slobodno postavljeno na kapacitet", kExtension);
    disk.freeBytes = disk.totalBytes;
  }
  if (disk.medium < kFirstMedium || disk.medium > kLastMedium) {
    const uint8_t medium = disk.medium < kFirstMedium ? kFirstMedium : kLastMedium;
    a.Add(place + ": medij " + text::NumberText(disk.medium) + " nije od 1 do 4",
          "postavljen na " + text::NumberText(medium) + " (" + text::DiskKindName(medium) + ")",
          kExtension);
    disk.medium = medium;
  }
}

// The indexes that programs and their links name: the keys a damaged disk may have had.
std::set<int32_t> NamedIndexes(const RawCatalogue& raw) {
  std::set<int32_t> named;
  CollectField(raw.programs, records::kProgramFirstDiskAt, named);
  CollectField(raw.links, records::kDiskLinkDiskIndexAt, named);
  return named;
}

}  // namespace

void CheckDisks(const RawCatalogue& raw, Analysis& a) {
  const RawFile& file = raw.disks;
  CheckTail(file, a);
  std::vector<std::string> places;
  std::vector<int32_t> indexes;
  for (size_t i = 0; i < file.Count(); ++i) {
    records::DiskRecord disk;
    records::Decode(file.At(i), disk);
    places.push_back(RecordPlace(kExtension, i) + " (disk \"" + Shown(disk.name) + "\")");
    CheckText(file.At(i) + records::kDiskNameAt, records::kDiskNameCapacity, true, "ime",
              places.back(), disk.name, kExtension, a);
    CheckFigures(disk, places.back(), a);
    indexes.push_back(disk.index);
    a.mended.disks.push_back(std::move(disk));
  }

  // A disk Alt+B took out keeps its index for the disk itself.
  // The disk itself still carries the index file of the number it shared: the user renames
  // it (a disk read by its old number would pass for the other one).
  auto note = [&a](size_t i, int32_t from, int32_t to) -> std::string {
    if (from < 1 || from > records::kMaxKey || a.mended.disks[i].medium == kLastMedium) return "";
    return "; na disku preimenuj " + records::IndexFileName(from) + " u " +
           records::IndexFileName(to);
  };
  KeySpace space{
      .max = records::kMaxKey, .named = NamedIndexes(raw), .ordered = true, .note = note};
  CollectField(raw.waiting, records::kWaitingDiskAt + records::kDiskIndexAt, space.reserved);
  const auto renewed = RenewKeys(indexes, space, "indeks", places, kExtension, a);
  std::vector<int32_t> kept;
  for (size_t i = 0; i < indexes.size(); ++i) {
    a.mended.disks[i].index = indexes[i];
    if (!renewed[i]) kept.push_back(indexes[i]);
  }
  if (!Ascending(kept)) {
    a.Add(FileName(kExtension) + ": diskovi nisu poredani po indeksu", "poredani", kExtension);
  }
  if (SortByKey(a.mended.disks, nullptr, [](const records::DiskRecord& d) { return d.index; })) {
    a.mended.changed.insert(kExtension);
  }
}

}  // namespace check
