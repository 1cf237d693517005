// Programs stored one after another in one change, as Ctrl+F9 without the form stores them:
// each finds the same duplicate and takes the same number and place as when it is stored
// in a change of its own, also after the program file was changed otherwise inside the
// change, or by another program while the change let the catalogue go.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/records/program_index.h"
#include "catalogue/records/store.h"
#include "support/catalogue_dir.h"

namespace {

using records::ProgramRecord;
using testcat::Bytes;

ProgramRecord Named(int32_t number, std::string name, std::string fileName,
                    std::string extension = "ZIP") {
  ProgramRecord p;
  p.name = std::move(name);
  p.fileName = std::move(fileName);
  p.extension = std::move(extension);
  p.firstDisk = 1;
  p.number = number;
  return p;
}

Bytes Programs(const std::vector<ProgramRecord>& r) {
  return testcat::FileOf(r, records::kProgramRecordSize,
                         [](const ProgramRecord& p, uint8_t* out) { records::Encode(p, out); });
}

std::optional<int32_t> DuplicateNumber(const ProgramRecord& p) {
  std::optional<ProgramRecord> found = records::FindProgramDuplicate(p);
  return found ? std::optional(found->number) : std::nullopt;
}

// Stored under the lowest free number: the number it took.
int32_t NewNumber(ProgramRecord p) {
  EXPECT_TRUE(records::InsertNewProgram(p));
  return p.number;
}

// One program of a batch: the duplicate looked for, then stored under the lowest free
// number (as Enter on the comparison screen stores a duplicate too).
struct Step {
  ProgramRecord given;
  std::optional<int32_t> duplicate;
  int32_t number = 0;
  bool operator==(const Step&) const = default;
};

class Batch : public ::testing::Test {
 protected:
  testcat::CatalogueDir dir;

