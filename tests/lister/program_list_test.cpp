/*
 * Drives the program list on a headless screen with scripted keys and compares the rows, colours
 * and stored files with what they should be. A test first fills a catalogue directory, then queues
 * keys and calls lister::ProgramList, which runs until Esc closes it; the last picture stays on
 * the screen for the checks. Where something must be checked or changed while the list is open,
 * onEmptyPoll runs once the queued keys are used up, and it has to queue the keys that carry on.
 * The catalogue, the screen and the filter are shared by all steps of one test, and the list may
 * change the filter it is given.
 */
#include "lister/program_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry_forms/store_notices.h"
#include "platform/console/headless.h"
#include "support/catalogue_dir.h"
#include "support/scoped_env.h"

namespace {

using category_tree::CategoryRecord;
using lister::ProgramFilter;
using lister::ProgramListMode;
using records::ProgramRecord;

// In these attributes the high digit is the background and the low one the text: 0x1E is
// background 1 (blue) with text E (yellow).
constexpr uint8_t kBar = 0x1E;                                              // yellow on blue
constexpr uint8_t kCategory = 0x70;                                         // black on light grey
constexpr uint8_t kProgram = 0x30;                                          // black on cyan
constexpr uint8_t kSelected = 0x6E;                                         // yellow on brown
// The year counts from 1980, so 16 is 1996. Date 8293 (0x2065) goes into the upper half and hour
// 10, shifted by 11, into the lower, which makes 0x20655000. Adding 1 << 16 therefore moves the
// stamp by a day.
constexpr uint32_t kMarch96 = (16u << 9 | 3u << 5 | 5u) << 16 | 10u << 11;  // 05-03-96 10h

// Screen rows are compared over their full width of 80, so leftovers to the right of a text fail
// the test. A text longer than 80 would be cut here without notice.
std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// Makes a program whose file name is the first eight characters of its name, so "EDITOR DE LUXE"
// gets "EDITOR D". The disk count keeps its default, drawn as 1 in the printed list; a test that
// needs more disks sets diskCount itself.
ProgramRecord Program(int32_t number, std::string name, int16_t category, int32_t length,
                      int32_t disk = 1) {
  ProgramRecord p;
  p.number = number;
  p.name = std::move(name);
  // Reads p.name and not name, which has been moved from by now.
  p.fileName = p.name.substr(0, std::min<size_t>(p.name.size(), 8));
  p.extension = "EXE";
  p.category = category;
  p.length = length;
  p.firstDisk = disk;
  p.stamp = kMarch96;
  p.description = "opis " + p.name;
  return p;
}

// gtest builds a new fixture for each test, so the directory, screen and filter start afresh. The
// records:: calls name no directory: they work on the catalogue that dir stands for.
class ProgramList : public ::testing::Test {
 protected:
  testcat::CatalogueDir dir;
  console::HeadlessBackend screen;
  ProgramFilter filter;

