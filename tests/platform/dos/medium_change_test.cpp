// Another disk put into an image or device drive during a run is noticed before anything
// read of the last one is used: listings, volume facts and writes are the new disk's, and
// a write begun on the old one never reaches the new one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "image_fixture.h"
#include "platform/dos/dos.h"
#include "support/file_bytes.h"
#include "support/swap_medium.h"

namespace {

using dostest::ImageTest;
using testing_support::FileBytes;
using testing_support::FsckClean;
using testing_support::OnDiskette;
using testing_support::SwapMedium;
using testing_support::SwapWay;

constexpr size_t kBigBytes = 699400;

// Two diskettes alike in serial and label, so that only their FATs and directories tell
// them apart: FIRST holds A.TXT, SECOND a large BIG.ARJ. The drive's image starts as FIRST.
class DisketteSwap : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    if (IsSkipped()) return;
    first = tree.Host("first.img");
    second = tree.Host("second.img");
    drive = tree.Host("drv.img");
    big = testing_support::NoiseBytes(kBigBytes);
    testing_support::MakeDiskette(first, 0x1234ABCD, "DISK", {{"A.TXT", "first"}});
    testing_support::MakeDiskette(second, 0x1234ABCD, "DISK", {{"BIG.ARJ", big}});
    ASSERT_EQ(Sh("cp " + first + " " + drive), 0);
  }
  void MapDrive(const std::string& path) { dos::MapDrive('F', dostest::Dir(path)); }
  // The second diskette as it must stay: its large file whole, fsck.fat content.
  void ExpectSecondIntact(const std::string& image) {
    dos::UnmapDrive('F');
    EXPECT_TRUE(FsckClean(image)) << "fsck.fat finds faults";
    EXPECT_TRUE(OnDiskette(image, "BIG.ARJ") == big) << "BIG.ARJ is not what it was";
  }

  std::string first, second, drive, big;
};

class SwappedDiskette : public DisketteSwap, public ::testing::WithParamInterface<SwapWay> {};

TEST_P(SwappedDiskette, WritesAndListingsAreTheNewDiskettes) {
  MapDrive(drive);
  EXPECT_EQ(Listing("F:\\*.*", 0x37), "A.TXT 20 5\n");
  ASSERT_EQ(WriteFile("F:\\OWN.TXT", "own"), dos::kOk);
  EXPECT_EQ(dos::DiskChanges('F'), 0u) << "the drive's own writes are no other disk";
  int64_t freeBefore = dos::DiskFree('F');

  SwapMedium(drive, second, GetParam());
  ASSERT_EQ(WriteFile("F:\\NEW.TXT", std::string(300000, 'n')), dos::kOk);
  EXPECT_EQ(dos::DiskChanges('F'), 1u);
  EXPECT_EQ(Listing("F:\\*.*", 0x37), "BIG.ARJ 20 699400\nNEW.TXT 20 300000\n");
  EXPECT_LT(dos::DiskFree('F'), freeBefore - static_cast<int64_t>(kBigBytes));
  ExpectSecondIntact(drive);
  EXPECT_EQ(OnDiskette(drive, "NEW.TXT"), std::string(300000, 'n'));
}

INSTANTIATE_TEST_SUITE_P(Ways, SwappedDiskette,
                         ::testing::Values(SwapWay::kRenamedOver, SwapWay::kCopiedOver,
                                           SwapWay::kWrittenInPlace),
                         testing_support::SwapWayName());

// A file being written when the diskette is changed: its close finds another disk and
// writes nothing of it, nor of the FAT it was given clusters from.
TEST_F(DisketteSwap, FileOfTheFormerDisketteWritesNothingOnTheNewOne) {
  MapDrive(drive);
  dos::Located where;
  ASSERT_EQ(dos::Locate("F:\\HALF.TXT", where), dos::kOk);
  std::unique_ptr<dos::DriveFile> file;
  ASSERT_EQ(where.drive->Open(where.path, dos::OpenMode::kCreate, file), dos::kOk);
  size_t done = 0;
  ASSERT_EQ(file->Write(std::string(50000, 'h').data(), 50000, done), dos::kOk);
  SwapMedium(drive, second, SwapWay::kWrittenInPlace);
  EXPECT_EQ(file->Close(), dos::kDiskChanged);
  file.reset();
  EXPECT_TRUE(FileBytes(drive) == FileBytes(second)) << "the new diskette was written";
  EXPECT_EQ(Listing("F:\\*.*", 0x37), "BIG.ARJ 20 699400\n");
  ExpectSecondIntact(drive);
}

