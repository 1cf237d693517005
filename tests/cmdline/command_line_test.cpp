#include "cmdline/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "archives/archive_panel.h"
#include "config/config.h"
#include "platform/keys/keychar.h"
#include "screen/picker/recording_screen.h"
#include "shell/hooks.h"
#include "support/file_bytes.h"
#include "support/host_tools.h"
#include "support/named_image.h"
#include "support/shared_fixtures.h"
#include "support/temp_drive.h"

namespace {

using testing_support::FileBytes;
using testing_support::MediumKind;
using testing_support::NamedImage;
using testing_support::TempDrive;

constexpr keys::Code kProbe = keys::kAltF1;
constexpr keys::Code kAnyKey = 0x3920;  // the key after a command

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    savedConfig_ = config::Config();
    config::Config().MOD_ISPISA = 1;
    config::Config().SC_SAVER = 0;
    // The user's shell is the POSIX one whatever runs the tests.
    oldShell_ = std::getenv("SHELL") ? std::getenv("SHELL") : "";
    unsetenv("COMSPEC");
    setenv("SHELL", "/bin/sh", 1);
    dos::MapDrive('C', dos::DriveMapping{"/", std::nullopt, std::nullopt, 0});  // holds the shell
    cmdline::ConnectCommandLine(browser_.connections, history_);
    browser_.connections[browser::Command::kDiskInfo] = [this](browser::Browser& b, keys::Code) {
      snapshots_.push_back(b);
      row25_.push_back(screen_.RowText(25));
      cursor_.push_back(screen_.CursorX());
    };
    shell::InstallTimerHook();
  }
  void TearDown() override {
    shell::RemoveTimerHook();
    dos::UnmapDrive('C');
    if (!oldShell_.empty()) setenv("SHELL", oldShell_.c_str(), 1);
    config::Config() = savedConfig_;
  }

  void Run(std::initializer_list<keys::Code> keys, std::string_view below = "") {
    screen_.PushKeys(keys);
    screen_.PushKey(keys::kEsc);
    browser::RunBrowser(browser_, drive_.Dos(below));
  }
  // Archives open in the panel as the program opens them.
  void ConnectArchives() {
    browser_.connections.openArchiveEntry = [this](browser::Browser& b) {
      archives::EnterArchive(session_, b.panel);
    };
    browser_.connections.archiveEntryName = [this](const panel::PanelLine& line) {
      return archives::LevelName(session_, line);
    };
  }
  void Type(std::string_view text) {
    for (char c : text) screen_.PushKey(keys::KeyForChar(static_cast<uint8_t>(c)));
  }

  RecordingScreen screen_;
  TempDrive drive_{'T', std::string("PODACI")};
  browser::Browser browser_;
  archives::ArchiveSession session_;
  cmdline::LineState history_;
  std::vector<browser::Browser> snapshots_;
  std::vector<std::string> row25_;
  std::vector<int> cursor_;
  config::CatalogueConfig savedConfig_;
  std::string oldShell_;
};

TEST_F(CommandLine, EditingKeysOnRow25) {
  drive_.File("A.TXT");
  Type("dir");
  screen_.PushKeys({keys::kLeft, keys::kLeft});
  Type("X");
  screen_.PushKeys({keys::kHome});
  Type("@");
  screen_.PushKeys({keys::kEnd, keys::kBackspace, kProbe, keys::kHome, keys::kRight, keys::kDel,
                    kProbe, keys::kCtrlBackspace, kProbe});
  Run({});
  ASSERT_EQ(snapshots_.size(), 3u);
  EXPECT_EQ(snapshots_[0].input.commandText, "@dXi");
  EXPECT_EQ(row25_[0].substr(0, 9), "T:\\> @dXi");
  EXPECT_EQ(cursor_[0], 10);
  EXPECT_EQ(snapshots_[1].input.commandText, "@Xi");
  EXPECT_EQ(snapshots_[1].input.commandCursor, 1);
  EXPECT_EQ(cursor_[1], 7);
  EXPECT_EQ(snapshots_[2].input.commandText, "");
  EXPECT_EQ(row25_[2].find_first_not_of(' '), std::string::npos);
}