  // The tree IGRE (id 1) with AKCIJA (id 3) below it, then UTILITIES (id 2).
  void GivenCategories() {
    // Each record holds parent, id, program count, total length and name, a child following its
    // parent. Positions and ids differ: AKCIJA has id 3 at position 2, and UTILITIES id 2 at
    // position 3. The totals start at zero, so this must come before Given, whose insertions add
    // to them; called later it would wipe them.
    dir.Write(".CSV", testcat::FileOf<CategoryRecord>({{0, 0, 0, 0, "<ROOT>"},
                                                       {0, 1, 0, 0, "IGRE"},
                                                       {1, 3, 0, 0, "AKCIJA"},
                                                       {0, 2, 0, 0, "UTILITIES"}},
                                                      category_tree::kCategoryRecordSize,
                                                      category_tree::EncodeCategoryRecord));
  }
  // Stores the programs through the store and not as raw bytes, so the category totals are kept up
  // with them.
  void Given(const std::vector<ProgramRecord>& programs) {
    for (const ProgramRecord& p : programs) records::InsertProgramRecord(p);
  }
  // Adds the Esc that closes the list. Keys a test queued beforehand come first, so Run({}) plays
  // those and then leaves. No key may be left over: a list that closed too early would leave some
  // behind.
  void Run(std::initializer_list<keys::Code> keys, ProgramListMode mode) {
    screen.PushKeys(keys);
    screen.PushKey(keys::kEsc);
    lister::ProgramList(mode, filter);
    EXPECT_EQ(screen.PendingKeys(), 0u);
  }
  std::string Row(int y) { return screen.RowText(y); }
  std::string Status() { return Row(25); }
  // Takes the position in the file, not the category's id, and reads the file anew at each call.
  // The .CSV must exist and hold more than that many records, as neither is checked here.
  CategoryRecord CategoryAt(int position) {
    std::optional<testcat::Bytes> bytes = dir.Read(".CSV");
    return category_tree::DecodeCategoryRecord(bytes->data() +
                                               position * category_tree::kCategoryRecordSize);
  }
};

TEST_F(ProgramList, FreshCatalogueShowsAnEmptyTreeAndWritesNothing) {
  // Keys that need an entry or a category do nothing on the empty lists; a list only reads.
  Run({keys::kEnter, keys::kRight, keys::Alt('R'), keys::kTab, keys::kDel, keys::kDown},
      ProgramListMode::kBrowse);
  EXPECT_FALSE(dir.Read(".CSV"));
  EXPECT_EQ(Row(1),
            "Ispis programa ...                                         (F1-Help) (ESC-Izlaz)");
  EXPECT_EQ(Row(2), Padded("Direktorij                           broj programa     duzina "));
  EXPECT_EQ(Row(12), Padded("Ime datoteke      Duzina BRD Datum    Opis           "));
  EXPECT_EQ(Row(24), Padded(" CWD: <ROOT>"));
  EXPECT_EQ(Status(), Padded(" (BROJ PROGRAMA: 0, DUZINA: 0 By)"));
  EXPECT_EQ(screen.AttrAt(80, 25), kBar);
  // With nothing to select, neither panel draws a row in the selection colour. The small program
  // panel fills rows 13 to 23 in its own colour even when it is empty.
  EXPECT_EQ(screen.AttrAt(1, 3), kCategory);
  EXPECT_EQ(screen.AttrAt(1, 13), kProgram);
  EXPECT_EQ(screen.AttrAt(1, 23), kProgram);
}

// A program file that ends in part of a record: the list shows the whole records and says
// so as it loads, once, not only at the next change.
TEST_F(ProgramList, ADamagedProgramFileIsToldWhenTheListLoads) {
  ProgramRecord p;
  p.name = "IGRA";
  p.number = 1;
  Given({p});
  testcat::Bytes csp = *dir.Read(".CSP");
  // Three bytes after the one whole record look like the start of a second one that was never
  // finished.
  csp.insert(csp.end(), {1, 2, 3});
  dir.Write(".CSP", csp);
  entry_forms::ShowStoreNotices();
  std::vector<std::string> boxes;
  int listKeys = 0;
  // Both the box and the list wait for keys through the same poll, so the text in row 12 tells
  // which of them is asking. The box gets Enter; the list gets F5 the first time and Esc the
  // second.
  screen.onEmptyPoll = [&] {
    if (Row(12).find("OPREZ!!!") != std::string::npos) {  // the box waits for its key
      boxes.push_back(Row(12));
      screen.PushKey(keys::kEnter);
    } else {
      screen.PushKey(listKeys++ == 0 ? keys::kF5 : keys::kEsc);  // F5 loads it again
    }
  };
  lister::ProgramList(ProgramListMode::kBrowse, filter);
  // The notices belong to the session and not to the fixture, so they are taken back here before
  // the next test.
  session::SetNotices({});
  // The list asked twice, before and after F5, yet only one box appeared: loading the same damage
  // again does not repeat the warning.
  EXPECT_EQ(listKeys, 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("OPREZ!!! Nepotpun zapis s kraja TEST.CSP;"), std::string::npos)
      << boxes[0];
  EXPECT_EQ(Status(), Padded(" (BROJ PROGRAMA: 1, DUZINA: 0 By)"));
  // The file still has its three odd bytes: showing the list does not repair it.
  EXPECT_EQ(dir.Read(".CSP"), csp);
}

TEST_F(ProgramList, ThreeLayoutsOfARow) {
  GivenCategories();
  ProgramRecord p = Program(1, "EDITOR", 0, 1234567);
  p.diskCount = 3;
  Given({p});
  const std::string bar = "\xB3";
  struct Case {
    std::vector<keys::Code> keys;
    std::string header, row;
  };
  // The layouts stand in a row and the list starts on the middle one. Left and Right are pressed
  // more often than there are steps, which shows that they stop at the ends and do not go round:
  // three Rights on a ring of three would come back to the start. Tab goes first because in the
  // category panel Left and Right walk the tree.
  for (const Case& c : {Case{{},
                             "Ime datoteke      Duzina BRD Datum    Opis           ",
                             "EDITOR   EXE" + bar + "  1,234,567" + bar + " 3" + bar + "05-03-96." +
                                 bar + "opis EDITOR"},
                        Case{{keys::kTab, keys::kLeft, keys::kLeft},
                             "Ime programa                       Duzina       Datum     BRD",
                             "EDITOR" + std::string(25, ' ') + bar + "  1,234,567 " + bar +
                                 " 05-03-96. " + bar + "  3"},
                        Case{{keys::kTab, keys::kRight, keys::kRight, keys::kRight},
                             "Ime programa                        Opis             ",
                             "EDITOR" + std::string(25, ' ') + bar + " opis EDITOR"}}) {
    for (keys::Code k : c.keys) screen.PushKey(k);
    screen.PushKey(keys::kEsc);
    lister::ProgramList(ProgramListMode::kBrowse, filter);
    EXPECT_EQ(Row(12), Padded(c.header));  // 1 program: Tab keeps the small panel
    EXPECT_EQ(Row(13), Padded(c.row));
  }
}

TEST_F(ProgramList, SelectionOfFiveShowsTheLargePanelAndTabKeepsTheSmallOne) {
  GivenCategories();
  for (int i = 1; i <= 5; ++i) Given({Program(i, "P" + std::to_string(i), 1, 10)});
  // -1 takes the programs of all categories, shown as <svi programi>; otherwise only those of one
  // category are listed.
  filter.category = -1;
  Run({}, ProgramListMode::kSelection);
  // In the large panel the program heading moves up to row 2 and the entries start in row 3, where
  // the categories stand otherwise.
  EXPECT_EQ(Row(2), Padded("Ime datoteke      Duzina BRD Datum    Opis           "));
  EXPECT_EQ(screen.AttrAt(1, 3), kSelected);
  EXPECT_EQ(Row(24), Padded(" CWD: <svi programi>"));
  EXPECT_EQ(Status(), Padded(" (BROJ PROGRAMA: 5, DUZINA: 50 By)"));

  // This call starts with the large panel again. The first Tab goes to the categories and the
  // second back to the programs, but the categories stay in view, so the selected program is now
  // in row 13.
  Run({keys::kTab, keys::kTab}, ProgramListMode::kSelection);
  EXPECT_EQ(Row(12), Padded("Ime datoteke      Duzina BRD Datum    Opis           "));
  EXPECT_EQ(screen.AttrAt(1, 13), kSelected);
  EXPECT_EQ(screen.AttrAt(1, 3), kCategory);
}

TEST_F(ProgramList, SelectionWithoutMatchesKeepsTheCategoryPanel) {
  Given({Program(1, "EDITOR", 0, 10)});
  // No name begins with NIX, so the selection is empty. The categories then stay on the screen,
  // and Tab finds no program to select in row 13.
  filter.namePattern = "NIX*";
  Run({keys::kTab}, ProgramListMode::kSelection);
  EXPECT_EQ(Row(2), Padded("Direktorij                           broj programa     duzina "));
  EXPECT_EQ(Status(), Padded(" (BROJ PROGRAMA: 0, DUZINA: 0 By)"));
  EXPECT_EQ(screen.AttrAt(1, 13), kProgram);
}

TEST_F(ProgramList, WalkingTheCategoryTree) {
  GivenCategories();
  // One program for each of three categories, so the first program row tells which category was
  // really read; UTILITIES stays empty.
  Given({Program(1, "ROOTPROG", 0, 1), Program(2, "QUAKE", 1, 2), Program(3, "DOOM", 3, 4)});
  struct Case {
    std::vector<keys::Code> keys;
    std::string cwd, firstCategory, firstProgram;
  };
  // Each case starts again from the root. Enter and Right go into the category under the bar, and
  // on (..) both go up; Left goes up from wherever one is. In the fourth case Enter, Down, Enter
  // lead into AKCIJA with the bar on (..), so the last Enter returns to IGRE.
  for (const Case& c : {
           Case{{}, "<ROOT>", "IGRE", "ROOTPROG"},
           Case{{keys::kEnter}, "IGRE", "(..)", "QUAKE"},
           Case{{keys::kEnter, keys::kDown, keys::kRight}, "AKCIJA", "(..)", "DOOM"},
           Case{{keys::kEnter, keys::kDown, keys::kEnter, keys::kEnter}, "IGRE", "(..)", "QUAKE"},
           Case{{keys::kEnter, keys::kDown, keys::kEnter, keys::kLeft, keys::kLeft},
                "<ROOT>",
                "IGRE",
                "ROOTPROG"},
           Case{{keys::kEnter, keys::kRight}, "<ROOT>", "IGRE", "ROOTPROG"},  // Right on (..)
           Case{{keys::kDown, keys::kEnter}, "UTILITIES", "(..)", ""},
       }) {
    for (keys::Code k : c.keys) screen.PushKey(k);
    screen.PushKey(keys::kEsc);
    lister::ProgramList(ProgramListMode::kBrowse, filter);
    EXPECT_EQ(Row(24), Padded(" CWD: " + c.cwd)) << c.cwd;
    EXPECT_EQ(Row(3).substr(0, c.firstCategory.size()), c.firstCategory) << c.cwd;
    // The padding makes an empty name ask for eight blanks, so UTILITIES must show no program, and
    // "DOOM" must be followed by four blanks.
    EXPECT_EQ(Row(13).substr(0, 8), (c.firstProgram + std::string(8, ' ')).substr(0, 8)) << c.cwd;
  }
}

TEST_F(ProgramList, DetailsAndDisksOfAProgram) {
  records::InsertDiskRecord({"PRVI", 1, 1457664, 1000, 2, 0});
  records::InsertDiskRecord({"TRECI", 3, 737280, 0, 1, 0});
  ProgramRecord p = Program(1, "EDITOR", 0, 4096);
  p.diskCount = 3;  // on disks 1, 2 and 3; disk 2 is not in the catalogue
  // The first disk is in the program's own record; only the further ones, 2 and 3, are given as
  // links.
  records::InsertProgramWithLinks(p, {{2}, {3}});
  filter.category = -1;

  screen.PushKeys({keys::kEnter});
  // Runs when the details box, opened by Enter, waits for a key.
  screen.onEmptyPoll = [&] {
    EXPECT_EQ(screen.Text(10, 8, 46), " IME..........: EDITOR                        ");
    EXPECT_EQ(screen.Text(10, 9, 30), " IME FAJLA....: EDITOR.EXE    ");
    EXPECT_EQ(screen.Text(10, 10, 30), " DUZINA.......: 4,096       By");
    EXPECT_EQ(screen.Text(10, 13, 26), " OPIS 1. DISKA: PRVI      ");
    EXPECT_EQ(screen.Text(10, 14, 19), " BROJ DISKOVA.: 3  ");
    EXPECT_EQ(screen.Text(10, 15, 29), " DATUM........: 05-03-96. 10h");
    EXPECT_EQ(screen.Text(10, 16, 42), " ARHIVA.......: <datoteka nije arhivirana>");
    // The next empty poll comes after Esc has closed the details and Space has opened the list of
    // disks, so the new callback has to be set before those keys are queued.
    screen.onEmptyPoll = [&] {
      EXPECT_EQ(screen.Text(4, 6, 60).substr(0, 10), "OPIS DISKA");
      EXPECT_EQ(screen.AttrAt(4, 6), kBar);
      EXPECT_EQ(screen.Text(4, 7, 60), "PRVI" + std::string(27, ' ') +
                                           "  1,457,664      1,000  3.5\"" + std::string(1, ' '));
      EXPECT_EQ(screen.Text(4, 8, 5), "TRECI");
      EXPECT_EQ(screen.Text(4, 9, 5), "     ");  // disk 2 shows no row
      screen.onEmptyPoll = nullptr;
      // One Esc closes the list of disks and the other the program list.
      screen.PushKeys({keys::kEsc, keys::kEsc});
    };
    screen.PushKeys({keys::kEsc, keys::kSpace});
  };
  lister::ProgramList(ProgramListMode::kSelection, filter);
  EXPECT_EQ(screen.PendingKeys(), 0u);
}

TEST_F(ProgramList, DeletingProgramsTakesThemFromTheTotals) {
  GivenCategories();
  Given({Program(1, "ALFA", 1, 100), Program(2, "BETA", 1, 20), Program(3, "GAMA", 1, 3)});
  filter.category = 1;
  // The last entry goes, the cursor moves to the new last one, which goes too.
  Run({keys::kEnd, keys::kDel, 'n', keys::kDel, 'd', keys::kDel, 'D'}, ProgramListMode::kSelection);
  EXPECT_EQ(Status(), Padded(" (BROJ PROGRAMA: 1, DUZINA: 100 By)"));
  EXPECT_EQ(screen.AttrAt(1, 3), kSelected);
  // IGRE has both id 1 and position 1, so here the position serves for the id.
  EXPECT_EQ(CategoryAt(1).programCount, 1);
  EXPECT_EQ(CategoryAt(1).totalLength, 100);
  ASSERT_EQ(records::ReadProgramRecords().size(), 1u);

  // The only entry deleted: keys that need one do nothing.
  Run({keys::kDel, 'd', keys::kEnter, keys::kSpace, keys::kDel, keys::Alt('S')},
      ProgramListMode::kSelection);
  EXPECT_EQ(Status(), Padded(" (BROJ PROGRAMA: 0, DUZINA: 0 By)"));
  EXPECT_TRUE(records::ReadProgramRecords().empty());
  EXPECT_EQ(CategoryAt(1).programCount, 0);
}

TEST_F(ProgramList, ADeletionShowsWhatAnotherProgramChangedMeanwhile) {
  Given({Program(1, "ALFA", 0, 1), Program(2, "BETA", 0, 2)});
  filter.category = -1;
  // Down puts the bar on BETA before the callback runs, so the change comes while the bar stands
  // on the second row.
  screen.PushKeys({keys::kDown});
  screen.onEmptyPoll = [&] {
    // Another program deletes ALFA and enters GAMA while the list shows both.
    records::DeleteProgram(1);
    records::InsertProgramRecord(Program(3, "GAMA", 0, 30));
    screen.onEmptyPoll = nullptr;
    screen.PushKeys({keys::kDel, 'd', keys::kEsc});
  };
  lister::ProgramList(ProgramListMode::kSelection, filter);
  const std::vector<ProgramRecord> left = records::ReadProgramRecords();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].name, "GAMA");  // BETA went by its number, not by its row
  // The deletion made the list read the file again: GAMA with its 30 is counted, and ALFA, deleted
  // behind its back, is gone.
  EXPECT_EQ(Status(), Padded(" (BROJ PROGRAMA: 1, DUZINA: 30 By)"));
}

