/*
 * Turns the stored disk records into the disk list's data: filtered and ordered on load, formatted
 * as rows, summed, and laid out for printing. Screen rows, printed rows and the totals line share
 * one column builder, which keeps their bars aligned. Sorting is a separate step on entries
 * already loaded.
 */
#include "lister/disk_entries.h"

#include <algorithm>

#include "catalogue/records/store.h"
#include "lister/load_order.h"
#include "text/text.h"

namespace lst {
namespace {

constexpr char kBar = '\xB3';

std::string Figure(int64_t bytes) {
  return txt::SpacePaddedLeft(txt::GroupedNumberText(bytes), 12);
}

// Whether a stands after b in the order.
bool OutOfOrder(const cat::DiskRecord& a, const cat::DiskRecord& b, DiskOrder order) {
  // A tie gives false for each order, as a strict comparison for the sort must. With capacities
  // 100 and 200, the 100 stands after the 200, so that order is descending; kFreeAscending turns
  // the comparison round.
  switch (order) {
    case DiskOrder::kName:
      return txt::CompareNoCase(a.name, b.name) > 0;
    case DiskOrder::kCapacity:
      return a.totalBytes < b.totalBytes;
    case DiskOrder::kFree:
      return a.freeBytes < b.freeBytes;
    case DiskOrder::kUsed:
      return cat::UsedBytes(a) < cat::UsedBytes(b);
    case DiskOrder::kFreeAscending:
      return a.freeBytes > b.freeBytes;
  }
  return false;
}

std::string Printed(std::string row) {
  // Every character 179 is replaced, one inside a disk name included.
  std::replace(row.begin(), row.end(), kBar, '|');
  return row;
}

// The row's columns up to the medium's bar; the totals line them up under the rows.
std::string Columns(std::string_view name, int64_t total, int64_t free) {
  return " " + txt::SpacePaddedRight(name, 20) + " " + kBar + Figure(total) + " " + kBar + " " +
         Figure(free) + " " + kBar + " " + Figure(total - free) + kBar;
}

}  // namespace

const char kDiskHeadings[] =
    " Ime diska (opis)     \xB3 Kapacitet   \xB3 Slobodno     \xB3   Zauzeto   \xB3 Medij";

std::vector<cat::DiskRecord> LoadDiskEntries(const DiskFilter& filter) {
  std::vector<cat::DiskRecord> passed;
  for (cat::DiskRecord& disk : cat::ReadDiskRecords()) {
    if (DiskPasses(filter, disk)) passed.push_back(std::move(disk));
  }
  // The order is worked out on names alone and comes back as positions in passed. Each position
  // occurs once, so no record is moved from twice.
  std::vector<std::string> names;
  names.reserve(passed.size());
  for (const cat::DiskRecord& disk : passed) names.push_back(disk.name);
  std::vector<cat::DiskRecord> entries;
  entries.reserve(passed.size());
  for (size_t at : ProgramListOrder(names)) entries.push_back(std::move(passed[at]));
  return entries;
}

std::string DiskRowText(const cat::DiskRecord& disk) {
  return Columns(disk.name, disk.totalBytes, disk.freeBytes) + " " + txt::DiskKindName(disk.medium);
}

DiskTotals SumDisks(const std::vector<cat::DiskRecord>& disks) {
  DiskTotals totals;
  for (const cat::DiskRecord& disk : disks) {
    ++totals.count;
    totals.totalBytes += disk.totalBytes;
    totals.freeBytes += disk.freeBytes;
    // A disk whose two figures are both 0 counts as empty too.
    if (disk.totalBytes == disk.freeBytes) ++totals.emptyDisks;
  }
  return totals;
}

void SortDisks(std::vector<cat::DiskRecord>& disks, DiskOrder order) {
  std::stable_sort(disks.begin(), disks.end(),
                   [order](const cat::DiskRecord& a, const cat::DiskRecord& b) {
                     // The arguments are swapped: a goes before b exactly when b stands after a.
                     return OutOfOrder(b, a, order);
                   });
}

PrintedList DiskPrintout(const std::vector<cat::DiskRecord>& disks, const std::string& catalogue,
                         const std::string& date) {
  PrintedList list{catalogue, "Lista diskova", date, Printed(kDiskHeadings), {}, {}};
  for (const cat::DiskRecord& disk : disks) list.rows.push_back(Printed(DiskRowText(disk)));
  const DiskTotals totals = SumDisks(disks);
  list.total = Printed(Columns("Ukupno: " + txt::GroupedNumberText(totals.count), totals.totalBytes,
                               totals.freeBytes));
  return list;
}

}  // namespace lst
