#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "config/config.h"
#include "hotkey_table/ext_table.h"
#include "hotkeys/hotkeys.h"
#include "platform/dos/dos.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::ScriptedScreen;
using testing_support::TempDrive;

// A drive with DORVEX.EXT at its root and a program "recargs" on PATH that writes its
// arguments, one a line, after their count.
class FileAction : public testing::Test {
 protected:
  void SetUp() override {
    config::Config().PATH_KATALOGA = drive_.Dos();
    drive_.Dir("K:\\BIN");
    const std::string program = drive_.Host("K:\\BIN") + "/recargs";
    std::ofstream(program) << "#!/bin/sh\necho $# > \"$RECORD\"\n"
                              "for a; do echo \"$a\"; done >> \"$RECORD\"\n";
    chmod(program.c_str(), 0755);
  }
  void TearDown() override { config::Config() = {}; }
  std::string Recorded() const {
    std::ifstream in(record_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDrive drive_{'K'};
  ScopedEnv path_{"PATH", drive_.Host("K:\\BIN") + ":/usr/bin:/bin"};
  std::string record_ = drive_.Host("K:\\") + "/record";
  ScopedEnv record_env_{"RECORD", record_};
  ScriptedScreen screen_;
};

// A host name with blanks, quotes, a command substitution and a leading "-" reaches the
// command as that one argument, whatever the shell would have made of it.
TEST_F(FileAction, TheFileReachesTheCommandAsExactlyOneArgument) {
  const std::string host = "-n a 'b' \"c\" $(touch pwned) `id`.txt";
  std::ofstream(drive_.Host("K:\\") + host) << "x";
  std::string dos = dos::DosPathOf(drive_.Host("K:\\") + host);
  ASSERT_FALSE(dos.empty());
  size_t slash = dos.rfind('\\');
  hotkey_table::WriteExtensionTable(hotkey_table::ExtensionTablePath(), {"F3   : recargs"});
  hotkeys::FileAction("F3", dos.substr(slash + 1), dos.substr(0, slash));
  EXPECT_EQ(Recorded(), "1\n" + drive_.Host("K:\\") + host + "\n");
  EXPECT_FALSE(std::ifstream(drive_.Host("K:\\") + "/pwned").good());
  EXPECT_EQ(screen_.Waits(), 0u);
}

// Enter hands over the extension and the base name; an upper-case command of an old table
// runs in lower case.
TEST_F(FileAction, EnterFindsTheEntryOfTheExtensionAndRunsOldUpperCaseCommands) {
  drive_.File("K:\\README.TXT", "text");
  hotkey_table::WriteExtensionTable(hotkey_table::ExtensionTablePath(), {"TXT  : RECARGS"});
  hotkeys::FileAction("TXT", "README", "K:\\");
  std::string expected = drive_.Host("K:\\README.TXT");
  EXPECT_EQ(Recorded(), "1\n" + expected + "\n");
}

TEST_F(FileAction, NoEntryOrACommandThatDoesNotStartIsShown) {
  hotkey_table::WriteExtensionTable(hotkey_table::ExtensionTablePath(),
                                    {"F4   : nosuchprogram-xyz"});
  screen_.Script({{"", {keys::kEsc}}, {"", {keys::kEsc}}});
  hotkeys::FileAction("F3", "A.TXT", "K:\\");
  hotkeys::FileAction("F4", "A.TXT", "K:\\");
  ASSERT_EQ(screen_.Waits(), 2u);
  EXPECT_TRUE(screen_.Shows(0, "OPREZ!!! Nema naredbe za F3"));
  EXPECT_TRUE(screen_.Shows(1, "izlazni kod 127"));
  EXPECT_FALSE(std::ifstream(record_).good());
}

// Alt+F3 on an empty list: the command runs with an empty argument.
TEST_F(FileAction, AnEmptyNameIsAnEmptyArgument) {
  hotkey_table::WriteExtensionTable(hotkey_table::ExtensionTablePath(), {"AF3  : recargs"});
  hotkeys::FileAction("AF3", "", "K:\\");
  EXPECT_EQ(Recorded(), "1\n\n");
}

}  // namespace