TEST_F(ProgramList, DeletingACategory) {
  GivenCategories();
  Given({Program(1, "QUAKE", 1, 2)});
  // IGRE has a subcategory; AKCIJA is empty and goes; then IGRE still holds QUAKE.
  screen.PushKeys({keys::kEnter, keys::kDel});
  screen.onEmptyPoll = [&] {
    EXPECT_NE(Row(12).find("GRESKA!!! Direktorij nije prazan!!!"), std::string::npos);
    screen.onEmptyPoll = [&] {
      // After AKCIJA is deleted the list goes up to its parent, so the next Del concerns IGRE once
      // more. Its subcategory no longer stands in the way, and the program in it is the reason
      // given.
      EXPECT_EQ(Row(24), Padded(" CWD: IGRE"));
      // The records behind a deleted one close up: UTILITIES moves from position 3 to 2.
      EXPECT_EQ(CategoryAt(2).name, "UTILITIES");  // AKCIJA is gone
      screen.onEmptyPoll = [&] {
        EXPECT_NE(Row(12).find("GRESKA!!! U direktoriju ima programa!!!"), std::string::npos);
        screen.onEmptyPoll = nullptr;
        screen.PushKeys({keys::kEnter, keys::kEsc});
      };
      screen.PushKeys({keys::kDel});
    };
    screen.PushKeys({keys::kEnter, keys::kDown, keys::kEnter, keys::kDel, 'd'});
  };
  lister::ProgramList(ProgramListMode::kBrowse, filter);
  EXPECT_EQ(CategoryAt(1).name, "IGRE");
  EXPECT_EQ(dir.Read(".CSV")->size(), 3u * category_tree::kCategoryRecordSize);
}

