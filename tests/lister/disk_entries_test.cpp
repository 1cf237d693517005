#include "lister/disk_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/records/store.h"
#include "support/catalogue_dir.h"
#include "text/text.h"

namespace {

using records::DiskRecord;

// The tests vary only these four fields; the kind is fixed at 2 and the last field at 0.
DiskRecord Disk(int32_t index, std::string name, int32_t total, int32_t free) {
  return {std::move(name), index, total, free, 2, 0};
}

std::vector<std::string> Names(const std::vector<DiskRecord>& disks) {
  std::vector<std::string> names;
  for (const DiskRecord& d : disks) names.push_back(d.name);
  return names;
}

// The load as the list once did it: each passing disk walked in from the first entry
// and put in front of the first one not below it over their common length.
std::vector<std::string> LiteralLoad(const std::vector<DiskRecord>& file,
                                     const lister::DiskFilter& filter) {
  std::vector<DiskRecord> entries;
  for (const DiskRecord& d : file) {
    if (!lister::DiskPasses(filter, d)) continue;
    auto at = entries.begin();
    while (at != entries.end() && text::ComparePrefixNoCase(at->name, d.name) < 0) ++at;
    entries.insert(at, d);
  }
  return Names(entries);
}

TEST(DiskEntries, LoadKeepsTheListOrderOfNamesAndTheFilter) {
  testcat::CatalogueDir catalogue;
  const std::vector<DiskRecord> file = {Disk(1, "IGRE", 1000, 0),    Disk(2, "igre", 1000, 500),
                                        Disk(3, "IGRE 2", 1000, 10), Disk(4, "ALATI", 2000, 100),
                                        Disk(5, "Igre", 1000, 1000), Disk(6, "AL", 300, 300)};
  for (const DiskRecord& d : file) records::InsertDiskRecord(d);
  const lister::DiskFilter all;
  EXPECT_EQ(Names(lister::LoadDiskEntries(all)),
            (std::vector<std::string>{"AL", "ALATI", "Igre", "IGRE 2", "igre", "IGRE"}));
  EXPECT_EQ(Names(lister::LoadDiskEntries(all)), LiteralLoad(file, all));
  lister::DiskFilter some;
  some.namePattern = "I*";
  some.freeFrom = 10;
  some.freeTo = 500;
  EXPECT_EQ(Names(lister::LoadDiskEntries(some)), (std::vector<std::string>{"IGRE 2", "igre"}));
  catalogue.Remove(".CSD");
  EXPECT_TRUE(lister::LoadDiskEntries(all).empty());
}

TEST(DiskEntries, RowHoldsTheFiguresInTheirColumns) {
  EXPECT_EQ(lister::DiskRowText({"IGRE", 7, 1457664, 1024, 2, 0}),
            " IGRE                 \xB3   1,457,664 \xB3        1,024 \xB3    1,456,640\xB3 " +
                text::DiskKindName(2));
  // A name past 20 characters pushes the rest of its row to the right.
  const std::string longer = lister::DiskRowText({std::string(25, 'N'), 7, 1457664, 1024, 2, 0});
  EXPECT_EQ(longer.find('\xB3'), 27u);
  EXPECT_EQ(std::string(lister::kDiskHeadings).find('\xB3'), 22u);
}

// Random bytes in a disk record: sizes below 0 are shown as 0, never negative; the name's
// control bytes stay bytes, which the screen draws as glyphs.
TEST(DiskEntries, ADamagedRecordShowsNoNegativeSize) {
  EXPECT_EQ(
      lister::DiskRowText({"\x01\x02", 7, 1457664, -399625396, 9, 0}),
      " \x01\x02                   \xB3   1,457,664 \xB3            0 \xB3    1,457,664\xB3 " +
          text::DiskKindName(9));
  EXPECT_EQ(lister::DiskRowText({"X", 7, -5, 1000, 2, 0}).substr(22),
            "\xB3           0 \xB3        1,000 \xB3            0\xB3 " + text::DiskKindName(2));
  const lister::DiskTotals t = lister::SumDisks({{"X", 7, 1000, -7, 2, 0}});
  EXPECT_EQ(t.freeBytes, 0);
}

TEST(DiskEntries, TotalsAreSumsIn64BitsAndCountTheEmptyDisks) {
  const std::vector<DiskRecord> disks = {Disk(1, "A", INT32_MAX, INT32_MAX),
                                         Disk(2, "B", INT32_MAX, 1), Disk(3, "C", 0, 0)};
  const lister::DiskTotals t = lister::SumDisks(disks);
  EXPECT_EQ(t.count, 3);
  EXPECT_EQ(t.totalBytes, 2 * int64_t{INT32_MAX});
  EXPECT_EQ(t.freeBytes, int64_t{INT32_MAX} + 1);
  EXPECT_EQ(t.emptyDisks, 2);
  EXPECT_EQ(lister::SumDisks({}).count, 0);
}

TEST(DiskEntries, EachSortOrder) {
  const std::vector<DiskRecord> disks = {Disk(1, "beta", 100, 10), Disk(2, "Alfa", 300, 250),
                                         Disk(3, "gama", 200, 20), Disk(4, "ALFA 2", 50, 50)};
  struct Case {
    lister::DiskOrder order;
    std::vector<int32_t> indexes;
  } cases[] = {
      {lister::DiskOrder::kName, {2, 4, 1, 3}},
      {lister::DiskOrder::kCapacity, {2, 3, 1, 4}},
      {lister::DiskOrder::kFree, {2, 4, 3, 1}},
      {lister::DiskOrder::kUsed, {3, 1, 2, 4}},
      {lister::DiskOrder::kFreeAscending, {1, 3, 4, 2}},
  };
  for (const Case& c : cases) {
    std::vector<DiskRecord> sorted = disks;
    lister::SortDisks(sorted, c.order);
    std::vector<int32_t> indexes;
    for (const DiskRecord& d : sorted) indexes.push_back(d.index);
    EXPECT_EQ(indexes, c.indexes) << static_cast<int>(c.order);
  }
  // Used space of full 2 GB disks is taken in 64 bits: no wrap puts them last.
  std::vector<DiskRecord> big = {Disk(1, "S", 10, 0), Disk(2, "B", INT32_MAX, -5)};
  lister::SortDisks(big, lister::DiskOrder::kUsed);
  EXPECT_EQ(big[0].index, 2);
}

TEST(DiskEntries, PrintoutHasTheRowsWithPlainBarsAndTheTotals) {
  const std::vector<DiskRecord> disks = {Disk(1, "IGRE", 2000000000, 0),
                                         Disk(2, "ALATI", 2000000000, 1000)};
  const lister::PrintedList list = lister::DiskPrintout(disks, "TEST", "24.12.2026");
  EXPECT_EQ(list.catalogue, "TEST");
  EXPECT_EQ(list.title, "Lista diskova");
  EXPECT_EQ(list.headings.find('\xB3'), std::string::npos);
  EXPECT_EQ(list.headings.substr(0, 24), " Ime diska (opis)     | ");
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.rows[0].substr(0, 36), " IGRE                 |2,000,000,000");
  // The index in a column of its own after the medium, a bar before it.
  EXPECT_EQ(list.headings.substr(72), "     |Indeks");
  EXPECT_EQ(list.rows[1].substr(69), "3.5\"    |     2");
  // A name's bytes stay as they are, even the one that is the screen's bar.
  EXPECT_EQ(lister::DiskPrintout({Disk(3, "A\xB3", 0, 0)}, "TEST", "").rows[0].substr(0, 4),
            " A\xB3 ");
  // The sums in the columns of the rows, as wide as they need.
  EXPECT_EQ(list.total, " Ukupno: 2            |4,000,000,000 |        1,000 | 3,999,999,000|");
}

}  // namespace
