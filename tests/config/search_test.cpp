/*
 * Checks where settings and programs are found: in an explicit directory list, through LoadConfig,
 * and by the defaults of a first run. Each test on the Search fixture lays out files on a
 * temporary drive C, runs one lookup and tells from the path in the result which place won. The
 * searches depend on the current directory and the environment, so SetUp enters C:\CUR and the
 * tests set PATH themselves where it matters. LoadConfig fills the one global record behind
 * config::Config(), which is why the fixture empties it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/config.h"
#include "config/example_config.h"
#include "platform/dos/dos.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace {

using testing_support::ExampleConfig;
using testing_support::ScopedEnv;
using testing_support::TempDrive;

std::string OneCode(const char* name) {
  return std::string(name) + "\r\n\r\nPOPIS\r\n\r\n\r\n\r\n\r\n\r\n\r\n1\r\n";
}

class Search : public testing::Test {
 protected:
  void SetUp() override {
    drive_.MakeCurrent();
    for (const char* dir : {"C:\\CUR", "C:\\P1", "C:\\P2", "C:\\UTIL"}) drive_.Dir(dir);
    // C:\CUR stays apart from P1, P2 and UTIL, so a hit in the current directory cannot be taken
    // for one from a list.
    ASSERT_EQ(dos::ChangeDir("C:\\CUR"), dos::kOk);
    config::Config() = {};
  }
  void TearDown() override { config::Config() = {}; }

  // PATH as the host has it: the host directories of the given DOS directories.
  std::string HostPathList(std::initializer_list<const char*> dirs) {
    std::string list;
    // The host separates PATH with colons, while the lists given to FindInSearchList use
    // semicolons. The colon goes before each directory but the first, so no empty entry arises.
    for (const char* dir : dirs) list += (list.empty() ? "" : ":") + drive_.Host(dir);
    return list;
  }

  // Must stay the first member: the initializers below call drive_.Host, and members are built in
  // order of declaration.
  TempDrive drive_{'C'};
  // The user's base directories on the drive, not yet made.
  ScopedEnv configHome_{"XDG_CONFIG_HOME", drive_.Host("CFGHOME")};
  ScopedEnv dataHome_{"XDG_DATA_HOME", drive_.Host("DATAHOME")};
};

TEST(JoinSearchDir, PutsABackslashOnlyWhereNeeded) {
  struct Case {
    const char *dir, *joined;
  };
  // "C:" alone means the current directory of the drive; a backslash added there would turn it
  // into the root.
  for (const Case& c :
       {Case{"C:\\UTIL", "C:\\UTIL\\ARJ.EXE"}, Case{"C:\\UTIL\\", "C:\\UTIL\\ARJ.EXE"},
        Case{"C:\\", "C:\\ARJ.EXE"}, Case{"C:", "C:ARJ.EXE"}}) {
    EXPECT_EQ(config::JoinSearchDir(c.dir, "ARJ.EXE"), c.joined) << c.dir;
  }
}

TEST_F(Search, FirstDirectoryOfTheListThatHoldsTheFileWins) {
  drive_.File("C:\\P2\\DORVEX.CFG", OneCode("P2"));
  EXPECT_EQ(config::FindInSearchList("DORVEX.CFG", "C:\\P1;C:\\P2"), "C:\\P2\\DORVEX.CFG");
  // Made after the file in P2, yet it wins: the order of the list decides, not the age of the
  // files.
  drive_.File("C:\\P1\\DORVEX.CFG", OneCode("P1"));
  EXPECT_EQ(config::FindInSearchList("DORVEX.CFG", "C:\\P1;C:\\P2"), "C:\\P1\\DORVEX.CFG");
  // Empty entries give no hit, and a list without the file gives an empty string.
  EXPECT_EQ(config::FindInSearchList("DORVEX.CFG", ";;C:\\UTIL;"), "");
}

TEST_F(Search, ADirectoryOfThatNameIsNoHit) {
  drive_.Dir("C:\\P1\\DORVEX.CFG");
  drive_.File("C:\\P2\\DORVEX.CFG", OneCode("P2"));
  EXPECT_EQ(config::FindInSearchList("DORVEX.CFG", "C:\\P1;C:\\P2"), "C:\\P2\\DORVEX.CFG");
}

TEST_F(Search, LoadConfigPrefersTheCurrentDirectoryToPath) {
  drive_.File("C:\\P1\\DORVEX.CFG", OneCode("C:\\FROMPATH"));
  drive_.File("C:\\CUR\\DORVEX.CFG", OneCode("C:\\FROMCUR"));
  ScopedEnv path("PATH", HostPathList({"C:\\P1"}));
  ASSERT_TRUE(config::LoadConfig());
  EXPECT_EQ(config::Config().PATH_KATALOGA, "C:\\FROMCUR");
  // The file ends after this code; the eight codes that would follow it are absent and the load
  // still succeeds.
  EXPECT_EQ(config::Config().MOD_ISPISA, 1);
}

TEST_F(Search, LoadConfigFallsBackToTheFirstPathDirectoryHoldingOne) {
  drive_.File("C:\\P2\\DORVEX.CFG", OneCode("C:\\FROMP2"));
  ScopedEnv path("PATH", HostPathList({"C:\\P1", "C:\\P2"}));
  ASSERT_TRUE(config::LoadConfig());
  EXPECT_EQ(config::Config().PATH_KATALOGA, "C:\\FROMP2");
}

// The copy every save leaves in the user's settings directory is looked for last, so that
// a start from any directory finds the settings.
TEST_F(Search, LoadConfigLooksInTheUsersSettingsDirectoryLast) {
  drive_.File("C:\\P1\\DORVEX.CFG", OneCode("C:\\FROMPATH"));
  ScopedEnv path("PATH", HostPathList({"C:\\P1"}));
  // Asked before the directory exists: the path comes from XDG_CONFIG_HOME, not from a file found
  // there.
  std::string copy = config::UserConfigCopy();
  EXPECT_EQ(copy, "C:\\CFGHOME\\DORVEX\\DORVEX.CFG");
  drive_.File("CFGHOME\\dorvex\\DORVEX.CFG", OneCode("C:\\FROMUSER"));
  ASSERT_TRUE(config::LoadConfig());
  EXPECT_EQ(config::Config().PATH_KATALOGA, "C:\\FROMPATH");
  // With the PATH hit gone, the same call must reach the user's copy.
  ASSERT_EQ(dos::Erase("C:\\P1\\DORVEX.CFG"), dos::kOk);
  ASSERT_TRUE(config::LoadConfig());
  EXPECT_EQ(config::Config().PATH_KATALOGA, "C:\\FROMUSER");
  EXPECT_EQ(config::LoadedConfigPath(), copy);
}

TEST_F(Search, LoadConfigWithoutAFileTurnsTheSaverOffAndLeavesTheRest) {
  ScopedEnv path("PATH", HostPathList({"C:\\P1"}));
  // Values set beforehand show what a failed load touches: the saver falls from 10 to 0, the name
  // stays.
  config::Config().IME_KATALOGA = "STARO";
  config::Config().SC_SAVER = 10;
  EXPECT_FALSE(config::LoadConfig());
  EXPECT_EQ(config::Config().SC_SAVER, 0);
  EXPECT_EQ(config::Config().IME_KATALOGA, "STARO");
}

TEST_F(Search, ProgramInTheCurrentDirectoryKeepsItsBareName) {
  drive_.File("C:\\CUR\\ARJ.EXE", "MZ");
  drive_.File("C:\\UTIL\\ARJ.EXE", "MZ");
  // The current directory is tried before the list, and a hit there comes back without a
  // directory.
  EXPECT_EQ(config::FindProgram("ARJ.EXE", "C:\\UTIL"), "ARJ.EXE");
  EXPECT_EQ(config::FindProgram("RAR.EXE", "C:\\UTIL"), "");
}

TEST_F(Search, ProgramAlongTheListGetsItsDirectory) {
  drive_.File("C:\\UTIL\\ARJ.EXE", "MZ");
  EXPECT_EQ(config::FindProgram("ARJ.EXE", "C:\\P1;C:\\UTIL"), "C:\\UTIL\\ARJ.EXE");
}

// The catalogue goes into the user's data directory, made on the way; where the user has
// none a drive reaches, into the current directory.
TEST_F(Search, FirstRunDefaultsTakeTheUsersDataDirectoryTempAndPath) {
  drive_.File("C:\\UTIL\\ARJ.EXE", "MZ");
  drive_.File("C:\\UTIL\\LHA.COM", "MZ");
  ScopedEnv path("PATH", HostPathList({"C:\\P1", "C:\\UTIL"}));
  ScopedEnv temp("TEMP", drive_.Host("C:\\P2"));
  config::CatalogueConfig c;
  config::ApplyFirstRunDefaults(c);

  config::CatalogueConfig expected = ExampleConfig();
  expected.PATH_KATALOGA = "C:\\DATAHOME\\DORVEX";
  expected.TMP_PATH = "C:\\P2";
  // Only ARJ.EXE and LHA.COM exist in C:\UTIL, so the other four archiver paths must come out
  // empty.
  expected.ZIP_PATH = expected.UNZIP_PATH = expected.ARC_PATH = expected.RAR_PATH = "";
  EXPECT_EQ(c, expected);
  EXPECT_TRUE(dos::DirExists("C:\\DATAHOME\\DORVEX"));

  // With HOME unset as well, no data directory can be derived from it, which leaves C:\CUR. The
  // record is reused, so the earlier catalogue path must be overwritten.
  ScopedEnv noData("XDG_DATA_HOME", "/not/on/the/drive"), noHome("HOME", std::nullopt);
  config::ApplyFirstRunDefaults(c);
  EXPECT_EQ(c.PATH_KATALOGA, "C:\\CUR");
}

TEST_F(Search, FirstRunDefaultsKeepDeepDirectoriesWhole) {
  std::string dir = "C:\\CUR";
  // Eight levels of 9 characters after the 6 of C:\CUR make 78, so a path cut at 60 characters
  // would fail the comparisons below.
  for (int i = 0; i < 8; ++i) {
    dir += "\\LONGNAME";
    drive_.Dir(dir);
  }
  ASSERT_EQ(dos::ChangeDir(dir), dos::kOk);
  ScopedEnv temp("TEMP", drive_.Host(dir));
  ScopedEnv data("XDG_DATA_HOME", drive_.Host(dir));
  config::CatalogueConfig c;
  config::ApplyFirstRunDefaults(c);
  ASSERT_GT(dir.size(), 60u);
  EXPECT_EQ(c.PATH_KATALOGA, dir + "\\DORVEX");
  EXPECT_EQ(c.TMP_PATH, dir);
}

}  // namespace
