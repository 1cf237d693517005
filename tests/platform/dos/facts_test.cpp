/*
 * Checks the calls that query or change files by DOS path: stamps, sizes, existence, rename,
 * erase, directories and replacement. The fixture's tree is the host side and drive A: the DOS
 * side, so a test can prepare state through one and verify it through the other. The error cases
 * pin down exact DOS codes, including whether a file or its parent directory is missing.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "dos_fixture.h"

namespace {

class Facts : public dostest::DosTest {};

TEST(Stamps, PackedLayout) {
  // 5 March 1996, 14:59:30: date bits 0010000 0011 00101, time 01110 111011 01111.
  EXPECT_EQ(dos::PackStamp(1996, 3, 5, 14, 59, 30), 0x2065776Fu);
  // The year is stored as an offset from 1980, here 16, and the seconds are halved, 30 to 15;
  // unpacking must undo both.
  dos::StampParts p = dos::UnpackStamp(0x2065776Fu);
  EXPECT_EQ(p.year, 1996);
  EXPECT_EQ(p.month, 3);
  EXPECT_EQ(p.day, 5);
  EXPECT_EQ(p.hour, 14);
  EXPECT_EQ(p.minute, 59);
  EXPECT_EQ(p.second, 30);
}

TEST(Stamps, SecondsInTwoSecondSteps) {
  // 59 / 2 is stored as 29, which reads back as 29 * 2 = 58.
  EXPECT_EQ(dos::UnpackStamp(dos::PackStamp(2001, 12, 31, 23, 59, 59)).second, 58);
}

TEST_F(Facts, StampsRoundTripThroughTheHostTime) {
  tree.Write("F.TXT");
  // All three stamps have even seconds, so none loses precision. The last one, from 2024, is what
  // the stat check after the loop finds on the file.
  for (uint32_t stamp :
       {dos::PackStamp(1980, 1, 1, 0, 0, 0), dos::PackStamp(1996, 3, 5, 14, 59, 30),
        dos::PackStamp(2024, 7, 15, 8, 5, 2)}) {
    ASSERT_EQ(dos::SetStamp("A:\\F.TXT", stamp), dos::kOk);
    uint32_t back = 0;
    ASSERT_EQ(dos::GetStamp("A:\\F.TXT", back), dos::kOk);
    EXPECT_EQ(back, stamp);
  }
  struct stat st {};
  ASSERT_EQ(stat(tree.Host("F.TXT").c_str(), &st), 0);
  struct tm local {};
  // Stamps carry no time zone and mean local time, so hour 8 must come back through localtime_r,
  // not gmtime_r.
  localtime_r(&st.st_mtime, &local);
  EXPECT_EQ(local.tm_year + 1900, 2024);
  EXPECT_EQ(local.tm_hour, 8);
}

TEST_F(Facts, HostTimesBefore1980ReadAsTheFirstStamp) {
  tree.Write("OLD.TXT");
  // utimensat takes the access time first, then the modification time; 365 days of 86400 seconds
  // after the epoch is the start of 1971 in UTC. A stamp's year field can't go below 1980.
  struct timespec times[2] = {{0, 0}, {86400 * 365, 0}};  // 1971
  ASSERT_EQ(utimensat(AT_FDCWD, tree.Host("OLD.TXT").c_str(), times, 0), 0);
  uint32_t stamp = 0;
  ASSERT_EQ(dos::GetStamp("A:\\OLD.TXT", stamp), dos::kOk);
  EXPECT_EQ(dos::UnpackStamp(stamp).year, 1980);
}

TEST_F(Facts, SizeAndExistence) {
  tree.Write("F.TXT", "12345");
  tree.MakeDir("D");
  uint32_t size = 0;
  ASSERT_EQ(dos::GetSize("A:\\F.TXT", size), dos::kOk);
  EXPECT_EQ(size, 5u);
  EXPECT_TRUE(dos::FileExists("A:\\F.TXT"));
  EXPECT_FALSE(dos::FileExists("A:\\D"));
  EXPECT_TRUE(dos::DirExists("A:\\D"));
  EXPECT_TRUE(dos::DirExists("A:\\"));
  EXPECT_FALSE(dos::DirExists("A:\\F.TXT"));
}

TEST_F(Facts, RenameWithinTheDrive) {
  tree.Write("A.TXT", "a");
  tree.MakeDir("SUB");
  ASSERT_EQ(dos::Rename("A:\\A.TXT", "A:\\SUB\\B.TXT"), dos::kOk);
  EXPECT_EQ(tree.Read("SUB/B.TXT"), "a");
  EXPECT_FALSE(dos::FileExists("A:\\A.TXT"));
  EXPECT_TRUE(dos::FileExists("A:\\SUB\\B.TXT"));
}

TEST_F(Facts, RenameErrors) {
  tree.Write("A.TXT");
  tree.Write("B.TXT");
  MapTree('B');
  // Rename refuses an existing target, unlike Replace, which takes its place.
  EXPECT_EQ(dos::Rename("A:\\A.TXT", "A:\\B.TXT"), dos::kAccessDenied);
  EXPECT_EQ(dos::Rename("A:\\NONE.TXT", "A:\\C.TXT"), dos::kFileNotFound);
  EXPECT_EQ(dos::Rename("A:\\NODIR\\X.TXT", "A:\\C.TXT"), dos::kPathNotFound);
  EXPECT_EQ(dos::Rename("A:\\A.TXT", "A:\\NODIR\\C.TXT"), dos::kPathNotFound);
  EXPECT_EQ(dos::Rename("A:\\A.TXT", "B:\\C.TXT"), dos::kNotSameDevice);
  EXPECT_EQ(dos::Rename("A:\\A.TXT", "A:\\C?.TXT"), dos::kPathNotFound);
}

TEST_F(Facts, RenamingAnAliasedFileGivesItTheNewName) {
  tree.Write("long name.txt", "x");
  ASSERT_EQ(dos::Rename("A:\\LON~OZOS.TXT", "A:\\SHORT.TXT"), dos::kOk);
  EXPECT_TRUE(tree.Exists("SHORT.TXT"));
  EXPECT_FALSE(tree.Exists("long name.txt"));
}

TEST_F(Facts, EraseErrors) {
  tree.MakeDir("D");
  tree.Write("F.TXT");
  EXPECT_EQ(dos::Erase("A:\\NONE.TXT"), dos::kFileNotFound);
  EXPECT_EQ(dos::Erase("A:\\NODIR\\F.TXT"), dos::kPathNotFound);
  // A directory is refused here even when it is empty; RmDir is the call that removes one.
  EXPECT_EQ(dos::Erase("A:\\D"), dos::kAccessDenied);
  EXPECT_EQ(dos::Erase("A:\\F.TXT"), dos::kOk);
  EXPECT_FALSE(tree.Exists("F.TXT"));
}

TEST_F(Facts, MakeAndRemoveDirectories) {
  EXPECT_EQ(dos::MkDir("A:\\NEW"), dos::kOk);
  EXPECT_EQ(dos::MkDir("A:\\NEW"), dos::kAccessDenied);
  EXPECT_EQ(dos::MkDir("A:\\NODIR\\NEW"), dos::kPathNotFound);
  // The file is added from the host side, so RmDir has to look at the real contents of the
  // directory.
  tree.Write("NEW/F.TXT");
  EXPECT_EQ(dos::RmDir("A:\\NEW"), dos::kAccessDenied);  // not empty
  EXPECT_EQ(dos::Erase("A:\\NEW\\F.TXT"), dos::kOk);
  EXPECT_EQ(dos::RmDir("A:\\NEW"), dos::kOk);
  EXPECT_EQ(dos::RmDir("A:\\NEW"), dos::kPathNotFound);
  EXPECT_FALSE(tree.Exists("NEW"));
}

TEST_F(Facts, TheCurrentDirectoryCannotBeRemoved) {
  ASSERT_EQ(dos::MkDir("A:\\HERE"), dos::kOk);
  ASSERT_EQ(dos::ChangeDir("A:\\HERE"), dos::kOk);
  EXPECT_EQ(dos::RmDir("A:\\HERE"), dos::kRemoveCurrentDir);
  EXPECT_EQ(dos::RmDir("."), dos::kRemoveCurrentDir);
}

TEST_F(Facts, ReplaceSwapsInTheNewFile) {
  tree.Write("CAT.CSD", "old");
  tree.Write("CAT.$$$", "new");
  ASSERT_EQ(dos::Replace("A:\\CAT.$$$", "A:\\CAT.CSD"), dos::kOk);
  EXPECT_EQ(tree.Read("CAT.CSD"), "new");
  EXPECT_FALSE(dos::FileExists("A:\\CAT.$$$"));
  // Without an old file to displace, Replace must work as a plain rename.
  tree.Write("ONE.TMP", "1");
  ASSERT_EQ(dos::Replace("A:\\ONE.TMP", "A:\\ONE.DAT"), dos::kOk);
  EXPECT_TRUE(dos::FileExists("A:\\ONE.DAT"));
}

}  // namespace