// A link named in the drive map and pointed at another image is another diskette; the
// first image is let go, and writes reach the one linked now.
TEST_F(DisketteSwap, LinkPointedAtAnotherImageIsTheOtherDiskette) {
  std::string other = tree.Host("other.img");
  testing_support::MakeDiskette(other, 0x5678, "OTHER", {{"BIG.ARJ", big}});
  std::string link = tree.Host("drive.lnk");
  ASSERT_EQ(Sh("ln -s " + first + " " + link), 0);
  dostest::UnmapAll();
  setenv("DORVEX_DRIVES", ("F=" + link).c_str(), 1);
  dos::InitDrives();
  unsetenv("DORVEX_DRIVES");
  uint32_t serial = 0;
  ASSERT_TRUE(dos::GetSerial('F', serial));
  EXPECT_EQ(serial, 0x1234ABCDu);
  std::string firstBytes = FileBytes(first);

  ASSERT_EQ(Sh("ln -sfn " + other + " " + link), 0);
  ASSERT_TRUE(dos::GetSerial('F', serial));
  EXPECT_EQ(serial, 0x5678u);
  std::string label;
  dos::GetVolumeLabel('F', label);
  EXPECT_EQ(label, "OTHER");
  ASSERT_EQ(WriteFile("F:\\NEW.TXT", "new"), dos::kOk);
  EXPECT_EQ(dos::DiskChanges('F'), 1u);
  EXPECT_TRUE(FileBytes(first) == firstBytes) << "the first image was written";
  ExpectSecondIntact(other);
}

// A block device (a loop device here) shows nothing of a new medium in its node: the boot
// sector and the first FAT sector tell, and the serial and label are alike on purpose.
TEST_F(DisketteSwap, DeviceTellsItsMediumByTheFat) {
  std::string device = dostest::Run("losetup -f --show " + drive + " 2>/dev/null");
  if (device.empty()) GTEST_SKIP() << "no loop device can be attached here";
  device.pop_back();  // the line end
  MapDrive(device);
  EXPECT_EQ(Listing("F:\\*.*", 0x37), "A.TXT 20 5\n");
  SwapMedium(device, second, SwapWay::kWrittenInPlace);
  ASSERT_EQ(WriteFile("F:\\NEW.TXT", std::string(300000, 'n')), dos::kOk);
  EXPECT_EQ(dos::DiskChanges('F'), 1u);
  EXPECT_EQ(Listing("F:\\*.*", 0x37), "BIG.ARJ 20 699400\nNEW.TXT 20 300000\n");
  dos::UnmapDrive('F');
  Sh("losetup -d " + device);
  ExpectSecondIntact(drive);
}

// An ISO image replaced by another disc: its tree, label and size are the new disc's.
class SwappedDisc : public ImageTest, public ::testing::WithParamInterface<SwapWay> {
 protected:
  std::string MakeIso(const std::string& name, const std::string& volume, const char* file) {
    std::string src = "src-" + name;
    tree.MakeDir(src);
    tree.Write(src + "/" + file, name);
    std::string iso = tree.Host(name + ".iso");
    EXPECT_EQ(Sh("xorriso -as mkisofs -quiet -V " + volume + " -o " + iso + " " + tree.Host(src) +
                 " 2>/dev/null"),
              0);
    return iso;
  }
};

TEST_P(SwappedDisc, TreeAndLabelAreTheNewDiscs) {
  std::string cd = MakeIso("old", "OLD_CD", "OLD.TXT"), other = MakeIso("new", "NEW_CD", "NEW.TXT");
  dos::MapDrive('D', dostest::Dir(cd));
  EXPECT_EQ(Listing("D:\\*.*", 0x37), "OLD.TXT 01 3\n");
  std::string label;
  dos::GetVolumeLabel('D', label);
  EXPECT_EQ(label, "OLD_CD");

  SwapMedium(cd, other, GetParam());
  EXPECT_EQ(Listing("D:\\*.*", 0x37), "NEW.TXT 01 3\n");
  dos::GetVolumeLabel('D', label);
  EXPECT_EQ(label, "NEW_CD");
  EXPECT_EQ(ReadFile("D:\\NEW.TXT"), "new");
  EXPECT_EQ(dos::DiskChanges('D'), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, SwappedDisc,
                         ::testing::Values(SwapWay::kRenamedOver, SwapWay::kCopiedOver),
                         testing_support::SwapWayName());

}  // namespace
