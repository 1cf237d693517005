#include "lister/disk_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/records/store.h"
#include "file_index/file_index.h"
#include "support/catalogue_dir.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

namespace fs = std::filesystem;
using records::DiskRecord;
using testing_support::Step;

// The script's screen, with something another program does just before one of its waits.
class ScriptedScreen : public testing_support::ScriptedScreen {
 public:
  void AtWait(size_t wait, std::function<void()> act) {
    wait_ = wait;
    act_ = std::move(act);
  }
  keys::Code WaitKey() override {
    if (PendingKeys() == 0) {
      if (act_ && Waits() == wait_) std::exchange(act_, nullptr)();
      std::vector<uint8_t> attrs;
      for (int y = 1; y <= 25; ++y) {
        for (int x = 1; x <= 80; ++x) attrs.push_back(HeadlessBackend::AttrAt(x, y));
      }
      attrs_.push_back(std::move(attrs));
    }
    return testing_support::ScriptedScreen::WaitKey();
  }
  // The attribute of a cell as the screen showed it at wait n.
  uint8_t AttrAt(size_t n, int x, int y) const {
    return n < attrs_.size() ? attrs_[n][static_cast<size_t>((y - 1) * 80 + x - 1)] : 0;
  }

 private:
  std::vector<std::vector<uint8_t>> attrs_;
  size_t wait_ = 0;
  std::function<void()> act_;
};

constexpr uint8_t kHighlight = 0x6E, kRow = 0x30;

DiskRecord Disk(int32_t index, std::string name, int32_t total = 1457664, int32_t free = 1000) {
  return {std::move(name), index, total, free, 2, static_cast<uint32_t>(index)};
}

records::ProgramRecord ProgramOn(int32_t number, int32_t disk) {
  records::ProgramRecord p;
  p.name = "PROGRAM " + std::to_string(number);
  p.firstDisk = disk;
  p.number = number;
  return p;
}

class DiskListScreen : public ::testing::Test {
 protected:
  void Store(const std::vector<DiskRecord>& disks) {
    for (const DiskRecord& d : disks) records::InsertDiskRecord(d);
  }
  // Runs the list (all disks) with the script; Space's disks are noted.
  void Run(std::vector<Step> steps, bool filtered = false) {
    screen.Script(std::move(steps));
    lister::DiskList(filtered, filter, [this](int32_t disk) { programsOf.push_back(disk); });
  }
  std::string Name(size_t wait, int row) { return screen.Row(wait, row).substr(1, 20); }

  testcat::CatalogueDir catalogue;
  ScriptedScreen screen;
  lister::DiskFilter filter;
  std::vector<int32_t> programsOf;
};

TEST_F(DiskListScreen, FrameAndRowsInTheirColours) {
  Store({Disk(1, "IGRE"), Disk(2, "ALATI")});
  Run({{"", {keys::kEsc}}});
  EXPECT_EQ(screen.Row(0, 1).substr(0, 40), "Lista upisanih diskova...      (F1-Info)");
  EXPECT_EQ(screen.Row(0, 2).substr(0, 24), " Ime diska (opis)     \xB3 ");
  EXPECT_EQ(screen.AttrAt(0, 1, 2), 0x17);
  EXPECT_EQ(screen.Row(0, 3).substr(0, 22), " ALATI                ");
  EXPECT_EQ(screen.Row(0, 4).substr(0, 22), " IGRE                 ");
  EXPECT_EQ(screen.AttrAt(0, 2, 3), kHighlight);
  EXPECT_EQ(screen.AttrAt(0, 2, 4), kRow);
  EXPECT_EQ(screen.AttrAt(0, 80, 24), kRow);  // an empty row in the list's background
  EXPECT_EQ(screen.Row(0, 25).substr(0, 25), " F5-Ispis po  Alt+S-Sort ");
}

// The index at the screen's right edge, in a colour of its own, past the row's columns.
TEST_F(DiskListScreen, EachRowShowsTheDisksIndexAtTheRightEdge) {
  DiskRecord hard = Disk(32767, "ZADNJI");
  hard.medium = 3;
  Store({Disk(7, "ALATI"), hard});
  Run({{"", {keys::kEsc}}});
  EXPECT_EQ(screen.Row(0, 2).substr(65), "\xB3 Medij    Ind.");
  EXPECT_EQ(screen.Row(0, 3).substr(65), "\xB3 3.5\"        7");
  EXPECT_EQ(screen.Row(0, 4).substr(65), "\xB3 Hard dis32767");  // a fifth digit wins
  EXPECT_EQ(screen.AttrAt(0, 80, 2), 0x17);
  EXPECT_EQ(screen.AttrAt(0, 80, 3), 0x6F);  // white on brown in the selected row
  EXPECT_EQ(screen.AttrAt(0, 79, 3), kHighlight);
  EXPECT_EQ(screen.AttrAt(0, 76, 4), 0x31);  // blue on cyan
  EXPECT_EQ(screen.AttrAt(0, 75, 4), kRow);
}

