#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "config/config.h"
#include "config_screen/config_screen.h"
#include "platform/dos/dos.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"
#include "text/text.h"

namespace {

using config::CatalogueConfig;
using testing_support::ScriptedScreen;
using testing_support::TempDrive;

class ConfigForm : public testing::Test {
 protected:
  void SetUp() override {
    drive_.MakeCurrent();
    config::Config() = {};
    config::ApplyFirstRunDefaults(config::Config());
    config::Config().PATH_KATALOGA = drive_.Dos();
  }
  void TearDown() override { config::Config() = {}; }
  std::string Saved() const { return drive_.Dos("DORVEX.CFG"); }
  std::string UserCopy() const { return drive_.Dos("CFGHOME\\DORVEX\\DORVEX.CFG"); }

  TempDrive drive_{'K'};
  testing_support::ScopedEnv configHome_{"XDG_CONFIG_HOME", drive_.Host("CFGHOME")};
  testing_support::ScopedEnv dataHome_{"XDG_DATA_HOME", drive_.Host("DATAHOME")};
  ScriptedScreen screen_;
};

// Every item is reached and changed: the texts typed, each code stepped once; F10 writes a
// file that reads back equal, field by field.
TEST_F(ConfigForm, EachItemChangedAndSavedReadsBackEqual) {
  std::vector<testing_support::Step> steps;
  const char* texts[] = {nullptr,     "K:\\TMP",   "KAT",       "K:\\A.EXE", "K:\\Z.EXE",
                         "K:\\U.EXE", "K:\\C.EXE", "K:\\L.COM", "K:\\R.EXE"};
  steps.push_back({"", {keys::kDown}});  // item 1 stays: the file must land there
  for (int item = 2; item <= 9; ++item) {
    steps.push_back({"", {keys::kEnter, keys::kUp}});  // Up empties the line
    steps.push_back({texts[item - 1], {keys::kEnter, keys::kDown}});
  }
  for (int item = 10; item <= 18; ++item) steps.push_back({"", {keys::kEnter, keys::kDown}});
  steps.push_back({"", {keys::kF10}});
  screen_.Script(steps);
  config_screen::ConfigurationScreen("");

  CatalogueConfig expected{drive_.Dos(),
                           "K:\\TMP",
                           "KAT",
                           "K:\\A.EXE",
                           "K:\\Z.EXE",
                           "K:\\U.EXE",
                           "K:\\C.EXE",
                           "K:\\L.COM",
                           "K:\\R.EXE",
                           2,
                           4,
                           4,
                           2,
                           1,
                           2,
                           2,
                           1,
                           10};
  EXPECT_EQ(config::Config(), expected);
  CatalogueConfig read;
  config::ReadConfigFile(Saved(), read);
  EXPECT_EQ(read, expected);
  EXPECT_EQ(drive_.Read(UserCopy()), drive_.Read(Saved()));  // the copy a start finds anywhere
}

TEST_F(ConfigForm, EscKeepsTheChangesAndWritesNothing) {
  screen_.Script({{"", {keys::kEnd, keys::kEnter, keys::kHome, keys::kEnter, keys::kUp}},
                  {"K:\\ELSE", {keys::kEnter, keys::kEsc}}});
  config_screen::ConfigurationScreen("");
  EXPECT_EQ(config::Config().SC_SAVER, 10);
  EXPECT_EQ(config::Config().PATH_KATALOGA, "K:\\ELSE");
  EXPECT_FALSE(dos::FileExists(Saved()));
}

// The current item in the highlight colours, the rows and key line as laid out.
TEST_F(ConfigForm, DrawsLabelsValuesAndTheCurrentItem) {
  config::Config().ATRIBUTI = 0;  // first-run value: no text of its own, shown empty
  screen_.Script({{"", {keys::kDown, keys::kDown, keys::kDown}}, {"", {keys::kEsc}}});
  config_screen::ConfigurationScreen("");
  EXPECT_EQ(screen_.Row(1, 1).substr(0, 28), " KONFIGURIRANJE KATALOGA... ");
  EXPECT_EQ(screen_.Row(1, 6).substr(0, 24), " IME_KATALOGA : POPIS   ");
  EXPECT_EQ(screen_.Row(1, 20).substr(0, 26), " MOD ISPISA     : 1 KOLONA");
  EXPECT_EQ(screen_.Row(1, 20).substr(39), " ATRIBUTI: " + std::string(30, ' '));
  EXPECT_EQ(screen_.Row(1, 21).substr(39, 25), " SC.SAVER: NAKON 5 MINUTA");
  EXPECT_EQ(screen_.AttrAt(17, 8), 0x6E);   // ARJ_PATH current
  EXPECT_EQ(screen_.AttrAt(17, 6), 0x70);   // black on light grey
  EXPECT_EQ(config::Config().ATRIBUTI, 0);  // shown, not changed
}

TEST_F(ConfigForm, SavingBesideTheFileReadAtStartSaysWhichOneCounts) {
  screen_.Script({{"", {keys::kF10}}, {"", {keys::kEsc}}});
  config_screen::ConfigurationScreen("C:\\DORVEX.CFG");
  EXPECT_TRUE(dos::FileExists(Saved()));
  ASSERT_EQ(screen_.Waits(), 2u);
  EXPECT_TRUE(screen_.Shows(1, "OPREZ!!!"));
  EXPECT_TRUE(screen_.Shows(1, Saved()));
  EXPECT_TRUE(screen_.Shows(1, "C:\\DORVEX.CFG"));
}

TEST_F(ConfigForm, SavingOverTheFileReadAtStartSaysNothing) {
  screen_.Script({{"", {keys::kF10}}});
  config_screen::ConfigurationScreen(drive_.Dos("dorvex.cfg"));
  EXPECT_TRUE(dos::FileExists(Saved()));
  EXPECT_EQ(screen_.Waits(), 1u);
}

// Read from the user's copy, which the save renews as well: nothing to warn of.
TEST_F(ConfigForm, SavingWhenTheUsersCopyWasReadSaysNothing) {
  screen_.Script({{"", {keys::kF10}}});
  config_screen::ConfigurationScreen(UserCopy());
  EXPECT_TRUE(dos::FileExists(Saved()));
  EXPECT_TRUE(dos::FileExists(UserCopy()));
  EXPECT_EQ(screen_.Waits(), 1u);
}

// The catalogue's file is saved; the copy that cannot be is named. Where the user has no
// settings directory at all, there is no copy to name.
TEST_F(ConfigForm, AUsersCopyThatCannotBeWrittenIsNamed) {
  drive_.Dir("CFGHOME\\dorvex\\DORVEX.CFG");  // a directory where the copy goes
  screen_.Script({{"", {keys::kF10}}, {"", {keys::kEsc}}});
  config_screen::ConfigurationScreen("");
  EXPECT_TRUE(dos::FileExists(Saved()));
  ASSERT_EQ(screen_.Waits(), 2u);
  EXPECT_TRUE(screen_.Shows(1, "OPREZ!!! Postavke nisu snimljene u " + UserCopy()));

  testing_support::ScopedEnv noHome("HOME", std::nullopt), noConfig("XDG_CONFIG_HOME", "");
  ScriptedScreen again;
  again.Script({{"", {keys::kF10}}});
  config_screen::ConfigurationScreen("");
  EXPECT_EQ(again.Waits(), 1u);
}

TEST_F(ConfigForm, ACatalogueDirectoryThatDoesNotExistIsShownAndKeptInMemory) {
  config::Config().PATH_KATALOGA = drive_.Dos("NOWHERE");
  screen_.Script({{"", {keys::kF10}}, {"", {keys::kEsc}}});
  config_screen::ConfigurationScreen("");
  ASSERT_EQ(screen_.Waits(), 2u);
  EXPECT_TRUE(screen_.Shows(1, "GRESKA!!! Unesen je nepostojeci path kataloga!!!"));
  EXPECT_EQ(config::Config().PATH_KATALOGA, drive_.Dos("NOWHERE"));
  EXPECT_FALSE(dos::FileExists(UserCopy()));  // nothing saved: not the copy either
}

// A catalogue path longer than the field: shown from its start, scrolled to the cursor
// while edited, saved and read back whole.
TEST_F(ConfigForm, ALongPathScrollsInItsFieldAndIsSavedWhole) {
  drive_.Dir("K:\\" + std::string(8, 'D'));
  std::string path = drive_.Dos();
  while (path.size() < 100) {
    path = text::WithBackslash(path) + std::string(8, 'D');
    drive_.Dir(path);
  }
  config::Config().PATH_KATALOGA = path;
  screen_.Script({{"", {keys::kEnter}}, {"", {keys::kEnter, keys::kF10}}});
  config_screen::ConfigurationScreen("");
  EXPECT_EQ(screen_.Row(0, 4).substr(16, 61), path.substr(0, 60) + " ");
  // Editing, the cursor at the end: the field shows the path's last 59 characters.
  EXPECT_EQ(screen_.Row(1, 4).substr(16, 60), path.substr(path.size() - 59) + " ");
  EXPECT_EQ(screen_.Row(1, 4).substr(76), "    ");
  CatalogueConfig read;
  config::ReadConfigFile(text::WithBackslash(path) + "DORVEX.CFG", read);
  EXPECT_EQ(read.PATH_KATALOGA, path);
}

// Codes from an older file or the first start: a code without a text of its own shows
// empty, and steps to the next choice above it.
TEST(ConfigCodes, UnknownValuesShowEmptyAndStepToTheNextChoice) {
  using C = CatalogueConfig;
  struct Case {
    uint8_t C::*member;
    uint8_t value;
    std::string text;
    uint8_t next;
  } cases[] = {
      {&C::SC_SAVER, 3, "", 5},
      {&C::SC_SAVER, 200, "", 0},
      {&C::SC_SAVER, 15, "NAKON 15 MINUTA", 0},
      {&C::MOD_ISPISA, 5, "", 6},
      {&C::MOD_ISPISA, 7, "1 KOLONA sa indeksom", 1},
      {&C::LABEL, 0, "", 1},
      {&C::LABELA, 5, "UVIJEK, BEZ PITANJA", 1},
      {&C::IME, 9, "", 1},
      {&C::ZAVI, 2, "SA EDITIRANJEM", 1},
      {&C::KOPIRANJE_OPISA, 1, "DA", 2},
      {&C::PODDIREKTORIJI, 2, "NE", 1},
      {&C::ATRIBUTI, 0, "", 1},
      {&C::ATRIBUTI, 1, "SAMO ARHIVE", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " from " + std::to_string(c.value));
    EXPECT_EQ(config_screen::CodeText(c.member, c.value), c.text);
    EXPECT_EQ(config_screen::NextCode(c.member, c.value), c.next);
  }
}

}  // namespace