TEST_F(ProgramList, F5ShowsEveryProgram) {
  GivenCategories();
  Given({Program(1, "ALFA", 0, 1), Program(2, "BETA", 1, 2)});
  // The pattern lets only BETA through, so the count of 2 and the length 1 + 2 = 3 can only come
  // from F5.
  filter.namePattern = "B*";
  Run({keys::kF5}, ProgramListMode::kSelection);
  EXPECT_EQ(Row(24), Padded(" CWD: <svi programi>"));
  EXPECT_EQ(Status(), Padded(" (BROJ PROGRAMA: 2, DUZINA: 3 By)"));
  // The list clears the caller's own filter, so another call with it would show everything too.
  EXPECT_EQ(filter.namePattern, "*");
}

TEST_F(ProgramList, ProgramsOfADisk) {
  // BETA has disk 7 as its first disk and reaches disk 5 only through a link, so it is found only
  // if the links are searched. GAMA is on disk 7 alone and must stay out.
  ProgramRecord twoDisks = Program(2, "BETA", 0, 2, 7);
  twoDisks.diskCount = 2;
  Given({Program(1, "ALFA", 0, 1, 5), Program(3, "GAMA", 0, 3, 7)});
  records::InsertProgramWithLinks(twoDisks, {{5}});
  filter.onDisk = 5;
  Run({}, ProgramListMode::kSelection);
  EXPECT_EQ(Status(), Padded(" (BROJ PROGRAMA: 2, DUZINA: 3 By)"));
  EXPECT_EQ(Row(3).substr(0, 4), "ALFA");
  EXPECT_EQ(Row(4).substr(0, 4), "BETA");
}

