/*
 * Runs the category editor against a scripted console and a temporary catalogue. A test writes the
 * .CSV file when it needs one, queues the keys, then calls ChooseCategory, which takes them until
 * Ctrl+Enter or Esc ends it. The result is the id of the open category, or -1 after Esc. What the
 * editor left behind is then checked in the screen cells and in the bytes of the file. The keys
 * must be queued before the call, because a script that runs out throws ScriptExhausted; some
 * tests use that to look at a message box still waiting.
 */
#include "category_editor/editor.h"

#include <gtest/gtest.h>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "platform/console/headless.h"
#include "support/catalogue_dir.h"

namespace {

using category_tree::CategoryRecord;
using testcat::Bytes;

// Text-mode attributes hold the background in the high four bits and the foreground in the low
// four, so 0x17 is colour 7 on colour 1.
constexpr uint8_t kList = 0x17;      // light grey on blue
constexpr uint8_t kSelected = 0x6E;  // yellow on brown
constexpr uint8_t kBar = 0x3E;       // yellow on cyan

// Expected files go through the same encoder as the given ones, so comparing them checks which
// records are there and in what order, not the encoding itself.
Bytes CategoryFile(const std::vector<CategoryRecord>& records) {
  return testcat::FileOf(records, category_tree::kCategoryRecordSize,
                         category_tree::EncodeCategoryRecord);
}

// RowText gives all 80 columns, so an expected row needs its trailing blanks to compare equal.
std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// Both members are made anew for each test, so no category file or unread key carries over from
// one test to the next. A test that calls the editor several times does keep both between its
// calls.
class CategoryEditor : public ::testing::Test {
 protected:
  testcat::CatalogueDir dir;
  console::HeadlessBackend screen;

