// The disk list's entries without the screen: which disks a load holds and in what
// order, the row of each, the totals, the five sort orders and the printed list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/records/records.h"
#include "lister/filters.h"
#include "lister/print_pages.h"

namespace lister {

// The stored disks that pass the filter, in the program list's load order of names: a
// later equal name in front of an earlier one, a longer name in front of its prefix.
std::vector<records::DiskRecord> LoadDiskEntries(const DiskFilter& filter);
// The same over disks already read, in file order.
std::vector<records::DiskRecord> SelectDisks(const DiskFilter& filter,
                                             std::vector<records::DiskRecord> disks);

// The list's row for the disk, its columns parted by bar (on screen │, character 179), not
// cut: a name of more than 20 characters shifts the figures after it.
std::string DiskRowText(const records::DiskRecord& disk, char bar = kScreenBar);
extern const char kDiskHeadings[];  // the column headings above the rows

// The disk's index, which the user writes on the disk's label, stands right-aligned at the
// screen's right edge (columns 76 to 80), past the medium, so that the row's columns stay
// where they are; this heading is above it.
inline constexpr char kIndexHeading[] = "Ind.";

struct DiskTotals {
  int64_t count = 0;
  int64_t totalBytes = 0;
  int64_t freeBytes = 0;
  int64_t emptyDisks = 0;  // capacity equal to free space
};
DiskTotals SumDisks(const std::vector<records::DiskRecord>& disks);

enum class DiskOrder {
  kName = 1,       // ascending, letter case ignored
  kCapacity,       // descending
  kFree,           // descending
  kUsed,           // descending
  kFreeAscending,  // ascending
};

// Equal keys keep their order.
void SortDisks(std::vector<records::DiskRecord>& disks, DiskOrder order);

// The list as printed: its rows with | for the bars and the disk's index after them, the
// totals as the last line.
PrintedList DiskPrintout(const std::vector<records::DiskRecord>& disks,
                         const std::string& catalogue, const std::string& date);

}  // namespace lister
