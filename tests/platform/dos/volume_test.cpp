/*
 * Checks what the DOS layer reports about a drive as a disk: capacity and free space, label,
 * serial number, medium, CD-ROM descriptor and count of disk changes. The drives stand for
 * directories in the fixture's tree or for file systems mounted by the test, while FAT and ISO
 * images are read straight through a file descriptor. Expected values come from the host's own
 * statvfs or from what the test itself wrote with a tool or a mapping. Tests that need an outside
 * tool, root or a mount skip themselves where it is missing.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "platform/dos/dircache.h"
#include "platform/dos/files.h"
#include "platform/dos/volume_bytes.h"

namespace {

class Volume : public dostest::DosTest {};

// The exit status of the shell's "command -v" tells whether the tool is on the path. The name goes
// into the command unquoted, so pass plain tool names only.
bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(Volume, CapacityAndFreeSpaceSaturateAtTwoGigabytes) {
  struct statvfs host {};
  ASSERT_EQ(statvfs(tree.Root().c_str(), &host), 0);
  // The product is formed and capped in 64 bits and only then made signed. A disk of 3 GiB,
  // 3221225472 bytes, gives 2147483647, the largest signed 32-bit number.
  auto dosBytes = [](uint64_t blocks, uint64_t size) {
    return static_cast<int64_t>(std::min<uint64_t>(blocks * size, 2147483647));
  };
  EXPECT_EQ(dos::DiskSize('A'), dosBytes(host.f_blocks, host.f_frsize));
  // Free space moves while other programs write; DOS's limit does not.
  int64_t free = dos::DiskFree('A');
  EXPECT_LE(free, 2147483647);
  // Asking for more than 4 GiB, twice the limit, leaves room for other programs to write between
  // the statvfs call and DiskFree. With only just over 2 GiB free, the exact comparison could fail
  // by chance.
  if (host.f_bavail * host.f_frsize > 4294967296ull) {
    EXPECT_EQ(free, 2147483647);
  }
  // A letter with no drive behind it answers -1, which cannot be mistaken for a full disk with 0
  // bytes free.
  EXPECT_EQ(dos::DiskSize('Q'), -1);
  EXPECT_EQ(dos::DiskFree('Q'), -1);
}

// Beside DOS's view, the medium's own figures, whole, for the screens that show them.
TEST_F(Volume, TheMediumsOwnCapacityIsWhole) {
  struct statvfs host {};
  ASSERT_EQ(statvfs(tree.Root().c_str(), &host), 0);
  int64_t total = 0, free = 0;
  ASSERT_TRUE(dos::DiskSpace('A', total, free));
  EXPECT_EQ(total, static_cast<int64_t>(host.f_blocks * host.f_frsize));
  // Only the lower bound is checked, because free space may have moved since the statvfs call; the
  // total stays put and can be compared exactly.
  EXPECT_GE(free, 0);
  EXPECT_FALSE(dos::DiskSpace('Q', total, free));
}

// Gives its tests drive M on a fresh tmpfs of 1 MiB, so that size and free space are known to the
// byte. SetUp skips the test if the mount is refused, and TearDown runs even then, which is why
// mounted_ decides whether there is anything to unmount. MNT_DETACH takes the mount out of the
// tree at once, even if something still holds it open.
class SmallMount : public dostest::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    tree.MakeDir("ram");
    mounted_ = mount("tmpfs", tree.Host("ram").c_str(), "tmpfs", 0, "size=1m") == 0;
    if (!mounted_) GTEST_SKIP() << "no tmpfs mount possible here";
    dos::MapDrive('M', dostest::Dir(tree.Host("ram")));
  }
  void TearDown() override {
    DosTest::TearDown();
    if (mounted_) umount2(tree.Host("ram").c_str(), MNT_DETACH);
  }
  bool mounted_ = false;
};

TEST_F(SmallMount, CapacityBelowTheLimitIsExact) {
  // size=1m is 1024 * 1024 = 1048576 bytes, far below the two-gigabyte limit, so no capping takes
  // place. Nothing has been written yet, so free space equals capacity.
  EXPECT_EQ(dos::DiskSize('M'), 1048576);
  EXPECT_EQ(dos::DiskFree('M'), 1048576);
}

TEST_F(SmallMount, AMountPointHasTheSerialOfItsFileSystem) {
  // The two start out different, so the comparison below fails if GetSerial reports success
  // without storing a number.
  uint32_t serial = 0, again = 1;
  EXPECT_TRUE(dos::GetSerial('M', serial));
  EXPECT_TRUE(dos::GetSerial('M', again));
  EXPECT_EQ(serial, again);
  EXPECT_FALSE(dos::GetSerial('A', serial));  // a plain directory without a serial in the map
}

TEST_F(Volume, PlainDirectoryLabelKeptAcrossRuns) {
  std::string label;
  ASSERT_EQ(dos::GetVolumeLabel('A', label), dos::kOk);
  EXPECT_EQ(label, "");
  ASSERT_EQ(dos::SetVolumeLabel('A', "MYDISK01ABC"), dos::kOk);
  // Dropping the cached host directories and all mappings and then mapping A again stands for a
  // new run: the label can only come back from where SetVolumeLabel stored it. It returns in 8.3
  // form, the 11 characters split after the eighth.
  dos::ResetHostDirs();
  dostest::UnmapAll();
  MapTree('A');
  dos::GetVolumeLabel('A', label);
  EXPECT_EQ(label, "MYDISK01.ABC");
  ASSERT_EQ(dos::SetVolumeLabel('A', "games"), dos::kOk);
  dos::GetVolumeLabel('A', label);
  EXPECT_EQ(label, "GAMES");
  ASSERT_EQ(dos::DeleteVolumeLabel('A'), dos::kOk);
  dos::GetVolumeLabel('A', label);
  EXPECT_EQ(label, "");
}

TEST_F(Volume, LabelsAreCutToElevenAndRefuseWildcards) {
  std::string label;
  // Of the 14 letters the first 11 are kept, A to K, and read back with the dot after H.
  ASSERT_EQ(dos::SetVolumeLabel('A', "ABCDEFGHIJKLMN"), dos::kOk);
  dos::GetVolumeLabel('A', label);
  EXPECT_EQ(label, "ABCDEFGH.IJK");
  // A refused label must return an error instead of being stored without its wildcard.
  EXPECT_EQ(dos::SetVolumeLabel('A', "A*B"), dos::kAccessDenied);
  ASSERT_EQ(dos::SetVolumeLabel('A', "           "), dos::kOk);  // blanks remove it
  dos::GetVolumeLabel('A', label);
  EXPECT_EQ(label, "");
}

TEST_F(Volume, TheMapGivesLabelSerialAndMedium) {
  dos::DriveMapping mapping;
  mapping.label = "MYDISK01.ABC";
  mapping.serial = 0x1A2B3C4D;
  mapping.medium = 1;
  // B takes its label, serial and medium from the mapping, while A, mapped without a medium,
  // answers 0 sectors per track. Medium 1 must give 15 sectors and must not count as a CD-ROM.
  MapTree('B', mapping);
  std::string label;
  dos::GetVolumeLabel('B', label);
  EXPECT_EQ(label, "MYDISK01.ABC");
  uint32_t serial = 0;
  ASSERT_TRUE(dos::GetSerial('B', serial));
  EXPECT_EQ(serial, 0x1A2B3C4Du);
  EXPECT_EQ(dos::DisketteSectorsPerTrack('B'), 15);
  EXPECT_EQ(dos::DisketteSectorsPerTrack('A'), 0);
  EXPECT_EQ(dos::CdromDriveCount(), 0);
}

TEST_F(Volume, ADirectoryStandingForACdrom) {
  dos::DriveMapping mapping;
  mapping.label = "MYCD";
  mapping.medium = 4;
  MapTree('E', mapping);
  // Two letters share one mapping, so the count must be 2 and the first CD-ROM drive the lower
  // letter, E.
  MapTree('F', mapping);
  EXPECT_EQ(dos::CdromDriveCount(), 2);
  EXPECT_EQ(dos::FirstCdromDrive(), 'E');
  EXPECT_EQ(dos::DisketteSectorsPerTrack('E'), 0);
  uint8_t pvd[2048];
  // No disc image exists here; the descriptor is made up from the mapping. Its label comes back as
  // 11 characters filled with blanks and without a dot, unlike the form GetVolumeLabel gives.
  ASSERT_TRUE(dos::ReadVolumeDescriptor('E', 0, pvd));
  EXPECT_EQ(pvd[0], 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(pvd + 1), 5), "CD001");
  EXPECT_EQ(dos::CdLabelOf(pvd), "MYCD       ");
  EXPECT_FALSE(dos::ReadVolumeDescriptor('A', 0, pvd));
}

// The descriptor a directory standing for a CD-ROM answers with, at the offsets of ISO 9660;
// a both-byte-order field holds the value little-endian and then big-endian.
TEST(PrimaryDescriptor, FieldsAtTheirOffsetsInBothByteOrders) {
  uint8_t pvd[2048];
  uint32_t serial = 0x1A2B3C4D;
  // The size is passed in bytes but stored in blocks of 2048: 720 blocks are 0x02D0, so offset 80
  // holds D0 02 00 00 and then 00 00 02 D0. The block size itself, 0x0800, is a 16-bit pair: 00 08
  // and 08 00.
  dos::MakePrimaryDescriptor("MYCD       ", &serial, 720 * 2048, pvd);
  auto bytes = [&](size_t at, size_t n) { return std::vector<uint8_t>(pvd + at, pvd + at + n); };
  auto text = [&](size_t at, size_t n) {
    return std::string(reinterpret_cast<char*>(pvd + at), n);
  };
  EXPECT_EQ(pvd[0], 1);
  EXPECT_EQ(text(1, 5), "CD001");
  EXPECT_EQ(pvd[6], 1);
  EXPECT_EQ(text(40, 32), "MYCD" + std::string(28, ' '));
  EXPECT_EQ(bytes(80, 8), (std::vector<uint8_t>{0xD0, 0x02, 0, 0, 0, 0, 0x02, 0xD0}));
  EXPECT_EQ(bytes(120, 4), (std::vector<uint8_t>{1, 0, 0, 1}));
  EXPECT_EQ(bytes(124, 4), (std::vector<uint8_t>{1, 0, 0, 1}));
  EXPECT_EQ(bytes(128, 4), (std::vector<uint8_t>{0x00, 0x08, 0x08, 0x00}));
  // The serial is written as text, 9 characters, and blanks fill the rest of the 128-byte field.
  EXPECT_EQ(text(190, 128), "1A2B-3C4D" + std::string(119, ' '));
  EXPECT_EQ(pvd[881], 1);
}

TEST_F(Volume, FatBootSectorAndRootLabel) {
  if (!HaveTool("mkfs.fat") || !HaveTool("mlabel")) GTEST_SKIP() << "dosfstools or mtools missing";
  std::string img = tree.Host("floppy.img");
  ASSERT_EQ(std::system(("mkfs.fat -C -n OLDNAME -i 1234ABCD " + img + " 1440 >/dev/null").c_str()),
            0);
  // The image is made with one label and then given another, so an answer of OLDNAME would mean
  // that the label was read from the wrong place.
  ASSERT_EQ(std::system(("MTOOLS_SKIP_CHECK=1 mlabel -i " + img + " ::GAMES >/dev/null").c_str()),
            0);
  int fd = open(img.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  dos::FatVolume v;
  ASSERT_TRUE(dos::ReadFatVolume(fd, v));
  close(fd);
  EXPECT_EQ(v.label11, "GAMES      ");
  EXPECT_TRUE(v.hasSerial);
  EXPECT_EQ(v.serial, 0x1234ABCDu);
}

TEST_F(Volume, Fat32RootLabelAndAnUnlabelledVolume) {
  if (!HaveTool("mkfs.fat")) GTEST_SKIP() << "dosfstools missing";
  std::string big = tree.Host("big.img"), bare = tree.Host("bare.img");
  ASSERT_EQ(
      std::system(
          ("mkfs.fat -F 32 -C -n BIGDISK -i CAFEF00D " + big + " 40000 >/dev/null 2>&1").c_str()),
      0);
  ASSERT_EQ(std::system(("mkfs.fat -C " + bare + " 1440 >/dev/null").c_str()), 0);
  dos::FatVolume v;
  int fd = open(big.c_str(), O_RDONLY);
  ASSERT_TRUE(dos::ReadFatVolume(fd, v));
  close(fd);
  EXPECT_EQ(v.label11, "BIGDISK    ");
  EXPECT_EQ(v.serial, 0xCAFEF00Du);
  fd = open(bare.c_str(), O_RDONLY);
  // v still holds the values of the first image, so an empty label here also shows that
  // ReadFatVolume clears what an earlier call left.
  ASSERT_TRUE(dos::ReadFatVolume(fd, v));
  close(fd);
  EXPECT_EQ(v.label11, "");  // only the boot sector's "NO NAME", no root entry
  // Reads from /dev/zero succeed at any length, so the refusal has to come from the content and
  // not from a short read.
  fd = open("/dev/zero", O_RDONLY);
  EXPECT_FALSE(dos::ReadFatVolume(fd, v));
  close(fd);
}

TEST_F(Volume, IsoVolumeIdentifierAsLabel) {
  if (!HaveTool("xorriso")) GTEST_SKIP() << "xorriso missing";
  tree.MakeDir("cd");
  tree.Write("cd/README.TXT", "hello");
  std::string img = tree.Host("cd.iso");
  ASSERT_EQ(std::system(("xorriso -as mkisofs -quiet -V Utilities_1996 -o " + img + " " +
                         tree.Host("cd") + " >/dev/null 2>&1")
                            .c_str()),
            0);
  int fd = open(img.c_str(), O_RDONLY);
  uint8_t pvd[2048];
  // The primary descriptor lies in sector 16, at byte 16 * 2048 = 32768. CdLabelOf turns its
  // identifier into capitals and cuts the 14 characters of Utilities_1996 to 11.
  ASSERT_EQ(pread(fd, pvd, sizeof pvd, 16 * 2048), 2048);
  close(fd);
  EXPECT_EQ(dos::CdLabelOf(pvd), "UTILITIES_1");
}

// Needs the kernel's vfat driver and loop devices; skipped where they are missing.
TEST_F(Volume, FatMountKeepsAttributesInTheFileSystem) {
  if (!HaveTool("mkfs.fat") || geteuid() != 0) GTEST_SKIP() << "needs root and dosfstools";
  std::string img = tree.Host("fat.img"), mnt = tree.Host("mnt");
  tree.MakeDir("mnt");
  ASSERT_EQ(std::system(("mkfs.fat -C -n FATDISK -i 0BADCAFE " + img + " 1440 >/dev/null").c_str()),
            0);
  if (std::system(("mount -o loop " + img + " " + mnt + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no vfat loop mount possible here";
  }
  dos::MapDrive('V', dostest::Dir(mnt));
  std::string label;
  dos::GetVolumeLabel('V', label);
  uint32_t serial = 0;
  bool haveSerial = dos::GetSerial('V', serial);
  dos::TextFile f;
  ASSERT_EQ(f.Create("V:\\X.TXT"), dos::kOk);
  f.Close();
  EXPECT_EQ(dos::SetAttr("V:\\X.TXT", dos::kHidden | dos::kArchive), dos::kOk);
  uint8_t attr = 0;
  dos::GetAttr("V:\\X.TXT", attr);
  // The drive is given up before umount, which fails as busy while anything below the directory is
  // open. The answers were collected beforehand and are compared only afterwards, so a wrong one
  // does not leave the image mounted.
  dos::UnmapDrive('V');
  EXPECT_EQ(std::system(("umount " + mnt).c_str()), 0);
  EXPECT_EQ(label, "FATDISK");
  EXPECT_TRUE(haveSerial);
  EXPECT_EQ(serial, 0x0BADCAFEu);
  EXPECT_EQ(attr, dos::kHidden | dos::kArchive);
}

// A file system mounted on the drive's directory is another disk, and so is the directory
// once it is taken away again; a directory that stays is the same disk.
TEST_F(Volume, FileSystemMountedOnTheDriveIsAnotherDisk) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  tree.MakeDir("mnt");
  tree.Write("mnt/UNDER.TXT");
  std::string mnt = tree.Host("mnt");
  dos::MapDrive('V', dostest::Dir(mnt));
  EXPECT_TRUE(dos::FileExists("V:\\UNDER.TXT"));
  EXPECT_EQ(dos::DiskChanges('V'), 0u);
  if (std::system(("mount -t tmpfs -o size=1m dorvex " + mnt + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no tmpfs mount possible here";
  }
  EXPECT_EQ(dos::DiskChanges('V'), 1u);
  // Asking again without a change must not count again: the number moves once for each mount or
  // unmount, not once for each question.
  EXPECT_EQ(dos::DiskChanges('V'), 1u);
  EXPECT_FALSE(dos::FileExists("V:\\UNDER.TXT"));
  EXPECT_EQ(std::system(("umount " + mnt).c_str()), 0);
  EXPECT_EQ(dos::DiskChanges('V'), 2u);
  EXPECT_TRUE(dos::FileExists("V:\\UNDER.TXT"));
  dos::UnmapDrive('V');
}

}  // namespace
