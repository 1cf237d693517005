/*
 * Runs the extension table editor on a temporary drive and compares the bytes of the table file
 * afterwards. A script step is text to type followed by keys, and one wait is recorded per step,
 * so Shows(n, ...) looks at the screen just before step n, counted from 0. The fixture points the
 * global configuration at the drive, which is how the editor finds the same file that Path()
 * names.
 */
#include <gtest/gtest.h>

#include "config/config.h"
#include "hotkeys/hotkeys.h"
#include "hotkeys/table/ext_table.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

using testing_support::ScriptedScreen;
using testing_support::TempDrive;

class ExtensionEditor : public testing::Test {
 protected:
  void SetUp() override { cfg::Config().PATH_KATALOGA = drive_.Dos(); }
  // The configuration is shared by the whole process, so it is reset before the next test can pick
  // up this drive's path.
  void TearDown() override { cfg::Config() = {}; }
  std::string Path() const { return drive_.Dos("DORVEX.EXT"); }
  // The "(none)" keeps a file that was never written apart from one written empty.
  std::string Bytes() const { return dos::FileExists(Path()) ? drive_.Read(Path()) : "(none)"; }

  TempDrive drive_{'K'};
  ScriptedScreen screen_;
};

TEST_F(ExtensionEditor, InsCreatesAnEntryAtTheEndAndSavesOnYes) {
  ext::WriteExtensionTable(Path(), {"EXE  : run"});
  screen_.Script({{"", {key::kIns}},
                  {"txt", {key::kEnter}},
                  {"cat", {key::kEnter}},
                  {"", {key::kEsc}},
                  {"d", {}}});
  ext::EditExtensionTable();
  EXPECT_EQ(Bytes(), "EXE  : run\r\nTXT  : cat\r\n");
  EXPECT_TRUE(screen_.Shows(2, "(TXT ): "));
  EXPECT_TRUE(screen_.Shows(4, "Da li da snimim promjene? (D/N):"));
}

TEST_F(ExtensionEditor, EnterChangesALineInItsPlaceAndNoKeepsTheFile) {
  ext::WriteExtensionTable(Path(), {"EXE  : run", "TXT  : cat"});
  screen_.Script({{"", {key::kEnter}},
                  {"", {key::kEnter}},  // the key as it was
                  {"", {key::kUp}},     // the command emptied, then typed anew
                  {"Run -x", {key::kEnter}},
                  {"", {key::kEsc}},
                  {"n", {}}});
  ext::EditExtensionTable();
  EXPECT_TRUE(screen_.Shows(1, "Unesi ekstenziju/tipku (F3..F8,aF3..aF8): EXE"));
  EXPECT_TRUE(screen_.Shows(2, "(EXE ): run"));
  // The answer "n" drops the edited command, so the second session below starts from the same two
  // lines.
  EXPECT_EQ(Bytes(), "EXE  : run\r\nTXT  : cat\r\n");
  screen_.Script({{"", {key::kDown, key::kEnter}},
                  {"", {key::kEnter}},
                  {"", {key::kUp}},
                  {"Less", {key::kEnter}},
                  {"", {key::kEsc}},
                  {"D", {}}});
  ext::EditExtensionTable();
  EXPECT_EQ(Bytes(), "EXE  : run\r\nTXT  : Less\r\n");
}

TEST_F(ExtensionEditor, DeletingTheOnlyEntryAndSavingWritesAnEmptyFile) {
  ext::WriteExtensionTable(Path(), {"EXE  : run"});
  // The first "d" confirms the deletion and the Esc after it leaves the list; the second "d"
  // answers the question about saving.
  screen_.Script({{"", {key::kDel}}, {"d", {key::kEsc}}, {"d", {}}});
  ext::EditExtensionTable();
  EXPECT_EQ(Bytes(), "");
}

// Esc in a prompt or Del on the empty row changes nothing: Esc then asks nothing.
TEST_F(ExtensionEditor, NothingChangedWritesAndAsksNothing) {
  // With no entries the empty row is the only one, so Del asks nothing and the "d" after it
  // reaches the list, where it has no effect. A save question would have needed a fifth wait.
  screen_.Script({{"", {key::kIns}}, {"abc", {key::kEsc}}, {"", {key::kDel}}, {"d", {key::kEsc}}});
  ext::EditExtensionTable();
  EXPECT_EQ(screen_.Waits(), 4u);
  EXPECT_EQ(Bytes(), "(none)");
}

TEST_F(ExtensionEditor, EndOnThirtyLinesSelectsTheEmptyRowWhereEnterCreates) {
  ext::ExtensionTable table;
  for (int i = 1; i <= 30; ++i) table.push_back(ext::ExtensionLine("E" + std::to_string(i), "c"));
  ext::WriteExtensionTable(Path(), table);
  // Thirty entries and the empty row make 31 lines, and rows 2 to 24 hold 23 of them, so End puts
  // the top at 31 - 22 = 9. Esc in the prompt cancels the new entry, which lets the last Esc leave
  // without a question.
  screen_.Script({{"", {key::kEnd}}, {"", {key::kEnter}}, {"new", {key::kEsc}}, {"", {key::kEsc}}});
  ext::EditExtensionTable();
  EXPECT_EQ(screen_.Row(1, 2).substr(0, 10), "E9   : c  ");  // top on line 9
  EXPECT_EQ(screen_.Row(1, 23).substr(0, 10), "E30  : c  ");
  EXPECT_EQ(screen_.AttrAt(1, 24), 0x6E);  // the empty row 31 selected
  EXPECT_EQ(screen_.AttrAt(1, 23), 0x07);
  EXPECT_TRUE(screen_.Shows(2, "Unesi ekstenziju/tipku"));  // Enter on row 31 creates
}

TEST_F(ExtensionEditor, KeyPromptTakesFourCharacters) {
  // Characters past the fourth are dropped while typing, so "abcdef" is stored as ABCD.
  screen_.Script({{"", {key::kIns}},
                  {"abcdef", {key::kEnter}},
                  {"x", {key::kEnter}},
                  {"", {key::kEsc}},
                  {"d", {}}});
  ext::EditExtensionTable();
  EXPECT_EQ(Bytes(), "ABCD : x\r\n");
}

}  // namespace