// History walks back and forth; a typed prefix recalls only the longer entries it begins.
TEST_F(CommandLine, HistoryWalkWithAndWithoutPrefix) {
  drive_.File("A.TXT");
  for (const char* c : {"echo one", "true", "echo two"}) {
    Type(c);
    screen_.PushKeys({keys::kEnter, kAnyKey});
  }
  screen_.PushKeys({keys::kCtrlLeft, kProbe, keys::kCtrlLeft, kProbe, keys::kCtrlRight, kProbe});
  screen_.PushKeys({keys::kCtrlBackspace});
  Type("EC");
  screen_.PushKeys({keys::kCtrlLeft, kProbe, keys::kCtrlLeft, kProbe, keys::kCtrlLeft, kProbe});
  Run({});
  ASSERT_EQ(snapshots_.size(), 6u);
  EXPECT_EQ(snapshots_[0].input.commandText, "echo two");
  EXPECT_EQ(snapshots_[1].input.commandText, "true");
  EXPECT_EQ(snapshots_[2].input.commandText, "echo two");
  EXPECT_EQ(snapshots_[3].input.commandText, "echo two");
  EXPECT_EQ(snapshots_[4].input.commandText, "echo one");
  EXPECT_EQ(snapshots_[5].input.commandText, "echo one");  // none earlier
  EXPECT_EQ(snapshots_[5].input.commandCursor, 8);
}

TEST_F(CommandLine, HistoryKeepsTheLast21) {
  drive_.File("A.TXT");
  for (int i = 1; i <= 22; ++i) {
    Type(": " + std::to_string(i));
    screen_.PushKeys({keys::kEnter, kAnyKey});
  }
  Run({kProbe});
  ASSERT_EQ(snapshots_[0].commandHistory.size(), 21u);
  EXPECT_EQ(snapshots_[0].commandHistory.front(), ": 2");
  EXPECT_EQ(snapshots_[0].commandHistory.back(), ": 22");
}

// Shift+Tab inserts the host's own name, quoted for the shell, and the command then
// finds the file by it.
TEST_F(CommandLine, EntryNameWithBlanksAndQuotesReachesTheCommand) {
  std::ofstream(drive_.Host("it's a file.txt")) << "inside\n";
  Type("cat ");
  screen_.PushKeys({keys::kShiftTab, kProbe});
  Type(" > out.txt");
  screen_.PushKeys({keys::kEnter, kAnyKey, kProbe});
  Run({});
  ASSERT_EQ(snapshots_.size(), 2u);
  EXPECT_EQ(snapshots_[0].input.commandText, "cat 'it'\\''s a file.txt'");
  EXPECT_EQ(FileBytes(drive_.Host("out.txt")), "inside\n");
  bool listed = false;
  for (const auto& line : snapshots_[1].panel.lines) listed |= panel::EntryName(line) == "OUT.TXT";
  EXPECT_TRUE(listed);
  // The prompt goes below the command's output on its own screen; the program's cells
  // stay as they were, to come back whole after the key.
  EXPECT_EQ(screen_.StreamText(), "\r\n Pretisni bilo koju tipku za povratak u SHELL... \r\n");
  ASSERT_FALSE(screen_.frames.empty());
  EXPECT_NE(screen_.frames[0][0].find("(F1-Help)"), std::string::npos);
}

// A name that begins with "-" is inserted as ./-rf.txt by Shift+Tab and by Tab, so that
// the command reads the file instead of taking options from it; behind a path it needs
// no "./".
TEST_F(CommandLine, NameBeginningWithADashIsNoOption) {
  std::ofstream(drive_.Host("-rf.txt")) << "dash\n";
  drive_.Dir("SUB");
  drive_.File("SUB/-IN.TXT");
  Type("cat ");
  screen_.PushKeys({keys::kDown, keys::kShiftTab, kProbe});
  Type(" > out.txt");
  screen_.PushKeys({keys::kEnter, kAnyKey});
  Type("ls -r");
  screen_.PushKeys({keys::kTab, kProbe, keys::kCtrlBackspace});
  Type("ls SUB/-");
  screen_.PushKeys({keys::kTab, kProbe});
  Run({});
  ASSERT_EQ(snapshots_.size(), 3u);
  EXPECT_EQ(snapshots_[0].input.commandText, "cat ./-rf.txt");
  EXPECT_EQ(FileBytes(drive_.Host("out.txt")), "dash\n");
  EXPECT_EQ(snapshots_[1].input.commandText, "ls ./-rf.txt");
  EXPECT_EQ(snapshots_[2].input.commandText, "ls SUB/-IN.TXT");
}