// 22 entries fit; with 23, Down from the 22nd moves the top to 2. A long name is cut at
// the screen's edge instead of wrapping.
TEST_F(DiskListScreen, TheTopFollowsTheCursor) {
  std::vector<DiskRecord> disks;
  for (int i = 1; i <= 23; ++i) disks.push_back(Disk(i, "D" + std::to_string(100 + i)));
  disks[0].name = "D101" + std::string(26, 'X');
  disks[21].name = "D122" + std::string(26, 'X');
  Store(disks);
  std::vector<keys::Code> down(21, keys::kDown);
  Run({{"", down},
       {"", {keys::kDown}},
       {"", {keys::kEnd}},
       {"", {keys::kPgUp}},
       {"", {keys::kHome}},
       {"", {keys::kEsc}}});
  EXPECT_EQ(Name(1, 3).substr(0, 4), "D101");
  EXPECT_EQ(screen.Row(1, 3).size(), 80u);
  EXPECT_EQ(screen.Row(0, 25).substr(0, 12), " F5-Ispis po");  // not cleared by row 24
  EXPECT_EQ(screen.Row(0, 4).substr(0, 5), " D102");
  EXPECT_EQ(Name(1, 24).substr(0, 4), "D122");
  EXPECT_EQ(screen.AttrAt(1, 2, 24), kHighlight);
  EXPECT_EQ(Name(2, 3).substr(0, 4), "D102");  // the top moved to 2
  EXPECT_EQ(Name(2, 24).substr(0, 4), "D123");
  EXPECT_EQ(screen.AttrAt(2, 2, 24), kHighlight);
  EXPECT_EQ(screen.AttrAt(2, 2, 23), kRow);
  EXPECT_EQ(Name(4, 3).substr(0, 4), "D102");  // PgUp from 23: 2, the top follows
  EXPECT_EQ(Name(5, 3).substr(0, 4), "D101");
}

// An empty catalogue: the keys that need a disk do nothing; the totals show zeros.
TEST_F(DiskListScreen, AnEmptyListTakesOnlyItsOwnKeys) {
  Run({{"",
        {keys::kEnter, keys::kCtrlEnter, keys::kDel, keys::kSpace, keys::Alt('S'), keys::Alt('P'),
         keys::kDown, keys::kEnd, keys::kF1}},
       {"", {keys::kEsc}},
       {"", {keys::kEsc}}});
  EXPECT_TRUE(programsOf.empty());
  EXPECT_EQ(screen.Waits(), 3u);  // the list, the totals box, the list
  EXPECT_TRUE(screen.Shows(1, " Broj disketa: 0"));
  EXPECT_TRUE(screen.Shows(1, " Ukupni   format: 0 By"));
}

TEST_F(DiskListScreen, DetailsAndTotals) {
  Store({Disk(1, "PUNI", INT32_MAX, 0), Disk(2, "PRAZNI", INT32_MAX, INT32_MAX)});
  catalogue.Write(".CSD", testcat::FileOf(records::ReadDiskRecords(), 48,
                                          [](const DiskRecord& d, uint8_t* out) {
                                            DiskRecord signedSerial = d;
                                            if (d.index == 2) signedSerial.serial = 0xFFFFFFFE;
                                            records::Encode(signedSerial, out);
                                          }));
  Run({{"", {keys::kEnter}},
       {"", {keys::kEsc}},
       {"", {keys::kF1}},
       {"", {keys::kEsc}},
       {"", {keys::kEsc}}});
  EXPECT_TRUE(screen.Shows(1, " OPIS        : PRAZNI"));
  EXPECT_TRUE(screen.Shows(1, " SERIJSKI BR.: -2"));
  EXPECT_TRUE(screen.Shows(1, " ZAUZETO     : 0 By"));
  EXPECT_TRUE(screen.Shows(3, " Broj disketa: 2"));
  EXPECT_TRUE(screen.Shows(3, " Ukupni   format: 4,294,967,294 By"));
  EXPECT_TRUE(screen.Shows(3, " Ukupno  zauzeto: 2,147,483,647 By"));
  EXPECT_TRUE(screen.Shows(3, " Broj praznih disketa: 1"));
}