TEST_F(ProgramList, SortingKeepsTheCursorOnItsProgram) {
  GivenCategories();
  // In IGRE, <ROOT> and UTILITIES: by category name BETA, ALFA, GAMA.
  ProgramRecord a = Program(1, "ALFA", 1, 300), b = Program(2, "BETA", 0, 100),
                c = Program(3, "GAMA", 2, 200);
  // The default layout shows file names, so they are set to sort differently from the program
  // names: ZZZ on the screen is ALFA, the first by name, and AAA is GAMA, the last.
  a.fileName = "ZZZ";
  b.stamp = kMarch96 + (1u << 16);  // a day later
  c.fileName = "AAA";
  Given({a, b, c});
  filter.category = -1;
  struct Case {
    int item;  // in the menu, from the top
    std::string first, second, third;
  };
  // By length the order is 100, 200, 300. By date ALFA and GAMA are equal and come by program
  // name, so ZZZ stands before AAA and BETA, a day later, is last. By category the names <ROOT>,
  // IGRE, UTILITIES decide, not the ids 0, 1, 2, though both give the same order here.
  for (const Case& s : {Case{1, "AAA", "BETA", "ZZZ"},     // by file name
                        Case{2, "BETA", "AAA", "ZZZ"},     // by length
                        Case{3, "ZZZ", "AAA", "BETA"},     // by date, equal ones by name
                        Case{4, "BETA", "ZZZ", "AAA"},     // by category
                        Case{0, "ZZZ", "BETA", "AAA"}}) {  // by name
    // The cursor on ALFA (the first by name); after the sort it is still on ALFA.
    screen.PushKey(keys::Alt('S'));
    // Four Ups reach the top of the five items wherever the menu's bar stood, and the Downs then
    // count from there.
    for (int i = 0; i < 4; ++i) screen.PushKey(keys::kUp);
    for (int i = 0; i < s.item; ++i) screen.PushKey(keys::kDown);
    screen.PushKeys({keys::kEnter, keys::kEsc});
    lister::ProgramList(ProgramListMode::kSelection, filter);
    EXPECT_EQ(Row(3).substr(0, 3), s.first.substr(0, 3)) << s.item;
    EXPECT_EQ(Row(4).substr(0, 3), s.second.substr(0, 3)) << s.item;
    EXPECT_EQ(Row(5).substr(0, 3), s.third.substr(0, 3)) << s.item;
    for (int y = 3; y <= 5; ++y) {
      // Compares two yes-or-no answers in each row: the row of ZZZ must be selected and the other
      // two must not be.
      EXPECT_EQ(screen.AttrAt(1, y) == kSelected, Row(y).substr(0, 3) == "ZZZ") << s.item;
    }
  }
}

