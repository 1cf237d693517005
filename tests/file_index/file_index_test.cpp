#include "file_index/file_index.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/records/store.h"
#include "catalogue/session/session.h"
#include "file_index/disk_tree.h"
#include "platform/dos/walk.h"
#include "support/lock_holder.h"

namespace {

using file_index::Entry;
using file_index::State;
using file_index::WalkEnd;
using file_index_test::kLongDir;
using file_index_test::kLongFile;

const std::string kLongPath = "\\" + kLongDir + "\\" + kLongFile;
const std::string kMember = "\\UTILS\\NC.ZIP\\NC\\BIN\\NCMAIN.EXE";

// What the index's first version had instead of this one's: no drives of the disks, and
// search tables that also held each record's directory in the trigram index.
constexpr const char* kFirstVersion = R"(
ALTER TABLE disks DROP COLUMN drive;
DROP TRIGGER entries_added; DROP TRIGGER entries_removed; DROP TABLE names;
DROP INDEX entries_dir;
CREATE INDEX entries_disk ON entries(disk);
CREATE VIRTUAL TABLE names USING fts5(name, dir, description, content='entries',
  content_rowid='id', tokenize='trigram case_sensitive 0');
CREATE TRIGGER entries_added AFTER INSERT ON entries BEGIN
  INSERT INTO names(rowid, name, dir, description)
    VALUES (new.id, new.name, new.dir, new.description);
END;
CREATE TRIGGER entries_removed AFTER DELETE ON entries BEGIN
  INSERT INTO names(names, rowid, name, dir, description)
    VALUES ('delete', old.id, old.name, old.dir, old.description);
END;
INSERT INTO names(names) VALUES ('rebuild');
PRAGMA user_version = 1;
)";

// The second version's trigram index kept the sizes of its texts (the triggers that keep
// it are the same).
constexpr const char* kSecondVersion = R"(
DROP TABLE names;
CREATE VIRTUAL TABLE names USING fts5(name, description, content='entries',
  content_rowid='id', tokenize='trigram case_sensitive 0');
INSERT INTO names(names) VALUES ('rebuild');
PRAGMA user_version = 2;
)";

class FileIndex : public file_index_test::DiskTree {
 protected:
  // The stored index turned into a file of an earlier version.
  void MakeVersion(const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(dos::HostPath(file_index::IndexFilePath()).c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  file_index::Indexed Index(const file_index::Progress& progress = {}) {
    return file_index::IndexDisk('A', stored, progress);
  }
  // The paths Find gives, each on the disk the index says.
  std::vector<std::string> Found(const std::string& pattern) {
    std::vector<std::string> paths;
    const file_index::Found found = file_index::Find(pattern);
    EXPECT_FALSE(found.fault) << found.fault.text;
    for (const file_index::Match& m : found.matches) {
      EXPECT_EQ(m.disk, stored);
      paths.push_back(m.entry.Path());
    }
    return paths;
  }
  // The disk entered once more as disk 2, which brings the index file to this version.
  void EnterTheDiskAgainAsDisk2() {
    records::DiskRecord other = stored;
    other.index = 2;
    records::InsertDiskRecord(other);
    ASSERT_TRUE(file_index::IndexDisk('A', other, {}).stored);
    EXPECT_EQ(Rows("pragma_user_version WHERE user_version = 3"), 1);
  }
  // The paths found on disk 1 and then on disk 2.
  static void ExpectBothDisksIn(const file_index::Found& found,
                                const std::vector<std::string>& paths) {
    ASSERT_EQ(found.matches.size(), 2 * paths.size());
    for (size_t i = 0; i < found.matches.size(); ++i) {
      EXPECT_EQ(found.matches[i].disk.index, i < paths.size() ? 1 : 2);
      EXPECT_EQ(found.matches[i].entry.Path(), paths[i % paths.size()]);
    }
  }
  // Rows of a table of the index file itself.
  int64_t Rows(const std::string& table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(dos::HostPath(file_index::IndexFilePath()).c_str(), &db, SQLITE_OPEN_READONLY,
                    nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &count, nullptr);
    const int64_t rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
  }
};

// Every directory and file with its real name, description and size, and the members of
// the archive under its path, the levels their path implies included; the way back to
// each is its DOS path (and member path) on the disk.
TEST_F(FileIndex, WalkReadsTheTreeItsDescriptionsAndTheArchivesMembers) {
  std::vector<Entry> entries;
  ASSERT_EQ(file_index::WalkDisk('A', {}, [&](Entry&& e) { entries.push_back(std::move(e)); }),
            WalkEnd::kWhole);
  std::vector<std::string> seen;
  for (const Entry& e : entries) {
    if (e.dir == "\\SRC\\") continue;
    seen.push_back(e.Path() + ((e.attr & dos::kDirectory) ? "\\" : " " + std::to_string(e.size)) +
                   (e.member.empty() ? "" : " [" + e.member + "]") +
                   (e.description.empty() ? "" : " \"" + e.description + "\""));
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "\\" + kLongDir + "\\",
                      kLongPath + " 12",
                      "\\SRC\\",
                      "\\UTILS\\",
                      "\\UTILS\\DESCRIPT.ION 24",
                      "\\UTILS\\NC.ZIP " +
                          std::to_string(std::filesystem::file_size(disk.Host("UTILS/NC.ZIP"))),
                      "\\UTILS\\NC.ZIP\\NC\\ [NC]",
                      "\\UTILS\\NC.ZIP\\NC\\BIN\\ [NC\\BIN]",
                      kMember + " 11 [NC\\BIN\\NCMAIN.EXE]",
                      "\\UTILS\\QEDIT.EXE 5 \"Quick editor\"",
                  }));
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const Entry& e) { return e.dir == "\\SRC\\"; }),
            40);
  for (const Entry& e : entries) {
    const std::string onDisk = "A:" + e.dosPath;
    EXPECT_TRUE(dos::FileExists(onDisk) || dos::DirExists(onDisk)) << e.Path();
    EXPECT_EQ(e.InArchive() ? e.dosPath : dos::RealName(onDisk),
              e.InArchive() ? "\\UTILS\\NC.ZIP" : e.name);
  }
}

