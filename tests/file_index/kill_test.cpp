// Entries of disks killed at random moments: a disk entered again with its new records, a
// new disk stored and read, a disk deleted and its records dropped, one after the other.
// Whenever the kill comes, the next change of the index leaves it agreeing with the disk
// file: every disk it holds is one the disk file holds with the facts the records were read
// with, each with all its records (as many as it counted, the trigram index over exactly
// those), and no record of a disk it does not hold.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "catalogue/records/store.h"
#include "file_index/disk_tree.h"
#include "file_index/file_index.h"
#include "platform/dos/dircache.h"
#include "support/killed_child.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildOutcome;
using testing_support::KilledAfter;

// The entries, one after another, as a program makes them.
[[noreturn]] void EnterDisks(records::DiskRecord first) {
  records::DiskRecord again = first;
  again.freeBytes -= 512;
  records::DiskRecord second = first;
  second.index = 2;
  second.serial += 1;
  second.name = "DRUGI";
  bool ok = records::StoreDiskUpdate(again) == records::StoreResult::kStored;
  ok = ok && file_index::IndexDisk('A', again, {}).stored;
  ok = ok && !records::InsertDiskRecord(second);
  ok = ok && file_index::IndexDisk('A', second, {}).stored;
  ok = ok && !records::DeleteDiskRecord(first.index);
  ok = ok && !file_index::DropRemovedDisks();
  _exit(ok ? 0 : 2);
}

// What the index file holds, checked against the disk file; empty when they agree.
std::string Disagreement(const std::string& hostFile) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(hostFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "the index does not open";
  }
  std::string wrong;
  auto each = [&](const std::string& sql, auto row) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      wrong += sql + ": " + sqlite3_errmsg(db) + "\n";
    }
    while (s && sqlite3_step(s) == SQLITE_ROW) row(s);
    sqlite3_finalize(s);
  };
  auto integer = [](sqlite3_stmt* s, int c) { return sqlite3_column_int64(s, c); };
  each("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
    std::string said = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (said != "ok") wrong += "integrity: " + said + "\n";
  });
  if (sqlite3_exec(db, "INSERT INTO names(names) VALUES ('integrity-check')", nullptr, nullptr,
                   nullptr) != SQLITE_OK) {
    wrong += std::string("trigram index: ") + sqlite3_errmsg(db) + "\n";
  }
  const std::vector<records::DiskRecord> disks = records::ReadDiskRecords();
  each(
      "SELECT d.disk, d.serial, d.medium, d.total, d.free, d.entries, "
      "(SELECT count(*) FROM entries e WHERE e.disk = d.disk) FROM disks d",
      [&](sqlite3_stmt* s) {
        const int64_t index = integer(s, 0);
        bool held = std::any_of(disks.begin(), disks.end(), [&](const records::DiskRecord& d) {
          return d.index == index && d.serial == integer(s, 1) && d.medium == integer(s, 2) &&
                 d.totalBytes == integer(s, 3) && d.freeBytes == integer(s, 4);
        });
        if (!held) wrong += "disk " + std::to_string(index) + " is not in the disk file\n";
        if (integer(s, 5) != integer(s, 6)) {
          wrong += "disk " + std::to_string(index) + ": " + std::to_string(integer(s, 6)) +
                   " records of " + std::to_string(integer(s, 5)) + "\n";
        }
      });
  each("SELECT count(*) FROM entries WHERE disk NOT IN (SELECT disk FROM disks)",
       [&](sqlite3_stmt* s) {
         if (integer(s, 0) != 0) wrong += "records of no disk\n";
       });
  sqlite3_close(db);
  return wrong;
}

class KilledEntry : public file_index_test::DiskTree {
 protected:
  void SetUp() override {
    DiskTree::SetUp();
    if (IsSkipped()) return;
    // Enough to read that a kill falls inside the walk and inside the stores.
    for (int d = 0; d < 12; ++d) {
      disk.Dir("MANY/D" + std::to_string(d));
      for (int f = 0; f < 100; ++f) {
        disk.File("MANY/D" + std::to_string(d) + "/F" + std::to_string(f) + ".TXT", "x");
      }
    }
    testing_support::Run("cd '" + disk.Host("MANY") + "' && zip -q -r '" + disk.Host("MANY.ZIP") +
                         "' D0 D1 D2");
    ASSERT_TRUE(file_index::IndexDisk('A', stored, {}).stored);
    home = fs::path(catalogue.HostDir()).parent_path().string();
    baseline = home + ".baseline";
    fs::copy(home, baseline, fs::copy_options::recursive);
  }
  void TearDown() override {
    if (!baseline.empty()) fs::remove_all(baseline);
  }
  // The catalogue and its index as they were before the entries.
  void Restore() {
    for (const auto& file : fs::directory_iterator(home)) fs::remove(file.path());
    for (const auto& file : fs::directory_iterator(baseline)) {
      fs::copy(file.path(), home + "/" + file.path().filename().string());
    }
    dos::ForgetHostDirs();
  }
  std::string home, baseline;  // the catalogue's host directory, and a copy of it
};

TEST_F(KilledEntry, LeavesTheIndexAgreeingWithTheDiskFile) {
  // One whole run first: how long it takes, and that it ends well.
  auto start = std::chrono::steady_clock::now();
  ChildOutcome whole = KilledAfter({}, [&] { EnterDisks(stored); });
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(whole.finished && WEXITSTATUS(whole.status) == 0) << "the entries failed";
  dos::ForgetHostDirs();
  ASSERT_EQ(records::ReadDiskRecords().size(), 1u);
  ASSERT_EQ(file_index::IndexStates().disks[0].state, file_index::State::kComplete);
  const std::string hostFile = dos::HostPath(file_index::IndexFilePath());

  std::mt19937 random(20260102);
  int killedInside = 0;
  for (int round = 0; round < 24; ++round) {
    Restore();
    auto delay = std::chrono::microseconds(1 + random() % (took.count() + 1));
    ChildOutcome run = KilledAfter(delay, [&] { EnterDisks(stored); });
    killedInside += !run.finished;
    if (run.finished) {
      EXPECT_EQ(WEXITSTATUS(run.status), 0) << "round " << round;
    }
    dos::ForgetHostDirs();
    const file_index::Fault next = file_index::DropRemovedDisks();
    ASSERT_FALSE(next) << next.text << " in round " << round;
    EXPECT_EQ(Disagreement(hostFile), "")
        << "round " << round << " after " << delay.count() << " us of " << took.count();
    // What the index still holds is found, and only on the disks that hold it.
    for (const file_index::DiskState& d : file_index::IndexStates().disks) {
      if (d.state == file_index::State::kMissing) continue;
      EXPECT_EQ(static_cast<int64_t>(file_index::EntriesOf(d.disk).size()), d.entries);
    }
  }
  EXPECT_GT(killedInside, 0) << "no kill fell inside the entries";
}

}  // namespace
