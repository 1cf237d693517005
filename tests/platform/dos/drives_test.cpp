/*
 * Covers drive letters from both ends: paths and current directories on mapped drives, and the
 * ways a map comes about. The Drives tests start from a temporary tree on A: and translate between
 * DOS and host paths. The DriveMap and Mounts tests feed text and lists to the parsers and to the
 * letter assignment without touching a drive. InitFromHost then lets InitDrives build the map from
 * the environment and the working directory of the process, which it must put back afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "dos_fixture.h"
#include "platform/dos/drivemap.h"
#include "platform/dos/mounts.h"

namespace {

class Drives : public dostest::DosTest {};

TEST_F(Drives, CanonicalUsesTheCurrentDirectoryOfEachDrive) {
  tree.MakeDir("GAMES");
  MapTree('B');
  ASSERT_EQ(dos::ChangeDir("B:\\GAMES"), dos::kOk);
  ASSERT_EQ(dos::ChangeDir("A:\\"), dos::kOk);
  // A letter without a backslash is relative to that drive's own directory, although A: is
  // current. An unmapped letter gives an empty string.
  EXPECT_EQ(dos::Canonical("b:doom.exe"), "B:\\GAMES\\DOOM.EXE");
  EXPECT_EQ(dos::Canonical("x.txt"), "A:\\X.TXT");
  EXPECT_EQ(dos::Canonical("Q:\\X"), "");
}

TEST_F(Drives, ChangingWithADriveLetterMakesThatDriveCurrent) {
  tree.MakeDir("SUB");
  MapTree('B');
  // Unlike the CD command of DOS, this switches the drive as well, while A: keeps its own
  // directory.
  ASSERT_EQ(dos::ChangeDir("B:\\SUB"), dos::kOk);
  EXPECT_EQ(dos::CurrentDrive(), 'B');
  EXPECT_EQ(dos::CurrentDir(), "B:\\SUB");
  std::string a;
  ASSERT_EQ(dos::GetCurrentDir('A', a), dos::kOk);
  EXPECT_EQ(a, "A:\\");
}

TEST_F(Drives, RelativeChangeAndParent) {
  tree.MakeDir("ONE");
  tree.MakeDir("ONE/two");
  ASSERT_EQ(dos::ChangeDir("one"), dos::kOk);
  ASSERT_EQ(dos::ChangeDir("TWO"), dos::kOk);
  EXPECT_EQ(dos::CurrentDir(), "A:\\ONE\\TWO");
  ASSERT_EQ(dos::ChangeDir(".."), dos::kOk);
  EXPECT_EQ(dos::CurrentDir(), "A:\\ONE");
}

TEST_F(Drives, ChangeToAMissingDirectoryOrAFileFails) {
  tree.Write("FILE.TXT");
  EXPECT_EQ(dos::ChangeDir("A:\\NOPE"), dos::kPathNotFound);
  EXPECT_EQ(dos::ChangeDir("A:\\FILE.TXT"), dos::kPathNotFound);
  // An unmapped drive is reported as a missing path here, whereas SetCurrentDrive has its own
  // error for it. After all three failures the current directory is unchanged.
  EXPECT_EQ(dos::ChangeDir("Q:\\"), dos::kPathNotFound);
  EXPECT_EQ(dos::CurrentDir(), "A:\\");
}

TEST_F(Drives, SetCurrentDriveNeedsAMappedDrive) {
  EXPECT_EQ(dos::SetCurrentDrive('Q'), dos::kInvalidDrive);
  EXPECT_TRUE(dos::DriveValid('A'));
  EXPECT_FALSE(dos::DriveValid('Q'));
}

TEST_F(Drives, HostPathAndBack) {
  tree.MakeDir("My Documents");
  tree.Write("My Documents/letter.txt");
  // The variable may share the namespace's name because lookup before :: ignores variables.
  std::string dos = dos::DosPathOf(tree.Host("My Documents/letter.txt"));
  EXPECT_EQ(dos, "A:\\MYD~5HDN\\LETTER.TXT");
  EXPECT_EQ(dos::HostPath(dos), tree.Host("My Documents/letter.txt"));
  // The last part may be missing and is then appended as given, so files can be created; a missing
  // directory before it yields an empty string.
  EXPECT_EQ(dos::HostPath("A:\\MYD~5HDN\\NEW.TXT"), tree.Host("My Documents/NEW.TXT"));
  EXPECT_EQ(dos::HostPath("A:\\NODIR\\NEW.TXT"), "");
  EXPECT_EQ(dos::DosPathOf(tree.Root()), "A:\\");
  EXPECT_EQ(dos::DosPathOf("/nowhere/mapped"), "");
}

TEST_F(Drives, TheDeepestDriveRootNamesAHostPath) {
  tree.MakeDir("disk");
  tree.Write("disk/a.txt");
  // The file now has two DOS names, one below A: and one below D:. The longer host root wins,
  // which gives the shorter DOS path.
  dos::MapDrive('D', dostest::Dir(tree.Host("disk")));
  EXPECT_EQ(dos::DosPathOf(tree.Host("disk/a.txt")), "D:\\A.TXT");
}

TEST(DriveMap, ParsesLettersDirectoriesAndFacts) {
  std::vector<std::string> rejected;
  auto entries = dos::ParseDriveMap(
      "A=/srv/floppy,label=games,serial=1A2B-3C4D,medium=2;d:=/media/cd;E=;bad;F=/x,medium=9",
      rejected);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].letter, 'A');
  EXPECT_EQ(entries[0].mapping.hostRoot, "/srv/floppy");
  EXPECT_EQ(entries[0].mapping.label, "GAMES");
  EXPECT_EQ(entries[0].mapping.serial, 0x1A2B3C4Du);
  EXPECT_EQ(entries[0].mapping.medium, 2);
  EXPECT_EQ(entries[1].letter, 'D');
  EXPECT_EQ(entries[1].mapping.hostRoot, "/media/cd");
  EXPECT_FALSE(entries[1].mapping.label.has_value());
  EXPECT_TRUE(entries[2].unmap);
  EXPECT_EQ(rejected, (std::vector<std::string>{"bad", "F=/x,medium=9"}));
}

TEST(DriveMap, DiskettesTakeAAndBOthersFromD) {
  std::vector<dos::MediaMount> media = {{"/media/usb", false},
                                        {"/media/fd0", true},
                                        {"/mnt/cdrom", false},
                                        {"/media/fd1", true},
                                        {"/media/fd2", true}};
  // Letters C and E are already taken. Diskettes go first whatever their place in the list: fd0
  // and fd1 fill A and B, and fd2 falls through to D. The others follow in order, so usb skips E
  // and gets F, and cdrom gets G.
  auto letters = dos::AssignMediaLetters(media, "CE");
  using L = std::vector<std::pair<char, std::string>>;
  EXPECT_EQ(letters, (L{{'A', "/media/fd0"},
                        {'B', "/media/fd1"},
                        {'D', "/media/fd2"},
                        {'F', "/media/usb"},
                        {'G', "/mnt/cdrom"}}));
}

TEST(DriveMap, OnlyDevicesMountedForMedia) {
  std::vector<dos::MountEntry> mounts = {{"/media/stick", "vfat", "/dev/null"},
                                         {"/mnt/ram", "tmpfs", "tmpfs"},
                                         {"/home", "ext4", "/dev/null"}};
  // /dev/null is no block device: nothing qualifies on this host.
  EXPECT_TRUE(dos::MediaMounts(mounts).empty());
}

TEST(Mounts, ParsesMountInfoLines) {
  // The number of optional fields such as shared:5 varies, so the type and source can only be
  // found after the lone hyphen. The kernel writes a blank in a path as octal \040, and a line
  // that does not fit is skipped.
  auto mounts = dos::ParseMountInfo(
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 11:0 / /media/my\\040cd ro,relatime shared:5 master:2 - iso9660 /dev/sr0 ro\n"
      "garbage\n");
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_EQ(mounts[1].mountPoint, "/media/my cd");
  EXPECT_EQ(mounts[1].fsType, "iso9660");
  EXPECT_EQ(mounts[1].source, "/dev/sr0");
}

TEST(Mounts, DisketteGeometryBySize) {
  // Bytes are 80 tracks times 2 sides times the sectors times 512: 80 * 2 * 18 * 512 = 1474560. A
  // size that fits no known format gives 0.
  EXPECT_EQ(dos::DisketteSectorsForSize(1474560), 18);
  EXPECT_EQ(dos::DisketteSectorsForSize(1228800), 15);
  EXPECT_EQ(dos::DisketteSectorsForSize(737280), 9);
  EXPECT_EQ(dos::DisketteSectorsForSize(1000000), 0);
}

class InitFromHost : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv(dos::kDriveMapVariable);
    // Empty means EnterDir was not called. Otherwise the process must leave the tree before its
    // destructor removes it, or later tests would start in a deleted directory.
    if (!oldCwd_.empty()) {
      EXPECT_EQ(chdir(oldCwd_.c_str()), 0);
    }
    dostest::UnmapAll();
  }
  void EnterDir(const std::string& dir) {
    char buf[4096];
    oldCwd_ = getcwd(buf, sizeof buf);
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  dostest::TempTree tree;
  std::string oldCwd_;
};

TEST_F(InitFromHost, RootIsCAndTheCurrentDirectoryFollowsTheProcess) {
  tree.MakeDir("work");
  EnterDir(tree.Host("work"));
  dos::InitDrives();
  EXPECT_EQ(dos::CurrentDrive(), 'C');
  EXPECT_EQ(dos::CurrentDir(), dos::DosPathOf(tree.Host("work")));
  EXPECT_EQ(dos::HostPath("C:\\"), "/");
}

TEST_F(InitFromHost, TheMapVariableSetsALetterWithItsFacts) {
  tree.MakeDir("floppy");
  tree.MakeDir("floppy/sub");
  setenv(dos::kDriveMapVariable,
         (std::string("A=") + tree.Host("floppy") + ",label=demo,medium=2").c_str(), 1);
  EnterDir(tree.Host("floppy/sub"));
  dos::InitDrives();
  // The working directory also lies below C:, which maps the host root, but the deeper root of A:
  // names it.
  EXPECT_EQ(dos::CurrentDir(), "A:\\SUB");
  std::string label;
  dos::GetVolumeLabel('A', label);
  EXPECT_EQ(label, "DEMO");
  EXPECT_EQ(dos::DisketteSectorsPerTrack('A'), 18);
  EXPECT_TRUE(dos::DriveValid('C'));
}

}  // namespace