namespace {

// The first start's form from a PATH with archivers and from one without: the host's
// programs are found as absolute DOS paths, a missing one leaves its field empty.
TEST(FirstRun, TheFormShowsTheArchiversFoundOnPath) {
  TempDrive drive{'K'};
  drive.Dir("K:\\BIN");
  drive.Dir("K:\\CUR");
  for (const char* name : {"arj", "unzip"}) {
    std::string program = drive.Host("K:\\BIN") + "/" + name;
    std::ofstream(program) << "#!/bin/sh\n";
    chmod(program.c_str(), 0755);
  }
  std::ofstream(drive.Host("K:\\BIN") + "/lha") << "not executable";
  drive.MakeCurrent();
  ASSERT_EQ(dos::ChangeDir("K:\\CUR"), dos::kOk);
  testing_support::ScopedEnv temp("TEMP", std::nullopt), tmp("TMP", std::nullopt),
      tmpdir("TMPDIR", drive.Host("K:\\CUR")), data("XDG_DATA_HOME", drive.Host("K:\\DATA"));
  for (bool withTools : {true, false}) {
    SCOPED_TRACE(withTools ? "with archivers" : "without");
    testing_support::ScopedEnv path("PATH",
                                    withTools ? drive.Host("K:\\BIN") : drive.Host("K:\\CUR"));
    ScriptedScreen screen;
    screen.Script({{"", {keys::kEsc}}, {"", {keys::kEsc}}});
    EXPECT_TRUE(config_screen::FirstRunSetup());
    EXPECT_EQ(screen.Row(0, 4).substr(0, 31), " PATH_KATALOGA: K:\\DATA\\DORVEX ");
    EXPECT_EQ(screen.Row(0, 8).substr(0, 28),
              withTools ? " ARJ_PATH     : K:\\BIN\\ARJ  " : " ARJ_PATH     :             ");
    EXPECT_EQ(config::Config().UNZIP_PATH, withTools ? "K:\\BIN\\UNZIP" : "");
    EXPECT_EQ(config::Config().LHA_PATH, "");
    EXPECT_EQ(config::Config().TMP_PATH, "K:\\CUR");       // TEMP unset: TMPDIR
    EXPECT_FALSE(dos::FileExists("K:\\CUR\\DORVEX.CFG"));  // Esc saved nothing
  }
  config::Config() = {};
}

}  // namespace
