/*
 * Checks the catalogue's record store by comparing whole files byte for byte. A test builds
 * records with the helpers below, encodes them into files of a scratch catalogue directory, calls
 * the store, and then compares the files left behind with a freshly encoded expectation. The store
 * calls take no path, so they work on the catalogue that the fixture's directory object sets up,
 * and that object has to exist before the first call. Table-driven tests share one directory
 * across their cases, so each case first rewrites or removes the files it depends on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <set>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "platform/core/breakflag.h"
#include "support/catalogue_dir.h"

namespace {

using category_tree::CategoryRecord;
using records::DiskLinkRecord;
using records::DiskRecord;
using records::LinkIndexRecord;
using records::ProgramRecord;
using testcat::Bytes;

// Derives the fields from the index so that two disks of different index also differ in their last
// field: index 3 gives "DISK 3" and 3333. An empty name means the default one, so a disk with an
// empty name cannot be built here.
DiskRecord Disk(int32_t index, std::string name = "") {
  if (name.empty()) name = "DISK " + std::to_string(index);
  return {name, index, 1457664, 1000, 2, static_cast<uint32_t>(index * 1111)};
}

// Puts every program on disk 1 and makes the length follow the number, 300 for number 3. Fields
// not set here keep the record's defaults, so tests about categories or several disks set those
// themselves.
ProgramRecord Named(int32_t number, std::string name, std::string fileName, std::string extension) {
  ProgramRecord p;
  p.name = name;
  p.fileName = fileName;
  p.extension = extension;
  p.firstDisk = 1;
  p.length = 100 * number;
  p.number = number;
  return p;
}
ProgramRecord Program(int32_t number, std::string name = "") {
  return Named(number, name.empty() ? "PROGRAM " + std::to_string(number) : name, "", "");
}

// The lambda lets the record type pick the Encode overload, which an overloaded name passed
// directly could not do. The size is the record's length in the file, so the numbers in the
// helpers below also pin the file format: a changed record length breaks the comparisons.
template <class R>
Bytes FileOf(const std::vector<R>& records, uint32_t size) {
  return testcat::FileOf(records, size, [](const R& r, uint8_t* out) { records::Encode(r, out); });
}
Bytes Disks(const std::vector<DiskRecord>& r) {
  return FileOf(r, 48);
}
Bytes Programs(const std::vector<ProgramRecord>& r) {
  return FileOf(r, 108);
}
Bytes Links(const std::vector<DiskLinkRecord>& r) {
  return FileOf(r, 4);
}
Bytes LinkIndex(const std::vector<LinkIndexRecord>& r) {
  return FileOf(r, 9);
}
Bytes Categories(const std::vector<CategoryRecord>& r) {
  return testcat::FileOf(r, category_tree::kCategoryRecordSize,
                         category_tree::EncodeCategoryRecord);
}
std::vector<DiskRecord> DisksNumbered(const std::vector<int32_t>& indexes) {
  std::vector<DiskRecord> disks;
  for (int32_t i : indexes) disks.push_back(Disk(i));
  return disks;
}

class Store : public ::testing::Test {
 protected:
  testcat::CatalogueDir dir;
  // A missing file gives nullopt and a 0-byte file gives empty Bytes. Several tests rest on that
  // difference.
  std::optional<Bytes> File(std::string_view ext) { return dir.Read(ext); }
};

TEST_F(Store, NumberingTakesTheFirstGap) {
  struct Case {
    std::optional<std::vector<int32_t>> keys;  // nullopt: no file
    int16_t next;
  };
  for (const Case& c :
       {Case{std::nullopt, 1}, Case{std::vector<int32_t>{}, 1},
        Case{std::vector<int32_t>{1, 2, 4}, 3}, Case{std::vector<int32_t>{1, 2, 3}, 4},
        Case{std::vector<int32_t>{2, 3}, 1}}) {
    std::string what = c.keys ? testing::PrintToString(*c.keys) : "no file";
    // Both files go first, because the case without keys needs them absent and would otherwise see
    // those of the case before it.
    dir.Remove(".CSD");
    dir.Remove(".CSP");
    if (c.keys) {
      dir.Write(".CSD", Disks(DisksNumbered(*c.keys)));
      std::vector<ProgramRecord> programs;
      for (int32_t k : *c.keys) {
        // Program() puts everything on disk 1, and a disk number named by a program counts as
        // taken. With keys 2 and 3 that would make the next disk index 4 instead of the expected
        // 1, hence the override on the next line.
        programs.push_back(Program(k));
        programs.back().firstDisk = k;  // on stored disks only
      }
      dir.Write(".CSP", Programs(programs));
    }
    EXPECT_EQ(records::NextDiskIndex(), c.next) << what;
    EXPECT_EQ(records::NextProgramNumber(), c.next) << what;
  }
}

TEST_F(Store, NumberingGivesZeroWhenEveryNumberIsTaken) {
  // With 1 to kMaxKey all stored there is no number to give, and 0 reports that. Taking the last
  // disk away again shows that kMaxKey itself can still be given out.
  std::vector<int32_t> all;
  for (int32_t i = 1; i <= records::kMaxKey; ++i) all.push_back(i);
  dir.Write(".CSD", Disks(DisksNumbered(all)));
  EXPECT_EQ(records::NextDiskIndex(), 0);
  all.pop_back();
  dir.Write(".CSD", Disks(DisksNumbered(all)));
  EXPECT_EQ(records::NextDiskIndex(), records::kMaxKey);
}

// Numbered and placed in one look: the same file as the lowest free number inserted in key
// order, a file out of order included.
TEST_F(Store, NewProgramTakesTheLowestFreeNumberInPlace) {
  for (const std::vector<int32_t>& keys :
       std::vector<std::vector<int32_t>>{{}, {1, 2, 4}, {2, 3}, {1, 2, 3}, {1, 5, 2}, {3, 1}}) {
    std::vector<ProgramRecord> programs;
    for (int32_t k : keys) programs.push_back(Program(k));
    dir.Write(".CSP", Programs(programs));
    // The 0 is only a start value: InsertNewProgram writes the number it chose back into the
    // caller's record, which the comparison of the two numbers relies on. For keys 1, 5, 2 that is
    // 3.
    ProgramRecord added = Program(0, "NEW");
    ASSERT_TRUE(records::InsertNewProgram(added));
    std::optional<Bytes> inOneLook = File(".CSP");

    // Restores the starting file, so that the two-step way begins from the same records as the
    // one-step way and not from its result.
    dir.Write(".CSP", Programs(programs));
    ProgramRecord expected = Program(0, "NEW");
    expected.number = records::NextProgramNumber();
    records::InsertProgramRecord(expected);
    EXPECT_EQ(added.number, expected.number) << testing::PrintToString(keys);
    EXPECT_EQ(inOneLook, File(".CSP")) << testing::PrintToString(keys);
  }
  std::vector<ProgramRecord> all;
  for (int32_t i = 1; i <= records::kMaxKey; ++i) all.push_back(Program(i));
  dir.Write(".CSP", Programs(all));
  ProgramRecord none = Program(0);
  // A full file makes the insertion fail. The size check that follows shows that no record was
  // added, as each one takes 108 bytes.
  EXPECT_FALSE(records::InsertNewProgram(none));
  EXPECT_EQ(File(".CSP")->size(), 108u * records::kMaxKey);
}

// A disk deleted while programs still name it keeps its number from a new disk.
TEST_F(Store, ADiskNumberNamedByAProgramOrALinkIsNotReused) {
  // Disks 1 and 5 are stored and the program names 2, so 3 is the first number free of both. The
  // links then take 3 and 4 as well, which leaves 6. They count although no link index file
  // exists.
  dir.Write(".CSD", Disks(DisksNumbered({1, 5})));
  ProgramRecord onGone = Program(1);
  onGone.firstDisk = 2;
  dir.Write(".CSP", Programs({onGone}));
  EXPECT_EQ(records::NextDiskIndex(), 3);
  dir.Write(".CSL", Links({{3}, {4}}));
  EXPECT_EQ(records::NextDiskIndex(), 6);
  EXPECT_EQ(records::NextProgramNumber(), 2);  // program numbers go by programs alone
}

// Programs reach a disk in two ways, through firstDisk or through a link, and the deletion has to
// follow both. Program 2 starts on disk 1 and is still removed, because its link names disk 2.
TEST_F(Store, ADiskIsDeletedWithEveryProgramThatNamesIt) {
  dir.Write(".CSD", Disks(DisksNumbered({1, 2, 3})));
  std::vector<ProgramRecord> programs = {Program(1), Program(2), Program(3), Program(4)};
  programs[0].firstDisk = 2;                          // on the disk
  programs[1].diskCount = programs[2].diskCount = 2;  // on disk 1 and, by a link, 2 or 3
  programs[3].firstDisk = 3;
  dir.Write(".CSP", Programs(programs));
  dir.Write(".CSL", Links({{2}, {3}}));
  // An index record holds the program number, the position of its first link and the number of
  // links. Program 2 therefore owns link 0, which names disk 2, and program 3 owns link 1, which
  // names disk 3.
  dir.Write(".CSI", LinkIndex({{2, 0, 1}, {3, 1, 1}}));
  EXPECT_EQ(records::ProgramsNamingDisk(2), (std::vector<int32_t>{1, 2}));
  // Programs that start on the disk come before those that reach it by a link, so the result is 4,
  // 3 and not in number order.
  EXPECT_EQ(records::ProgramsNamingDisk(3), (std::vector<int32_t>{4, 3}));
  EXPECT_TRUE(records::ProgramsNamingDisk(9).empty());
  // The true asks for the programs to go along with the disk. Link 0 leaves with program 2, so
  // program 3's block moves from position 1 to 0. Nothing names disk 2 afterwards, and its number
  // is free again.
  records::DeleteChosenDisk(Disk(2), true);
  EXPECT_EQ(File(".CSD"), Disks(DisksNumbered({1, 3})));
  EXPECT_EQ(File(".CSP"), Programs({programs[2], programs[3]}));
  EXPECT_EQ(File(".CSI"), LinkIndex({{3, 0, 1}}));
  EXPECT_EQ(File(".CSL"), Links({{3}}));
  EXPECT_EQ(records::NextDiskIndex(), 2);
}

// A new record goes in front of the first larger key, or at the end when there is none. A missing
// file is created by the insertion, and an empty one is simply filled.
TEST_F(Store, InsertKeepsKeyOrder) {
  struct Case {
    const char* name;
    std::optional<std::vector<int32_t>> before;
    int32_t inserted;
    std::vector<int32_t> after;
  };
  for (const Case& c : {
           Case{"middle", std::vector<int32_t>{1, 2, 4, 5}, 3, {1, 2, 3, 4, 5}},
           Case{"end", std::vector<int32_t>{1, 2, 4, 5}, 9, {1, 2, 4, 5, 9}},
           Case{"front", std::vector<int32_t>{2, 3}, 1, {1, 2, 3}},
           Case{"missing file", std::nullopt, 3, {3}},
           Case{"empty file", std::vector<int32_t>{}, 7, {7}},
       }) {
    dir.Remove(".CSD");
    if (c.before) dir.Write(".CSD", Disks(DisksNumbered(*c.before)));
    records::InsertDiskRecord(Disk(c.inserted));
    EXPECT_EQ(File(".CSD"), Disks(DisksNumbered(c.after))) << c.name;
  }
}

// Insertion does not refuse a key that is already stored. Both records stay, with the newer one
// first.
TEST_F(Store, InsertPutsAnEqualKeyInFrontOfTheStoredOne) {
  dir.Write(".CSD", Disks({Disk(1), Disk(2, "OLD")}));
  records::InsertDiskRecord(Disk(2, "NEW"));
  EXPECT_EQ(File(".CSD"), Disks({Disk(1), Disk(2, "NEW"), Disk(2, "OLD")}));
}

// Lists the whole directory instead of asking for known names, so a leftover file of any name
// makes the comparison fail.
std::set<std::string> HostNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST_F(Store, InsertLeavesNoTemporaryFileAndIgnoresAStaleOne) {
  dir.Write(".$SD", Bytes(100, 0xEE));  // left by a run that was killed, never touched
  records::InsertDiskRecord(Disk(1));
  EXPECT_EQ(File(".CSD"), Disks({Disk(1)}));
  // Beside the catalogue files only the lock file stays.
  EXPECT_EQ(HostNames(dir.HostDir()), (std::set<std::string>{"TEST.$SD", "TEST.CSD", "TEST.LCK"}));
  EXPECT_EQ(File(".$SD"), Bytes(100, 0xEE));
}

// The break is requested before the first operation and stays pending through all three. It
// reaches the handler only at PollBreak, when the files are already complete.
TEST_F(Store, ABreakDuringAnOperationTakesEffectAfterIt) {
  bool handled = false;
  core::SetBreakHandler([&] { handled = true; });
  core::RequestBreak();
  records::InsertDiskRecord(Disk(1));
  records::InsertProgramRecord(Program(1));
  records::DeleteProgram(1);
  EXPECT_FALSE(handled);
  EXPECT_EQ(File(".CSD"), Disks({Disk(1)}));
  EXPECT_EQ(File(".CSP"), Bytes{});
  core::PollBreak();  // the next key wait
  EXPECT_TRUE(handled);
  // The handler refers to a local variable of this test, so it must be gone before the test
  // returns. Clearing the break as well keeps a pending request from reaching later tests in the
  // same process.
  core::ClearBreakHandler();
  core::ClearBreak();
}

TEST_F(Store, RemoveByKey) {
  struct Case {
    const char* name;
    std::optional<std::vector<int32_t>> before;
    int32_t removed;
    std::optional<std::vector<int32_t>> after;
  };
  using V = std::vector<int32_t>;
  for (const Case& c : {
           Case{"middle", V{1, 2, 3}, 2, V{1, 3}},
           Case{"last remaining record leaves a 0-byte file", V{4}, 4, V{}},
           Case{"absent key", V{1, 2, 3}, 5, V{1, 2, 3}},
           Case{"missing file stays missing", std::nullopt, 1, std::nullopt},
       }) {
    dir.Remove(".CSD");
    if (c.before) dir.Write(".CSD", Disks(DisksNumbered(*c.before)));
    records::DeleteDiskRecord(c.removed);
    // Stays nullopt when the file should still be missing. An empty key list instead becomes empty
    // Bytes, the 0-byte file left after the last record is removed.
    std::optional<Bytes> expected;
    if (c.after) expected = Disks(DisksNumbered(*c.after));
    EXPECT_EQ(File(".CSD"), expected) << c.name;
  }
}

// An update finds the disk by its index and takes over all fields except the name. The stored name
// is also written back into the caller's record, so afterwards given equals what is in the file.
TEST_F(Store, UpdateKeepsTheCataloguedName) {
  dir.Write(".CSD", Disks({Disk(1), Disk(2, "STARO IME"), Disk(3)}));
  DiskRecord given{"NOVO IME", 2, 720 * 1024, 5, 1, 0xBEEF};
  EXPECT_EQ(records::StoreDiskUpdate(given), records::StoreResult::kStored);
  DiskRecord expected{"STARO IME", 2, 720 * 1024, 5, 1, 0xBEEF};
  EXPECT_EQ(given, expected);
  EXPECT_EQ(File(".CSD"), Disks({Disk(1), expected, Disk(3)}));

  DiskRecord absent = Disk(9);
  // An index that is not stored adds nothing: the result is kNoRecord and the file keeps its three
  // records.
  EXPECT_EQ(records::StoreDiskUpdate(absent), records::StoreResult::kNoRecord);
  EXPECT_EQ(File(".CSD"), Disks({Disk(1), expected, Disk(3)}));
}

// A missing file is told apart from a missing record, and the attempt must not create the file.
TEST_F(Store, UpdateReportsAMissingDiskFile) {
  DiskRecord disk = Disk(1);
  EXPECT_EQ(records::StoreDiskUpdate(disk), records::StoreResult::kNoFile);
  EXPECT_EQ(File(".CSD"), std::nullopt);
}

// The first argument is the record as the caller last saw it, the second its replacement. Unlike
// an update, the replacement changes the name too.
TEST_F(Store, ReplaceWritesTheWholeChosenRecord) {
  dir.Write(".CSD", Disks({Disk(1), Disk(2)}));
  EXPECT_TRUE(records::ReplaceChosenDisk(Disk(2), Disk(2, "RENAMED")).found);
  EXPECT_EQ(File(".CSD"), Disks({Disk(1), Disk(2, "RENAMED")}));
  EXPECT_FALSE(records::ReplaceChosenDisk(Disk(5), Disk(5)).found);

  EXPECT_FALSE(records::ReplaceChosenProgram(Program(1), Program(1)).found);
  dir.Write(".CSP", Programs({Program(1), Program(2)}));
  EXPECT_TRUE(records::ReplaceChosenProgram(Program(1), Program(1, "CHANGED")).found);
  EXPECT_EQ(records::ReadProgramRecords(), (std::vector{Program(1, "CHANGED"), Program(2)}));
}

// Two records sharing a key (a damaged catalogue): the one the list showed is changed or
// deleted, never the other; a record changed meanwhile is still found while it alone has
// its key, and refused when it is one of several.
TEST_F(Store, TheChosenRecordNeverAnotherOfTheSameKey) {
  const std::vector<DiskRecord> disks = {Disk(1), Disk(2, "FIRST"), Disk(2, "SECOND"), Disk(3)};
  dir.Write(".CSD", Disks(disks));
  EXPECT_TRUE(records::DeleteChosenDisk(disks[2], false).found);
  EXPECT_EQ(File(".CSD"), Disks({disks[0], disks[1], disks[3]}));
  dir.Write(".CSD", Disks(disks));
  EXPECT_TRUE(records::ReplaceChosenDisk(disks[2], Disk(2, "THIRD")).found);
  EXPECT_EQ(File(".CSD"), Disks({disks[0], disks[1], Disk(2, "THIRD"), disks[3]}));
  // Two records of key 2 are left, FIRST and THIRD, and neither equals the one given, so the store
  // cannot tell which was meant and refuses. Key 3 on the next line has a single record, so that
  // one is taken although its name differs.
  EXPECT_FALSE(records::DeleteChosenDisk(Disk(2, "GONE"), false).found);
  EXPECT_TRUE(records::DeleteChosenDisk(Disk(3, "CHANGED SINCE"), false).found);
  EXPECT_EQ(File(".CSD"), Disks({disks[0], disks[1], Disk(2, "THIRD")}));

  // A program of a shared number goes alone: its links stay with the other.
  std::vector<ProgramRecord> programs = {Program(1, "A"), Program(1, "B"), Program(2)};
  programs[0].diskCount = 2;
  dir.Write(".CSP", Programs(programs));
  dir.Write(".CSL", Links({{3}}));
  // The index record knows only the number 1, which A and B share. It has to survive the deletion
  // of B and goes once A, the last program with that number, is deleted.
  dir.Write(".CSI", LinkIndex({{1, 0, 1}}));
  EXPECT_TRUE(records::DeleteChosenProgram(programs[1]).found);
  EXPECT_EQ(records::ReadProgramRecords(), (std::vector{programs[0], programs[2]}));
  EXPECT_EQ(File(".CSI"), LinkIndex({{1, 0, 1}}));
  EXPECT_TRUE(records::DeleteChosenProgram(programs[0]).found);
  EXPECT_EQ(File(".CSI"), LinkIndex({}));
  EXPECT_FALSE(records::DeleteChosenProgram(programs[0]).found);
}

// While another disk keeps the index, the programs lie on that one and stay.
TEST_F(Store, ProgramsStayWhileAnotherDiskKeepsTheIndex) {
  // Both disks have index 2 and the program names only that index. Deleting FIRST leaves SECOND to
  // carry it, so the program stays even though the call asks for programs to go. With SECOND
  // alone, program 1 would be left without a disk.
  const std::vector<DiskRecord> disks = {Disk(2, "FIRST"), Disk(2, "SECOND")};
  dir.Write(".CSD", Disks(disks));
  ProgramRecord on = Program(1);
  on.firstDisk = 2;
  dir.Write(".CSP", Programs({on}));
  EXPECT_TRUE(records::ProgramsLeftWithoutDisk(disks[0]).empty());
  EXPECT_TRUE(records::DeleteChosenDisk(disks[0], true).found);
  EXPECT_EQ(records::ReadProgramRecords(), (std::vector{on}));
  EXPECT_EQ(records::ProgramsLeftWithoutDisk(disks[1]), (std::vector<int32_t>{1}));
}

// The star works in the stored name and case is ignored, so "GAMES*" takes in "games 2". When
// several stored names fit, the first in the file wins: "ABC" finds "A*" although "AB*" is closer.
TEST_F(Store, FindDiskByNameUsesTheStoredNameAsPattern) {
  struct Case {
    std::vector<std::string> stored;
    std::string given;
    std::optional<std::string> found;
  };
  for (const Case& c : {
           Case{{"UTIL", "GAMES*"}, "games 2", "GAMES*"},
           Case{{"*"}, "ANYTHING", "*"},
           Case{{"UTIL"}, "util", "UTIL"},
           Case{{"UTIL"}, "UTILS", std::nullopt},
           Case{{"*DOS"}, "MS-DOS 6", "*DOS"},
           Case{{"GAMES"}, "GAMES*", std::nullopt},  // the given name is no pattern
           Case{{"A*", "AB*"}, "ABC", "A*"},
       }) {
    std::vector<DiskRecord> disks;
    for (size_t i = 0; i < c.stored.size(); ++i) {
      disks.push_back(Disk(static_cast<int32_t>(i + 1), c.stored[i]));
    }
    dir.Write(".CSD", Disks(disks));
    // Index 99 is not among the stored ones, so a disk can be found here by its name alone.
    std::optional<DiskRecord> found = records::FindDiskByName(Disk(99, c.given));
    EXPECT_EQ(found ? std::optional(found->name) : std::nullopt, c.found) << c.given;
  }
  dir.Remove(".CSD");
  EXPECT_EQ(records::FindDiskByName(Disk(1, "*")), std::nullopt);
}

// The caller supplies the placeholder and gets it back unchanged, both when there is no disk file
// and when the file lacks the index.
TEST_F(Store, DiskNameOfGivesThePlaceholderUnlessTheIndexIsStored) {
  EXPECT_EQ(records::DiskNameOf(1, "<Nije upisana>"), "<Nije upisana>");
  dir.Write(".CSD", Disks({Disk(1, "PRVI"), Disk(3, "TRECI")}));
  EXPECT_EQ(records::DiskNameOf(3, "<Nije upisana>"), "TRECI");
  EXPECT_EQ(records::DiskNameOf(2, "<Nije upisan>"), "<Nije upisan>");
  EXPECT_EQ(records::FindDiskByIndex(1), Disk(1, "PRVI"));
}

// A program counts as a duplicate by its file name and extension, compared exactly, or by its
// name, compared without regard to case. The pattern is on the other side from the disk search:
// here the given name may carry the star. Record 1 is all empty to show that empty fields do not
// match each other.
TEST_F(Store, FindProgramDuplicate) {
  dir.Write(".CSP", Programs({Named(1, "", "", ""), Named(2, "Norton Commander", "NC", "ZIP"),
                              Named(3, "Pkzip", "PKZ204G", "EXE")}));
  struct Case {
    const char* what;
    ProgramRecord given;
    std::optional<int32_t> found;
  };
  for (const Case& c : {
           // The name X fits no stored program, so in the first three cases the file name and
           // extension decide alone.
           Case{"same file name and extension", Named(9, "X", "PKZ204G", "EXE"), 3},
           Case{"other extension", Named(9, "X", "PKZ204G", "ZIP"), std::nullopt},
           Case{"file names are compared byte for byte", Named(9, "X", "nc", "ZIP"), std::nullopt},
           Case{"given name as a star pattern", Named(9, "NORTON*", "", ""), 2},
           Case{"a leading star looks anywhere", Named(9, "*COMMANDER", "", ""), 2},
           Case{"name without a star, any case", Named(9, "pkzip", "", ""), 3},
           Case{"empty file name and empty name match nothing, not even an empty record",
                Named(9, "", "", ""), std::nullopt},
       }) {
    std::optional<ProgramRecord> found = records::FindProgramDuplicate(c.given);
    EXPECT_EQ(found ? std::optional(found->number) : std::nullopt, c.found) << c.what;
  }
  dir.Remove(".CSP");
  EXPECT_EQ(records::FindProgramDuplicate(Named(1, "*", "", "")), std::nullopt);
}

// The statistics' sums, read a block at a time over files of several blocks: every whole
// record counts (a size below 0 as 0), a damaged tail is told, and inside a change what it
// stored so far counts.
TEST_F(Store, SumsCountEveryWholeRecord) {
  EXPECT_EQ(records::SumPrograms().count, 0);
  EXPECT_EQ(records::SumDisks().count, 0);
  std::vector<ProgramRecord> programs;
  int64_t length = 0;
  for (int32_t i = 1; i <= 1500; ++i) {
    programs.push_back(Program(i));
    // Lengths reach 1500 million, which still fits 32 bits, but their sum of 1,125,050 million
    // does not, so the total has to be kept in 64 bits. Record 700 has a negative length and adds
    // 0, yet it is still counted among the 1500.
    programs.back().length = i == 700 ? -5 : 1000000 * i;
    length += i == 700 ? 0 : 1000000 * i;
  }
  Bytes damaged = Programs(programs);
  // Three extra bytes are less than one 108-byte record. They must not be counted and must be
  // reported exactly once, under the file's DOS path.
  damaged.insert(damaged.end(), {1, 2, 3});
  dir.Write(".CSP", damaged);
  // All 2000 disks share index 1, as the sums look at records and not at keys. Their capacity
  // comes to 2,915,328,000, more than a signed 32-bit number holds.
  std::vector<DiskRecord> disks = DisksNumbered(std::vector<int32_t>(2000, 1));
  dir.Write(".CSD", Disks(disks));
  std::vector<std::string> told;
  session::SetNotices({.waiting = {},
                       .damagedTail = [&](const std::string& file, const std::string&,
                                          session::Tail) { told.push_back(file); }});
  const records::ProgramSums sums = records::SumPrograms();
  EXPECT_EQ(sums.count, 1500);
  EXPECT_EQ(sums.length, length);
  EXPECT_EQ(told, std::vector<std::string>{dir.DosPath(".CSP")});
  const records::DiskSums disk = records::SumDisks();
  EXPECT_EQ(disk.count, 2000);
  EXPECT_EQ(disk.capacity, 2000 * int64_t{1457664});
  EXPECT_EQ(disk.free, 2000 * 1000);
  // The notice refers to the local list told, so it is taken out before that list goes away.
  session::SetNotices({});

  // The change is still open and has not been committed when the sum is read, and the new record
  // is already in it.
  records::CatalogueChange change;
  records::InsertProgramRecord(Program(1501));
  EXPECT_EQ(records::SumPrograms().count, 1501);
}

TEST_F(Store, ArchiveAndCategoryNamesAreAbsentUnlessStored) {
  EXPECT_EQ(records::ArchiveFileName(2), std::nullopt);  // no file
  // Program 4 is stored without file name and extension and gives ".", the dot between two empty
  // parts. That differs from nullopt, which means no such program.
  dir.Write(".CSP", Programs({Named(2, "Pkzip", "PKZ204G", "EXE"), Named(4, "Tree", "", "")}));
  const std::pair<int32_t, std::optional<std::string>> archives[] = {
      {0, std::nullopt}, {2, "PKZ204G.EXE"}, {3, std::nullopt}, {4, "."}};
  for (const auto& [number, name] : archives) EXPECT_EQ(records::ArchiveFileName(number), name);

  EXPECT_EQ(category_tree::CategoryName(1), std::nullopt);  // no file
  dir.Write(".CSV", Categories({{0, 0, 0, 0, "<ROOT>"}, {0, 1, 0, 0, "IGRE"}}));
  const std::pair<int32_t, std::optional<std::string>> categories[] = {
      {1, "IGRE"}, {0, "<ROOT>"}, {2, std::nullopt}, {-1, std::nullopt}, {-3, std::nullopt}};
  for (const auto& [id, name] : categories) EXPECT_EQ(category_tree::CategoryName(id), name) << id;
}

// Starts every test with three categories on disk and the same three in memory. A test adjusts the
// copy in memory to what the store should have done and compares it with the file.
class ProgramStore : public Store {
 protected:
  std::vector<CategoryRecord> categories{
      {0, 0, 1, 50, "<ROOT>"}, {0, 1, 3, 4096, "IGRE"}, {0, 2, 5, 9000, "ALATI"}};
  void SetUp() override { dir.Write(".CSV", Categories(categories)); }
};

// Category 1 goes from 3 programs to 4 and from 4096 to 5096 bytes. The root record stays as it
// was, so totals are not passed up to it.
TEST_F(ProgramStore, InsertAddsTheProgramToItsCategoryOnly) {
  ProgramRecord game = Program(1);
  game.category = 1;
  game.length = 1000;
  records::InsertProgramRecord(game);
  EXPECT_EQ(File(".CSP"), Programs({game}));
  categories[1].programCount = 4;
  categories[1].totalLength = 5096;
  EXPECT_EQ(File(".CSV"), Categories(categories));

  ProgramRecord orphan = Program(2);
  orphan.category = 7;  // no such category: no totals change
  records::InsertProgramRecord(orphan);
  EXPECT_EQ(File(".CSV"), Categories(categories));
}

// The totals are adjusted only where a category file exists; entering a program must not create
// one.
TEST_F(ProgramStore, TotalsWithoutACategoryFileChangeNothing) {
  dir.Remove(".CSV");
  records::InsertProgramRecord(Program(1));
  EXPECT_EQ(File(".CSV"), std::nullopt);
}

// Sums that leave the 32-bit fields stop at their limits instead of wrapping to the other
// sign (a category of large programs, a program taken away from a damaged total).
TEST_F(ProgramStore, TotalsStayWithinTheirFields) {
  struct Case {
    const char* what;
    int32_t count, total, length;
    records::Totals change;
    int32_t countAfter, totalAfter;
  };
  // In the last case 100 minus INT32_MIN is 2147483748, just over INT32_MAX, so taking away a
  // negative length runs into the upper limit. Count and length are limited separately: one may
  // stop at its limit while the other changes normally, as 100 - 5 = 95 shows.
  for (const Case& c : {
           Case{"length past the top", 3, INT32_MAX - 10, 2000000000, records::Totals::kAdd, 4,
                INT32_MAX},
           Case{"count past the top", INT32_MAX, 0, 5, records::Totals::kAdd, INT32_MAX, 5},
           Case{"length past the bottom", 1, INT32_MIN + 10, 2000000000, records::Totals::kTakeAway,
                0, INT32_MIN},
           Case{"count past the bottom", INT32_MIN, 100, 5, records::Totals::kTakeAway, INT32_MIN,
                95},
           Case{"negative length of a damaged record", 2, 100, INT32_MIN,
                records::Totals::kTakeAway, 1, INT32_MAX},
       }) {
    categories[1].programCount = c.count;
    categories[1].totalLength = c.total;
    dir.Write(".CSV", Categories(categories));
    ProgramRecord game = Program(1);
    game.category = 1;
    game.length = c.length;
    // Called directly with no program file present: the totals depend only on the record passed
    // in.
    records::AdjustCategoryTotals(game, c.change);
    categories[1].programCount = c.countAfter;
    categories[1].totalLength = c.totalAfter;
    EXPECT_EQ(File(".CSV"), Categories(categories)) << c.what;
  }
}

// Program 2 is on three disks, the first in its own record and two as links 0 and 1. Its removal
// takes category 2 from 5 programs to 4 and from 9000 to 6500, and moves program 3's block from
// position 2 to 0.
TEST_F(ProgramStore, DeleteProgramLowersTotalsAndRemovesItsLinks) {
  ProgramRecord a = Program(1), b = Program(2), c = Program(3);
  b.category = 2;
  b.length = 2500;
  b.diskCount = 3;
  dir.Write(".CSP", Programs({a, b, c}));
  dir.Write(".CSI", LinkIndex({{2, 0, 2}, {3, 2, 1}}));
  dir.Write(".CSL", Links({{5}, {6}, {7}}));
  records::DeleteProgram(2);
  EXPECT_EQ(File(".CSP"), Programs({a, c}));
  categories[2].programCount = 4;
  categories[2].totalLength = 6500;
  EXPECT_EQ(File(".CSV"), Categories(categories));
  EXPECT_EQ(File(".CSI"), LinkIndex({{3, 0, 1}}));
  EXPECT_EQ(File(".CSL"), Links({{7}}));
  EXPECT_EQ(File(".CSD"), std::nullopt);  // disks are never touched

  // A second deletion must not lower the totals again, so they may change only when a record was
  // really removed.
  records::DeleteProgram(2);  // absent: nothing changes
  EXPECT_EQ(File(".CSP"), Programs({a, c}));
  EXPECT_EQ(File(".CSV"), Categories(categories));
}

// Programs A (links 0-1), B (links 2-4) and C (link 5).
TEST_F(Store, DeletingTheMiddleLinkBlockClosesTheGap) {
  dir.Write(".CSI", LinkIndex({{1, 0, 2}, {2, 2, 3}, {3, 5, 1}}));
  dir.Write(".CSL", Links({{10}, {11}, {20}, {21}, {22}, {30}}));
  records::DeleteProgramLinks(2);
  // Three links are cut out, so program 3's first link moves from 5 to 2, while program 1's block
  // lies before the gap and keeps its position.
  EXPECT_EQ(File(".CSI"), LinkIndex({{1, 0, 2}, {3, 2, 1}}));
  EXPECT_EQ(File(".CSL"), Links({{10}, {11}, {30}}));
  EXPECT_EQ(records::ReadDiskLinks(records::FindLinkIndex(3)->firstLink, 1),
            std::vector<DiskLinkRecord>{{30}});
}

// The link file has to stay as it is whenever there is no block to cut: for a block of length 0,
// for a program without an index record, and when the whole index file is missing.
TEST_F(Store, DeletingLinksThatAreNotThere) {
  struct Case {
    const char* what;
    std::vector<LinkIndexRecord> before, after;
  };
  for (const Case& c : {
           Case{"a block of no links: only the index record goes",
                {{1, 0, 2}, {2, 2, 0}, {3, 2, 1}},
                {{1, 0, 2}, {3, 2, 1}}},
           Case{"no index record", {{1, 0, 2}, {3, 2, 1}}, {{1, 0, 2}, {3, 2, 1}}},
       }) {
    dir.Write(".CSI", LinkIndex(c.before));
    dir.Write(".CSL", Links({{10}, {11}, {30}}));
    records::DeleteProgramLinks(2);
    EXPECT_EQ(File(".CSI"), LinkIndex(c.after)) << c.what;
    EXPECT_EQ(File(".CSL"), Links({{10}, {11}, {30}})) << c.what;
  }
  dir.Remove(".CSI");
  records::DeleteProgramLinks(1);
  EXPECT_EQ(File(".CSL"), Links({{10}, {11}, {30}}));
  EXPECT_EQ(File(".CSI"), std::nullopt);
}

// The order follows the program number, not the position of the links: program 2 stands before
// program 5 although its links come later.
TEST_F(Store, LinkIndexRecordsStandInProgramOrder) {
  records::InsertLinkIndex({5, 0, 1});
  records::InsertLinkIndex({2, 1, 2});
  records::InsertLinkIndex({9, 3, 0});
  EXPECT_EQ(File(".CSI"), LinkIndex({{2, 1, 2}, {5, 0, 1}, {9, 3, 0}}));
  EXPECT_EQ(records::FindLinkIndex(9), (LinkIndexRecord{9, 3, 0}));
  EXPECT_EQ(records::FindLinkIndex(4), std::nullopt);
}

TEST_F(Store, LinksAreAppendedAndTakenBackWhenAnEntryIsAbandoned) {
  EXPECT_EQ(records::DiskLinkCount(), 0);
  // The count before the first append is also the position of the first new link. Keeping it is
  // enough to read the new links later or to cut them off again without touching older ones.
  int32_t first = records::DiskLinkCount();
  records::AppendDiskLink({5});
  records::AppendDiskLink({6});
  EXPECT_EQ(File(".CSL"), Links({{5}, {6}}));
  records::TruncateDiskLinks(first);
  EXPECT_EQ(File(".CSL"), Bytes{});

  dir.Write(".CSL", Links({{1}, {2}, {3}}));
  first = records::DiskLinkCount();
  EXPECT_EQ(first, 3);
  records::AppendDiskLink({7});
  EXPECT_EQ(records::ReadDiskLinks(first, 1), std::vector<DiskLinkRecord>{{7}});
  records::TruncateDiskLinks(first);
  EXPECT_EQ(File(".CSL"), Links({{1}, {2}, {3}}));
  // Five links are asked for from position 1, but only two follow, and the result is just shorter.
  EXPECT_EQ(records::ReadDiskLinks(1, 5), (std::vector<DiskLinkRecord>{{2}, {3}}));  // fewer
}

TEST_F(Store, AProgramOnSeveralDisksGoesInWithItsLinksAndItsIndexRecord) {
  dir.Write(".CSL", Links({{1}, {2}}));
  records::InsertProgramWithLinks(Program(4), {{7}, {8}});
  EXPECT_EQ(File(".CSL"), Links({{1}, {2}, {7}, {8}}));
  // The two links already stored push the new block to position 2, hence program 4, first link 2,
  // two links.
  EXPECT_EQ(File(".CSI"), LinkIndex({{4, 2, 2}}));
  EXPECT_EQ(File(".CSP"), Programs({Program(4)}));

  // A volume set found on its first volume only still gets its (empty) index record.
  records::InsertProgramWithLinks(Program(2), {});
  EXPECT_EQ(File(".CSL"), Links({{1}, {2}, {7}, {8}}));
  // The empty block of program 2 points at position 4, the end of the link file, with a count of
  // 0. Its index record still stands before that of program 4.
  EXPECT_EQ(File(".CSI"), LinkIndex({{2, 4, 0}, {4, 2, 2}}));
  EXPECT_EQ(File(".CSP"), Programs({Program(2), Program(4)}));
}

}  // namespace