// The form's numbers take ten digits; Esc in a field keeps its value; End selects the
// last field; the list is loaded with the filter the form leaves.
TEST_F(DiskListScreen, FilterFormNarrowsTheList) {
  Store(
      {Disk(1, "MALI", 1000, 10), Disk(2, "VELIKI", 2000000000, 10), Disk(3, "SREDNJI", 5000, 0)});
  Run({{"", {keys::kF5}},
       {"", {keys::kDown, keys::kEnter, keys::kUp}},
       {"1000", {keys::kEnter}},
       {"", {keys::kDown, keys::kEnter, keys::kUp}},
       {"2147483647", {keys::kEnter}},
       {"", {keys::kDown, keys::kEnter, keys::kUp}},
       {"5", {keys::kEsc}},
       {"", {keys::kEnd}},
       {"", {keys::kEnter, keys::kUp}},
       {"10", {keys::kEnter}},
       {"", {keys::kEsc}},
       {"", {keys::kEsc}}});
  EXPECT_EQ(filter.totalFrom, 1000);
  EXPECT_EQ(filter.totalTo, 2147483647);
  EXPECT_EQ(filter.freeFrom, 0);  // the Esc
  EXPECT_EQ(filter.freeTo, 10);
  EXPECT_TRUE(screen.Shows(5, "   Format do: 2147483647"));
  EXPECT_TRUE(screen.Shows(7, " Slobodno od:         0"));
  EXPECT_EQ(screen.AttrAt(8, 35, 14), kHighlight);  // field 5 after End
  EXPECT_EQ(Name(11, 3).substr(0, 4), "MALI");
  EXPECT_EQ(Name(11, 4).substr(0, 7), "SREDNJI");
  EXPECT_EQ(Name(11, 5).substr(0, 6), "VELIKI");
  // Opened filtered, the list keeps the filter: SREDNJI has no free byte left.
  filter.freeFrom = 1;
  Run({{"", {keys::kEsc}}}, true);
  EXPECT_EQ(Name(0, 3).substr(0, 4), "MALI");
  EXPECT_EQ(Name(0, 4).substr(0, 6), "VELIKI");
}

// A change goes to the record of the same index, though another program stored a disk in
// front of it meanwhile; the list is loaded again and the cursor stays on the disk.
TEST_F(DiskListScreen, ChangeIsStoredByIndexAndTheListLoadedAgain) {
  Store({Disk(1, "ALATI"), Disk(2, "IGRE")});
  screen.AtWait(3, [] { records::InsertDiskRecord(Disk(3, "AAA")); });
  Run({{"", {keys::kDown, keys::kCtrlEnter}},
       {"", {keys::kEnter, keys::kUp}},
       {"ZABAVA", {keys::kEnter, keys::kEnd}},
       {"", {keys::kEnter}},
       {"", {keys::kEsc}}});
  EXPECT_EQ(records::ReadDiskRecords(),
            (std::vector<DiskRecord>{Disk(1, "ALATI"), Disk(2, "ZABAVA"), Disk(3, "AAA")}));
  EXPECT_EQ(Name(4, 3).substr(0, 3), "AAA");
  EXPECT_EQ(Name(4, 5).substr(0, 6), "ZABAVA");
  EXPECT_EQ(screen.AttrAt(4, 2, 5), kHighlight);
}

TEST_F(DiskListScreen, ChangeOfADiskAnotherProgramDeletedIsNotStored) {
  Store({Disk(1, "ALATI"), Disk(2, "IGRE")});
  screen.AtWait(3, [] { records::DeleteDiskRecord(2); });
  Run({{"", {keys::kDown, keys::kCtrlEnter}},
       {"", {keys::kEnter, keys::kUp}},
       {"NOVO", {keys::kEnter, keys::kEnd}},
       {"", {keys::kEnter}},
       {"", {keys::kEnter}},
       {"", {keys::kEsc}}});
  EXPECT_TRUE(screen.Shows(4, "GRESKA!!! Taj disk vise nije u katalogu..."));
  EXPECT_EQ(records::ReadDiskRecords(), std::vector<DiskRecord>{Disk(1, "ALATI")});
  EXPECT_EQ(Name(5, 3).substr(0, 5), "ALATI");
  EXPECT_EQ(screen.AttrAt(5, 2, 3), kHighlight);
}

