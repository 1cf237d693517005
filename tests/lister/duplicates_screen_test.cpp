/*
 * Runs the screen of programs kept on several disks over a small catalogue and checks what it
 * draws. The records go into the store first, then the key script is set, and the screen call runs
 * until the script's Esc. Rows are read back by the number of the wait at which they stood,
 * colours from the screen as it was left.
 */
#include "lister/duplicates_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/records/store.h"
#include "support/catalogue_dir.h"
#include "support/wait_script.h"

namespace {

records::ProgramRecord Copy(int32_t number, int32_t disk) {
  records::ProgramRecord p;
  p.number = number;
  p.name = "DOOM";
  p.fileName = "DOOM";
  p.extension = "ZIP";
  p.firstDisk = disk;
  p.length = 2345678;
  return p;
}

// Each group's line above its copies' lines, the cursor moving over both.
TEST(DuplicatesScreen, GroupsAboveTheirCopies) {
  testcat::CatalogueDir catalogue;
  records::InsertDiskRecord({"IGRE 1", 1, 1457664, 0, 2, 0});
  records::InsertDiskRecord({"IGRE 2", 2, 1457664, 0, 2, 0});
  // Program 2 sits alone on disk 1, so its row comes first: the copies stand by disk, not in the
  // order they were stored.
  for (const records::ProgramRecord& p : {Copy(1, 2), Copy(2, 1), Copy(3, 2)}) {
    records::InsertProgramRecord(p);
  }
  testing_support::ScriptedScreen screen;
  screen.Script({{"", {keys::kDown}}, {"", {keys::kEsc}}});
  lister::DuplicatesScreen();
  EXPECT_EQ(screen.Row(0, 1).substr(0, 28), "Programi na vise diskova ...");
  EXPECT_EQ(screen.Row(0, 2).substr(0, 45), "Ime datoteke (programa)        \xB3     Duzina \xB3");
  EXPECT_EQ(screen.Row(0, 3).substr(0, 55),
            "DOOM.ZIP                       \xB3  2,345,678 \xB3 kopija: 3");
  EXPECT_EQ(screen.Row(0, 4).substr(0, 64),
            "   disk     1 IGRE 1                        \xB3 program     2 DOOM");
  EXPECT_EQ(screen.Row(0, 5).substr(0, 19), "   disk     2 IGRE ");
  EXPECT_EQ(screen.Row(0, 6).substr(0, 28), "   disk     2 IGRE 2        ");
  // One group line and three copies fill rows 3 to 6, so row 7 must be blank.
  EXPECT_EQ(screen.Row(0, 7), std::string(80, ' '));
  EXPECT_EQ(screen.Row(0, 25).substr(0, 33), " (BROJ GRUPA: 1, BROJ KOPIJA: 3) ");
  EXPECT_EQ(screen.Waits(), 2u);
  // At the end, after Down: the cursor on the first copy, the group's line in white.
  EXPECT_EQ(screen.AttrAt(1, 4), 0x6E);
  EXPECT_EQ(screen.AttrAt(1, 3), 0x3F);
  EXPECT_EQ(screen.AttrAt(1, 5), 0x30);
}

}  // namespace
