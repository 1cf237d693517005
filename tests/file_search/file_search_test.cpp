#include "file_search/file_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_index/disk_tree.h"
#include "support/wait_script.h"

namespace {

class FileSearch : public file_index_test::DiskTree {
 protected:
  void SetUp() override {
    DiskTree::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(file_index::IndexDisk('A', stored, {}).stored);
  }
  testing_support::ScriptedScreen screen;
};

const std::string kMember = "\\UTILS\\NC.ZIP\\NC\\BIN\\NCMAIN.EXE";
const std::string kMemberRow = "ALATI        ...LS\\NC.ZIP\\NC\\BIN\\NCMAIN.EXE";
const std::string kQeditRow = "ALATI        \\UTILS\\QEDIT.EXE               ";

// Each key typed narrows or widens the matches at once, their count on the bottom row.
TEST_F(FileSearch, TypingNarrowsTheMatches) {
  screen.Script({{"*.EXE", {}}, {"", {keys::kCtrlBackspace}}, {"qe", {}}, {"", {keys::kEsc}}});
  file_search::FileSearchScreen([](const file_index::Match&) { return true; });
  ASSERT_EQ(screen.Waits(), 4u);
  EXPECT_EQ(screen.Row(0, 1).substr(0, 9), " Trazi:  ");
  EXPECT_EQ(screen.Row(0, 2).substr(0, 18), "Disk         Staza");
  EXPECT_EQ(screen.Row(0, 3), std::string(80, ' '));
  EXPECT_EQ(screen.Row(1, 1).substr(0, 14), " Trazi: *.EXE ");
  EXPECT_EQ(screen.Row(1, 3).substr(0, kMemberRow.size()), kMemberRow);
  EXPECT_EQ(screen.Row(1, 4).substr(0, kQeditRow.size() + 10), kQeditRow + "         5");
  EXPECT_EQ(screen.Row(1, 4).substr(65), "Quick editor   ");
  EXPECT_EQ(screen.Row(1, 5), std::string(80, ' '));
  EXPECT_EQ(screen.Row(1, 24), " Disk 1 ALATI: " + kMember + std::string(34, ' '));  // whole
  EXPECT_EQ(screen.Row(1, 25).substr(0, 12), " Nadjeno: 2 ");
  EXPECT_EQ(screen.Row(2, 3), std::string(80, ' '));  // an empty pattern matches nothing
  EXPECT_EQ(screen.Row(3, 1).substr(0, 11), " Trazi: qe ");
  EXPECT_EQ(screen.Row(3, 3).substr(0, kQeditRow.size()), kQeditRow);
  EXPECT_EQ(screen.Row(3, 4), std::string(80, ' '));
  EXPECT_EQ(screen.Row(3, 25).substr(0, 12), " Nadjeno: 1 ");
  EXPECT_EQ(screen.AttrAt(1, 3), 0x6E);  // the cursor on the first match
  EXPECT_EQ(screen.AttrAt(1, 4), 0x30);
}

// Enter hands the match under the cursor over; false from it shows the screen again.
TEST_F(FileSearch, EnterOpensTheMatchUnderTheCursor) {
  screen.Script({{"*.EXE", {keys::kDown, keys::kEnter}},
                 {"", {keys::kHome, keys::kEnter}},
                 {"", {keys::kEsc}}});
  std::vector<std::string> opened;
  file_search::FileSearchScreen([&](const file_index::Match& m) {
    opened.push_back(m.entry.Path());
    return opened.size() == 2;
  });
  EXPECT_EQ(opened, (std::vector<std::string>{"\\UTILS\\QEDIT.EXE", kMember}));
  EXPECT_EQ(screen.Waits(), 2u);
  EXPECT_EQ(screen.Row(1, 4).substr(0, kQeditRow.size()), kQeditRow);
}

// F1 shows the screen's own topic; the screen is back as it was afterwards.
TEST_F(FileSearch, HelpHasATopicOfItsOwn) {
  for (const char* name : {"KATALOG.NDX", "KATALOG.HLW"}) {
    std::filesystem::copy_file(std::string(DORVEX_BINARY_DIR) + "/bin/" + name,
                               catalogue.HostDir() + "/" + name);
  }
  screen.Script({{"qe", {keys::kF1}}, {"", {keys::kEsc}}, {"", {keys::kEsc}}});
  file_search::FileSearchScreen([](const file_index::Match&) { return true; });
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(1, "TRAZENJE DATOTEKA"));
  EXPECT_EQ(screen.Row(2, 1).substr(0, 11), " Trazi: qe ");
  EXPECT_EQ(screen.Row(2, 3).substr(0, kQeditRow.size()), kQeditRow);
}

// A pattern that matches more than the screen keeps: the first ones, and the count of all.
TEST_F(FileSearch, ShowsTheFirstMatchesAndTheCountOfAll) {
  for (size_t i = 40; i <= file_search::kShownMatches; ++i) {
    disk.File("SRC/F" + std::to_string(i) + ".C", "int x;");
  }
  ASSERT_TRUE(file_index::IndexDisk('A', stored, {}).stored);
  screen.Script({{"*.c", {keys::kEnd}}, {"", {keys::kEsc}}});
  file_search::FileSearchScreen([](const file_index::Match&) { return true; });
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_EQ(screen.Row(1, 25).substr(0, 36), " Nadjeno: 501 (prikazano prvih 500) ");
  EXPECT_EQ(screen.AttrAt(1, 23), 0x6E);  // End: the last match kept, on the last row
  EXPECT_EQ(screen.Row(1, 23).substr(0, 19), "ALATI        \\SRC\\F");
  EXPECT_EQ(screen.Row(1, 24).substr(0, 21), " Disk 1 ALATI: \\SRC\\F");
}

}  // namespace
