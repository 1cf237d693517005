// The catalogue as a whole: a change of several calls put in place together or not at all,
// the commit record a killed program leaves (completed, or dropped when damaged), the
// damaged tail of a file kept aside, and the wait for another program's change.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "catalogue/session/recordimage.h"
#include "catalogue/session/session.h"
#include "support/catalogue_dir.h"
#include "support/faulty_place.h"
#include "support/lock_holder.h"

namespace {

using records::ProgramRecord;
using testcat::Bytes;

ProgramRecord Program(int32_t number, int16_t category = 1, int32_t length = 100) {
  ProgramRecord p;
  p.name = "PROGRAM " + std::to_string(number);
  p.number = number;
  p.category = category;
  p.length = length;
  return p;
}

Bytes Programs(const std::vector<ProgramRecord>& r) {
  return testcat::FileOf(r, records::kProgramRecordSize,
                         [](const ProgramRecord& p, uint8_t* out) { records::Encode(p, out); });
}
Bytes Categories(const std::vector<category_tree::CategoryRecord>& r) {
  return testcat::FileOf(r, category_tree::kCategoryRecordSize,
                         category_tree::EncodeCategoryRecord);
}
Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

uint32_t Fnv1a(const std::string& text) {
  uint32_t sum = 2166136261u;
  for (unsigned char c : text) sum = (sum ^ c) * 16777619u;
  return sum;
}

// A commit record over the given lines, ended as a whole record ends.
std::string Record(const std::vector<std::string>& lines) {
  std::string text = "CSC 1\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text + "END " + std::to_string(lines.size()) + " " + std::to_string(Fnv1a(text)) + "\r\n";
}

class Session : public ::testing::Test {
 protected:
  testcat::CatalogueDir dir;
  const std::vector<category_tree::CategoryRecord> before{{0, 0, 0, 0, "<ROOT>"},
                                                          {0, 1, 1, 100, "IGRE"}};
  const std::vector<category_tree::CategoryRecord> after{{0, 0, 0, 0, "<ROOT>"},
                                                         {0, 1, 2, 300, "IGRE"}};