  std::vector<Step> Store(std::vector<ProgramRecord> given, bool oneChange) {
    std::optional<records::CatalogueChange> change;
    if (oneChange) change.emplace();
    std::vector<Step> steps;
    for (ProgramRecord& p : given) {
      Step step{p, DuplicateNumber(p), 0};
      EXPECT_TRUE(records::InsertNewProgram(p));
      step.number = p.number;
      steps.push_back(step);
    }
    if (change) {
      EXPECT_FALSE(change->Commit());
    }
    return steps;
  }
};

TEST_F(Batch, OneChangeStoresAsChangesOfTheirOwn) {
  struct Case {
    const char* what;
    std::vector<ProgramRecord> stored;
  };
  const std::vector<ProgramRecord> given = {
      Named(0, "Nov", "NOV"),
      Named(0, "Drugi", "PKZIP", "EXE"),    // the file of a stored program
      Named(0, "norton commander", "NCX"),  // a stored name in another case
      Named(0, "Nov", "NOV2"),              // the name of one stored in this batch
      Named(0, "Treci", "NOV"),             // and its file
      Named(0, "NORTON*", "N3"),            // a pattern
      Named(0, "*MANDER", ""),
      Named(0, "", "PKZIP", "ZIP"),  // the same file name, another extension
      Named(0, "", ""),
      Named(0, "Zadnji", "ZADNJI"),
  };
  for (const Case& c : std::vector<Case>{
           {"no file", {}},
           {"numbers without a gap",
            {Named(1, "Norton Commander", "NC"), Named(2, "Pkzip", "PKZIP", "EXE"),
             Named(3, "", "")}},
           // The batch fills the gaps, in front of the stored copies of its keys.
           {"gaps",
            {Named(2, "Norton Commander", "NC"), Named(5, "Nov", "NOV"),
             Named(9, "Pkzip", "PKZIP", "EXE")}},
           {"a key twice",
            {Named(1, "Pkzip", "PKZIP", "EXE"), Named(3, "PKZIP", "PKZIP", "EXE"),
             Named(4, "Norton Commander", "NC")}},
           // The first copy of a key in the file is not the one of the lowest number.
           {"numbers out of order",
            {Named(2, "Pkzip", "PKZIP", "EXE"), Named(1, "Norton Commander", "NC"),
             Named(3, "Pkzip 2", "PKZIP", "EXE")}},
           {"a number twice",
            {Named(1, "Norton Commander", "NC"), Named(1, "Pkzip", "PKZIP", "EXE"),
             Named(3, "Nov", "NOV")}},
       }) {
    auto write = [&] {
      if (c.stored.empty()) {
        dir.Remove(".CSP");
      } else {
        dir.Write(".CSP", Programs(c.stored));
      }
    };
    write();
    const std::vector<Step> alone = Store(given, false);
    const std::optional<Bytes> aloneFile = dir.Read(".CSP");
    write();
    EXPECT_EQ(Store(given, true), alone) << c.what;
    EXPECT_EQ(dir.Read(".CSP"), aloneFile) << c.what;
  }
}

// The index of the program file goes with every other change of it inside the batch.
TEST_F(Batch, AProgramFileChangedOtherwiseInTheChangeIsLookedAtAfresh) {
  dir.Write(".CSP", Programs({Named(1, "A", "A"), Named(2, "B", "B"), Named(3, "C", "C")}));
  records::CatalogueChange change;
  ASSERT_EQ(DuplicateNumber(Named(0, "D", "D")), std::nullopt);
  EXPECT_EQ(NewNumber(Named(0, "D", "D")), 4);
  records::InsertProgramRecord(Named(9, "Given", "GIVEN"));
  EXPECT_EQ(DuplicateNumber(Named(0, "", "GIVEN")), 9);
  records::DeleteProgram(2);
  EXPECT_EQ(DuplicateNumber(Named(0, "", "B")), std::nullopt);
  EXPECT_EQ(NewNumber(Named(0, "E", "E")), 2);
  EXPECT_FALSE(change.Commit());
}

// Another program may change the program file while the batch waits for the user.
TEST_F(Batch, AnotherProgramsChangeWhileTheCatalogueIsFreeIsSeen) {
  dir.Write(".CSP", Programs({Named(1, "A", "A"), Named(2, "B", "B")}));
  records::CatalogueChange change;
  ASSERT_EQ(DuplicateNumber(Named(0, "C", "C")), std::nullopt);
  EXPECT_EQ(NewNumber(Named(0, "C", "C")), 3);
  records::WhileCatalogueFree([] {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ProgramRecord other = Named(0, "Drugi program", "OTHER");
      bool stored =
          records::InsertNewProgram(other) && other.number == 4 && !records::DeleteProgram(1);
      _exit(stored ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  });
  EXPECT_EQ(DuplicateNumber(Named(0, "DRUGI PROGRAM", "")), 4);
  EXPECT_EQ(DuplicateNumber(Named(0, "", "A")), std::nullopt);
  EXPECT_EQ(NewNumber(Named(0, "E", "E")), 1);
  EXPECT_FALSE(change.Commit());
}

// Hashes that share their low bits take the next free slots, and each keeps the lowest
// number given with it, also once the table has grown.
TEST(KeyTable, KeepsTheLowestNumberOfEachHash) {
  records::detail::KeyTable table;
  for (int32_t i = 1; i <= 100; ++i) {
    table.Add(uint64_t(i) << 32 | 7, 1000 + i);
    table.Add(uint64_t(i) << 32 | 7, 500 + i);
    table.Add(uint64_t(i) << 32 | 7, 900 + i);
  }
  for (int32_t i = 1; i <= 100; ++i) EXPECT_EQ(table.Find(uint64_t(i) << 32 | 7), 500 + i) << i;
  EXPECT_EQ(table.Find(uint64_t(101) << 32 | 7), std::nullopt);
  EXPECT_EQ(records::detail::KeyTable().Find(7), std::nullopt);
}

}  // namespace