// Inside an archive Shift+Tab inserts the member's whole name through the same quoting: a
// member named $(touch X) is text to the command, never a command of its own.
TEST_F(CommandLine, MemberNamesInsideAnArchiveAreQuotedWhole) {
  if (!testing_support::HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  drive_.Dir("SRC");
  for (const char* name : {"$(touch X)", "longmembername.text", "-dash.txt"}) {
    std::ofstream(drive_.Host(std::string("SRC/") + name)) << name;
  }
  testing_support::Run("cd '" + drive_.Host("SRC") +
                       "' && zip -q ../PACK.ZIP '$(touch X)' longmembername.text -- -dash.txt && "
                       "cd .. && rm -r SRC");
  ConnectArchives();
  screen_.PushKeys({keys::kEnter});
  Type("echo");
  for (int member = 0; member < 3; ++member) {
    Type(" ");
    screen_.PushKeys({keys::kDown, keys::kShiftTab});
  }
  screen_.PushKeys({kProbe});
  Type(" > out.txt");
  screen_.PushKeys({keys::kEnter, kAnyKey});
  Run({});
  ASSERT_EQ(snapshots_.size(), 1u);
  EXPECT_EQ(snapshots_[0].input.commandText, "echo '$(touch X)' longmembername.text ./-dash.txt");
  EXPECT_EQ(FileBytes(drive_.Host("out.txt")), "$(touch X) longmembername.text ./-dash.txt\n");
  EXPECT_FALSE(std::filesystem::exists(drive_.Host("X")));
}

// RAR 1.4 lines hold the name unsplit, so that its 8.3 field has INNER.TX of INNER.TXT:
// the whole name is inserted.
TEST_F(CommandLine, Rar14MemberNamesAreInsertedWhole) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(rar, "archives/oldrar/WITHDIR.RAR");
  std::filesystem::copy_file(rar, drive_.Host("WITHDIR.RAR"));
  ConnectArchives();
  screen_.PushKeys({keys::kEnter, keys::kDown, keys::kShiftTab, kProbe});
  Run({});
  ASSERT_EQ(snapshots_.size(), 1u);
  EXPECT_EQ(snapshots_[0].input.commandText, "INNER.TXT");
}

// Tab cycles through the entries the word begins, as host names quoted for the shell,
// then beeps and gives the text back; a path before the word stays as typed.
TEST_F(CommandLine, TabCompletesHostNamesAndCycles) {
  drive_.File("COMMAND.COM");
  drive_.Dir("CONF");
  std::ofstream(drive_.Host("c'est la vie.txt")) << "x";
  drive_.File("OTHER.TXT");
  drive_.File("CONF\\GAME.EXE");
  Type("ls c");
  screen_.PushKeys(
      {keys::kTab, kProbe, keys::kTab, kProbe, keys::kTab, kProbe, keys::kTab, kProbe});
  Type("X");
  screen_.PushKeys({keys::kCtrlBackspace});
  Type("ls CONF/G");
  screen_.PushKeys({keys::kTab, kProbe});
  Run({});
  ASSERT_EQ(snapshots_.size(), 5u);
  std::set<std::string> cycled;
  for (int i = 0; i < 3; ++i) {
    cycled.insert(snapshots_[i].input.commandText);
    EXPECT_EQ(snapshots_[i].input.commandCursor, snapshots_[i].input.commandText.size());
  }
  EXPECT_EQ(cycled,
            (std::set<std::string>{"ls COMMAND.COM", "ls CONF/", "ls 'c'\\''est la vie.txt'"}));
  EXPECT_EQ(snapshots_[3].input.commandText, "ls c");
  EXPECT_EQ(screen_.Tones().size(), 1u);
  EXPECT_EQ(screen_.Tones()[0].hz, 220);
  EXPECT_EQ(snapshots_[4].input.commandText, "ls CONF/GAME.EXE");
}