TEST_F(ProgramList, PrintingWithoutASpoolerWritesTheListIntoAFile) {
  namespace fs = std::filesystem;
  // The process number keeps test runs that go on side by side out of each other's directory.
  const fs::path work =
      fs::path(testing::TempDir()) / ("program_print." + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "bin");
  const fs::path before = fs::current_path();
  // The list is written under a bare file name, so it lands in the current directory; moving there
  // keeps it out of the place the tests are run from.
  fs::current_path(work);
  testing_support::ScopedEnv path("PATH", (work / "bin").string());  // no lp, no lpr
  // Disk 7 is left out of the catalogue on purpose, to see what is printed for a program whose
  // disk is not entered.
  Given({Program(1, "BETA", 0, 2000, 7), Program(2, "ALFA", 0, 1000)});
  records::InsertDiskRecord({"IGRE 1", 1, 1457664, 0, 2, 0});
  filter.category = -1;
  // Left changes to the layout with the full names, and the print follows the layout on the
  // screen.
  screen.PushKeys({keys::kLeft, keys::Alt('P')});
  screen.onEmptyPoll = [&] {
    EXPECT_NE(Row(12).find("Nema printera: lista je upisana u datoteku PROGRAMI.PRN"),
              std::string::npos);
    screen.onEmptyPoll = nullptr;
    screen.PushKeys({keys::kEnter, keys::kEsc});
  };
  lister::ProgramList(ProgramListMode::kSelection, filter);
  // Goes back before any ASSERT can leave the test, or the later ones would run in a directory
  // that has been removed.
  fs::current_path(before);

  std::ifstream in(work / "PROGRAMI.PRN");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  fs::remove_all(work);
  // The title, the headings, a rule, two programs, another rule and the total.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].substr(0, 20), "TEST  Lista programa");
  // Layout 1 with plain bars, then each program's first disk: its index and name.
  EXPECT_EQ(lines[1],
            "Ime programa                       Duzina       Datum     BRD|Indeks Ime diska");
  EXPECT_EQ(lines[3].substr(0, 4), "ALFA");
  EXPECT_EQ(lines[3].substr(31), "|      1,000 | 05-03-96. |  1|     1 IGRE 1");
  EXPECT_EQ(lines[4].substr(0, 4), "BETA");
  // The name takes 31 columns, the length with its bar 13, the date 12 and the disk count 4, so
  // the disk starts at offset 60.
  EXPECT_EQ(lines[4].substr(60), "|     7 <Nije upisana>");
  EXPECT_EQ(lines[6], "BROJ PROGRAMA: 2, DUZINA: 3,000 By");
}

// The program form on Ctrl+Enter: its items are name, length, description, category and
// the store item; End selects the store item, Enter on it confirms the change.
TEST_F(ProgramList, AChangeKeepsTheNameAndMovesTheTotals) {
  GivenCategories();
  config::Config().ZAVI = 1;  // the setting that stores a new program without the form
  // The file name made from this name is "EDITOR D", so a mix-up of the two fields would show
  // after the change.
  Given({Program(1, "EDITOR DE LUXE", 0, 100), Program(2, "ZETA", 0, 5)});
  filter.category = -1;
  // Length 1234567890 (ten digits), then category IGRE chosen in the tree.
  screen.PushKeys({keys::kCtrlEnter, keys::kDown, keys::kEnter, keys::kUp});
  screen.PushText("1234567890");
  // Enter ends the field and two Downs reach the category. The next Enter opens the tree, another
  // goes into IGRE and Ctrl+Enter takes it; End and Enter then store the program.
  screen.PushKeys({keys::kEnter, keys::kDown, keys::kDown, keys::kEnter, keys::kEnter,
                   keys::kCtrlEnter, keys::kEnd, keys::kEnter});
  Run({}, ProgramListMode::kSelection);
  const std::vector<ProgramRecord> stored = records::ReadProgramRecords();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].name, "EDITOR DE LUXE");  // not its file name
  EXPECT_EQ(stored[0].length, 1234567890);
  EXPECT_EQ(stored[0].category, 1);
  EXPECT_EQ(CategoryAt(0).programCount, 1);  // ZETA is left in the root
  EXPECT_EQ(CategoryAt(0).totalLength, 5);
  EXPECT_EQ(CategoryAt(1).programCount, 1);
  EXPECT_EQ(CategoryAt(1).totalLength, 1234567890);
  // 1234567890 + 5. The program only moved, so the total over all categories changes by its new
  // length alone.
  EXPECT_EQ(Status(), Padded(" (BROJ PROGRAMA: 2, DUZINA: 1,234,567,895 By)"));

  // A change of the length alone moves the totals too; Esc in the form changes nothing.
  screen.PushKeys({keys::kCtrlEnter, keys::kDown, keys::kEnter, keys::kUp});
  screen.PushText("7");
  // The first half stores the length 7; the last two keys open the form again and leave it with
  // Esc.
  screen.PushKeys({keys::kEnter, keys::kEnd, keys::kEnter, keys::kCtrlEnter, keys::kEsc});
  Run({}, ProgramListMode::kSelection);
  EXPECT_EQ(records::ReadProgramRecords()[0].length, 7);
  EXPECT_EQ(CategoryAt(1).totalLength, 7);
  EXPECT_EQ(CategoryAt(1).programCount, 1);
}

