/*
 * Turns stored disk records into the rows, totals and printed pages of the disk list, without
 * touching the screen. Records are read, filtered and put in load order first; a sort by another
 * key then rearranges that result in place. Screen rows, printed rows and the totals line share
 * one column layout, so a change of a width there moves all of them, while the headings are a
 * fixed text that has to be kept in step by hand.
 */
#include "lister/disk_entries.h"

#include <algorithm>

#include "catalogue/records/store.h"
#include "lister/load_order.h"
#include "text/text.h"

namespace lister {
namespace {

std::string Figure(int64_t bytes) {
  return text::SpacePaddedLeft(text::GroupedNumberText(bytes), 12);
}

// Whether a stands after b in the order.
bool OutOfOrder(const records::DiskRecord& a, const records::DiskRecord& b, DiskOrder order) {
  // Equal keys give false whichever way round they are asked, which the sort needs. In the
  // descending orders the smaller figure stands after: 100 free bytes come after 200.
  switch (order) {
    case DiskOrder::kName:
      return text::CompareNoCase(a.name, b.name) > 0;
    case DiskOrder::kCapacity:
      return a.totalBytes < b.totalBytes;
    case DiskOrder::kFree:
      return a.freeBytes < b.freeBytes;
    case DiskOrder::kUsed:
      return records::UsedBytes(a) < records::UsedBytes(b);
    case DiskOrder::kFreeAscending:
      return a.freeBytes > b.freeBytes;
  }
  return false;
}

// The row's columns up to the medium's bar; the totals line them up under the rows.
std::string Columns(std::string_view name, int64_t total, int64_t free, char bar) {
  // With a name of up to 20 characters and figures of up to 12 this part is 66 wide, so the medium
  // begins in column 68. Used space is held at 0 when free exceeds total: 100 and 120 show 0, not
  // -20.
  return " " + text::SpacePaddedRight(name, 20) + " " + bar + Figure(total) + " " + bar + " " +
         Figure(free) + " " + bar + " " + Figure(std::max<int64_t>(total - free, 0)) + bar;
}

// On paper the index follows the medium in a column of its own, past the longest medium.
constexpr size_t kPrintedRowWidth = 77;
std::string WithIndex(std::string_view row, std::string_view index) {
  // The bar lands in column 78 and the index ends in column 84, as long as the row is no longer
  // than 77.
  return text::SpacePaddedRight(row, kPrintedRowWidth) + kPrintBar +
         text::SpacePaddedLeft(index, 6);
}

}  // namespace

const char kDiskHeadings[] =
    " Ime diska (opis)     \xB3 Kapacitet   \xB3 Slobodno     \xB3   Zauzeto   \xB3 Medij";

std::vector<records::DiskRecord> LoadDiskEntries(const DiskFilter& filter) {
  return SelectDisks(filter, records::ReadDiskRecords());
}

std::vector<records::DiskRecord> SelectDisks(const DiskFilter& filter,
                                             std::vector<records::DiskRecord> disks) {
  std::vector<records::DiskRecord> passed;
  for (records::DiskRecord& disk : disks) {
    if (DiskPasses(filter, disk)) passed.push_back(std::move(disk));
  }
  // The names are copied while the records are still whole, as the loop below moves the records
  // out.
  std::vector<std::string> names;
  names.reserve(passed.size());
  for (const records::DiskRecord& disk : passed) names.push_back(disk.name);
  std::vector<records::DiskRecord> entries;
  entries.reserve(passed.size());
  // Each value is a position in passed, not in disks. A position must come only once, since its
  // record is moved away.
  for (size_t at : ProgramListOrder(names)) entries.push_back(std::move(passed[at]));
  return entries;
}

std::string DiskRowText(const records::DiskRecord& disk, char bar) {
  return Columns(disk.name, records::ShownSize(disk.totalBytes), records::ShownSize(disk.freeBytes),
                 bar) +
         " " + text::DiskKindName(disk.medium);
}

DiskTotals SumDisks(const std::vector<records::DiskRecord>& disks) {
  DiskTotals totals;
  for (const records::DiskRecord& disk : disks) {
    ++totals.count;
    // Adds the sizes as the rows show them, so that the totals agree with the figures above; the
    // test for an empty disk compares the stored values instead.
    totals.totalBytes += records::ShownSize(disk.totalBytes);
    totals.freeBytes += records::ShownSize(disk.freeBytes);
    if (disk.totalBytes == disk.freeBytes) ++totals.emptyDisks;
  }
  return totals;
}

void SortDisks(std::vector<records::DiskRecord>& disks, DiskOrder order) {
  std::stable_sort(disks.begin(), disks.end(),
                   [order](const records::DiskRecord& a, const records::DiskRecord& b) {
                     // The arguments are swapped on purpose: "b stands after a" is the "a before
                     // b" that stable_sort asks for.
                     return OutOfOrder(b, a, order);
                   });
}

PrintedList DiskPrintout(const std::vector<records::DiskRecord>& disks,
                         const std::string& catalogue, const std::string& date) {
  std::string headings = kDiskHeadings;  // no catalogue text in it: its bars become |
  std::replace(headings.begin(), headings.end(), kScreenBar, kPrintBar);
  PrintedList list{catalogue, "Lista diskova", date, WithIndex(headings, "Indeks"), {}, {}};
  for (const records::DiskRecord& disk : disks) {
    list.rows.push_back(WithIndex(DiskRowText(disk, kPrintBar), text::NumberText(disk.index)));
  }
  const DiskTotals totals = SumDisks(disks);
  // The count stands in the name column, and the used figure comes from the two sums, not from
  // adding up the rows' used figures.
  list.total = Columns("Ukupno: " + text::GroupedNumberText(totals.count), totals.totalBytes,
                       totals.freeBytes, kPrintBar);
  return list;
}

}  // namespace lister