  // Replaces the whole file. The fields of a record are parent id, own id, program count, total
  // length and name; the order of the records is the order in the file.
  void Given(const std::vector<CategoryRecord>& records) {
    dir.Write(".CSV", CategoryFile(records));
  }
  // The outline IGRE (id 1, 3 programs) with the child AKCIJA (id 3), then UTILITIES (id 2).
  void GivenExample() {
    Given({{0, 0, 0, 0, "<ROOT>"},
           {0, 1, 3, 4096, "IGRE"},
           {1, 3, 0, 0, "AKCIJA"},
           {0, 2, 5, 1234567, "UTILITIES"}});
  }
  std::string Name(int row) { return screen.Text(1, row, 32); }
  std::string Status() { return screen.RowText(24); }
  void Type(std::string_view text) { screen.PushText(text); }
};

TEST_F(CategoryEditor, FreshCatalogueChoosesTheRootAndWritesNothing) {
  // Ctrl+Enter alone accepts the root, id 0. Looking at a catalogue that has no category file must
  // not create one.
  screen.PushKeys({keys::kCtrlEnter});
  EXPECT_EQ(category_editor::ChooseCategory(0), 0);
  EXPECT_FALSE(dir.Read(".CSV"));
  EXPECT_EQ(screen.RowText(1),
            Padded("EDITOR VRSTA...                                           (F1-Help)"));
  EXPECT_EQ(screen.AttrAt(1, 1), 0x07);
  EXPECT_EQ(screen.RowText(2),
            Padded("Direktorij                           broj programa     duzina "));
  EXPECT_EQ(screen.AttrAt(80, 2), kBar);
  EXPECT_EQ(Status(), Padded("DIR: <ROOT>,  BP: 0,  D: 0 By"));
  EXPECT_EQ(screen.AttrAt(1, 24), kBar);
  for (int row = 4; row <= 22; ++row) {
    EXPECT_EQ(screen.RowText(row), Padded("")) << row;
    EXPECT_EQ(screen.AttrAt(40, row), kList) << row;
  }
}

TEST_F(CategoryEditor, ListShowsSortedChildrenWithTheSelectionHighlighted) {
  GivenExample();
  // Down highlights UTILITIES, id 2, yet the result is 0: Ctrl+Enter chooses the category whose
  // list is open, not the highlighted entry.
  screen.PushKeys({keys::kDown, keys::kCtrlEnter});
  EXPECT_EQ(category_editor::ChooseCategory(0), 0);
  // Name to column 32, count right-aligned to 44, a space, length right-aligned to 59.
  EXPECT_EQ(screen.RowText(4),
            Padded("IGRE" + std::string(28 + 11, ' ') + "3" + " " + std::string(9, ' ') + "4,096"));
  // The length fills columns 46 to 59: five blanks and the nine characters of 1,234,567 make 14.
  EXPECT_EQ(screen.RowText(5), Padded("UTILITIES" + std::string(23 + 11, ' ') + "5" + " " +
                                      std::string(5, ' ') + "1,234,567"));
  EXPECT_EQ(screen.AttrAt(1, 4), kList);
  EXPECT_EQ(screen.AttrAt(1, 5), kSelected);
  EXPECT_EQ(screen.AttrAt(80, 5), kSelected);
  EXPECT_EQ(screen.RowText(6), Padded(""));
}

TEST_F(CategoryEditor, AddingAtTheTopAndInsideACategory) {
  category_tree::EnsureCategoryFile();
  screen.PushKeys({keys::kIns});
  Type("igre");
  screen.PushKeys({keys::kEnter, keys::kIns});
  Type("utilities");
  // The first Enter ends the name field. The second opens the highlighted entry, which is IGRE
  // although UTILITIES was added last.
  screen.PushKeys({keys::kEnter, keys::kEnter, keys::kIns});  // into IGRE, then add there
  Type("akcija");
  screen.PushKeys({keys::kEnter, keys::kCtrlEnter});
  EXPECT_EQ(category_editor::ChooseCategory(0), 1);
  // Ids follow the order of adding, but a new record goes directly behind its parent's. UTILITIES,
  // id 2, therefore stands before IGRE, id 1, in the file, while the list on the screen is sorted
  // by name.
  EXPECT_EQ(dir.Read(".CSV"), CategoryFile({{0, 0, 0, 0, "<ROOT>"},
                                            {0, 2, 0, 0, "UTILITIES"},
                                            {0, 1, 0, 0, "IGRE"},
                                            {1, 3, 0, 0, "AKCIJA"}}));
  // Inside a category the first row is the way back to the parent, so the subcategories start on
  // row 5.
  EXPECT_EQ(Name(4), "(..)" + std::string(28, ' '));
  EXPECT_EQ(Name(5), "AKCIJA" + std::string(26, ' '));
  EXPECT_EQ(Status(), Padded("DIR: IGRE,  BP: 0,  D: 0 By"));
}

TEST_F(CategoryEditor, StartsInsideTheCategoryOfTheGivenIdOrAtTheTop) {
  GivenExample();
  struct Case {
    uint16_t startId;
    std::string status;
  };
  // The status row shows the totals stored in the open category's own record. No record has id 77,
  // so the editor falls back to the root and returns 0.
  for (const Case& c : {Case{1, "DIR: IGRE,  BP: 3,  D: 4,096 By"},
                        Case{2, "DIR: UTILITIES,  BP: 5,  D: 1,234,567 By"},
                        Case{77, "DIR: <ROOT>,  BP: 0,  D: 0 By"}}) {
    screen.PushKeys({keys::kCtrlEnter});
    EXPECT_EQ(category_editor::ChooseCategory(c.startId), c.startId == 77 ? 0 : c.startId);
    EXPECT_EQ(Status(), Padded(c.status)) << c.startId;
  }
}

TEST_F(CategoryEditor, LeavingACategoryGoesToItsParent) {
  GivenExample();
  struct Case {
    const char* how;
    std::vector<keys::Code> keys;
  };
  for (const Case& c : {Case{"Left", {keys::kLeft}}, Case{"Enter on (..)", {keys::kEnter}},
                        Case{"Right on (..)", {keys::kRight}}}) {
    // AKCIJA has no subcategories, so "(..)" is its only entry and is already highlighted; Enter
    // and Right need no other key first.
    for (keys::Code k : c.keys) screen.PushKey(k);
    screen.PushKey(keys::kCtrlEnter);
    EXPECT_EQ(category_editor::ChooseCategory(3), 1) << c.how;  // from AKCIJA up to IGRE
    EXPECT_EQ(Status(), Padded("DIR: IGRE,  BP: 3,  D: 4,096 By")) << c.how;
  }
  // The first Left goes from IGRE to the root and the second has nowhere to go, so Ctrl+Enter
  // returns 0.
  screen.PushKeys({keys::kLeft, keys::kLeft, keys::kCtrlEnter});  // Left at the top stays there
  EXPECT_EQ(category_editor::ChooseCategory(1), 0);
}

TEST_F(CategoryEditor, RenamingStoresUpperCase) {
  GivenExample();
  screen.PushKeys({keys::Alt('R'), keys::kUp});  // Up erases the field
  Type("igrice");
  // Enter stores the new name at once. Esc afterwards only gives up the choice, so the result is
  // -1 while the rename stays.
  screen.PushKeys({keys::kEnter, keys::kEsc});
  EXPECT_EQ(category_editor::ChooseCategory(0), -1);
  EXPECT_EQ(category_tree::CategoryNameAt(1), "IGRICE");
  EXPECT_EQ(Name(4), "IGRICE" + std::string(26, ' '));
}

TEST_F(CategoryEditor, RenameDoesNothingOnTheParentEntry) {
  GivenExample();
  Bytes before = *dir.Read(".CSV");
  screen.PushKeys({keys::Alt('R'), keys::kEsc});
  EXPECT_EQ(category_editor::ChooseCategory(2), -1);  // UTILITIES: "(..)" alone
  EXPECT_EQ(dir.Read(".CSV"), before);
}

TEST_F(CategoryEditor, KeysThatNeedAnEntryDoNothingOnAnEmptyList) {
  // With no entries these keys must neither open a field or box, which would swallow the closing
  // Ctrl+Enter, nor move a highlight onto an empty row.
  screen.PushKeys({keys::Alt('R'), keys::kEnter, keys::kRight, keys::kDel, keys::kEnd, keys::kDown,
                   keys::kCtrlEnter});
  EXPECT_EQ(category_editor::ChooseCategory(0), 0);
  EXPECT_FALSE(dir.Read(".CSV"));
  EXPECT_EQ(screen.AttrAt(1, 4), kList);
}

TEST_F(CategoryEditor, EscLeavesTheFileAsItWas) {
  GivenExample();
  Bytes before = *dir.Read(".CSV");
  screen.PushKeys({keys::kDown, keys::kEnter, keys::kEsc});
  EXPECT_EQ(category_editor::ChooseCategory(0), -1);
  EXPECT_EQ(dir.Read(".CSV"), before);
}

TEST_F(CategoryEditor, DelOnACategoryWithSubcategoriesIsRefused) {
  GivenExample();
  Bytes before = *dir.Read(".CSV");
  // Del is aimed at the open category, here IGRE, not at the highlighted entry. With no key after
  // it the script ends while the message is up, so row 12 can still be read.
  screen.PushKeys({keys::kDel});
  EXPECT_THROW(category_editor::ChooseCategory(1),
               console::ScriptExhausted);  // the box waits for a key
  EXPECT_NE(screen.RowText(12).find("GRESKA!!! Direktorij nije prazan!!!"), std::string::npos);
  // The second run repeats the refusal with a key for the box, to show that the editor goes on in
  // the same category afterwards.
  screen.PushKeys({keys::kDel, keys::kSpace, keys::kCtrlEnter});  // Space closes the box
  EXPECT_EQ(category_editor::ChooseCategory(1), 1);
  EXPECT_EQ(dir.Read(".CSV"), before);
}

TEST_F(CategoryEditor, DelOnACategoryThatHoldsProgramsIsRefused) {
  GivenExample();
  // A program record filed under id 2 is what blocks the deletion; the count of 5 in the UTILITIES
  // record does not.
  records::ProgramRecord program;
  program.number = 1;
  program.category = 2;
  records::InsertProgramRecord(program);
  // Taken after the insertion, so that only a change made by the editor could show as a
  // difference.
  Bytes before = *dir.Read(".CSV");
  screen.PushKeys({keys::kDel});
  EXPECT_THROW(category_editor::ChooseCategory(2),
               console::ScriptExhausted);  // the box waits for a key
  EXPECT_NE(screen.RowText(12).find("GRESKA!!! U direktoriju ima programa!!!"), std::string::npos);
  screen.PushKeys({keys::kDel, keys::kSpace, keys::kCtrlEnter});
  EXPECT_EQ(category_editor::ChooseCategory(2), 2);
  EXPECT_EQ(dir.Read(".CSV"), before);
}

// The totals of the record count nothing: only programs filed under it hold a category.
TEST_F(CategoryEditor, DelOnAnEmptyCategoryDeletesItAfterTheQuestion) {
  GivenExample();
  Bytes before = *dir.Read(".CSV");
  screen.PushKeys({keys::kDel, keys::KeyForChar('n'), keys::kCtrlEnter});
  EXPECT_EQ(category_editor::ChooseCategory(2), 2);  // No keeps UTILITIES
  EXPECT_EQ(dir.Read(".CSV"), before);

  // This run stops at the question to read its text; as nothing has been answered, UTILITIES is
  // still there for the next run.
  screen.PushKeys({keys::kDel});
  EXPECT_THROW(category_editor::ChooseCategory(2), console::ScriptExhausted);
  EXPECT_NE(screen.RowText(12).find(
                "OPREZ!!! Da li si siguran da zelis obrisati ovaj direktorij? (D/N)?"),
            std::string::npos);
  screen.PushKeys({keys::kDel, keys::KeyForChar('d'), keys::kCtrlEnter});
  EXPECT_EQ(category_editor::ChooseCategory(2), 0);  // back at the top level
  EXPECT_EQ(
      dir.Read(".CSV"),
      CategoryFile({{0, 0, 0, 0, "<ROOT>"}, {0, 1, 3, 4096, "IGRE"}, {1, 3, 0, 0, "AKCIJA"}}));
  // Only IGRE is left at the top level, on row 4, so the row where UTILITIES stood must be blank.
  EXPECT_EQ(Name(5), std::string(32, ' '));
}

TEST_F(CategoryEditor, DelAtTheTopLevelDoesNothing) {
  GivenExample();
  Bytes before = *dir.Read(".CSV");
  // IGRE is highlighted here, but the open category is the root, which cannot be deleted.
  screen.PushKeys({keys::kDel, keys::kEsc});
  EXPECT_EQ(category_editor::ChooseCategory(0), -1);
  EXPECT_EQ(dir.Read(".CSV"), before);
}

// 25 categories A.. Y under the root: the list shows 19 rows from the top entry.
TEST_F(CategoryEditor, ScrollingKeysMoveTheSelectionAndTheTopRow) {
  std::vector<CategoryRecord> records{{0, 0, 0, 0, "<ROOT>"}};
  for (int i = 0; i < 25; ++i) {
    // One-letter names in rising order make the character in column 1 tell which entry a row
    // shows.
    records.push_back({0, static_cast<uint16_t>(i + 1), 0, 0, std::string(1, char('A' + i))});
  }
  Given(records);
  struct Case {
    const char* name;
    std::vector<keys::Code> keys;
    char topEntry;
    char selected;
  };
  // Counting from A as 0, End selects Y, entry 24, on the last of 19 rows, so the top is 24 - 18 =
  // 6, which is G. Nineteen times Down reaches T, entry 19, and scrolls by one row to B.
  for (const Case& c : {
           Case{"Down past the last row", std::vector<keys::Code>(19, keys::kDown), 'B', 'T'},
           Case{"Up at the first", {keys::kUp}, 'A', 'A'},
           Case{"PgDn", {keys::kPgDn}, 'A', 'S'},
           Case{"PgDn twice", {keys::kPgDn, keys::kPgDn}, 'G', 'Y'},
           Case{"End", {keys::kEnd}, 'G', 'Y'},
           Case{"End then PgUp", {keys::kEnd, keys::kPgUp}, 'G', 'G'},
           Case{"End then Up past the top", {keys::kEnd, keys::kPgUp, keys::kUp}, 'F', 'F'},
           Case{"End then Home", {keys::kEnd, keys::kHome}, 'A', 'A'},
       }) {
    for (keys::Code k : c.keys) screen.PushKey(k);
    screen.PushKey(keys::kEsc);
    category_editor::ChooseCategory(0);
    EXPECT_EQ(screen.CharAt(1, 4), c.topEntry) << c.name;
    // List rows start at 4: with B on top, T is 18 entries further and stands on row 22, the last
    // one.
    int row = 4 + (c.selected - c.topEntry);
    EXPECT_EQ(screen.CharAt(1, row), c.selected) << c.name;
    EXPECT_EQ(screen.AttrAt(1, row), kSelected) << c.name;
  }
}

}  // namespace
