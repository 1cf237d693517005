// DOS names that hold while the directory changes: the aliases of a directory on a
// temporary drive through the calls the browser makes (find first / find next to list it,
// erase for each marked entry), and listings that see what other programs did.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/dos/aliases.h"
#include "platform/dos/dircache.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/temp_drive.h"

namespace {

using Listed = std::map<std::string, std::string>;  // DOS name -> the file's content

// The directory as a panel lists it, each entry with the content that tells its host file.
Listed ListAsThePanelDoes(const testing_support::TempDrive& drive) {
  Listed listed;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(drive.Dos("*.*"), dos::kArchive, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    dos::TextFile file;
    std::string content;
    if (file.OpenRead(drive.Dos(rec.name)) == dos::kOk) file.ReadLine(content);
    listed[rec.name] = content;
  }
  return listed;
}

// A new run: nothing remembered, the drive mapped afresh.
void Restart(const testing_support::TempDrive& drive, char letter) {
  dos::ResetHostDirs();
  dos::UnmapDrive(letter);
  dos::DriveMapping mapping;
  mapping.hostRoot = drive.Host("");
  dos::MapDrive(letter, mapping);
}

TEST(StableNames, DeletingMarkedEntriesByAliasLeavesTheOthersAsTheyWere) {
  testing_support::TempDrive drive('S');
  for (int i = 0; i < 10; ++i) {
    std::string name = "Holiday photo number " + std::to_string(i) + ".jpeg";
    drive.File(name, name);
  }
  Listed before = ListAsThePanelDoes(drive);
  ASSERT_EQ(before.size(), 10u);
  // Mark three, then delete them one by one, reading the directory again after each.
  std::vector<std::string> marked;
  for (const auto& [dos, content] : before) {
    if (content.find(" 2.") != std::string::npos || content.find(" 5.") != std::string::npos ||
        content.find(" 7.") != std::string::npos) {
      marked.push_back(dos);
    }
  }
  ASSERT_EQ(marked.size(), 3u);
  Listed expected = before;
  for (const std::string& dos : marked) {
    ASSERT_EQ(dos::Erase(drive.Dos(dos)), dos::kOk) << dos;
    expected.erase(dos);
    EXPECT_EQ(ListAsThePanelDoes(drive), expected) << "after deleting " << dos;
    // The deleted name reaches nothing, not even after the directory was read again.
    EXPECT_EQ(dos::Erase(drive.Dos(dos)), dos::kFileNotFound) << dos;
  }
  for (const std::string& dos : marked) EXPECT_FALSE(dos::FileExists(drive.Dos(dos))) << dos;
  Restart(drive, 'S');
  EXPECT_EQ(ListAsThePanelDoes(drive), expected);
}

TEST(StableNames, AddingAndRenamingLeaveOtherAliasesAlone) {
  testing_support::TempDrive drive('S');
  drive.File("Annual Report 2024.txt", "report");
  drive.File("zzz first draft.txt", "draft");
  Listed before = ListAsThePanelDoes(drive);
  drive.File("Annual Report 2023.txt", "older");  // sorts before: took ~1 once
  std::string draft;
  for (const auto& [dos, content] : before) {
    if (content == "draft") draft = dos;
  }
  ASSERT_EQ(dos::Rename(drive.Dos(draft), drive.Dos("DRAFT.TXT")), dos::kOk);
  Listed after = ListAsThePanelDoes(drive);
  for (const auto& [dos, content] : before) {
    if (content == "report") {
      EXPECT_EQ(after[dos], "report") << dos;
    }
  }
  EXPECT_EQ(after["DRAFT.TXT"], "draft");
  EXPECT_EQ(after.count(draft), 0u);
}

TEST(StableNames, AnOwnChangeDoesNotHideAnotherProgramsChange) {
  testing_support::TempDrive drive('S');
  // A directory last changed long ago, its listing read and trusted.
  struct timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, drive.Host("").c_str(), old, 0), 0);
  ASSERT_FALSE(dos::FileExists(drive.Dos("OTHER.TXT")));
  // Another program adds a file in a way the directory's time does not show: as on a
  // coarse clock, or between this layer's look-up and its own change.
  std::ofstream(drive.Host("OTHER.TXT")) << "another program's";
  ASSERT_EQ(utimensat(AT_FDCWD, drive.Host("").c_str(), old, 0), 0);
  dos::TextFile mine;
  ASSERT_EQ(mine.Create(drive.Dos("MINE.TXT")), dos::kOk);
  mine.Close();
  EXPECT_TRUE(dos::FileExists(drive.Dos("OTHER.TXT")));
  // A file the listing does not know is not taken as missing by an exclusive create.
  dos::RecordFile other;
  EXPECT_EQ(other.CreateReplacement(drive.Dos("OTHER.TXT")), dos::kOk);
  EXPECT_EQ(other.CommitReplacement(), dos::kOk);
}

