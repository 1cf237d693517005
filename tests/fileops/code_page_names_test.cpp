// FAT short names holding letters of the code page, as DOS wrote them and as mtools makes
// them (ÜRLAUB~1.TXT for "Ürlaub 2024.txt"): opened, copied, renamed and deleted like any
// other name.
#include <gtest/gtest.h>

#include "fileops/file_ops.h"
#include "fileops/marked.h"
#include "platform/dos/drives.h"
#include "support/host_tools.h"
#include "support/marked_panel.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

using testing_support::MarkedPanel;

const std::string kFirst =
    "\x9A"
    "RLAUB~1.TXT";  // Ü in CP437
const std::string kSecond =
    "\x9A"
    "RLAUB~2.TXT";

class CodePageNames : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "mcopy", "fsck.fat"}) {
      if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    work = std::make_unique<testing_support::TempDrive>('W');
    image = work->Host("disk.img");
    work->File("Ürlaub 2024.txt", "ljeto");
    work->File("Ürlaub 2025.txt", "zima");
    ASSERT_EQ(testing_support::Run("mkfs.fat -C " + image +
                                   " 1440 >/dev/null && MTOOLS_SKIP_CHECK=1 mcopy -i " + image +
                                   " '" + work->Host("Ürlaub 2024.txt") + "' '" +
                                   work->Host("Ürlaub 2025.txt") + "' :: && echo made"),
              "made\n");
    dos::DriveSpec disk;
    disk.hostRoot = image;
    dos::MapDrive('A', disk);
  }
  void TearDown() override { dos::UnmapDrive('A'); }

  testing_support::ScriptedScreen screen;
  std::unique_ptr<testing_support::TempDrive> work;
  std::string image;
};

TEST_F(CodePageNames, CopiedRenamedAndDeletedLikeAnyOther) {
  ASSERT_TRUE(dos::FileExists("A:\\" + kFirst));
  ASSERT_EQ(dos::MkDir("A:\\DEST"), dos::kOk);
  fileops::CopyMarked(MarkedPanel("A:\\", {kFirst}), "A:\\DEST", true, true);
  EXPECT_EQ(screen.Waits(), 0u);  // no "ne mogu otvoriti"
  dos::SearchRec rec;
  ASSERT_EQ(dos::FindFirst("A:\\DEST\\*.TXT", 0, rec), dos::kOk);
  EXPECT_EQ(rec.size, 5u);

  screen.Script({{"", {keys::kUp}}, {"ZIMA.TXT", {keys::kEnter}}});
  fileops::RenameFile("A:\\", kSecond);
  EXPECT_FALSE(dos::FileExists("A:\\" + kSecond));
  EXPECT_TRUE(dos::FileExists("A:\\ZIMA.TXT"));

  fileops::DeleteMarked(MarkedPanel("A:\\", {kFirst}), true);
  EXPECT_FALSE(dos::FileExists("A:\\" + kFirst));
  dos::UnmapDrive('A');
  EXPECT_EQ(testing_support::Run("fsck.fat -n " + image + " >/dev/null 2>&1 && echo clean"),
            "clean\n");
  std::string listing = testing_support::Run("MTOOLS_SKIP_CHECK=1 mdir -i " + image + " :: 2>&1");
  EXPECT_EQ(listing.find("RLAUB"), std::string::npos) << listing;
  EXPECT_NE(listing.find("ZIMA     TXT         4"), std::string::npos) << listing;
}

}  // namespace