// No link is followed (one back to the root would never end), and a tree deeper than the
// walk goes is read down to its limit and marked cut short.
TEST_F(FileIndex, TheWalkFollowsNoLinkAndStopsAtItsDepth) {
  std::filesystem::create_directory_symlink("..", disk.Host("UTILS/UP"));
  std::string deep = "DEEP";
  for (int level = 0; level < 70; ++level) deep += "/D";
  disk.Dir(deep);
  int64_t deepest = 0;
  const WalkEnd end = file_index::WalkDisk('A', {}, [&](Entry&& e) {
    EXPECT_EQ(e.Path().find("\\UTILS\\UP"), std::string::npos);
    deepest = std::max<int64_t>(deepest, std::count(e.dir.begin(), e.dir.end(), '\\'));
  });
  EXPECT_EQ(end, WalkEnd::kCut);
  // As every walk: the entries of the deepest directory it enters lie that many levels
  // below the root, whose own entries are one backslash deep.
  EXPECT_EQ(deepest, static_cast<int64_t>(dos::kMaxWalkDepth) + 1);
}

// Each kind of pattern through the query that suits it: a wildcard's leading letters, its
// runs of three, or every record; words in names, directories and descriptions.
TEST_F(FileIndex, FindsByWildcardAndByWords) {
  const file_index::Indexed indexed = Index();
  ASSERT_FALSE(indexed.fault) << indexed.fault.text;
  ASSERT_TRUE(indexed.stored);
  const std::string longDir = "\\" + kLongDir;
  struct Case {
    std::string pattern;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"QEDIT*", {"\\UTILS\\QEDIT.EXE"}},
      {"qedit.exe", {"\\UTILS\\QEDIT.EXE"}},
      {"*NCMAIN*", {kMember}},
      {"*.EXE", {kMember, "\\UTILS\\QEDIT.EXE"}},
      {"?CMAIN.EX?", {kMember}},
      {"*T", {kLongPath}},                              // no run of three: every record
      {"GODI\xC5\xA0NJI*", {kLongPath}},                // GODIŠNJI*: letters beyond ASCII folded
      {"RA\xC4\x8CUNI", {longDir, kLongPath}},          // RAČUNI: in the path
      {"ra\xC4\x8Duni izvje\xC5\xA1taj", {kLongPath}},  // both words
      {"quick", {"\\UTILS\\QEDIT.EXE"}},                // the description
      {"NC.ZIP\\NC\\BIN", {"\\UTILS\\NC.ZIP\\NC\\BIN", kMember}},
      {"F3*.C",
       {"\\SRC\\F3.C", "\\SRC\\F30.C", "\\SRC\\F31.C", "\\SRC\\F32.C", "\\SRC\\F33.C",
        "\\SRC\\F34.C", "\\SRC\\F35.C", "\\SRC\\F36.C", "\\SRC\\F37.C", "\\SRC\\F38.C",
        "\\SRC\\F39.C"}},
      {"F39.C?", {}},
      {"editor nowhere", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(c.pattern), c.paths) << c.pattern;
  const file_index::Found first = file_index::Find("*.C", 3);
  EXPECT_EQ(first.matches.size(), 3u);
  EXPECT_EQ(first.count, 40u);  // the others counted
  EXPECT_FALSE(first.stopped);
}

