// RARAD's search of the files of every catalogued disk: Enter shows the disk of the file.
#include <gtest/gtest.h>

#include "file_index/disk_tree.h"
#include "file_index/file_index.h"
#include "lister/disk_list.h"
#include "support/wait_script.h"

namespace {

class ListerFileSearch : public file_index_test::DiskTree {};

TEST_F(ListerFileSearch, EnterShowsTheDiskOfTheFile) {
  ASSERT_TRUE(file_index::IndexDisk('A', stored, {}).stored);
  testing_support::ScriptedScreen screen;
  screen.Script({{"qedit", {keys::kEnter}}, {"", {keys::kEsc}}, {"", {keys::kEsc}}});
  lister::FileSearch();
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(1, " OPIS        : ALATI")) << screen.Row(1, 9);
  EXPECT_TRUE(screen.Shows(1, " SERIJSKI BR.: 305,441,741"));
  EXPECT_EQ(screen.Row(2, 3).substr(0, 29), "ALATI        \\UTILS\\QEDIT.EXE");
}

}  // namespace
