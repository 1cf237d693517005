/*
 * Works on FAT12, FAT16 and FAT32 images through a mapped drive and checks the result against
 * independent tools. In one direction mtools fills an image and the dos calls must read the same
 * names, sizes, attributes and labels; in the other the dos calls write and fsck.fat and mtools
 * must accept what they find. Tests that write unmap the drive before those tools look, since only
 * then is everything in the image. Full, read-only and damaged images must give the matching DOS
 * errors.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "image_fixture.h"
#include "platform/dos/dos.h"
#include "platform/dos/fat/fat_drive.h"
#include "platform/dos/files.h"

namespace {

using dostest::ImageTest;
using dostest::Run;

class FatImage : public ImageTest {
 protected:
  void Map(const std::string& image, char letter = 'F') {
    dos::MapDrive(letter, dostest::Dir(image));
  }
  // fsck.fat reads the image file itself, so the drive must be unmapped first for its writes to be
  // there.
  void ExpectClean(const std::string& image) {
    int status = 0;
    std::string out = Fsck(image, status);
    EXPECT_EQ(status, 0) << out;
  }
  std::string Mtools(const std::string& command) { return dostest::Run(command + " 2>&1"); }
};

// One kind of volume: args and blocks go to MakeFat, name becomes the test's suffix, and
// sectorsPerTrack is 0 for a hard disk, which has no diskette geometry.
struct Format {
  const char* name;
  const char* args;
  const char* blocks;
  int sectorsPerTrack;
};

class FatFormats : public FatImage, public ::testing::WithParamInterface<Format> {};

// Label, serial, capacity, free space and the diskette geometry, each against what mtools
// reads from the same image.
TEST_P(FatFormats, VolumeFactsMatchTheImage) {
  const Format& f = GetParam();
  std::string img = MakeFat("disk.img", std::string("-n MYDISK -i 1A2B3C4D ") + f.args, f.blocks);
  ASSERT_EQ(Sh("mcopy -i " + img + " /etc/services ::SERVICES.TXT"), 0);
  Map(img);
  std::string label;
  ASSERT_EQ(dos::GetVolumeLabel('F', label), dos::kOk);
  EXPECT_EQ(label, "MYDISK");
  uint32_t serial = 0;
  ASSERT_TRUE(dos::GetSerial('F', serial));
  EXPECT_EQ(serial, 0x1A2B3C4Du);
  EXPECT_EQ(dos::DisketteSectorsPerTrack('F'), f.sectorsPerTrack);
  std::string mdir = Mtools("mdir -i " + img + " ::");
  size_t freeAt = mdir.find(" bytes free");
  ASSERT_NE(freeAt, std::string::npos) << mdir;
  std::string digits;
  // mdir groups its digits with spaces, as in "1 457 664 bytes free"; gathering only the digits
  // from the start of that line gives 1457664.
  for (size_t i = mdir.rfind('\n', freeAt) + 1; i < freeAt; ++i) {
    if (isdigit(static_cast<unsigned char>(mdir[i]))) digits += mdir[i];
  }
  EXPECT_EQ(dos::DiskFree('F'), std::stoll(digits));
  // Capacity: data clusters times cluster size, as fsck.fat counts them.
  std::string report = dostest::Run("fsck.fat -n -v " + img + " 2>&1");
  size_t clustersAt = report.find(" data clusters (");
  ASSERT_NE(clustersAt, std::string::npos) << report;
  // The searched text is 16 characters long, so the number starts right after its bracket, and
  // atoll stops at the first character that is no digit.
  EXPECT_EQ(dos::DiskSize('F'), std::atoll(report.c_str() + clustersAt + 16)) << report;
  EXPECT_EQ(ReadFile("F:\\SERVICES.TXT").size(),
            static_cast<size_t>(std::atoi(dostest::Run("stat -c %s /etc/services").c_str())));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FatFormats,
                         ::testing::Values(Format{"Diskette1200K", "", "1200", 15},
                                           Format{"Diskette1440K", "", "1440", 18},
                                           Format{"Diskette720K", "", "720", 9},
                                           Format{"Fat16Disk", "-F 16 -h 0", "16384", 0},
                                           Format{"Fat32Disk", "-F 32 -h 0", "40000", 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(FatImage, ListsWhatMtoolsStored) {
  std::string img = MakeFat("a.img", "-n OLD", "1440");
  tree.Write("long name document.txt", "long");
  tree.Write("short.txt", "12345");
  ASSERT_EQ(Sh("touch -d '1994-11-03 08:15:42' " + tree.Host("short.txt")), 0);
  std::string m = "-i " + img + " ";
  // -m keeps the file's own time, which the stamp check below depends on.
  ASSERT_EQ(Sh("mcopy -m " + m + "'" + tree.Host("long name document.txt") + "' " +
               tree.Host("short.txt") + " ::"),
            0);
  ASSERT_EQ(Sh("mmd " + m + "::GAMES && mmd " + m + "::GAMES/DOOM && mcopy " + m +
               tree.Host("short.txt") + " ::GAMES/DOOM/D.EXE"),
            0);
  // Attributes add up in the listing: archive 20 plus hidden 2 gives 22 for SHORT.TXT, and 20 plus
  // system 4 plus read-only 1 gives 25 for D.EXE.
  ASSERT_EQ(Sh("mattrib " + m + "+h ::SHORT.TXT && mattrib " + m + "+s +r ::GAMES/DOOM/D.EXE"), 0);
  ASSERT_EQ(Sh("mlabel " + m + "::NEWLABEL"), 0);
  Map(img);
  EXPECT_EQ(Listing("F:\\*.*"), "NEWLABEL 08 0\nLONGNA~1.TXT 20 4\nSHORT.TXT 22 5\nGAMES 10 0\n");
  // A search with no attributes leaves out the label, hidden files and directories.
  EXPECT_EQ(Listing("F:\\*.*", 0), "LONGNA~1.TXT 20 4\n");
  EXPECT_EQ(Listing("F:\\GAMES\\DOOM\\*.*"), ". 10 0\n.. 10 0\nD.EXE 25 5\n");
  EXPECT_EQ(ReadFile("F:\\GAMES\\DOOM\\D.EXE"), "12345");
  uint32_t stamp = 0;
  ASSERT_EQ(dos::GetStamp("F:\\SHORT.TXT", stamp), dos::kOk);
  EXPECT_EQ(stamp, dos::PackStamp(1994, 11, 3, 8, 15, 42));
  std::string label;
  dos::GetVolumeLabel('F', label);
  EXPECT_EQ(label, "NEWLABEL");
  dos::fat::FatDrive direct(img);
  EXPECT_EQ(direct.LongNameOf("\\LONGNA~1.TXT"), "long name document.txt");
  // mtools keeps a lower-case 8.3 name in the entry's case flags, without long-name parts.
  EXPECT_EQ(direct.LongNameOf("\\SHORT.TXT"), "short.txt");
  EXPECT_EQ(direct.LongNameOf("\\GAMES\\DOOM\\D.EXE"), "");
}

// A damaged directory may hold one name twice: the first entry is the one found, and once
// it is erased, the other.
TEST_F(FatImage, ANameHeldTwiceFindsTheFirstThenTheOther) {
  std::string img = MakeFat("twice.img", "", "1440");
  tree.Write("a.txt", "first");
  tree.Write("b.txt", "second!");
  ASSERT_EQ(Sh("mcopy -i " + img + " " + tree.Host("a.txt") + " " + tree.Host("b.txt") + " ::"), 0);
  // Both names are short-name fields of 11 bytes, so the replacement shifts nothing; the count of
  // 1 changes only the first match, the directory entry of b.txt.
  ASSERT_EQ(Sh("python3 -c \"import sys; p = sys.argv[1]; b = open(p, 'rb').read(); "
               "open(p, 'wb').write(b.replace(b'B       TXT', b'A       TXT', 1))\" " +
               img),
            0);
  Map(img);
  EXPECT_EQ(ReadFile("F:\\A.TXT"), "first");
  ASSERT_EQ(dos::Erase("F:\\A.TXT"), dos::kOk);
  EXPECT_EQ(ReadFile("F:\\A.TXT"), "second!");
  // The seven bytes are those of "second!": erasing freed one entry, not both.
  EXPECT_EQ(Listing("F:\\*.*"), "A.TXT 20 7\n");
}

class FatWrites : public FatImage, public ::testing::WithParamInterface<Format> {};

// Runs a whole sequence of changes through the drive, then unmaps it and lets fsck.fat and mtools
// judge the image. The steps build on each other: NEW.TXT, for one, is overwritten, made
// read-only, and only then refuses writing and erasing.
TEST_P(FatWrites, ThatFsckAndMtoolsAccept) {
  const Format& f = GetParam();
  std::string img = MakeFat("w.img", std::string("-n BEFORE ") + f.args, f.blocks);
  tree.Write("long name kept.txt", "keep");
  ASSERT_EQ(Sh("mcopy -i " + img + " '" + tree.Host("long name kept.txt") + "' ::"), 0);
  ASSERT_EQ(Sh("mcopy -i " + img + " '" + tree.Host("long name kept.txt") + "' '::gone long.txt'"),
            0);
  Map(img);
  std::string big(70000, 'b');
  EXPECT_EQ(WriteFile("F:\\NEW.TXT", "first"), dos::kOk);
  EXPECT_EQ(WriteFile("F:\\BIG.DAT", big), dos::kOk);
  EXPECT_EQ(WriteFile("F:\\NEW.TXT", "second version"), dos::kOk);  // overwrite
  EXPECT_EQ(dos::MkDir("F:\\SUB"), dos::kOk);
  EXPECT_EQ(dos::MkDir("F:\\SUB\\INNER"), dos::kOk);
  EXPECT_EQ(dos::MkDir("F:\\SUB\\EMPTY"), dos::kOk);
  EXPECT_EQ(dos::RmDir("F:\\SUB\\EMPTY"), dos::kOk);
  EXPECT_EQ(dos::RmDir("F:\\SUB"), dos::kAccessDenied);  // not empty
  // With . and .. that makes 42 entries of 32 bytes, 1344 in all, so INNER must grow to three
  // clusters where a cluster has 512 bytes.
  for (int i = 0; i < 40; ++i) {                         // more than one cluster of entries
    EXPECT_EQ(WriteFile("F:\\SUB\\INNER\\F" + std::to_string(i) + ".TXT", std::to_string(i)),
              dos::kOk);
  }
  EXPECT_EQ(dos::Rename("F:\\BIG.DAT", "F:\\SUB\\MOVED.DAT"), dos::kOk);
  // A directory moved below itself would be cut off from the root.
  EXPECT_EQ(dos::Rename("F:\\SUB", "F:\\SUB\\INNER\\SUB"), dos::kAccessDenied);  // into itself
  EXPECT_EQ(dos::MkDir("F:\\SUB\\TRAVEL"), dos::kOk);
  EXPECT_EQ(WriteFile("F:\\SUB\\TRAVEL\\BAG.TXT", "bag"), dos::kOk);
  EXPECT_EQ(dos::Rename("F:\\SUB\\TRAVEL", "F:\\TRAVEL"), dos::kOk);  // its ".." follows
  // The file is reached by its short name; its long-name parts must go with the old entry, or mdir
  // would still show "gone long".
  EXPECT_EQ(dos::Rename("F:\\GONELO~1.TXT", "F:\\RENAMED.TXT"), dos::kOk);
  EXPECT_EQ(dos::Erase("F:\\RENAMED.TXT"), dos::kOk);
  EXPECT_EQ(dos::SetAttr("F:\\NEW.TXT", dos::kReadOnly | dos::kHidden), dos::kOk);
  EXPECT_EQ(WriteFile("F:\\NEW.TXT", "x"), dos::kAccessDenied);
  EXPECT_EQ(dos::Erase("F:\\NEW.TXT"), dos::kAccessDenied);
  EXPECT_EQ(dos::SetVolumeLabel('F', "AFTER"), dos::kOk);
  dos::UnmapDrive('F');  // everything reaches the image

  ExpectClean(img);
  // -a lists hidden files too, and NEW.TXT is hidden by now. Its 14 is the length of "second
  // version".
  std::string listing = Mtools("mdir -a -i " + img + " ::");
  EXPECT_NE(listing.find("long name kept.txt"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("gone long"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("RENAMED"), std::string::npos) << listing;
  EXPECT_NE(listing.find("NEW      TXT        14"), std::string::npos) << listing;
  EXPECT_EQ(Mtools("mattrib -i " + img + " ::NEW.TXT"),
            "      HR     ::/NEW.TXT\n");  // not archive: as set
  EXPECT_EQ(dostest::Run("mtype -i " + img + " ::SUB/MOVED.DAT"), big);
  EXPECT_EQ(dostest::Run("mtype -i " + img + " ::SUB/INNER/F39.TXT"), "39");
  EXPECT_EQ(dostest::Run("mtype -i " + img + " ::TRAVEL/BAG.TXT"), "bag");
  EXPECT_NE(Mtools("mlabel -s -i " + img + " ::").find("AFTER"), std::string::npos);
  EXPECT_NE(Mtools("minfo -i " + img + " ::").find("AFTER"), std::string::npos);  // BPB field
}

// -s 1 gives the FAT32 volume one-sector clusters, so INNER's entries span several clusters there
// as well.
INSTANTIATE_TEST_SUITE_P(Kinds, FatWrites,
                         ::testing::Values(Format{"Diskette1440K", "", "1440", 18},
                                           Format{"Fat16Disk", "-F 16 -h 0", "16384", 0},
                                           Format{"Fat32Disk", "-F 32 -h 0 -s 1", "40000", 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(FatImage, FillsTheDiskToTheLastClusterAndNoFurther) {
  std::string img = MakeFat("full.img", "", "720");
  Map(img);
  int64_t free = dos::DiskFree('F');
  ASSERT_GT(free, 0);
  // The free space is a whole number of clusters, so a file of exactly that size takes the last
  // one and a single byte more finds no room.
  EXPECT_EQ(WriteFile("F:\\FILL.DAT", std::string(static_cast<size_t>(free), 'f')), dos::kOk);
  EXPECT_EQ(dos::DiskFree('F'), 0);
  EXPECT_EQ(WriteFile("F:\\ONEMORE.DAT", "x"), dos::kDiskFull);
  // Rewriting FILL.DAT one byte longer fails too, although its own clusters could hold all but the
  // last byte.
  EXPECT_EQ(WriteFile("F:\\FILL.DAT", std::string(static_cast<size_t>(free) + 1, 'g')),
            dos::kDiskFull);
  dos::UnmapDrive('F');
  ExpectClean(img);
  std::string listing = Mtools("mdir -i " + img + " ::");
  // The leading blank keeps a figure that merely ends in 0, such as 10, from matching.
  EXPECT_NE(listing.find(" 0 bytes free"), std::string::npos) << listing;
}

// A replacement is created under a new name only, then put in the old file's place.
TEST_F(FatImage, ReplacementTakesTheOldFilesPlace) {
  std::string img = MakeFat("replace.img", "", "1440");
  Map(img);
  ASSERT_EQ(dos::MkDir("F:\\SUB"), dos::kOk);
  ASSERT_EQ(WriteFile("F:\\SUB\\LIST.TXT", "old text"), dos::kOk);
  // Records of one byte make the count given to Write a number of bytes.
  dos::RecordFile out(1);
  ASSERT_EQ(out.CreateReplacement("F:\\SUB\\LIST.TXT"), dos::kOk);
  out.Write("new", 3);
  ASSERT_EQ(out.CommitReplacement(), dos::kOk);
  uint32_t size = 0;
  ASSERT_EQ(dos::GetSize("F:\\SUB\\LIST.TXT", size), dos::kOk);
  EXPECT_EQ(size, 3u);
  dos::SearchRec rec;
  int found = 0;
  // Everything found but the two dots counts, so a replacement file left under its temporary name
  // would make it 2.
  for (int rc = dos::FindFirst("F:\\SUB\\*.*", dos::kAnyFile, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    found += rec.name != "." && rec.name != "..";
  }
  EXPECT_EQ(found, 1);  // no temporary file left
  dos::UnmapDrive('F');
  ExpectClean(img);
}

TEST_F(FatImage, ReadOnlyImageIsWriteProtected) {
  std::string img = MakeFat("ro.img", "", "1440");
  ASSERT_EQ(Sh("mcopy -i " + img + " /etc/hostname ::HOST.TXT"), 0);
  // Root writes any file but an immutable one; a normal user no read-only one.
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(Sh("chattr +i " + img + " 2>/dev/null"), 0) << "needs chattr";
  } else {
    ASSERT_EQ(chmod(img.c_str(), 0444), 0);
  }
  Map(img);
  EXPECT_EQ(WriteFile("F:\\X.TXT", "x"), dos::kWriteProtected);
  EXPECT_EQ(dos::Erase("F:\\HOST.TXT"), dos::kWriteProtected);
  EXPECT_FALSE(ReadFile("F:\\HOST.TXT").empty());
  dos::UnmapDrive('F');
  // An immutable file cannot be deleted, not even by root, so the flag must go before the tree is
  // removed.
  if (root) Sh("chattr -i " + img);
}

// A block device holding a FAT volume is a drive like its image (a loop device here).
TEST_F(FatImage, BlockDeviceIsADrive) {
  std::string img = MakeFat("dev.img", "-n DEVICE", "1440");
  std::string device = dostest::Run("losetup -f --show " + img + " 2>/dev/null");
  if (device.empty()) GTEST_SKIP() << "no loop device can be attached here";
  device.pop_back();  // the line end
  Map(device);
  EXPECT_EQ(dos::DisketteSectorsPerTrack('F'), 18);
  std::string label;
  dos::GetVolumeLabel('F', label);
  EXPECT_EQ(label, "DEVICE");
  EXPECT_EQ(WriteFile("F:\\ONDEV.TXT", "through the device"), dos::kOk);
  EXPECT_EQ(ReadFile("F:\\ONDEV.TXT"), "through the device");
  // Unmap first, detach second: the drive's writes have to be on the device before it lets go of
  // the image.
  dos::UnmapDrive('F');
  Sh("losetup -d " + device);
  ExpectClean(img);
  EXPECT_EQ(dostest::Run("mtype -i " + img + " ::ONDEV.TXT"), "through the device");
}

// Damage in the FAT or the boot sector gives DOS errors, never a hang.
TEST_F(FatImage, DamagedImagesGiveErrors) {
  std::string img = MakeFat("bad.img", "", "1440");
  tree.Write("two.txt", std::string(1500, 't'));
  ASSERT_EQ(Sh("mcopy -i " + img + " " + tree.Host("two.txt") + " ::TWO.TXT"), 0);
  ASSERT_EQ(Sh("mmd -i " + img + " ::DIR"), 0);
  // Opening for both reading and writing keeps the rest of the image; the stream closes when the
  // lambda ends, so the bytes are in the file before the next Map.
  auto patch = [&](long offset, std::string bytes) {
    std::fstream f(img, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  // TWO.TXT has clusters 2 and 3 (FAT12: entry 3 at bytes 4.5..6); DIR has cluster 4.
  patch(512 + 4, std::string("\x23\x00", 2));  // 3 -> 2: a loop
  Map(img);
  EXPECT_EQ(ReadFile("F:\\TWO.TXT"), "<unreadable>");
  // The drive is unmapped before the image is patched again, so the next mapping starts from the
  // changed bytes rather than anything read earlier.
  dos::UnmapDrive('F');
  patch(512 + 4, std::string("\xF3\xFF", 2));  // 3 -> 0xFFF; 4 -> 0xFF3: out of range? no, bad
  patch(512 + 6, std::string("\x50\x0F", 2));  // 4 -> 0xF50, beyond the last cluster
  Map(img);
  EXPECT_EQ(Listing("F:\\DIR\\*.*"), "");
  EXPECT_EQ(dos::MkDir("F:\\DIR\\SUB"), dos::kAccessDenied);
  dos::UnmapDrive('F');
  // The length is given because a string built from zero bytes alone would otherwise end at the
  // first and come out empty.
  patch(0x0B, std::string("\x00\x00", 2));  // 0 bytes per sector
  Map(img);
  EXPECT_EQ(dos::ChangeDir("F:\\"), dos::kDriveNotReady);
  EXPECT_EQ(dos::DiskFree('F'), -1);
}

}  // namespace