// Each match names the drive its disk was read from; a file of the first schema, which kept
// no drives, is read as it is and brought to the schema by the next change.
TEST_F(FileIndex, EachMatchNamesTheDriveItsDiskWasReadFrom) {
  ASSERT_TRUE(Index().stored);
  EXPECT_EQ(file_index::Find("QEDIT*").matches.at(0).drive, 'A');
  MakeVersion(kFirstVersion);
  EXPECT_EQ(file_index::Find("QEDIT*").matches.at(0).drive, '\0');
  ASSERT_TRUE(Index().stored);
  EXPECT_EQ(file_index::Find("QEDIT*").matches.at(0).drive, 'A');
}

// A search told to stop ends before it has read on, with what it found so far.
TEST_F(FileIndex, AStoppedSearchEndsAtOnce) {
  ASSERT_TRUE(Index().stored);
  int asked = 0;
  const file_index::Found found = file_index::Find("*.C", 0, [&] { return ++asked == 1; });
  EXPECT_TRUE(found.stopped);
  EXPECT_TRUE(found.matches.empty());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(file_index::Find("*.C", 0, [] { return false; }).matches.size(), 40u);
}

// Entered again, a disk's records are what it holds now; deleted, it has none.
TEST_F(FileIndex, ADiskEnteredAgainOrDeletedKeepsNoOldRecords) {
  ASSERT_TRUE(Index().stored);
  std::filesystem::remove(disk.Host("UTILS/QEDIT.EXE"));
  std::filesystem::remove(disk.Host("UTILS/NC.ZIP"));
  ASSERT_TRUE(Index().stored);
  EXPECT_EQ(Found("QEDIT*"), std::vector<std::string>{});
  EXPECT_EQ(Found("NCMAIN"), std::vector<std::string>{});
  EXPECT_EQ(Found("*.ION"), std::vector<std::string>{"\\UTILS\\DESCRIPT.ION"});
  EXPECT_EQ(Rows("entries"), 40 + 5);

  // Out of the disk file, the records are no longer the disk's, even before they go.
  records::DeleteDiskRecord(stored.index);
  EXPECT_EQ(Found("*.ION"), std::vector<std::string>{});
  // Another disk under the same index does not take them over.
  records::DiskRecord other = stored;
  other.serial += 1;
  records::InsertDiskRecord(other);
  EXPECT_EQ(file_index::StateOf(other), State::kMissing);
  EXPECT_EQ(file_index::Find("*.ION").matches.size(), 0u);
  EXPECT_FALSE(file_index::DropRemovedDisks());
  EXPECT_EQ(Rows("entries"), 0);
  EXPECT_EQ(Rows("disks"), 0);
  EXPECT_EQ(Rows("names WHERE names MATCH 'ion'"), 0);  // the trigrams went with them
}

// Stopped midway, the disk keeps what was read, marked incomplete; read again it is whole.
TEST_F(FileIndex, AStoppedReadingLeavesTheListIncomplete) {
  EXPECT_EQ(file_index::StateOf(stored), State::kMissing);
  int told = 0;
  const file_index::Indexed stopped =
      Index([&](const file_index::WalkProgress&) { return ++told < 3; });
  EXPECT_EQ(stopped.end, WalkEnd::kStopped);
  EXPECT_TRUE(stopped.stored);
  EXPECT_EQ(file_index::StateOf(stored), State::kIncomplete);
  EXPECT_LT(file_index::EntriesOf(stored).size(), 50u);
  const file_index::Census census = file_index::IndexStates();
  ASSERT_EQ(census.disks.size(), 1u);
  EXPECT_EQ(census.disks[0].state, State::kIncomplete);
  EXPECT_EQ(census.disks[0].entries, stopped.entries);

  const file_index::Indexed whole = Index();
  EXPECT_EQ(whole.end, WalkEnd::kWhole);
  EXPECT_EQ(file_index::StateOf(stored), State::kComplete);
  EXPECT_EQ(static_cast<int64_t>(file_index::EntriesOf(stored).size()), whole.entries);
}

