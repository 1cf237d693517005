#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/config.h"
#include "hotkey_table/ext_table.h"
#include "hotkeys/hotkeys.h"
#include "platform/dos/dos.h"
#include "support/named_image.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

using testing_support::MediumKind;
using testing_support::NamedImage;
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
  std::string Recorded() const { return Bytes(record_); }
  static std::string Bytes(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDrive drive_{'K'};
  ScopedEnv path_{"PATH", drive_.Host("K:\\BIN") + ":/usr/bin:/bin:/usr/sbin:/sbin"};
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

// The command's pause: the child's screen stays until a key only when the command failed
// and wrote something there.
TEST_F(FileAction, AFailingCommandThatWroteKeepsItsScreenUntilAKey) {
  hotkey_table::WriteExtensionTable(hotkey_table::ExtensionTablePath(),
                                    {"F3   : true", "F4   : false"});
  drive_.File("K:\\A.TXT");
  const std::string prompt = "\r\n Pretisni bilo koju tipku za povratak u SHELL... \r\n";
  struct Case {
    const char* key;
    bool wrote;
    size_t waits;
  };
  for (Case c : {Case{"F3", true, 0}, Case{"F4", false, 0}, Case{"F4", true, 1}}) {
    SCOPED_TRACE(std::string(c.key) + (c.wrote ? " wrote" : " silent"));
    ScriptedScreen screen;
    screen.childWrote = c.wrote;
    screen.Script({{"", {keys::kEnter}}});
    hotkeys::FileAction(c.key, "A.TXT", "K:\\");
    EXPECT_EQ(screen.Waits(), c.waits);
    EXPECT_EQ(screen.StreamText(), c.waits ? prompt : "");
  }
}

// A file of an image or CD drive reaches the command as a copy below TMP_PATH, under its
// real name, with its bytes; "$1" in the command stands where the file goes.
class ImageFileAction : public FileAction, public testing::WithParamInterface<MediumKind> {
 protected:
  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "mcopy", "fsck.fat", "xorriso"}) {
      if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    FileAction::SetUp();
    drive_.Dir("K:\\TMP");
    config::Config().TMP_PATH = "K:\\TMP";
    image_ = std::make_unique<NamedImage>(GetParam(), 'F', "Long Name.text", "disk bytes\n");
    hotkey_table::WriteExtensionTable(
        hotkey_table::ExtensionTablePath(),
        {"F4   : cp -- \"$1\" \"$RECORD.bytes\" && echo \"$1\" > \"$RECORD\"",
         "F5   : echo more >> \"$1\"", "F6   : chmod u+w \"$1\" && echo more >> \"$1\""});
  }
  bool TmpEmpty() const { return std::filesystem::is_empty(drive_.Host("K:\\TMP")); }

  std::unique_ptr<NamedImage> image_;
};

TEST_P(ImageFileAction, TheCommandGetsACopyUnderTheRealName) {
  hotkeys::FileAction("F4", image_->DosName(), "F:\\");
  std::string recorded = Recorded();
  ASSERT_FALSE(recorded.empty());
  std::filesystem::path copy = recorded.substr(0, recorded.size() - 1);
  EXPECT_EQ(copy.filename(), "Long Name.text");
  EXPECT_EQ(copy.parent_path().parent_path(), drive_.Host("K:\\TMP")) << recorded;
  EXPECT_EQ(Bytes(record_ + ".bytes"), "disk bytes\n");
  EXPECT_TRUE(TmpEmpty());
  EXPECT_EQ(screen_.Waits(), 0u);  // an unchanged copy asks nothing
}

INSTANTIATE_TEST_SUITE_P(Media, ImageFileAction,
                         testing::Values(MediumKind::kFatImage, MediumKind::kIsoImage),
                         testing_support::MediumCaseName());

// A copy the command changed goes back onto the FAT image only after "D", through the
// drive: its long name, its FAT and its directory stay sound.
using FatFileAction = ImageFileAction;
TEST_P(FatFileAction, AChangedCopyIsWrittenBackOnYes) {
  screen_.Script({{"", {keys::KeyForChar('n')}}, {"", {keys::KeyForChar('d')}}});
  hotkeys::FileAction("F5", image_->DosName(), "F:\\");
  EXPECT_EQ(image_->Bytes(), "disk bytes\n");
  hotkeys::FileAction("F5", image_->DosName(), "F:\\");
  ASSERT_EQ(screen_.Waits(), 2u);
  EXPECT_TRUE(screen_.Shows(0, "Datoteka je promijenjena. Da je vratim na disk? (D/N)"));
  EXPECT_EQ(image_->Bytes(), "disk bytes\nmore\n");
  EXPECT_EQ(dos::LongName("F:\\" + image_->DosName()), "Long Name.text");
  EXPECT_TRUE(TmpEmpty());
  EXPECT_TRUE(image_->UnmappedImageClean());
}
INSTANTIATE_TEST_SUITE_P(Media, FatFileAction, testing::Values(MediumKind::kFatImage),
                         testing_support::MediumCaseName());

// The copy of a CD's file is read only, as the file is; changed anyway, it has nowhere to
// go back to, and nothing is asked.
using IsoFileAction = ImageFileAction;
TEST_P(IsoFileAction, ACopyOfACdFileIsReadOnlyAndNeverAsked) {
  hotkeys::FileAction("F5", image_->DosName(), "F:\\");
  hotkeys::FileAction("F6", image_->DosName(), "F:\\");
  EXPECT_EQ(screen_.Waits(), 0u);
  EXPECT_EQ(image_->Bytes(), "disk bytes\n");
  EXPECT_TRUE(TmpEmpty());
}
INSTANTIATE_TEST_SUITE_P(Media, IsoFileAction, testing::Values(MediumKind::kIsoImage),
                         testing_support::MediumCaseName());

}  // namespace