TEST_F(CommandLine, PanelFollowsCdAndStaysAfterAFailure) {
  drive_.Dir("SUB");
  drive_.File("SUB\\IN.TXT");
  Type("cd SUB");
  screen_.PushKeys({keys::kEnter, kAnyKey, kProbe});
  Type("cd nowhere; exit 3");
  screen_.PushKeys({keys::kEnter, kAnyKey, kProbe});
  Type("cd .. && rmdir SUB/IN.TXT SUB 2>/dev/null; rm SUB/IN.TXT && rmdir SUB");
  screen_.PushKeys({keys::kEnter, kAnyKey, kProbe});
  Run({});
  ASSERT_EQ(snapshots_.size(), 3u);
  EXPECT_EQ(snapshots_[2].panel.panelDirectory, drive_.Dos());
  EXPECT_FALSE(std::filesystem::exists(drive_.Host("SUB")));
  EXPECT_EQ(snapshots_[0].panel.panelDirectory, drive_.Dos("SUB"));
  EXPECT_EQ(snapshots_[1].panel.panelDirectory, drive_.Dos("SUB"));
  EXPECT_EQ(snapshots_[1].input.commandText, "");
}

// A command that removes the panel's directory and ends in it leaves nowhere to follow:
// a message; the browser then reads what it can.
TEST_F(CommandLine, DirectoryRemovedByTheCommand) {
  drive_.Dir("GONE");
  drive_.File("GONE\\X.TXT");
  Type("rm X.TXT && rmdir ../GONE");
  screen_.PushKeys({keys::kEnter, kAnyKey, kProbe});
  Run({}, "GONE");
  EXPECT_FALSE(std::filesystem::exists(drive_.Host("GONE")));
  EXPECT_TRUE(screen_.Showed("GRESKA!!! Ne mogu uci u direktorij!"));
}

// The host has no directory inside an image: a command typed on an image drive runs in
// the start directory, and the panel stays on the image whatever the command's cd.
TEST_F(CommandLine, OnAnImageDriveTheCommandRunsInTheStartDirectory) {
  if (!testing_support::HaveTool("xorriso")) GTEST_SKIP() << "xorriso is not installed";
  NamedImage cd(MediumKind::kIsoImage, 'F', "Read Me.text", "cd\n");
  std::string start = dos::CurrentDir();
  Type("pwd -P > " + drive_.Host("where.txt") + "; cd /");
  screen_.PushKeys({keys::kEnter, kAnyKey, keys::kEsc});
  browser::RunBrowser(browser_, "F:\\");
  std::error_code ignored;
  EXPECT_EQ(FileBytes(drive_.Host("where.txt")),
            std::filesystem::canonical(dos::HostPath(start), ignored).string() + "\n");
  EXPECT_EQ(browser_.panel.panelDirectory, "F:\\");
  EXPECT_EQ(screen_.RowText(25).rfind("Naredba je pokrenuta u " + start + " ", 0), 0u)
      << screen_.RowText(25);
  EXPECT_EQ(dos::CurrentDir(), start);
}

// Shift+Tab on a file of an image inserts the path of its copy, quoted; the command reads
// and changes the copy, and after "D" the image holds the change.
TEST_F(CommandLine, ShiftTabOnAnImageFileInsertsACopyThatGoesBack) {
  for (const char* tool : {"mkfs.fat", "mcopy", "fsck.fat"}) {
    if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  drive_.Dir("TMP");
  config::Config().TMP_PATH = drive_.Dos("TMP");
  NamedImage disk(MediumKind::kFatImage, 'F', "it's long.text", "on disk\n");
  Type("f=");
  screen_.PushKeys({keys::kShiftTab, kProbe});
  Type("; cat \"$f\" > " + drive_.Host("out.txt") + "; echo more >> \"$f\"");
  screen_.PushKeys({keys::kEnter, kAnyKey, keys::KeyForChar('d'), kProbe, keys::kEsc});
  browser::RunBrowser(browser_, "F:\\");
  ASSERT_EQ(snapshots_.size(), 2u);
  const std::string& text = snapshots_[0].input.commandText;
  EXPECT_EQ(text.rfind("f='" + drive_.Host("TMP") + "/", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.rfind('/')), "/it'\\''s long.text'");
  EXPECT_EQ(FileBytes(drive_.Host("out.txt")), "on disk\n");
  EXPECT_TRUE(screen_.Showed("Datoteka je promijenjena. Da je vratim na disk? (D/N)"));
  EXPECT_EQ(disk.Bytes(), "on disk\nmore\n");
  EXPECT_TRUE(std::filesystem::is_empty(drive_.Host("TMP")));
  EXPECT_TRUE(disk.UnmappedImageClean());
}

}  // namespace