// Records of a disk the disk file holds otherwise now (entered again elsewhere, the kill
// came before its records) are not stored under it.
TEST_F(FileIndex, NothingIsStoredForADiskTheDiskFileHoldsNoLonger) {
  records::DiskRecord read = stored;
  read.freeBytes -= 1000;
  const file_index::Indexed indexed = file_index::IndexDisk('A', read, {});
  EXPECT_FALSE(indexed.stored);
  EXPECT_NE(indexed.fault.text.find("popis datoteka nije upisan"), std::string::npos);
  EXPECT_EQ(file_index::StateOf(stored), State::kMissing);
}

// A file in the index's place that is no index: each use says so, nothing breaks.
TEST_F(FileIndex, AnIndexFileThatIsNoneIsReported) {
  catalogue.Write(".CSX", testcat::Bytes(3000, 0x5A));
  const file_index::Found found = file_index::Find("QEDIT*");
  EXPECT_TRUE(found.present);
  EXPECT_NE(found.fault.text.find("GRESKA!!! Popis datoteka se ne moze procitati: K:\\TEST.CSX"),
            std::string::npos)
      << found.fault.text;
  EXPECT_TRUE(file_index::IndexStates().fault);
  const file_index::Indexed indexed = Index();
  EXPECT_FALSE(indexed.stored);
  EXPECT_NE(indexed.fault.text.find("GRESKA!!! Popis datoteka nije upisan u K:\\TEST.CSX"),
            std::string::npos);
  EXPECT_EQ(catalogue.Read(".CSX")->size(), 3000u);
}

// The wait for another program's change given up: the disk's records are not stored.
TEST_F(FileIndex, NothingIsStoredWithoutTheCatalogue) {
  testing_support::LockHolder other(catalogue.DosPath(".LCK"));
  session::SetNotices(
      {.waiting = [](const session::LockWait&) { return false; }, .damagedTail = {}});
  const file_index::Indexed indexed = Index();
  session::SetNotices({});
  EXPECT_FALSE(indexed.stored);
  EXPECT_EQ(indexed.fault.catalogue.code, dos::kLockViolation);
  other.Kill();
  EXPECT_EQ(file_index::StateOf(stored), State::kMissing);
}

TEST_F(FileIndex, WithoutAnIndexFileNothingIsThere) {
  const file_index::Found found = file_index::Find("QEDIT*");
  EXPECT_FALSE(found.present);
  EXPECT_FALSE(found.fault);
  EXPECT_TRUE(found.matches.empty());
  EXPECT_FALSE(file_index::DropRemovedDisks());
  EXPECT_FALSE(catalogue.Read(".CSX"));
}

// An index file of the first version is searched as it is, and brought to this version,
// its records kept, by the next change.
TEST_F(FileIndex, AnIndexOfTheFirstVersionIsSearchedAndBroughtUp) {
  ASSERT_TRUE(Index().stored);
  MakeVersion(kFirstVersion);
  const std::vector<std::string> inLongDir = {"\\" + kLongDir, kLongPath};
  EXPECT_EQ(Found("RA\xC4\x8CUNI"), inLongDir);

  EnterTheDiskAgainAsDisk2();
  EXPECT_EQ(Rows("pragma_index_list('entries') WHERE name = 'entries_disk'"), 0);
  ExpectBothDisksIn(file_index::Find("RA\xC4\x8CUNI"), inLongDir);
}

// So is one of the second version: its trigram index made again without the sizes.
TEST_F(FileIndex, AnIndexOfTheSecondVersionIsSearchedAndBroughtUp) {
  ASSERT_TRUE(Index().stored);
  MakeVersion(kSecondVersion);
  ASSERT_EQ(Rows("sqlite_master WHERE name = 'names_docsize'"), 1);
  const std::vector<std::string> inLongDir = {"\\" + kLongDir, kLongPath};
  EXPECT_EQ(Found("RA\xC4\x8CUNI"), inLongDir);
  EXPECT_EQ(Found("*NCMAIN*"), std::vector<std::string>{kMember});

  EnterTheDiskAgainAsDisk2();
  EXPECT_EQ(Rows("sqlite_master WHERE name = 'names_docsize'"), 0);
  ExpectBothDisksIn(file_index::Find("RA\xC4\x8CUNI"), inLongDir);
}

}  // namespace