  void SetUp() override {
    dir.Write(".CSP", Programs({Program(1)}));
    dir.Write(".CSV", Categories(before));
  }
  void TearDown() override { session::SetNotices({}); }
  void WriteHost(const std::string& name, const Bytes& bytes) {
    FILE* f = std::fopen((dir.HostDir() + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.HostDir()))
      names.insert(e.path().filename().string());
    return names;
  }
};

TEST_F(Session, AChangeOfSeveralCallsIsStoredAtCommitOnly) {
  {
    records::CatalogueChange change;
    records::InsertProgramRecord(Program(records::NextProgramNumber(), 1, 200));
    EXPECT_EQ(records::NextProgramNumber(), 3);  // the calls inside see what went before
    EXPECT_EQ(dir.Read(".CSP"), Programs({Program(1)}));
    // no Commit: nothing of it stays
  }
  EXPECT_EQ(dir.Read(".CSP"), Programs({Program(1)}));
  EXPECT_EQ(dir.Read(".CSV"), Categories(before));

  records::CatalogueChange change;
  records::InsertProgramRecord(Program(records::NextProgramNumber(), 1, 200));
  EXPECT_FALSE(change.Commit());
  EXPECT_EQ(dir.Read(".CSP"), Programs({Program(1), Program(2, 1, 200)}));
  EXPECT_EQ(dir.Read(".CSV"), Categories(after));
  EXPECT_EQ(Names(), (std::set<std::string>{"TEST.CSP", "TEST.CSV", "TEST.LCK"}));
}

TEST_F(Session, AnImageChangedAndNotStoredLeavesTheStagedContent) {
  records::CatalogueChange change;
  records::InsertProgramRecord(Program(2));  // staged
  std::string csp = dir.DosPath(".CSP");
  session::RecordImage read(records::kProgramRecordSize);
  ASSERT_EQ(read.Load(csp), 0);
  read.Erase(0, 2);  // shares the staged bytes until it changes them
  EXPECT_EQ(read.Count(), 0u);
  session::RecordImage again(records::kProgramRecordSize);
  again.Load(csp);
  EXPECT_EQ(again.Count(), 2u);
  // Loaded to be stored, the image is the staged content: its change is seen at once, and
  // the image read before keeps what it read.
  session::RecordImage toStore(records::kProgramRecordSize);
  toStore.LoadToStore(csp);
  toStore.Truncate(1);
  toStore.Store(csp);
  EXPECT_EQ(again.Count(), 2u);
  EXPECT_EQ(records::ReadProgramRecords(), (std::vector<ProgramRecord>{Program(1)}));
  EXPECT_FALSE(change.Commit());
  EXPECT_EQ(dir.Read(".CSP"), Programs({Program(1)}));
}

TEST_F(Session, ACompleteCommitRecordIsCarriedOutByTheNextOperation) {
  struct Case {
    const char* what;
    bool firstRenamed;  // the program ended after the first rename
  };
  for (const Case& c : {Case{"no rename done", false}, Case{"one rename done", true}}) {
    SetUp();
    WriteHost("0000AAAA.$$$", Programs({Program(1), Program(2, 1, 200)}));
    WriteHost("0000BBBB.$$$", Categories(after));
    if (c.firstRenamed) {
      std::filesystem::rename(dir.HostDir() + "/0000AAAA.$$$", dir.HostDir() + "/TEST.CSP");
    }
    WriteHost("TEST.CSC", Text(Record({"0000AAAA.$$$ TEST.CSP", "0000BBBB.$$$ TEST.CSV"})));
    EXPECT_EQ(records::ReadProgramRecords().size(), 2u) << c.what;
    EXPECT_EQ(dir.Read(".CSP"), Programs({Program(1), Program(2, 1, 200)})) << c.what;
    EXPECT_EQ(dir.Read(".CSV"), Categories(after)) << c.what;
    EXPECT_EQ(Names(), (std::set<std::string>{"TEST.CSP", "TEST.CSV", "TEST.LCK"})) << c.what;
  }
}

TEST_F(Session, ADamagedCommitRecordDropsTheReplacementsAndKeepsTheOldFiles) {
  std::string whole = Record({"0000AAAA.$$$ TEST.CSP", "0000BBBB.$$$ TEST.CSV"});
  struct Case {
    const char* what;
    std::string record;
    bool namesFirst = true;  // the first replacement's line is whole
  };
  std::string wrongSum = whole;
  wrongSum[wrongSum.size() - 3] = wrongSum[wrongSum.size() - 3] == '1' ? '2' : '1';
  for (const Case& c : {
           Case{"cut before its end line", whole.substr(0, whole.find("END"))},
           Case{"cut inside a line", whole.substr(0, 20), false},
           Case{"a wrong sum", wrongSum},
           Case{"a line count that does not match",
                std::string("CSC 1\r\n0000AAAA.$$$ TEST.CSP\r\n0000BBBB.$$$ TEST.CSV\r\nEND 1 ") +
                    std::to_string(Fnv1a("CSC 1\r\n0000AAAA.$$$ TEST.CSP\r\n0000BBBB.$$$ "
                                         "TEST.CSV\r\n")) +
                    "\r\n"},
           Case{"a file that is not the catalogue's",
                Record({"0000AAAA.$$$ TEST.CSP", "0000BBBB.$$$ ..\\OTHER.CSV"})},
           Case{"empty", "", false},
       }) {
    SetUp();
    WriteHost("0000AAAA.$$$", Programs({Program(1), Program(2, 1, 200)}));
    WriteHost("0000BBBB.$$$", Categories(after));
    WriteHost("TEST.CSC", Text(c.record));
    EXPECT_EQ(records::ReadProgramRecords(), std::vector{Program(1)}) << c.what;
    EXPECT_EQ(dir.Read(".CSV"), Categories(before)) << c.what;
    std::set<std::string> names = Names();
    EXPECT_FALSE(names.count("TEST.CSC")) << c.what;
    // A replacement the record names goes; one it cannot name stays, harmless, until the
    // next change takes it away.
    EXPECT_EQ(names.count("0000AAAA.$$$"), c.namesFirst ? 0u : 1u) << c.what;
    records::InsertDiskRecord({"DISK", 1, 1457664, 1000, 2, 0});
    EXPECT_EQ(Names(), (std::set<std::string>{"TEST.CSD", "TEST.CSP", "TEST.CSV", "TEST.LCK"}))
        << c.what;
    dir.Remove(".CSD");
  }
}

TEST_F(Session, ADamagedTailIsKeptAsideAndReported) {
  using Report = std::tuple<std::string, std::string, session::Tail>;
  std::vector<Report> reported;
  session::SetNotices({.waiting = {},
                       .damagedTail = [&](const std::string& f, const std::string& s,
                                          session::Tail t) { reported.emplace_back(f, s, t); }});
  Bytes damaged = Programs({Program(1)});
  Bytes tail{1, 2, 3, 4, 5, 6, 7};
  damaged.insert(damaged.end(), tail.begin(), tail.end());
  dir.Write(".CSP", damaged);
  // Reading changes nothing, and tells of the damage.
  EXPECT_EQ(records::ReadProgramRecords(), std::vector{Program(1)});
  EXPECT_EQ(reported, (std::vector{Report{"K:\\TEST.CSP", "K:\\TEST.~SP", session::Tail::kFound}}));
  EXPECT_EQ(dir.Read(".CSP"), damaged);

  reported.clear();
  records::InsertProgramRecord(Program(2, 1, 200));
  EXPECT_EQ(dir.Read(".CSP"), Programs({Program(1), Program(2, 1, 200)}));
  EXPECT_EQ(dir.Read(".~SP"), tail);
  EXPECT_EQ(dir.Read(".CSV"), Categories(after));
  EXPECT_EQ(reported, (std::vector{Report{"K:\\TEST.CSP", "K:\\TEST.~SP", session::Tail::kKept}}));

  // A later damage adds to what was kept; a whole file reports nothing.
  Bytes again = Programs({Program(1)});
  again.push_back(9);
  dir.Write(".CSP", again);
  records::DeleteProgram(1);
  Bytes both = tail;
  both.push_back(9);
  EXPECT_EQ(dir.Read(".~SP"), both);
  EXPECT_EQ(dir.Read(".CSP"), Bytes{});
  records::InsertProgramRecord(Program(3));
  EXPECT_EQ(reported.size(), 2u);
}

// Another program holds the catalogue for a change: an operation waits, with the notice,
// and then makes its change on top of the other's.
TEST_F(Session, AnOperationWaitsForAnotherProgramsChange) {
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte = 0;
    if (read(toChild[0], &byte, 1) != 1) _exit(2);  // the parent holds the catalogue
    bool waited = false;
    session::SetNotices({.waiting =
                             [&](const session::LockWait& wait) {
                               waited = true;
                               [[maybe_unused]] ssize_t n = write(toParent[1], "w", 1);
                               while (!wait.take(100)) {
                               }
                               return true;
                             },
                         .damagedTail = {}});
    records::InsertProgramRecord(Program(records::NextProgramNumber(), 1, 200));
    _exit(waited ? 0 : 1);
  }
  {
    records::CatalogueChange change;
    records::InsertProgramRecord(Program(records::NextProgramNumber(), 1, 200));
    ASSERT_EQ(write(toChild[1], "go", 1), 1);
    pollfd waiting{toParent[0], POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 5000), 1) << "no waiting notice";
    EXPECT_FALSE(change.Commit());
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dir.Read(".CSP"), Programs({Program(1), Program(2, 1, 200), Program(3, 1, 200)}));
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST_F(Session, AChangeLetsTheCatalogueGoWhileItWaitsForTheUser) {
  records::CatalogueChange change;
  records::InsertProgramRecord(Program(records::NextProgramNumber(), 1, 200));
  records::WhileCatalogueFree([&] {
    EXPECT_EQ(dir.Read(".CSP"), Programs({Program(1), Program(2, 1, 200)}));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // another program changes the catalogue without waiting
      session::SetNotices(
          {.waiting = [](const session::LockWait&) -> bool { _exit(3); }, .damagedTail = {}});
      records::InsertProgramRecord(Program(records::NextProgramNumber(), 1, 200));
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  });
  // The change goes on from the files as the other program left them.
  records::InsertProgramRecord(Program(records::NextProgramNumber(), 1, 200));
  EXPECT_FALSE(change.Commit());
  EXPECT_EQ(dir.Read(".CSP"),
            Programs({Program(1), Program(2, 1, 200), Program(3, 1, 200), Program(4, 1, 200)}));
}