// A disk without programs goes on one answer; one with programs on a second, and then
// with them; the cursor stays within the shorter list.
TEST_F(DiskListScreen, DeletionAsksAgainForTheProgramsOfTheDisk) {
  Store({Disk(1, "ALATI"), Disk(2, "IGRE"), Disk(3, "ZVUK")});
  records::InsertProgramRecord(ProgramOn(1, 2));
  records::InsertProgramRecord(ProgramOn(2, 2));
  records::InsertProgramRecord(ProgramOn(3, 1));
  Run({{"", {keys::kEnd, keys::kDel}},
       {"d", {}},
       {"", {keys::kDel}},
       {"D", {}},
       {"N", {}},
       {"", {keys::kDel}},
       {"D", {}},
       {"D", {}},
       {"", {keys::kEsc}}});
  EXPECT_TRUE(screen.Shows(1, "Da li si siguran da zelis obrisati taj disk??? (D/N):"));
  EXPECT_EQ(Name(2, 4).substr(0, 4), "IGRE");  // ZVUK gone, the cursor on the new last
  EXPECT_EQ(screen.AttrAt(2, 2, 4), kHighlight);
  EXPECT_TRUE(screen.Shows(4, "OPREZ!!! Na disku je programa: 2. Obrisati i njih? (D/N):"));
  EXPECT_EQ(Name(5, 4).substr(0, 4), "IGRE");  // N: still there
  EXPECT_EQ(records::ReadDiskRecords(), std::vector<DiskRecord>{Disk(1, "ALATI")});
  ASSERT_EQ(records::ReadProgramRecords().size(), 1u);
  EXPECT_EQ(records::ReadProgramRecords()[0].number, 3);
  EXPECT_EQ(Name(8, 3).substr(0, 5), "ALATI");
}

// Two disks of one index (a damaged catalogue): the one the cursor is on is changed or
// deleted, never the other; the programs of the index stay with the disk that keeps it.
TEST_F(DiskListScreen, TheDiskShownNeverAnotherOfItsIndex) {
  catalogue.Write(
      ".CSD", testcat::FileOf(std::vector{Disk(2, "BETA"), Disk(2, "ALFA")}, 48,
                              [](const DiskRecord& d, uint8_t* out) { records::Encode(d, out); }));
  records::InsertProgramRecord(ProgramOn(1, 2));
  Run({{"", {keys::kDown, keys::kCtrlEnter}},
       {"", {keys::kEnter, keys::kUp}},
       {"GAMA", {keys::kEnter, keys::kEnd}},
       {"", {keys::kEnter}},
       {"", {keys::kHome, keys::kDel}},
       {"D", {}},
       {"", {keys::kEsc}}});
  EXPECT_EQ(records::ReadDiskRecords(), std::vector<DiskRecord>{Disk(2, "GAMA")});
  EXPECT_EQ(screen.Waits(), 7u);  // no second question: GAMA keeps the program
  EXPECT_EQ(records::ReadProgramRecords().size(), 1u);
}

TEST_F(DiskListScreen, DeletingTheOnlyDiskLeavesAnEmptyList) {
  Store({Disk(1, "ALATI")});
  Run({{"", {keys::kDel}}, {"D", {}}, {"", {keys::kEnter, keys::kEsc}}});
  EXPECT_TRUE(records::ReadDiskRecords().empty());
  EXPECT_EQ(screen.AttrAt(2, 2, 3), kRow);
  EXPECT_EQ(Name(2, 3), std::string(20, ' '));
}

// The disk's file list goes with it: the same disk stored again has none.
TEST_F(DiskListScreen, DeletingADiskDropsItsFileList) {
  Store({Disk(1, "ALATI")});
  testing_support::TempDrive files('A');
  files.File("QEDIT.EXE", "qedit");
  ASSERT_TRUE(file_index::IndexDisk('A', Disk(1, "ALATI"), {}).stored);
  ASSERT_EQ(file_index::Find("QEDIT*").matches.size(), 1u);
  Run({{"", {keys::kDel}}, {"D", {}}, {"", {keys::kEnter, keys::kEsc}}});
  ASSERT_TRUE(records::ReadDiskRecords().empty());
  records::InsertDiskRecord(Disk(1, "ALATI"));
  EXPECT_EQ(file_index::StateOf(Disk(1, "ALATI")), file_index::State::kMissing);
  EXPECT_TRUE(file_index::Find("QEDIT*").matches.empty());
}

