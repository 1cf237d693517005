/*
 * Checks the copying of one file between drive letters: what arrives, how the questions about
 * overwriting and stopping are obeyed, and what is left when a copy fails or is killed. The shared
 * fixture keeps sources on a host drive and runs each test with a host directory and with a
 * diskette image as target. Results are read back through the same DOS layer, and images are also
 * checked with fsck.fat. The kill test first rehearses a copy to list its steps, then lets a child
 * process die at each of them while the parent inspects the remains. The last test covers the
 * arithmetic of the bar alone.
 */
#include "fileops/file_copy.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/fsck_damage.h"
#include "support/overstated_fat.h"
#include "support/step_kill.h"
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

// Counts the entries of a directory whatever their attributes or names, so a temporary file left
// by a copy raises the count.
int EntriesIn(const std::string& dir) {
  dos::SearchRec rec;
  int n = 0;
  for (int rc = dos::FindFirst(dir + "\\*.*", dos::kAnyFile, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    // The condition adds 1 or 0. The dot entries and a volume label are no files of the copy and
    // are left out.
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
  // The attributes are set after the file is closed, so a read-only file can be written first. A
  // failed ASSERT leaves this function but not the test that called it.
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
  // Each seventh byte takes the low byte of its own index, so the content varies along the file:
  // index 7 holds 7, index 259 holds 3.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  Put("S:\\BIG.DAT", big, dos::kReadOnly | dos::kArchive);
  Put("S:\\EMPTY.TXT", "");
  EXPECT_EQ(fileops::CopyFile("BIG.DAT", "S:\\", "A:\\"), fileops::CopyResult::kCopied);
  // The source directory is given once with a trailing backslash and once without; both forms must
  // work.
  EXPECT_EQ(fileops::CopyFile("EMPTY.TXT", "S:", "A:\\"), fileops::CopyResult::kCopied);
  EXPECT_EQ(Bytes("A:\\BIG.DAT"), big);
  EXPECT_EQ(disk->Attr("BIG.DAT"), dos::kReadOnly | dos::kArchive);
  EXPECT_EQ(Bytes("A:\\EMPTY.TXT"), "");
  // Two copies, two entries: nothing temporary remains beside them.
  EXPECT_EQ(EntriesIn("A:"), 2);
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

TEST_P(CopyFile, NoToTheOverwriteKeepsTheOldTarget) {
  Put("S:\\A.TXT", "new");
  disk->Put("A.TXT", "old");
  // The answer is a single letter with no Enter after it.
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
  // The Esc is queued before the copy starts, so the copy finds it while running and asks its
  // question; the scripted D then confirms.
  screen.PushKey(keys::kEsc);
  EXPECT_EQ(fileops::CopyFile("A.TXT", "S:\\", "A:\\"), fileops::CopyResult::kStopped);
  EXPECT_TRUE(screen.Shows(0, "Da li stvarno zelis prekinuti? (D/N)"));
  EXPECT_EQ(EntriesIn("A:"), 0);
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

// A copy killed at each step of its writes (core::Step), of a new file and over an old
// one: the target holds the old file (or none) or the new one whole under its name, never
// a part, and an image stays sound.
TEST_P(CopyFile, KilledAtEachStepLeavesTheOldOrTheNewFileWhole) {
  const std::string fresh(20000, 'n');
  Put("S:\\A.TXT", fresh);
  const bool image = GetParam() == MediumKind::kFatImage;
  // The saved image lies on the source drive, outside the medium that is rebuilt for each round.
  const std::string kept = source->Host("KEPT.IMG");
  for (const std::string old : {"", "old"}) {
    disk.reset();  // the letter is free for the next
    disk = std::make_unique<TestMedium>(GetParam(), 'A', "", 0x1234, 2);
    if (!old.empty()) disk->Put("A.TXT", old);
    // Maps A: to the image file again, which makes the drive read it afresh.
    auto mapImage = [&] {
      dos::DriveMapping facts;
      facts.hostRoot = disk->Image();
      dos::MapDrive('A', facts);
    };
    if (image) {
      dos::UnmapDrive('A');  // written whole
      std::filesystem::copy_file(disk->Image(), kept,
                                 std::filesystem::copy_options::overwrite_existing);
      mapImage();
    }
    // Brings the target back to its state before the copy, so each kill starts from the same
    // point. An image is restored whole; a host directory is cleared of stray replacements and
    // given its old file again.
    auto putBack = [&] {
      if (image) {
        // The order matters: were the file replaced under a mapped drive, that drive would go on
        // with what it had read before.
        dos::UnmapDrive('A');  // a drive that read the image trusts what it read
        std::filesystem::copy_file(kept, disk->Image(),
                                   std::filesystem::copy_options::overwrite_existing);
        return mapImage();
      }
      dos::RemoveStrayReplacements("A:\\");
      if (disk->Has("A.TXT")) dos::Erase("A:\\A.TXT");
      if (!old.empty()) disk->Put("A.TXT", old);
    };
    screen.Script({{"D", {}}});  // the overwrite, where asked
    // The rehearsal runs one full copy without a kill and collects the names of its steps; their
    // number sets the length of the loop below.
    const std::vector<std::string> steps = testing_support::StepsOf([] {
      EXPECT_EQ(fileops::CopyFile("A.TXT", "S:\\", "A:\\"), fileops::CopyResult::kCopied);
    });
    // The data is written before the entry takes the file's name.
    auto written = std::find(steps.begin(), steps.end(), "written");
    ASSERT_NE(written, steps.end());
    // The search starts at the first "written", so a rename found here comes after it.
    ASSERT_NE(std::find(written, steps.end(), "renamed"), steps.end());
    for (size_t step = 1; step <= steps.size(); ++step) {
      putBack();
      screen.Script({{"D", {}}});
      // The child has its own copy of the memory, so the kill is armed there alone and the
      // parent's test goes on.
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        testing_support::KillAtStep(static_cast<int>(step));
        fileops::CopyFile("A.TXT", "S:\\", "A:\\");
        // Reached if the kill did not happen. _exit leaves without running the parent's exit
        // handlers or test teardown in the child, and the parent sees a normal exit instead of a
        // signal.
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      std::string when = (old.empty() ? "new file" : "over the old") + std::string(", killed at ") +
                         std::to_string(step) + " (" + steps[step - 1] + ")";
      // Steps are numbered from 1 and the list from 0, hence steps[step - 1] in the text above.
      ASSERT_TRUE(WIFSIGNALED(status)) << "not " << when;
      if (image) {
        // The image is checked before A: is mapped again, as the killed child left it.
        EXPECT_EQ(testing_support::FsckDamage(disk->Image()), "") << when;
        dos::UnmapDrive('A');  // read as the child left it
        mapImage();
      }
      std::string now = Bytes("A:\\A.TXT");
      // With no old file the name must be absent or hold all 20,000 bytes; any other length or
      // content fails.
      EXPECT_TRUE(now == (old.empty() ? "<none>" : old) || now == fresh)
          << when << ": " << now.size() << " bytes";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Media, CopyFile,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kFatImage),
                         testing_support::MediumCaseName());

TEST(CopyFileOntoItself, ThroughASecondDriveLetterIsRefused) {
  TempDrive first('S');
  dos::DriveMapping same;
  same.hostRoot = first.Host();
  // S: and B: now lead to the same host directory, so both paths name one file.
  dos::MapDrive('B', same);
  dos::RecordFile f(1);
  ASSERT_EQ(f.Create("S:\\A.TXT"), dos::kOk);
  f.Write("keep", 4);
  f.Close();
  ScriptedScreen screen;
  screen.Script({{"D", {}}, {"", {keys::kEnter}}});
  EXPECT_EQ(fileops::CopyFile("A.TXT", "S:\\", "B:\\"), fileops::CopyResult::kFailed);
  // The message stands at the first wait, so the refusal comes before any question about
  // overwriting.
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
  // At most 20,000 bytes stay free, too few for the 100,000 copied below.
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
  // The two are A.TXT and FILL.DAT; the unfinished copy is gone, and the free space below shows
  // that its room was given back.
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
  // The name is in the form a FAT directory entry holds: eight and three characters padded with
  // blanks, without a dot. The entry now claims 100,000 bytes where 1,000 were written.
  testing_support::OverstateFatFileSize('A', disk.Image(), "BAD     DAT", 100000);
  ScriptedScreen screen;
  screen.Script({{"", {keys::kEnter}}});
  EXPECT_EQ(fileops::CopyFile("BAD.DAT", "A:\\", "T:\\"), fileops::CopyResult::kFailed);
  EXPECT_TRUE(screen.Shows(0, "GRESKA!!! Kopiranje nije uspjelo!!! Ne mogu citati: A:\\BAD.DAT"));
  EXPECT_EQ(EntriesIn("T:"), 0);
}

TEST(BarCells, RoundsAndNeverDividesByZeroOrOverflows) {
  // The full bar has 48 cells. 1 of 100 is 0.48 cells and rounds to 0, while 2 of 100 is 0.96 and
  // rounds to 1. An empty file counts as full. 46,000,000 times 48 is 2,208,000,000, already
  // beyond a signed 32-bit product.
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
