/*
 * Drives the directory picker with scripted keys on a headless console and checks what it showed,
 * which path it gave back and what it left unchanged. Keys are queued before PickDirectory starts,
 * and the recording screen keeps a frame at each key wait for later checks. The browsed tree is on
 * T: while the current directory is on H:, so a move that is not undone shows. The first tests
 * call SubdirectoryLines directly, without a screen.
 */
#include "screen/picker/picker.h"

#include <gtest/gtest.h>

#include "screen/picker/recording_screen.h"
#include "support/temp_drive.h"

namespace {

using testing_support::TempDrive;

// A packed DOS stamp: year 1980 + 16, month 3, day 5, then 14:59. The list shows it as "05-03-96.
// 14h", so the minutes are dropped and not rounded up to 15h.
constexpr uint32_t kStamp = (16u << 9 | 3u << 5 | 5u) << 16 | (14u << 11 | 59u << 5);
using keys::Alt;

// Screen rows of the picker's interior rows.
constexpr int kPathRow = 6;
constexpr int kFirstEntryRow = 7;
constexpr int kSearchRow = 17;

TEST(SubdirectoryLines, OnlyPlainDirectoriesWithDateAndDescription) {
  TempDrive drive;
  drive.Dir("GAMES");
  drive.Stamp("GAMES", kStamp);
  drive.Dir("ARCHIVED");
  drive.Attr("ARCHIVED", dos::kDirectory | dos::kArchive);
  drive.Dir("HIDDEN");
  drive.Attr("HIDDEN", dos::kDirectory | dos::kHidden);
  drive.Dir("LOCKED");
  drive.Attr("LOCKED", dos::kDirectory | dos::kReadOnly);
  drive.Dir("ALPHA");
  drive.File("FILE.TXT");
  drive.File("DESCRIPT.ION", "GAMES Igre i zabava za cijelu obitelj, sve na jednom mjestu\r\n");
  std::vector<std::string> lines = picker::SubdirectoryLines(drive.Dos());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 20), "ALPHA         <DIR> ");
  // The description is cut at 25 characters: with 20 for the name and <DIR> and 14 for the date,
  // the line is 59 long.
  EXPECT_EQ(lines[1], "GAMES         <DIR> 05-03-96. 14h Igre i zabava za cijelu o");
}

TEST(SubdirectoryLines, ParentListedBelowTheRoot) {
  TempDrive drive;
  drive.Dir("SUB\\INNER");
  std::vector<std::string> lines = picker::SubdirectoryLines(drive.Dos("SUB"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 3), ".. ");
  EXPECT_EQ(lines[1].substr(0, 6), "INNER ");
}

class Picker : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"ALPHA", "BETA", "GAMES", "GAMMA"}) drive_.Dir(d);
    drive_.Dir("GAMES\\DOOM");
    dos::ChangeDir(home_.Dos());
  }

  // path is the starting directory going in and, when accepted, the chosen one coming out. The
  // keys must end with one that closes the picker, F10 to accept or Esc to give up, or it would
  // wait for a key the script does not have.
  bool Pick(std::initializer_list<keys::Code> keys, std::string& path) {
    screen_.PushKeys(keys);
    return picker::PickDirectory(path);
  }

  RecordingScreen screen_;
  TempDrive home_{'H'};
  TempDrive drive_{'T'};
};

TEST_F(Picker, ShowsPathListAndKeyLine) {
  std::string path = drive_.Dos();
  EXPECT_FALSE(Pick({keys::kEsc}, path));
  const RecordingScreen::Frame& f = screen_.frames.at(0);
  EXPECT_EQ(f[kPathRow - 1].substr(9, 60), "PATH: T:\\" + std::string(51, ' '));
  EXPECT_EQ(f[kFirstEntryRow - 1].substr(9, 20), "ALPHA         <DIR> ");
  EXPECT_EQ(f[kFirstEntryRow + 2].substr(9, 5), "GAMMA");
  EXPECT_EQ(f[kSearchRow - 1].substr(9, 8), "TRAZI:  ");
  EXPECT_EQ(f[kSearchRow].substr(9, 60),
            "  F10-O.k.         ALT+P-Promjena PATHa         ESC-Izlaz   ");
}

TEST_F(Picker, TypeAheadSelectsAndBackspaceClearsTheWholeSearch) {
  std::string path = drive_.Dos();
  screen_.PushText("gam");
  EXPECT_TRUE(Pick({keys::kBackspace, keys::kEnter, keys::kF10}, path));
  EXPECT_TRUE(screen_.Showed("TRAZI: GAM ", kSearchRow));
  // After Backspace the search is empty and GAMES stays selected: Enter walks into it.
  EXPECT_TRUE(screen_.Showed("TRAZI:     ", kSearchRow));
  EXPECT_EQ(path, drive_.Dos("GAMES"));
}

