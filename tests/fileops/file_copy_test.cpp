#include "fileops/file_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/overstated_fat.h"
#include "support/temp_drive.h"
#include "support/test_medium.h"
#include "support/wait_script.h"

namespace {

using testing_support::MediumKind;
using testing_support::ScriptedScreen;
using testing_support::TempDrive;
using testing_support::TestMedium;

std::string Bytes(const std::string& path) {
  dos::RecordFile f(1);
  if (f.OpenRead(path) != dos::kOk) return "<none>";
  std::string bytes(static_cast<size_t>(f.Size()), '\0');
  if (!bytes.empty()) f.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

int EntriesIn(const std::string& dir) {
  dos::SearchRec rec;
  int n = 0;
  for (int rc = dos::FindFirst(dir + "\\*.*", dos::kAnyFile, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    n += rec.name != "." && rec.name != ".." && !(rec.attr & dos::kVolumeId);
  }
  return n;
}

// Source files on a host drive S:, the target on a drive of each kind.
class CopyFile : public testing_support::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    if (IsSkipped()) return;
    source = std::make_unique<TempDrive>('S');
    disk = std::make_unique<TestMedium>(GetParam(), 'A', "", 0x1234, 2);
  }
  void Put(const std::string& path, const std::string& bytes, uint8_t attr = dos::kArchive) {
    dos::RecordFile f(1);
    ASSERT_EQ(f.Create(path), dos::kOk);
    if (!bytes.empty()) f.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    f.Close();
    ASSERT_EQ(dos::SetAttr(path, attr), dos::kOk);
  }
  ScriptedScreen screen;
  std::unique_ptr<TempDrive> source;
  std::unique_ptr<TestMedium> disk;
};

TEST_P(CopyFile, CopiesBytesAndAttributesWithoutLeftovers) {
  std::string big(200000, 'x');
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  Put("S:\\BIG.DAT", big, dos::kReadOnly | dos::kArchive);
  Put("S:\\EMPTY.TXT", "");
  EXPECT_EQ(fileops::CopyFile("BIG.DAT", "S:\\", "A:\\"), fileops::CopyResult::kCopied);
  EXPECT_EQ(fileops::CopyFile("EMPTY.TXT", "S:", "A:\\"), fileops::CopyResult::kCopied);
  EXPECT_EQ(Bytes("A:\\BIG.DAT"), big);
  EXPECT_EQ(disk->Attr("BIG.DAT"), dos::kReadOnly | dos::kArchive);
  EXPECT_EQ(Bytes("A:\\EMPTY.TXT"), "");
  EXPECT_EQ(EntriesIn("A:"), 2);
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

TEST_P(CopyFile, NoToTheOverwriteKeepsTheOldTarget) {
  Put("S:\\A.TXT", "new");
  disk->Put("A.TXT", "old");
  screen.Script({{"N", {}}});
  EXPECT_EQ(fileops::CopyFile("A.TXT", "S:\\", "A:\\"), fileops::CopyResult::kSkipped);
  EXPECT_TRUE(screen.Shows(0, "OPREZ!!! A.TXT vec postoji... Da presnimim? (D/N)"));
  EXPECT_EQ(Bytes("A:\\A.TXT"), "old");
  screen.Script({{"D", {}}});
  EXPECT_EQ(fileops::CopyFile("A.TXT", "S:\\", "A:\\"), fileops::CopyResult::kCopied);
  EXPECT_EQ(Bytes("A:\\A.TXT"), "new");
  EXPECT_EQ(EntriesIn("A:"), 1);
}

TEST_P(CopyFile, EscapeConfirmedLeavesNoPartialFile) {
  Put("S:\\A.TXT", std::string(100000, 'a'));
  screen.Script({{"D", {}}});
  screen.PushKey(keys::kEsc);
  EXPECT_EQ(fileops::CopyFile("A.TXT", "S:\\", "A:\\"), fileops::CopyResult::kStopped);
  EXPECT_TRUE(screen.Shows(0, "Da li stvarno zelis prekinuti? (D/N)"));
  EXPECT_EQ(EntriesIn("A:"), 0);
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

INSTANTIATE_TEST_SUITE_P(Media, CopyFile,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kFatImage),
                         testing_support::MediumCaseName());

TEST(CopyFileOntoItself, ThroughASecondDriveLetterIsRefused) {
  TempDrive first('S');
  dos::DriveSpec same;
  same.hostRoot = first.Host();
  dos::MapDrive('B', same);
  dos::RecordFile f(1);
  ASSERT_EQ(f.Create("S:\\A.TXT"), dos::kOk);
  f.Write("keep", 4);
  f.Close();
  ScriptedScreen screen;
  screen.Script({{"D", {}}, {"", {keys::kEnter}}});
  EXPECT_EQ(fileops::CopyFile("A.TXT", "S:\\", "B:\\"), fileops::CopyResult::kFailed);
  EXPECT_TRUE(screen.Shows(0, "GRESKA!!! Ne mozes kopirati datoteku samu u sebe!!!"));
  EXPECT_EQ(Bytes("S:\\A.TXT"), "keep");
  dos::UnmapDrive('B');
}

// A 1.44M image with little room left: the copy does not fit, and the old target and the
// free space stay as they were.
TEST(CopyFileFullDisk, OldTargetStaysWhole) {
  if (const char* tool = testing_support::MissingTool(MediumKind::kFatImage)) {
    GTEST_SKIP() << tool << " is not installed";
  }
  TempDrive source('S');
  TestMedium disk(MediumKind::kFatImage, 'A', "", 1, 2);
  disk.Put("A.TXT", "old target");
  int64_t free = dos::DiskFree('A');
  disk.Put("FILL.DAT", std::string(static_cast<size_t>(free - 20000), 'f'));
  dos::RecordFile f(1);
  ASSERT_EQ(f.Create("S:\\A.TXT"), dos::kOk);
  std::string big(100000, 'n');
  f.Write(big.data(), static_cast<uint32_t>(big.size()));
  f.Close();
  int64_t before = dos::DiskFree('A');
  ScriptedScreen screen;
  screen.Script({{"D", {}}, {"N", {}}});  // overwrite; no retry
  EXPECT_EQ(fileops::CopyFile("A.TXT", "S:\\", "A:\\"), fileops::CopyResult::kNoRoom);
  EXPECT_TRUE(screen.Shows(1, "GRESKA!!! Da probam ponovo? (D/N):"));
  EXPECT_EQ(Bytes("A:\\A.TXT"), "old target");
  EXPECT_EQ(EntriesIn("A:"), 2);
  EXPECT_EQ(dos::DiskFree('A'), before);
  EXPECT_TRUE(disk.UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

// A file of a diskette image whose entry claims more than its clusters hold, as damage
// leaves it: the copy says it cannot read it, leaves nothing in the target, and the
// program goes on.
TEST(CopyFileDamagedSource, SaysItCannotReadItAndLeavesNothing) {
  if (const char* tool = testing_support::MissingTool(MediumKind::kFatImage)) {
    GTEST_SKIP() << tool << " is not installed";
  }
  TempDrive target('T');
  TestMedium disk(MediumKind::kFatImage, 'A', "", 1, 2);
  disk.Put("BAD.DAT", std::string(1000, 'b'));
  testing_support::OverstateFatFileSize('A', disk.Image(), "BAD     DAT", 100000);
  ScriptedScreen screen;
  screen.Script({{"", {keys::kEnter}}});
  EXPECT_EQ(fileops::CopyFile("BAD.DAT", "A:\\", "T:\\"), fileops::CopyResult::kFailed);
  EXPECT_TRUE(screen.Shows(0, "GRESKA!!! Kopiranje nije uspjelo!!! Ne mogu citati: A:\\BAD.DAT"));
  EXPECT_EQ(EntriesIn("T:"), 0);
}

TEST(BarCells, RoundsAndNeverDividesByZeroOrOverflows) {
  struct Case {
    int64_t position, size;
    int cells;
  } cases[] = {{0, 0, 48},
               {0, 100, 0},
               {1, 100, 0},
               {2, 100, 1},
               {50, 100, 24},
               {100, 100, 48},
               {3'000'000'000LL, 4'000'000'000LL, 36},
               {46'000'000, 46'000'000, 48}};
  for (const Case& c : cases) {
    EXPECT_EQ(fileops::BarCells(c.position, c.size), c.cells) << c.position << "/" << c.size;
  }
}

}  // namespace