// The user gives up waiting for another program's change: the change stores nothing and
// says so; a read goes on with the files as they are.
TEST_F(Session, AWaitGivenUpStoresNothing) {
  testing_support::LockHolder holder(dir.DosPath(".LCK"));
  int named = 0;
  session::SetNotices({.waiting =
                           [&](const session::LockWait& wait) {
                             named = wait.holder();
                             return false;
                           },
                       .damagedTail = {}});
  EXPECT_EQ(records::InsertProgramRecord(Program(2)),
            (dos::Fault{dos::kLockViolation, "K:\\TEST.LCK"}));
  EXPECT_EQ(named, holder.Pid());
  EXPECT_EQ(dir.Read(".CSP"), Programs({Program(1)}));
  EXPECT_EQ(records::ReadProgramRecords(), std::vector{Program(1)});
}

// What was stored before a wait for the user cannot be put in place (the medium was taken
// out): the change has failed, and stores nothing more when it goes on.
TEST_F(Session, AChangeThatFailedWhileLettingGoStoresNothingMore) {
  records::CatalogueChange change;
  records::InsertProgramRecord(Program(2));
  const std::filesystem::path root = std::filesystem::path(dir.HostDir()).parent_path();
  const std::filesystem::path away = root.string() + ".away";
  std::filesystem::rename(root, away);
  records::WhileCatalogueFree([] {});
  std::filesystem::rename(away, root);
  records::InsertProgramRecord(Program(3));
  dos::Fault fault = change.Commit();
  EXPECT_EQ(fault.code, dos::kDriveNotReady);
  EXPECT_EQ(dir.Read(".CSP"), Programs({Program(1)}));
  EXPECT_EQ(dir.Read(".CSV"), Categories(before));
  EXPECT_EQ(Names(), (std::set<std::string>{"TEST.CSP", "TEST.CSV", "TEST.LCK"}));
}

