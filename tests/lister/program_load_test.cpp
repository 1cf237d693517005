#include "lister/program_load.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalogue/records/store.h"
#include "support/catalogue_dir.h"
#include "text/text.h"

namespace {

using records::ProgramRecord;

ProgramRecord Program(int32_t number, std::string name, int32_t length = 1) {
  ProgramRecord p;
  p.number = number;
  p.name = std::move(name);
  p.length = length;
  p.firstDisk = 1;
  return p;
}

// The programs as one file, in the given order (the store keeps number order).
void Write(const testcat::CatalogueDir& dir, const std::vector<ProgramRecord>& programs) {
  dir.Write(".CSP",
            testcat::FileOf(programs, records::kProgramRecordSize,
                            [](const ProgramRecord& p, uint8_t* out) { records::Encode(p, out); }));
}

std::vector<std::string> Names(const lister::LoadedPrograms& loaded) {
  std::vector<std::string> names;
  for (const ProgramRecord& p : loaded.entries) names.push_back(p.name);
  return names;
}

TEST(LoadPrograms, OrderIsTheInsertionBeforeTheFirstEntryNotBelowOverTheCommonLength) {
  testcat::CatalogueDir dir;
  std::mt19937 random(3);
  const std::string letters = "aAbB";  // short names of few letters: ties and prefixes
  std::vector<ProgramRecord> programs;
  for (int32_t n = 1; n <= 400; ++n) {
    std::string name(random() % 4, ' ');
    for (char& ch : name) ch = letters[random() % letters.size()];
    programs.push_back(Program(n, name));
  }
  Write(dir, programs);
  // The rule as written: walk the list from the first entry, insert in front of the first
  // one that compares 0 or above with the new name over their common length.
  std::vector<std::string> literal;
  for (const ProgramRecord& p : programs) {
    auto at = literal.begin();
    while (at != literal.end() && text::ComparePrefixNoCase(*at, p.name) < 0) ++at;
    literal.insert(at, p.name);
  }
  EXPECT_EQ(Names(lister::LoadPrograms(lister::ProgramFilter{})), literal);
}

TEST(LoadPrograms, ProgressEveryStepAndAtTheEndTotalsInSixtyFourBits) {
  testcat::CatalogueDir dir;
  std::vector<ProgramRecord> programs;
  for (int32_t n = 1; n <= 1100; ++n) programs.push_back(Program(n, "P", 2000000000));
  Write(dir, programs);
  std::vector<int32_t> shown;
  const lister::LoadedPrograms loaded =
      lister::LoadPrograms(lister::ProgramFilter{}, [&](int32_t count) { shown.push_back(count); });
  EXPECT_EQ(shown, (std::vector<int32_t>{512, 1024, 1100}));
  EXPECT_EQ(loaded.totalLength, 1100 * int64_t{2000000000});
}

TEST(LoadPrograms, ProgramsOfADiskByTheirFirstDiskOrTheirLinks) {
  testcat::CatalogueDir dir;
  ProgramRecord one = Program(1, "ONE"), two = Program(2, "TWO"), three = Program(3, "THREE");
  one.firstDisk = 5;
  two.firstDisk = 7;
  two.diskCount = 3;
  three.firstDisk = 7;
  three.diskCount = 1;  // a link without a second disk in its count is not looked at
  records::InsertProgramWithLinks(one, {});
  records::InsertProgramWithLinks(two, {{8}, {5}});
  records::InsertProgramWithLinks(three, {});
  records::InsertLinkIndex({3, 0, 2});  // pointing at TWO's links
  lister::ProgramFilter filter;
  struct Case {
    uint16_t disk;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{5, {"ONE", "TWO"}}, Case{7, {"THREE", "TWO"}}, Case{8, {"TWO"}},
                        Case{9, {}}, Case{0, {"ONE", "THREE", "TWO"}}}) {
    filter.onDisk = c.disk;
    EXPECT_EQ(Names(lister::LoadPrograms(filter)), c.names) << c.disk;
  }
  // A block cut short by the end of ".CSL" gives the links there are.
  const lister::DiskLinks links = lister::DiskLinks::Read();
  EXPECT_EQ(links.FurtherDisks(2), (std::vector<int32_t>{8, 5}));
  dir.Write(".CSL", {8, 0, 0, 0});
  EXPECT_EQ(lister::DiskLinks::Read().FurtherDisks(2), (std::vector<int32_t>{8}));
}

}  // namespace
