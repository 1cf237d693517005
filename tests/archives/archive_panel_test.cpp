// The loading window while a level is listed: what the listing writes on the console.
#include "archives/archive_panel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/host_tools.h"
#include "support/shared_fixtures.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

// The rows of the loading window (its interior is columns 20-59 of rows 11-13).
std::string WindowText(const testing_support::ScriptedScreen& screen) {
  std::string text;
  for (int y = 11; y <= 13; ++y) text += screen.RowText(y).substr(19, 40) + "|";
  return text;
}

class LoadingWindow : public ::testing::Test {
 protected:
  testing_support::TempDrive drive;
  testing_support::ScriptedScreen screen;
  archives::ArchiveSession session;
  panel::DirectoryPanel panel;
};

TEST_F(LoadingWindow, RarGivesItsCountAndTotal) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(rar, "archives/libarchive/test_read_format_rar.rar");
  std::filesystem::copy_file(rar, drive.Host("T.RAR"));
  archives::ListArchiveLevel(session, panel, drive.Dos("T.RAR"), archive_readers::ArchiveKind::kRar,
                             "");
  // Four lines (two directories, two files) and the sizes of the files of this level,
  // wrapped at the window's edge.
  std::string text = WindowText(screen);
  std::erase(text, '|');
  EXPECT_NE(text.find("Ukupno: 4 datoteke u 28 By (odkompresirano)"), std::string::npos) << text;
  EXPECT_EQ(panel.lines.size(), 5u);
}

TEST_F(LoadingWindow, ZipCommentIsWrittenLineByLine) {
  if (!testing_support::HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  drive.File("A.TXT", "a");
  testing_support::Run("cd '" + drive.Host() + "' && zip -q P.ZIP A.TXT && printf " +
                       "'first line\\nsecond line\\n' | zip -q -z P.ZIP");
  archives::ListArchiveLevel(session, panel, drive.Dos("P.ZIP"), archive_readers::ArchiveKind::kZip,
                             "");
  std::string text = WindowText(screen);
  EXPECT_NE(text.find("first line"), std::string::npos) << text;
  EXPECT_NE(text.find("|second line"), std::string::npos) << text;
  EXPECT_EQ(text.find("Ukupno"), std::string::npos) << text;
}

}  // namespace