TEST_F(ProgramList, AChangeGoesToTheProgramOfItsNumber) {
  Given({Program(1, "ALFA", 0, 1), Program(2, "BETA", 0, 2), Program(3, "GAMA", 0, 3)});
  filter.category = -1;
  // One step runs at each empty poll, so a step sees the screen and file as the keys of the step
  // before left them.
  std::vector<std::function<void()>> steps = {
      [&] {  // the form shows BETA, the second row; another program deletes ALFA
        records::DeleteProgram(1);
        screen.PushKeys({keys::kEnter, keys::kUp});
        screen.PushText("BETA-NOVI");
        screen.PushKeys({keys::kEnter, keys::kEnd, keys::kEnter});
      },
      [&] {  // stored over BETA, not over the second row of the file (GAMA)
        const std::vector<ProgramRecord> stored = records::ReadProgramRecords();
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored[0].name, "BETA-NOVI");
        EXPECT_EQ(stored[1].name, "GAMA");
        // Up goes to the first row, which is BETA-NOVI now that ALFA is gone.
        screen.PushKeys({keys::kUp, keys::kCtrlEnter});
      },
      [&] {  // while the form shows BETA-NOVI, another program deletes it
        records::DeleteProgram(2);
        screen.PushKeys({keys::kEnd, keys::kEnter});
      },
      [&] {
        EXPECT_NE(Row(12).find("GRESKA!!! Program vise nije u katalogu."), std::string::npos);
        screen.PushKeys({keys::kEnter, keys::kEsc});
      }};
  size_t step = 0;
  screen.onEmptyPoll = [&] {
    ASSERT_LT(step, steps.size());
    // The counter moves on before the step runs, so the next poll takes the next step.
    steps[step++]();
  };
  screen.PushKeys({keys::kDown, keys::kCtrlEnter});
  lister::ProgramList(ProgramListMode::kSelection, filter);
  // Shows that no step was left out; otherwise their checks would be missing without a failure.
  EXPECT_EQ(step, steps.size());
  const std::vector<ProgramRecord> stored = records::ReadProgramRecords();
  ASSERT_EQ(stored.size(), 1u);  // the change brought nothing back
  EXPECT_EQ(stored[0].name, "GAMA");
}

// Two programs of one number (a damaged catalogue): the one the cursor is on is changed
// or deleted, never the other.
TEST_F(ProgramList, TheProgramShownNeverAnotherOfItsNumber) {
  const std::vector<ProgramRecord> twins = {Program(4, "BETA", 0, 2), Program(4, "ALFA", 0, 1)};
  // The twins are written straight into the file, which gives the list the damaged state whatever
  // the store does with a number already in use. BETA comes first in the file but second on the
  // screen, where the order is by name.
  dir.Write(".CSP", testcat::FileOf(twins, 108, [](const ProgramRecord& p, uint8_t* out) {
              records::Encode(p, out);
            }));
  filter.category = -1;
  screen.PushKeys({keys::kDown, keys::kCtrlEnter, keys::kEnter, keys::kUp});
  screen.PushText("GAMA");
  // The change is stored on BETA; Home then goes to ALFA, which is deleted. Going by the number or
  // by the file position alone could hit the wrong twin in either step.
  screen.PushKeys({keys::kEnter, keys::kEnd, keys::kEnter, keys::kHome, keys::kDel, 'd'});
  Run({}, ProgramListMode::kSelection);
  // Only the name may differ from the stored BETA: the file name and description made from the old
  // name must be unchanged.
  ProgramRecord gama = twins[0];
  gama.name = "GAMA";
  EXPECT_EQ(records::ReadProgramRecords(), std::vector<ProgramRecord>{gama});
}

