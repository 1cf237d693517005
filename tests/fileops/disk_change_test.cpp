// Another diskette put into A: before or during a copy onto it: the copy never writes with
// what was read of the first diskette, and one running stops with the message.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fileops/file_copy.h"
#include "fileops/marked.h"
#include "platform/dos/drives.h"
#include "support/host_tools.h"
#include "support/swap_medium.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

using testing_support::FsckClean;
using testing_support::OnDiskette;
using testing_support::ScriptedScreen;
using testing_support::SwapMedium;
using testing_support::SwapWay;
using testing_support::TempDrive;

constexpr size_t kBigBytes = 699400;
constexpr char kChanged[] = "GRESKA!!! Disketa u drajvu A: je promijenjena!!!";

// Files on a host drive S:; A: an image that starts as a diskette with a small BIG.ARJ,
// and the other diskette, holding a large BIG.ARJ, to put in instead.
class DisketteChanged : public ::testing::TestWithParam<SwapWay> {
 protected:
  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "mcopy", "fsck.fat"}) {
      if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    drive = images.Host("DRV.IMG");
    other = images.Host("OTHER.IMG");
    big = testing_support::NoiseBytes(kBigBytes);
    testing_support::MakeDiskette(drive, 0x1111, "FIRST", {{"BIG.ARJ", "small"}});
    testing_support::MakeDiskette(other, 0x2222, "SECOND", {{"BIG.ARJ", big}});
    dos::DriveMapping facts;
    facts.hostRoot = drive;
    dos::MapDrive('A', facts);
  }
  void TearDown() override { dos::UnmapDrive('A'); }
  // Every name on the diskette in the drive, hidden ones too, after it is let go.
  std::string Names() {
    dos::UnmapDrive('A');
    return testing_support::Run("MTOOLS_SKIP_CHECK=1 mdir -a -b -i '" + drive + "' ::");
  }
  void ExpectOtherIntact() {
    dos::UnmapDrive('A');
    EXPECT_TRUE(FsckClean(drive)) << "fsck.fat finds faults";
    EXPECT_TRUE(OnDiskette(drive, "BIG.ARJ") == big) << "BIG.ARJ is not what it was";
  }

  ScriptedScreen screen;
  TempDrive source{'S'};
  TempDrive images{'Y'};
  std::string drive, other, big;
};

// The drive is looked at, then the diskette changed: the copy is the new diskette's.
TEST_P(DisketteChanged, CopyAfterTheChangeFitsTheNewDiskette) {
  std::string bytes(400000, 'c');
  source.File("NEW.DAT", bytes);
  panel::DirectoryPanel looked;
  looked.panelDirectory = "A:\\";
  panel::ReadDirectory(looked);
  EXPECT_GT(dos::DiskFree('A'), 1400000);

  SwapMedium(drive, other, GetParam());
  EXPECT_EQ(fileops::CopyFile("NEW.DAT", source.Dos(), "A:\\"), fileops::CopyResult::kCopied);
  EXPECT_EQ(screen.Waits(), 0u);
  ExpectOtherIntact();
  EXPECT_TRUE(OnDiskette(drive, "NEW.DAT") == bytes);
}

// The diskette changed while the second of three marked files is being copied: the copy
// stops with the message, and the diskette now in the drive holds nothing of it.
TEST_P(DisketteChanged, ChangeDuringAMarkedCopyStopsIt) {
  source.File("F1.DAT", std::string(100000, '1'));
  source.File("F2.DAT", std::string(300000, '2'));
  source.File("F3.DAT", "3");
  source.File("DESCRIPT.ION", "F1.DAT jedan\r\nF2.DAT dva\r\nF3.DAT tri\r\n");
  panel::DirectoryPanel p;
  p.panelDirectory = source.Dos();
  panel::ReadDirectory(p);
  for (panel::PanelLine& line : p.lines) {
    if (panel::EntryName(line) == "DESCRIPT.ION") continue;
    line[0] = panel::kMarkChar;
    ++p.markedCount;
  }
  ASSERT_EQ(p.markedCount, 3);
  // The user changes the diskette a moment into the second file, the first being whole.
  int pollsAfterFirst = 0;
  screen.onEmptyPoll = [&] {
    if (pollsAfterFirst > 1 || OnDiskette(drive, "F1.DAT").empty()) return;
    if (++pollsAfterFirst == 2) SwapMedium(drive, other, GetParam());
  };
  screen.Script({{"", {keys::kEnter}}});
  fileops::CopyMarked(p, "A:\\", {.withDescriptions = true});
  screen.onEmptyPoll = nullptr;
  ASSERT_EQ(pollsAfterFirst, 2) << "the diskette was not changed during the copy";
  ASSERT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(screen.Shows(0, kChanged));
  EXPECT_EQ(Names(), "::/BIG.ARJ\n");
  ExpectOtherIntact();
}

// The diskette copied from changed halfway: what was read of two diskettes never takes the
// target's name.
TEST_P(DisketteChanged, ChangeOfTheSourceDropsTheCopy) {
  testing_support::PutOnDiskette(drive, "SRC.DAT", std::string(300000, 's'));
  int polls = 0;
  screen.onEmptyPoll = [&] {
    if (++polls == 2) SwapMedium(drive, other, GetParam());
  };
  screen.Script({{"", {keys::kEnter}}});
  EXPECT_EQ(fileops::CopyFile("SRC.DAT", "A:\\", source.Dos()), fileops::CopyResult::kDiskChanged);
  screen.onEmptyPoll = nullptr;
  ASSERT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(screen.Shows(0, kChanged));
  EXPECT_EQ(testing_support::Run("ls -A '" + source.Host() + "'"), "");
  ExpectOtherIntact();
}

// What was read of the first diskette names nothing on the second: its deletion stops.
TEST_P(DisketteChanged, DeletionReadFromTheFormerDisketteStops) {
  panel::DirectoryPanel p;
  p.panelDirectory = "A:\\";
  panel::ReadDirectory(p);
  ASSERT_EQ(p.lines.size(), 1u);
  p.lines[0][0] = panel::kMarkChar;
  p.markedCount = 1;
  SwapMedium(drive, other, GetParam());
  screen.Script({{"", {keys::kEnter}}});
  fileops::DeleteMarked(p, true);
  ASSERT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(screen.Shows(0, kChanged));
  ExpectOtherIntact();
}

INSTANTIATE_TEST_SUITE_P(Ways, DisketteChanged,
                         ::testing::Values(SwapWay::kRenamedOver, SwapWay::kCopiedOver,
                                           SwapWay::kWrittenInPlace),
                         testing_support::SwapWayName());

}  // namespace