TEST_F(Picker, SearchKeepsFourteenCharacters) {
  std::string path = drive_.Dos();
  screen_.PushText("b1234567890abcdefg");
  EXPECT_FALSE(Pick({keys::kEsc}, path));
  // The 14 are B, ten digits and ABC; the typed defg is dropped. The search keeps growing even
  // though no directory starts with B1.
  EXPECT_TRUE(screen_.Showed("TRAZI: B1234567890ABC ", kSearchRow));
  EXPECT_FALSE(screen_.Showed("B1234567890ABCD", kSearchRow));
}

TEST_F(Picker, EnterOnParentGoesUpInNormalForm) {
  std::string path = drive_.Dos("GAMES");
  EXPECT_TRUE(Pick({keys::kHome, keys::kEnter, keys::kF10}, path));  // ".." sorts first
  EXPECT_EQ(path, drive_.Dos());
}

TEST_F(Picker, WrongTypedPathIsReportedAndRightOneIsTaken) {
  std::string path = drive_.Dos();
  screen_.PushKeys({Alt('P'), keys::kUp});
  // The space closes the message about the wrong path; without it the next Alt+P would be used up
  // there.
  screen_.PushText("t:\\nowhere\r ");
  screen_.PushKeys({Alt('P'), keys::kUp});
  screen_.PushText("t:\\games\r");
  EXPECT_TRUE(Pick({keys::kF10}, path));
  EXPECT_TRUE(screen_.Showed("Upisao si krivi path!!!"));
  EXPECT_EQ(path, drive_.Dos("GAMES"));
  EXPECT_EQ(dos::CurrentDir(), home_.Dos());
}

TEST_F(Picker, EscRestoresTheCurrentDirectoryAndDrive) {
  std::string path = drive_.Dos();
  char drive = dos::CurrentDrive();
  EXPECT_FALSE(Pick({keys::kDown, keys::kDown, keys::kEnter, keys::kEnter, keys::kEsc}, path));
  EXPECT_EQ(path, drive_.Dos());
  EXPECT_EQ(dos::CurrentDrive(), drive);
  EXPECT_EQ(dos::CurrentDir(), home_.Dos());
}

TEST_F(Picker, DriveKeysSwitchOnlyToReachableDrives) {
  std::string path = drive_.Dos("GAMES");
  dos::UnmapDrive('A');
  // Alt+1 stands for A: and Alt+8 for H:. A message about A: would take Alt+8 as its key and leave
  // the path on T:.
  EXPECT_TRUE(Pick({keys::AltDigit(1), keys::AltDigit(8), keys::kF10}, path));
  EXPECT_EQ(path, "H:\\");
}

TEST_F(Picker, EmptyRootListsNothingAndStillAccepts) {
  TempDrive empty('E');
  std::string path = empty.Dos();
  EXPECT_TRUE(Pick({keys::kEnter, keys::kDown, keys::kF10}, path));
  EXPECT_EQ(path, "E:\\");
  EXPECT_EQ(screen_.frames.back()[kFirstEntryRow - 1].substr(9, 60), std::string(60, ' '));
}

TEST_F(Picker, DirectoryGoneSinceTheListIsReported) {
  std::string path = drive_.Dos();
  // GAMMA goes after the list is shown and End has selected it.
  screen_.onWait = [&](size_t wait) {
    // Wait 1 hands out End, so wait 2 comes after the selection has moved and before Enter is
    // taken.
    if (wait == 2) std::filesystem::remove(drive_.Host("GAMMA"));
  };
  EXPECT_FALSE(Pick({keys::kEnd, keys::kEnter, keys::kSpace, keys::kEnd, keys::kEsc}, path));
  EXPECT_TRUE(screen_.Showed("Upisao si krivi path!!!"));
  // The list was read again: GAMES is now the last entry.
  EXPECT_EQ(screen_.frames.back()[kFirstEntryRow + 1].substr(9, 6), "GAMES ");
  EXPECT_EQ(screen_.frames.back()[kFirstEntryRow + 2].substr(9, 6), "      ");
}

TEST_F(Picker, GivesTheScreenBack) {
  // Row 10 lies under the picker's list, so the hashes are covered while it is open.
  console::GotoXY(1, 10);
  console::Write(std::string(80, '#'));
  std::string before = screen_.RowText(10);
  std::string path = drive_.Dos();
  Pick({keys::kEsc}, path);
  EXPECT_EQ(screen_.RowText(10), before);
}

}  // namespace