// F2 in the form chooses the first disk among the stored ones whose names match.
TEST_F(ProgramList, TheFormChangesTheFirstDisk) {
  records::InsertDiskRecord({"IGRE 1", 1, 1000, 0, 2, 1});
  records::InsertDiskRecord({"ALATI 1", 2, 1000, 0, 2, 2});
  records::InsertDiskRecord({"ALATI 2", 3, 1000, 0, 2, 3});
  Given({Program(1, "ALFA", 0, 1)});
  filter.category = -1;
  screen.PushKeys({keys::kCtrlEnter, keys::kF2, keys::kUp});  // Up clears the field
  // The pattern in small letters matches ALATI 1 and ALATI 2 but not IGRE 1.
  screen.PushText("ala*");
  // The matches are offered one by one: 'n' passes over ALATI 1 and 'd' takes ALATI 2.
  screen.PushKeys({keys::kEnter, 'n', 'd'});
  std::string shown;
  screen.onEmptyPoll = [&] {
    if (!shown.empty()) return;
    // Kept at the first poll, while the form still stands on the screen; after the call the list
    // has been drawn over it.
    shown = Row(9);
    screen.PushKeys({keys::kEnd, keys::kEnter, keys::kEsc});
  };
  lister::ProgramList(ProgramListMode::kSelection, filter);
  EXPECT_EQ(shown.substr(9, 30), " Prva disketa: ALATI 2        ");
  EXPECT_EQ(records::ReadProgramRecords()[0].firstDisk, 3);
}

TEST_F(ProgramList, AddingAndRenamingCategoriesInThePanel) {
  GivenCategories();
  screen.PushKeys({keys::kEnter, keys::kIns});  // into IGRE, a new category there
  screen.PushText("strategija");
  screen.PushKeys({keys::kEnter, keys::kDown, keys::Alt('R'), keys::kUp});  // AKCIJA renamed
  screen.PushText("pucacine");
  screen.PushKeys({keys::kEnter});
  // The bar on (..) is on no category that could be renamed, so Alt+R must open no field.
  Run({keys::kHome, keys::Alt('R')}, ProgramListMode::kBrowse);  // on (..): nothing
  EXPECT_EQ(Row(3).substr(0, 4), "(..)");
  // Both names were typed in small letters and are stored in capitals. The panel shows them by
  // name, PUCACINE first.
  EXPECT_EQ(Row(4).substr(0, 8), "PUCACINE");
  EXPECT_EQ(Row(5).substr(0, 10), "STRATEGIJA");
  // The file has its own order: the new category goes right behind its parent, at position 2, and
  // pushes the older child to position 3.
  EXPECT_EQ(CategoryAt(2).name, "STRATEGIJA");  // the first child of IGRE in the file
  EXPECT_EQ(CategoryAt(3).name, "PUCACINE");
}

TEST_F(ProgramList, StoredTextsAreDrawnAsGlyphs) {
  ProgramRecord p = Program(1, "ALFA", 0, 1);
  p.description = std::string(40, 'x');
  p.fileName = "NAME\x07";  // a control code in a stored name is drawn, not obeyed
  Given({p});
  filter.category = -1;
  Run({}, ProgramListMode::kSelection);
  EXPECT_EQ(screen.CharAt(5, 3), 0x07);
  EXPECT_EQ(Row(3).substr(38), std::string(40, 'x') + "  ");  // 12 + 1 + 11 + 1 + 2 + 1 + 9 + 1
  // The description fills columns 39 to 78, and neither it nor the control code spills into the
  // next row.
  EXPECT_EQ(Row(4), Padded(""));
}

// The help files the build made, in the catalogue directory where the viewer looks first.
TEST_F(ProgramList, F1ShowsTheListsHelpInBothPanels) {
  for (const char* name : {"KATALOG.NDX", "KATALOG.HLW"}) {
    std::filesystem::copy_file(std::string(DORVEX_BINARY_DIR) + "/bin/" + name,
                               dir.HostDir() + "/" + name);
  }
  Given({Program(1, "ALFA", 0, 1)});
  // Counts the times the help was seen: first over the category panel, then, after Tab, over the
  // program panel.
  int shown = 0;
  screen.onEmptyPoll = [&] {
    if (Row(2).find("ISPIS PROGRAMA (RARAD)") == std::string::npos) {
      ADD_FAILURE() << "no help on the screen: " << Row(12);
      screen.onEmptyPoll = nullptr;
      return;
    }
    ++shown;
    screen.PushKey(keys::kEsc);  // out of the help
    // The types are written out because bare braces cannot be the operands of a conditional
    // expression. After the first help Tab and F1 ask for it from the other panel; after the
    // second, Esc closes the list.
    screen.PushKeys(shown == 1 ? std::initializer_list<keys::Code>{keys::kTab, keys::kF1}
                               : std::initializer_list<keys::Code>{keys::kEsc});
    if (shown == 2) screen.onEmptyPoll = nullptr;
  };
  screen.PushKey(keys::kF1);
  lister::ProgramList(ProgramListMode::kBrowse, filter);
  EXPECT_EQ(shown, 2);
}

}  // namespace