// Alt+S offers the five orders, starting on the last one chosen; equal keys stand in the
// load order, and the cursor stays on its disk wherever the order puts it.
TEST_F(DiskListScreen, SortMenuKeepsTheCursorOnItsDisk) {
  Store({Disk(1, "A", 100, 0), Disk(2, "B", 300, 0), Disk(3, "C", 200, 0), Disk(4, "D", 100, 0)});
  Run({{"", {keys::kDown, keys::Alt('S')}},
       {"", {keys::kDown, keys::kEnter}},
       {"", {keys::Alt('S')}},
       {"", {keys::kEsc}},
       {"", {keys::Alt('S')}},
       {"", {keys::kUp, keys::kEnter}},
       {"", {keys::kEsc}}});
  EXPECT_TRUE(screen.Shows(1, "        PO KAPACITETU"));
  auto column = [this](size_t wait) {
    std::string names;
    for (int y = 3; y <= 6; ++y) names += screen.Row(wait, y).substr(1, 1);
    return names;
  };
  EXPECT_EQ(column(2), "BCAD");
  EXPECT_EQ(screen.AttrAt(2, 2, 3), kHighlight);  // B, which the cursor was on
  EXPECT_EQ(screen.Row(3, 10).substr(24, 21), "        PO KAPACITETU");
  EXPECT_EQ(screen.AttrAt(3, 25, 10), kHighlight);  // the menu opens on the order in force
  EXPECT_EQ(column(6), "ABCD");
  EXPECT_EQ(screen.AttrAt(6, 2, 4), kHighlight);
}

// F1 on the totals box, the filter form and the sort menu shows the list's topic; each
// screen is back afterwards.
TEST_F(DiskListScreen, HelpFromEachOfItsScreens) {
  for (const char* name : {"KATALOG.NDX", "KATALOG.HLW"}) {
    fs::copy_file(std::string(DORVEX_BINARY_DIR) + "/bin/" + name,
                  catalogue.HostDir() + "/" + name);
  }
  Store({Disk(1, "ALATI")});
  Run({{"", {keys::kF1}},
       {"", {keys::kF1}},
       {"", {keys::kEsc}},
       {"", {keys::kF5}},
       {"", {keys::kF1}},
       {"", {keys::kEsc}},
       {"", {keys::kEsc}},
       {"", {keys::Alt('S')}},
       {"", {keys::kF1}},
       {"", {keys::kEsc}},
       {"", {keys::kEsc}},
       {"", {keys::kEsc}}});
  EXPECT_TRUE(screen.Shows(2, "LISTA DISKOVA (RARAD)"));
  EXPECT_TRUE(screen.Shows(3, "Lista upisanih diskova..."));
  EXPECT_TRUE(screen.Shows(5, "LISTA DISKOVA (RARAD)"));
  EXPECT_TRUE(screen.Shows(6, "  Opis diska: *"));
  EXPECT_TRUE(screen.Shows(6, "Lista upisanih diskova..."));  // the list under the form
  EXPECT_TRUE(screen.Shows(9, "LISTA DISKOVA (RARAD)"));
  EXPECT_TRUE(screen.Shows(10, "        PO IMENU"));
  EXPECT_TRUE(screen.Shows(10, " ALATI "));
  EXPECT_EQ(screen.Waits(), 12u);
}

TEST_F(DiskListScreen, SpaceHandsTheDiskToTheProgramList) {
  Store({Disk(7, "ALATI"), Disk(9, "IGRE")});
  Run({{"", {keys::kDown, keys::kSpace}}, {"", {keys::kEsc}}});
  EXPECT_EQ(programsOf, std::vector<int32_t>{9});
}

// Alt+P without a spooler: the pages go into a file in the current directory, which the
// message names.
TEST_F(DiskListScreen, PrintingWithoutAPrinterWritesTheFile) {
  const fs::path dir = fs::path(testing::TempDir()) / ("disk_print." + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path was = fs::current_path();
  fs::current_path(dir);
  testing_support::ScopedEnv path("PATH", dir.string());
  Store({Disk(1, "ALATI"), Disk(2, "IGRE")});
  Run({{"", {keys::Alt('P')}}, {"", {keys::kEnter}}, {"", {keys::kEsc}}});
  fs::current_path(was);
  EXPECT_TRUE(screen.Shows(1, "Nema printera: lista je upisana u datoteku DISKOVI.PRN"));
  std::ifstream in(dir / "DISKOVI.PRN");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].substr(0, 19), "TEST  Lista diskova");
  EXPECT_EQ(lines[3].substr(0, 8), " ALATI  ");
  EXPECT_EQ(lines[4].substr(0, 8), " IGRE   ");
  EXPECT_EQ(lines[6].substr(0, 22), " Ukupno: 2            ");
  fs::remove_all(dir);
}

}  // namespace