// Every entry of a listing: DOS name, host name, alias or not.
using Names = std::set<std::tuple<std::string, std::string, bool>>;

Names NamesOf(const dos::Listing& listing) {
  Names names;
  for (const auto& [dos, listed] : listing.byDos) names.emplace(dos, listed.host, listed.aliased);
  return names;
}

// What a new run reads in the directory, nothing remembered.
Names FreshReading(const std::string& hostDir) {
  dos::ResetHostDirs();
  auto listing = dos::ListHostDir(hostDir);
  return listing ? NamesOf(*listing) : Names{};
}

std::string DosNameOf(const dos::Listing& listing, const std::string& host) {
  auto it = listing.byHost.find(host);
  return it == listing.byHost.end() ? std::string() : it->second->first;
}

// A file system stamps changes from a clock that runs in ticks, so that another program's
// change in the tick of a reading leaves the directory's times as they were. The test's
// clock stands a given time after the directory's last change, whenever it is read.
class TickClock {
 public:
  explicit TickClock(std::string dir) {
    dir_ = std::move(dir);
    dos::SetClockForTests(Now);
  }
  ~TickClock() { dos::SetClockForTests(nullptr); }
  void StandAfter(int64_t nanos) { after_ = nanos; }

 private:
  static int64_t Now() {
    struct stat st {};
    stat(dir_.c_str(), &st);
    auto nanos = [](const struct timespec& t) {
      return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return std::max(nanos(st.st_mtim), nanos(st.st_ctim)) + after_;
  }
  inline static std::string dir_;
  inline static int64_t after_ = 0;
};

constexpr int64_t kInTheTick = 1'000'000, kSettled = 1'000'000'000;

// A listing read in the moment of a change is read again at its next use; one read later
// is kept while only this layer changes the directory.
void WaitForTheTimesToSettle() {
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

TEST(StableNames, OwnChangesKeepTheListingAsAFreshReadingNamesIt) {
  testing_support::TempDrive drive('S');
  std::string dir = drive.Host("");
  dir.pop_back();
  for (const char* name : {"Long File Name.text", "notes.txt", "Annual Report 2024.txt",
                           "Annual Report 2023.txt", "README", ".profile"}) {
    drive.File(name, name);
  }
  drive.Dir("Sub Directory");
  // Read once the directory's times settled; each change then in the tick of the last.
  TickClock clock(dir);
  clock.StandAfter(kSettled);
  auto before = dos::ListHostDir(dir);
  ASSERT_TRUE(before);
  std::string report = DosNameOf(*before, "Annual Report 2024.txt");
  std::string longName = DosNameOf(*before, "Long File Name.text");
  clock.StandAfter(kInTheTick);
  dos::TextFile f;
  for (const char* name : {"A.TXT", "B1.TXT", "~ZC00001.TMP"}) {
    ASSERT_EQ(f.Create(drive.Dos(name)), dos::kOk) << name;
    f.Close();
  }
  ASSERT_EQ(dos::MkDir(drive.Dos("NEWDIR")), dos::kOk);
  ASSERT_EQ(dos::Rename(drive.Dos("A.TXT"), drive.Dos("C.TXT")), dos::kOk);
  ASSERT_EQ(dos::Rename(drive.Dos(longName), drive.Dos("RENAMED.TXT")), dos::kOk);
  ASSERT_EQ(dos::Rename(drive.Dos("~ZC00001.TMP"), drive.Dos("NEWDIR\\PLACED.TXT")), dos::kOk);
  ASSERT_EQ(dos::Erase(drive.Dos(report)), dos::kOk);
  ASSERT_EQ(dos::Erase(drive.Dos("B1.TXT")), dos::kOk);
  ASSERT_EQ(dos::SetAttr(drive.Dos("C.TXT"), dos::kReadOnly), dos::kOk);
  ASSERT_EQ(dos::SetStamp(drive.Dos("NOTES.TXT"), 0x5A210000u), dos::kOk);
  for (const char* replaced : {"NOTES.TXT", "FRESH.TXT"}) {  // an old file, a new name
    dos::TextFile r;
    ASSERT_EQ(r.CreateReplacement(drive.Dos(replaced)), dos::kOk) << replaced;
    r.WriteLine("replaced");
    ASSERT_EQ(r.CommitReplacement(), dos::kOk) << replaced;
  }
  ASSERT_EQ(dos::MkDir(drive.Dos("GONE")), dos::kOk);
  ASSERT_EQ(dos::RmDir(drive.Dos("GONE")), dos::kOk);
  auto after = dos::ListHostDir(dir);
  ASSERT_TRUE(after);
  EXPECT_EQ(after.get(), before.get()) << "an own change read the directory again";
  Names mine = NamesOf(*after);
  EXPECT_EQ(mine.count({"C.TXT", "C.TXT", false}), 1u);
  EXPECT_EQ(mine.count({"RENAMED.TXT", "RENAMED.TXT", false}), 1u);
  EXPECT_EQ(mine.count({"FRESH.TXT", "FRESH.TXT", false}), 1u);
  for (const auto& [dosName, host, aliased] : mine) {
    EXPECT_EQ(dosName.find(".$$$"), std::string::npos) << "a replacement left " << host;
  }
  EXPECT_EQ(DosNameOf(*after, "B1.TXT"), "");
  EXPECT_EQ(DosNameOf(*after, "Annual Report 2024.txt"), "");
  EXPECT_EQ(mine, FreshReading(dir));
  dos::SearchRec rec;
  ASSERT_EQ(dos::FindFirst(drive.Dos("NEWDIR\\*.*"), 0, rec), dos::kOk);
  EXPECT_EQ(rec.name, "PLACED.TXT");
}

TEST(StableNames, AnotherProgramsChangeBetweenTwoOwnChangesIsSeen) {
  testing_support::TempDrive drive('S');
  std::string dir = drive.Host("");
  dir.pop_back();
  drive.File("Long File Name.text", "long");
  ASSERT_FALSE(dos::FileExists(drive.Dos("OTHER.TXT")));
  // Each change in the tick of the last, as on a coarse clock.
  TickClock clock(dir);
  clock.StandAfter(kInTheTick);
  dos::TextFile f;
  ASSERT_EQ(f.Create(drive.Dos("FIRST.TXT")), dos::kOk);
  f.Close();
  std::ofstream(drive.Host("Other program's file.txt")) << "other";
  std::ofstream(drive.Host("OTHER.TXT")) << "other";
  ASSERT_EQ(f.Create(drive.Dos("SECOND.TXT")), dos::kOk);
  f.Close();
  // Seen by the directory's times at once, or where a coarse clock hid it, once they settle.
  clock.StandAfter(kSettled);
  EXPECT_TRUE(dos::FileExists(drive.Dos("OTHER.TXT")));
  auto listing = dos::ListHostDir(dir);
  ASSERT_TRUE(listing);
  EXPECT_NE(DosNameOf(*listing, "Other program's file.txt"), "");
  EXPECT_EQ(NamesOf(*listing), FreshReading(dir));
}

// A batch's own changes keep the listing without a look at the directory each; another
// program's change in the batch shows once the times settle, and one after the batch's
// end at once.
TEST(StableNames, ABatchTakesTheDirectorysTimesAtItsEnd) {
  testing_support::TempDrive drive('S');
  std::string dir = drive.Host("");
  dir.pop_back();
  TickClock clock(dir);
  clock.StandAfter(kSettled);
  auto before = dos::ListHostDir(dir);
  ASSERT_TRUE(before);
  clock.StandAfter(kInTheTick);
  auto create = [&](const char* name) {
    dos::TextFile f;
    ASSERT_EQ(f.Create(drive.Dos(name)), dos::kOk) << name;
    f.Close();
  };
  {
    const dos::ChangeBatch batch;
    create("A.TXT");
    std::ofstream(drive.Host("OTHER.TXT")) << "other";
    create("B.TXT");
    EXPECT_EQ(dos::ListHostDir(dir).get(), before.get());
  }
  clock.StandAfter(kSettled);
  auto settled = dos::ListHostDir(dir);
  ASSERT_TRUE(settled);
  EXPECT_NE(DosNameOf(*settled, "OTHER.TXT"), "");
  clock.StandAfter(kInTheTick);
  {
    const dos::ChangeBatch batch;
    create("C.TXT");
  }
  std::ofstream(drive.Host("LATER.TXT")) << "other";
  auto later = dos::ListHostDir(dir);
  ASSERT_TRUE(later);
  EXPECT_NE(DosNameOf(*later, "LATER.TXT"), "");
  EXPECT_EQ(NamesOf(*later), FreshReading(dir));
}

TEST(StableNames, ASearchGoesOnPastEntriesRemovedAheadOfIt) {
  testing_support::TempDrive drive('S');
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}) drive.File(name, name);
  WaitForTheTimesToSettle();
  dos::SearchRec rec;
  std::vector<std::string> seen;
  for (int rc = dos::FindFirst(drive.Dos("*.TXT"), 0, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    seen.push_back(rec.name);
    // Each entry given is deleted, and after A and C the next one too.
    EXPECT_EQ(dos::Erase(drive.Dos(rec.name)), dos::kOk);
    if (rec.name == "A.TXT" || rec.name == "C.TXT") {
      std::string next(1, static_cast<char>(rec.name[0] + 1));
      EXPECT_EQ(dos::Erase(drive.Dos(next + ".TXT")), dos::kOk);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A.TXT", "C.TXT", "E.TXT"}));
}

TEST(StableNames, FactsOfOneReadAreNotKeptPastIt) {
  testing_support::TempDrive drive('S');
  drive.File("GROWS.TXT", "1");
  dos::SearchRec rec;
  ASSERT_EQ(dos::FindFirst(drive.Dos("GROWS.TXT"), 0, rec), dos::kOk);
  EXPECT_EQ(rec.size, 1u);
  dos::TextFile f;
  ASSERT_EQ(f.OpenAppend(drive.Dos("GROWS.TXT")), dos::kOk);
  f.Write("234");
  f.Close();
  ASSERT_EQ(dos::FindFirst(drive.Dos("GROWS.TXT"), 0, rec), dos::kOk);
  EXPECT_EQ(rec.size, 4u);
}

// ---- Retired aliases ------------------------------------------------------------------

struct Gone {
  const char* name;
  bool throughThisLayer;  // else by another program
};

class RetiredAlias : public ::testing::TestWithParam<Gone> {};

// The alias of a deleted file reaches nothing however often the directory is read again:
// a file of the same name that another program makes later takes another alias.
TEST_P(RetiredAlias, StaysRetiredAfterTheDirectoryIsReadTwiceMore) {
  testing_support::TempDrive drive('S');
  std::string dir = drive.Host("");
  dir.pop_back();
  const std::string name = "Long File Name.text", alias = dos::DosNamesFor({name})[0];
  drive.File(name, "the first file");
  ASSERT_TRUE(dos::FileExists(drive.Dos(alias)));
  if (GetParam().throughThisLayer) {
    ASSERT_EQ(dos::Erase(drive.Dos(alias)), dos::kOk);
  } else {
    std::filesystem::remove(drive.Host(name));
    dos::ForgetHostDirs();
  }
  for (int reading = 1; reading <= 2; ++reading) {
    dos::ForgetHostDirs();  // as after another program's change elsewhere in it
    EXPECT_FALSE(dos::FileExists(drive.Dos(alias))) << "reading " << reading;
  }
  drive.File(name, "another file");
  dos::ForgetHostDirs();
  dos::TextFile f;
  EXPECT_EQ(f.OpenRead(drive.Dos(alias)), dos::kFileNotFound);
  auto listing = dos::ListHostDir(dir);
  ASSERT_TRUE(listing);
  EXPECT_NE(DosNameOf(*listing, name), "");
  EXPECT_NE(DosNameOf(*listing, name), alias);
}

INSTANTIATE_TEST_SUITE_P(Deleted, RetiredAlias,
                         ::testing::Values(Gone{"ThroughThisLayer", true},
                                           Gone{"ByAnotherProgram", false}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- The tick of a change ----------------------------------------------------------------

struct Reading {
  const char* name;
  int64_t firstAfter;  // the listing read (or changed through this layer, and read) so long
  bool ownChange;      // after the directory's last change
  int64_t nextAfter;   // and used again so long after it
  bool readAgain;
};

class ListingInTheTick : public ::testing::TestWithParam<Reading> {};

// A listing read in the tick of a change is read again at its next use, which then sees
// whatever else was done in that tick; one read later is kept. Own changes keep it in
// their tick, and once the times settle it is read once more.
TEST_P(ListingInTheTick, IsReadAgainAtItsNextUse) {
  const Reading& r = GetParam();
  testing_support::TempDrive drive('S');
  std::string dir = drive.Host("");
  dir.pop_back();
  drive.File("Long File Name.text", "long");
  TickClock clock(dir);
  clock.StandAfter(r.firstAfter);
  if (r.ownChange) {
    dos::TextFile mine;
    ASSERT_EQ(mine.Create(drive.Dos("MINE.TXT")), dos::kOk);
    mine.Close();
  }
  auto first = dos::ListHostDir(dir);
  ASSERT_TRUE(first);
  clock.StandAfter(r.nextAfter);
  auto next = dos::ListHostDir(dir);
  ASSERT_TRUE(next);
  EXPECT_EQ(next != first, r.readAgain);
  EXPECT_EQ(NamesOf(*next), FreshReading(dir));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ListingInTheTick,
    ::testing::Values(Reading{"ReadInTheTickOfAChange", kInTheTick, false, kInTheTick, true},
                      Reading{"ReadOnceTheTimesSettled", kSettled, false, kSettled, false},
                      Reading{"OwnChangeUsedInItsTick", kInTheTick, true, kInTheTick, false},
                      Reading{"OwnChangeUsedOnceSettled", kInTheTick, true, kSettled, true}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