// A change of one file and one of two, where the catalogue's directory is not there, may
// not be written, is full, or went with its medium: nothing is stored, nothing is left
// behind, and the fault names the file and the reason.
class StoreFaults : public ::testing::TestWithParam<testing_support::PlaceFault> {};

TEST_P(StoreFaults, AChangeThatCannotBePutInPlaceStoresNothingAndSaysWhy) {
  using testing_support::PlaceFault;
  testing_support::FaultyPlace place(GetParam(), 'F');
  if (!place.Skip().empty()) GTEST_SKIP() << place.Skip();
  config::Config().PATH_KATALOGA = place.Dos();
  config::Config().IME_KATALOGA = "TEST";
  const Bytes disks(records::kDiskRecordSize, 0), programs = Programs({Program(1)});
  if (GetParam() != PlaceFault::kMissing) {
    place.Drive().File(place.Dos("TEST.CSD"), disks);
    place.Drive().File(place.Dos("TEST.CSP"), programs);
  }
  place.Break();
  const int expected[] = {dos::kPathNotFound,
                          geteuid() == 0 ? dos::kWriteProtected : dos::kAccessDenied,
                          dos::kDiskFull, dos::kDriveNotReady};
  // A directory not there is named itself; else the file that could not be written.
  const bool gone = GetParam() == PlaceFault::kMissing || GetParam() == PlaceFault::kRemoved;
  const int code = expected[static_cast<int>(GetParam())];
  EXPECT_EQ(records::InsertDiskRecord({"DISK", 2, 1457664, 1000, 2, 0}),
            (dos::Fault{code, gone ? place.Dos() : place.Dos("TEST.CSD")}));
  dos::Fault two = records::InsertProgramRecord(Program(2));
  EXPECT_EQ(two.code, code);
  EXPECT_EQ(two.path.substr(0, place.Dos().size() + (gone ? 0 : 7)),
            gone ? place.Dos() : place.Dos("TEST.C"))
      << two.path;
  std::vector<std::string> names = place.Names();
  std::erase(names, "TEST.LCK");  // made where it can be
  std::sort(names.begin(), names.end());
  if (GetParam() == PlaceFault::kReadOnly || GetParam() == PlaceFault::kFull) {
    EXPECT_EQ(names, (std::vector<std::string>{"TEST.CSD", "TEST.CSP"}));
    EXPECT_EQ(place.Drive().Read(place.Dos("TEST.CSD")), std::string(disks.begin(), disks.end()));
    EXPECT_EQ(place.Drive().Read(place.Dos("TEST.CSP")),
              std::string(programs.begin(), programs.end()));
  } else {
    EXPECT_TRUE(names.empty()) << names.front();
    // Where the catalogue reads as empty, a change that finds nothing to do fails too.
    EXPECT_EQ(records::DeleteProgram(1), (dos::Fault{code, place.Dos()}));
  }
}

INSTANTIATE_TEST_SUITE_P(Places, StoreFaults, ::testing::ValuesIn(testing_support::kPlaceFaults),
                         testing_support::PlaceFaultCaseName());

}  // namespace
