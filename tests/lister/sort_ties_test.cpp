// Equal keys keep the load order in every sort of both lists. The lists are long enough
// (more than 16 entries) that a sort which is stable only on short ranges shows itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lister/disk_entries.h"
#include "lister/program_sort.h"

namespace {

constexpr int kEntries = 60;

// Two keys a few entries apart at random-looking places: key(i) is 0 or 1.
int KeyOf(int i) {
  return (i * 7 + i / 5) % 3 == 0 ? 1 : 0;
}

// The numbers of the sorted entries, each key's run in load order.
template <class Entry, class NumberOf>
void ExpectLoadOrderWithinKeys(const std::vector<Entry>& sorted, NumberOf numberOf,
                               const std::string& what) {
  ASSERT_EQ(sorted.size(), size_t{kEntries}) << what;
  for (size_t i = 1; i < sorted.size(); ++i) {
    int a = numberOf(sorted[i - 1]), b = numberOf(sorted[i]);
    if (KeyOf(a) == KeyOf(b)) {
      EXPECT_LT(a, b) << what << " at " << i;
    }
  }
}

TEST(SortTies, ProgramsWithEqualKeysStayInLoadOrder) {
  struct Case {
    lister::SortOrder order;
    const char* name;
  } cases[] = {{lister::SortOrder::kFileName, "file name"},
               {lister::SortOrder::kLength, "length"},
               {lister::SortOrder::kDate, "date"}};
  for (const Case& c : cases) {
    std::vector<records::ProgramRecord> programs;
    for (int i = 0; i < kEntries; ++i) {
      records::ProgramRecord p;
      p.number = i;
      p.name = "P" + std::to_string(i);
      p.fileName = KeyOf(i) ? "B" : "A";
      p.length = KeyOf(i) ? 200 : 100;
      p.stamp = KeyOf(i) ? 0x5A210000u : 0x4A210000u;
      programs.push_back(p);
    }
    lister::SortPrograms(programs, c.order);
    ExpectLoadOrderWithinKeys(
        programs, [](const records::ProgramRecord& p) { return p.number; }, c.name);
  }
}

TEST(SortTies, DisksWithEqualKeysStayInLoadOrder) {
  for (lister::DiskOrder order :
       {lister::DiskOrder::kName, lister::DiskOrder::kCapacity, lister::DiskOrder::kFree,
        lister::DiskOrder::kUsed, lister::DiskOrder::kFreeAscending}) {
    std::vector<records::DiskRecord> disks;
    for (int i = 0; i < kEntries; ++i) {
      int32_t total = KeyOf(i) ? 2000 : 1000;
      int32_t free = KeyOf(i) ? 500 : 100;
      disks.push_back({KeyOf(i) ? "BETA" : "ALFA", i, total, free, 2, 0});
    }
    lister::SortDisks(disks, order);
    ExpectLoadOrderWithinKeys(
        disks, [](const records::DiskRecord& d) { return d.index; },
        "order " + std::to_string(static_cast<int>(order)));
  }
}

}  // namespace
