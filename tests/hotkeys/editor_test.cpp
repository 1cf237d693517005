/*
 * Runs the extension table editor from scripted input and compares the file it leaves, byte for
 * byte. Each script step answers one wait of the editor, with the text to type first and then the
 * keys; Shows, Row and AttrAt look at the screen as it was at a given wait, counted from 0. The
 * usual path is the list, the key prompt, the command prompt, the list again and, if something
 * changed, the question whether to save.
 */
#include <gtest/gtest.h>

#include "config/config.h"
#include "hotkey_table/ext_table.h"
#include "hotkeys/hotkeys.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

using testing_support::ScriptedScreen;
using testing_support::TempDrive;

class ExtensionEditor : public testing::Test {
 protected:
  // The editor finds its file through the configuration, so the catalogue directory must point at
  // the temporary drive before EditExtensionTable runs.
  void SetUp() override { config::Config().PATH_KATALOGA = drive_.Dos(); }
  void TearDown() override { config::Config() = {}; }
  std::string Path() const { return drive_.Dos("DORVEX.EXT"); }
  // "(none)" keeps a file that was never written apart from one written empty, which reads as "".
  std::string Bytes() const { return dos::FileExists(Path()) ? drive_.Read(Path()) : "(none)"; }

  TempDrive drive_{'K'};
  ScriptedScreen screen_;
};

TEST_F(ExtensionEditor, InsCreatesAnEntryAtTheEndAndSavesOnYes) {
  hotkey_table::WriteExtensionTable(Path(), {"EXE  : run"});
  screen_.Script({{"", {keys::kIns}},
                  {"txt", {keys::kEnter}},
                  {"cat", {keys::kEnter}},
                  {"", {keys::kEsc}},
                  {"d", {}}});
  hotkeys::EditExtensionTable();
  EXPECT_EQ(Bytes(), "EXE  : run\r\nTXT  : cat\r\n");
  // Wait 2 is the command prompt: it already shows the key in upper case and padded to four,
  // though "txt" was typed.
  EXPECT_TRUE(screen_.Shows(2, "(TXT ): "));
  EXPECT_TRUE(screen_.Shows(4, "Da li da snimim promjene? (D/N):"));
}

TEST_F(ExtensionEditor, EnterChangesALineInItsPlaceAndNoKeepsTheFile) {
  hotkey_table::WriteExtensionTable(Path(), {"EXE  : run", "TXT  : cat"});
  screen_.Script({{"", {keys::kEnter}},
                  {"", {keys::kEnter}},  // the key as it was
                  {"", {keys::kUp}},     // the command emptied, then typed anew
                  {"Run -x", {keys::kEnter}},
                  {"", {keys::kEsc}},
                  {"n", {}}});
  hotkeys::EditExtensionTable();
  // Both prompts open with the old values, so Enter alone keeps the key.
  EXPECT_TRUE(screen_.Shows(1, "Unesi ekstenziju/tipku (F3..F8,aF3..aF8): EXE"));
  EXPECT_TRUE(screen_.Shows(2, "(EXE ): run"));
  EXPECT_EQ(Bytes(), "EXE  : run\r\nTXT  : cat\r\n");
  // The file still holds the old lines after the "n", so the second run starts from the same table
  // and changes its second line. The command keeps its case, "Less".
  screen_.Script({{"", {keys::kDown, keys::kEnter}},
                  {"", {keys::kEnter}},
                  {"", {keys::kUp}},
                  {"Less", {keys::kEnter}},
                  {"", {keys::kEsc}},
                  {"D", {}}});
  hotkeys::EditExtensionTable();
  EXPECT_EQ(Bytes(), "EXE  : run\r\nTXT  : Less\r\n");
}

TEST_F(ExtensionEditor, DeletingTheOnlyEntryAndSavingWritesAnEmptyFile) {
  hotkey_table::WriteExtensionTable(Path(), {"EXE  : run"});
  // The first "d" confirms the deletion and the Esc leaves the list; the last "d" answers the
  // question about saving.
  screen_.Script({{"", {keys::kDel}}, {"d", {keys::kEsc}}, {"d", {}}});
  hotkeys::EditExtensionTable();
  EXPECT_EQ(Bytes(), "");
}

// Esc in a prompt or Del on the empty row changes nothing: Esc then asks nothing.
TEST_F(ExtensionEditor, NothingChangedWritesAndAsksNothing) {
  screen_.Script(
      {{"", {keys::kIns}}, {"abc", {keys::kEsc}}, {"", {keys::kDel}}, {"d", {keys::kEsc}}});
  hotkeys::EditExtensionTable();
  // Four steps, four waits: a question about saving would have been a fifth.
  EXPECT_EQ(screen_.Waits(), 4u);
  EXPECT_EQ(Bytes(), "(none)");
}

TEST_F(ExtensionEditor, EndOnThirtyLinesSelectsTheEmptyRowWhereEnterCreates) {
  hotkey_table::ExtensionTable table;
  for (int i = 1; i <= 30; ++i)
    table.push_back(hotkey_table::ExtensionLine("E" + std::to_string(i), "c"));
  hotkey_table::WriteExtensionTable(Path(), table);
  screen_.Script(
      {{"", {keys::kEnd}}, {"", {keys::kEnter}}, {"new", {keys::kEsc}}, {"", {keys::kEsc}}});
  hotkeys::EditExtensionTable();
  EXPECT_EQ(screen_.Row(1, 2).substr(0, 10), "E9   : c  ");  // top on line 9
  EXPECT_EQ(screen_.Row(1, 23).substr(0, 10), "E30  : c  ");
  EXPECT_EQ(screen_.AttrAt(1, 24), 0x6E);  // the empty row 31 selected
  EXPECT_EQ(screen_.AttrAt(1, 23), 0x07);
  EXPECT_TRUE(screen_.Shows(2, "Unesi ekstenziju/tipku"));  // Enter on row 31 creates
}

TEST_F(ExtensionEditor, KeyPromptTakesFourCharacters) {
  screen_.Script({{"", {keys::kIns}},
                  {"abcdef", {keys::kEnter}},
                  {"x", {keys::kEnter}},
                  {"", {keys::kEsc}},
                  {"d", {}}});
  hotkeys::EditExtensionTable();
  // The fifth and sixth characters typed are dropped and the first four are kept, in upper case.
  EXPECT_EQ(Bytes(), "ABCD : x\r\n");
}

}  // namespace
