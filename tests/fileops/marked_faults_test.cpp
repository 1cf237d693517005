// Marked copies and moves that meet a full disk or what a killed program left: what fits
// goes with its description, what does not is named and leaves nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "descriptions/descript_ion.h"
#include "fileops/marked.h"
#include "support/marked_panel.h"
#include "support/temp_drive.h"
#include "support/test_medium.h"
#include "support/wait_script.h"

namespace {

using testing_support::MediumKind;
using testing_support::ScriptedScreen;
using testing_support::TempDrive;
using testing_support::TestMedium;

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(dir + "\\*.*", dos::kHidden | dos::kSystem, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    names.push_back(rec.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The text of the message box at wait n, its lines joined.
std::string BoxText(const ScriptedScreen& screen, size_t n) {
  std::string text;
  for (int y = 12; y <= 25; ++y) {
    std::string row = screen.Row(n, y);
    size_t left = row.find('\xBA'), right = row.rfind('\xBA');
    if (left == std::string::npos || right == left) break;
    std::string line = row.substr(left + 1, right - left - 1);
    line.erase(0, line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
    text += (text.empty() ? "" : " ") + line;
  }
  return text;
}

std::string Description(const std::string& dir, std::string_view name) {
  return descriptions::Lookup(descriptions::FilePath(dir), name);
}

class FullTarget : public ::testing::TestWithParam<bool> {};  // a move

// S:\TOP holds twelve files too big for what is left on the diskette in A: and a small one
// after them, each described. The retry is asked once; every file that fits goes with its
// line, the rest stays whole where it was, and one box names it: the first ten and how
// many more.
TEST_P(FullTarget, WhatFitsGoesAndTheRestIsNamed) {
  if (const char* tool = testing_support::MissingTool(MediumKind::kFatImage)) {
    GTEST_SKIP() << tool << " is not installed";
  }
  const bool move = GetParam();
  TempDrive source('S');
  source.Dir("TOP");
  std::string lines, big(30000, 'b');
  std::vector<std::string> marked;
  for (int i = 0; i < 12; ++i) {
    std::string name = "B" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".DAT";
    source.File("TOP\\" + name, big);
    lines += name + " veliki\r\n";
    marked.push_back(name);
  }
  source.File("TOP\\SMALL.TXT", "small");
  source.File("TOP\\DESCRIPT.ION", lines + "SMALL.TXT mali\r\n");
  marked.push_back("SMALL.TXT");
  TestMedium disk(MediumKind::kFatImage, 'A', "", 1, 2);
  disk.Put("FILL.DAT", std::string(static_cast<size_t>(dos::DiskFree('A') - 20000), 'f'));
  const int64_t free = dos::DiskFree('A');

  ScriptedScreen screen;
  screen.Script({{"N", {}}, {"", {keys::kEnter}}});
  fileops::CopyMarked(testing_support::MarkedPanel(source.Dos("TOP"), marked), "A:\\",
                      {.withSubdirectories = true, .withDescriptions = true, .move = move});
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_TRUE(screen.Shows(0, "GRESKA!!! Da probam ponovo? (D/N):"));
  EXPECT_EQ(BoxText(screen, 1), std::string("GRESKA!!! Disk je pun: A:\\; nije ") +
                                    (move ? "premjesteno" : "kopirano") +
                                    ": B00.DAT, B01.DAT, B02.DAT, B03.DAT, B04.DAT, B05.DAT, "
                                    "B06.DAT, B07.DAT, B08.DAT, B09.DAT i jos 2");
  EXPECT_EQ(Names("A:"), (std::vector<std::string>{"DESCRIPT.ION", "FILL.DAT", "SMALL.TXT"}));
  EXPECT_EQ(Description("A:\\", "SMALL.TXT"), "mali");
  EXPECT_EQ(Description("A:\\", "B00.DAT"), "");  // no line for what did not come
  EXPECT_LT(free - dos::DiskFree('A'), 2048);     // the small file and its line alone
  EXPECT_EQ(source.Read("TOP\\B11.DAT"), big);
  EXPECT_EQ(Description(source.Dos("TOP"), "B11.DAT"), "veliki");
  EXPECT_EQ(dos::FileExists(source.Dos("TOP\\SMALL.TXT")), !move);
  EXPECT_EQ(Description(source.Dos("TOP"), "SMALL.TXT"), move ? "" : "mali");
  EXPECT_TRUE(disk.UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

INSTANTIATE_TEST_SUITE_P(CopyAndMove, FullTarget, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "Move" : "Copy"; });

// A copy killed while it wrote into T:\DEST left its temporary file there, which no live
// program holds; the next copy into DEST removes it.
TEST(KilledCopy, ItsTemporaryFileGoesAtTheNextCopyThere) {
  TempDrive drive('T');
  drive.Dir("SRC");
  drive.Dir("DEST");
  drive.File("SRC\\A.TXT", "a");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t copier = fork();
  ASSERT_GE(copier, 0);
  if (copier == 0) {
    dos::RecordFile copy;
    copy.CreateReplacement(drive.Dos("DEST\\BIG.DAT"));
    copy.Write("half", 4);
    [[maybe_unused]] ssize_t n = write(ready[1], "r", 1);
    pause();  // until killed, half written
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(copier, SIGKILL);
  waitpid(copier, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(Names(drive.Dos("DEST")).size(), 1u);  // the temporary file

  ScriptedScreen screen;
  fileops::CopyMarked(testing_support::MarkedPanel(drive.Dos("SRC"), {"A.TXT"}), drive.Dos("DEST"),
                      {});
  EXPECT_EQ(screen.Waits(), 0u);
  EXPECT_EQ(Names(drive.Dos("DEST")), std::vector<std::string>{"A.TXT"});
}

}  // namespace
