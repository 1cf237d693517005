#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "image_fixture.h"
#include "platform/dos/aliases.h"
#include "platform/dos/dos.h"
#include "platform/dos/iso/iso_drive.h"

namespace {

using dostest::ImageTest;

struct Tree {
  const char* name;
  const char* tool;  // xorriso always adds Rock Ridge; genisoimage -J makes Joliet alone
  const char* options;
};

class IsoImage : public ImageTest, public ::testing::WithParamInterface<Tree> {
 protected:
  // A disc with long and short names, a subdirectory and a file of known bytes.
  std::string MakeIso(const std::string& options) {
    tree.MakeDir("src");
    tree.MakeDir("src/Program Files");
    tree.Write("src/README.TXT", "read me");
    tree.Write("src/Program Files/setup for windows.exe", std::string(5000, 's'));
    tree.Write("src/Program Files/setup for dos.exe", "dos");
    std::string iso = tree.Host("cd.iso");
    EXPECT_EQ(Sh(std::string(GetParam().tool) + " " + options + " -V Utilities_1996 -o " + iso +
                 " " + tree.Host("src") + " 2>/dev/null"),
              0);
    dos::MapDrive('D', dostest::Dir(iso));
    return iso;
  }
};

TEST_P(IsoImage, LongNamesThroughAliases) {
  std::string iso = MakeIso(GetParam().options);
  // The aliases are the DOS layer's own, as for a host directory of these names.
  std::string dir = dos::DosNamesFor({"Program Files"})[0];
  std::vector<std::string> setup = dos::DosNamesFor({"setup for dos.exe", "setup for windows.exe"});
  auto lines = [](std::vector<std::string> rows) {
    std::sort(rows.begin(), rows.end());
    std::string out;
    for (const auto& r : rows) out += r + "\n";
    return out;
  };
  EXPECT_EQ(Listing("D:\\*.*", 0x37), lines({dir + " 10 0", "README.TXT 01 7"}));
  EXPECT_EQ(Listing("D:\\" + dir + "\\*.*", 0x37),
            ". 10 0\n.. 10 0\n" + lines({setup[0] + " 01 3", setup[1] + " 01 5000"}));
  EXPECT_EQ(ReadFile("D:\\README.TXT"), "read me");
  EXPECT_TRUE(ReadFile("D:\\" + dir + "\\" + setup[1]) == std::string(5000, 's'));
  dos::iso::IsoDrive direct(iso);
  EXPECT_EQ(direct.LongNameOf("\\" + dir + "\\" + setup[0]), "setup for dos.exe");
}

// A directory of many sectors is listed whole, each name once, in DOS name order.
TEST_P(IsoImage, LongDirectoryIsListedWhole) {
  tree.MakeDir("many");
  std::vector<std::string> names;
  for (int i = 0; i < 1500; ++i) {
    names.push_back(i % 3 ? "F" + std::to_string(i) + ".TXT"
                          : "file number " + std::to_string(i) + " of a long directory.txt");
    tree.Write("many/" + names.back(), "");
  }
  std::string iso = tree.Host("many.iso");
  ASSERT_EQ(Sh(std::string(GetParam().tool) + " " + GetParam().options + " -o " + iso + " " +
               tree.Host("many") + " 2>/dev/null"),
            0);
  dos::MapDrive('D', dostest::Dir(iso));
  std::vector<std::string> rows;
  for (const std::string& dos : dos::DosNamesFor(names)) rows.push_back(dos + " 01 0\n");
  std::sort(rows.begin(), rows.end());
  std::string expected;
  for (const std::string& row : rows) expected += row;
  EXPECT_EQ(Listing("D:\\*.*", 0x37), expected);
}

INSTANTIATE_TEST_SUITE_P(Extensions, IsoImage,
                         ::testing::Values(Tree{"Joliet", "genisoimage -quiet", "-J"},
                                           Tree{"RockRidge", "xorriso -as mkisofs -quiet", "-R"}),
                         [](const auto& c) { return std::string(c.param.name); });

class IsoDisc : public ImageTest {};

TEST_F(IsoDisc, VolumeFactsAndWriteProtection) {
  tree.MakeDir("src");
  tree.Write("src/A.TXT", "a");
  ASSERT_EQ(Sh("touch -d '1996-05-17 10:20:30' " + tree.Host("src/A.TXT")), 0);
  std::string iso = tree.Host("cd.iso");
  ASSERT_EQ(Sh("xorriso -as mkisofs -quiet -J -V Utilities_1996 -o " + iso + " " +
               tree.Host("src") + " 2>/dev/null"),
            0);
  dos::MapDrive('D', dostest::Dir(iso));
  std::string label;
  ASSERT_EQ(dos::GetVolumeLabel('D', label), dos::kOk);
  EXPECT_EQ(label, "UTILITIE.S_1");
  EXPECT_EQ(dos::CdromDriveCount(), 1);
  EXPECT_EQ(dos::FirstCdromDrive(), 'D');
  EXPECT_EQ(dos::DiskFree('D'), 0);
  struct stat st {};
  ASSERT_EQ(stat(iso.c_str(), &st), 0);
  EXPECT_EQ(dos::DiskSize('D'), st.st_size);
  uint8_t pvd[2048];
  ASSERT_TRUE(dos::ReadVolumeDescriptor('D', 0, pvd));
  EXPECT_EQ(pvd[0], 1);
  EXPECT_EQ(std::memcmp(pvd + 1, "CD001", 5), 0);
  EXPECT_EQ(dos::MkDir("D:\\NEW"), dos::kWriteProtected);
  EXPECT_EQ(dos::Erase("D:\\A.TXT"), dos::kWriteProtected);
  EXPECT_EQ(WriteFile("D:\\B.TXT", "b"), dos::kWriteProtected);
  EXPECT_EQ(dos::SetVolumeLabel('D', "X"), dos::kWriteProtected);
  EXPECT_EQ(ReadFile("D:\\A.TXT"), "a");
  uint32_t stamp = 0;
  ASSERT_EQ(dos::GetStamp("D:\\A.TXT", stamp), dos::kOk);
  EXPECT_EQ(stamp, dos::PackStamp(1996, 5, 17, 10, 20, 30));
}

// The drive map takes image files and tells their kind from their bytes; what cannot be
// read as either is a drive that is not ready.
TEST_F(IsoDisc, DriveMapTakesImagesAndDevices) {
  tree.MakeDir("src");
  tree.Write("src/A.TXT", "a");
  std::string iso = tree.Host("cd.iso"), img = MakeFat("floppy.img", "-n FLOPPY", "1440");
  ASSERT_EQ(Sh("xorriso -as mkisofs -quiet -o " + iso + " " + tree.Host("src") + " 2>/dev/null"),
            0);
  tree.Write("blank.img", std::string(1474560, '\0'));
  dostest::UnmapAll();
  setenv("DORVEX_DRIVES", ("A=" + img + ";D=" + iso + ";E=" + tree.Host("blank.img")).c_str(), 1);
  dos::InitDrives();
  unsetenv("DORVEX_DRIVES");
  EXPECT_EQ(dos::DisketteSectorsPerTrack('A'), 18);
  EXPECT_EQ(dos::FirstCdromDrive(), 'D');
  EXPECT_EQ(ReadFile("D:\\A.TXT"), "a");
  EXPECT_EQ(dos::ChangeDir("E:\\"), dos::kDriveNotReady);
  dos::SearchRec rec;
  EXPECT_EQ(dos::FindFirst("E:\\*.*", dos::kAnyFile, rec), dos::kDriveNotReady);
  EXPECT_EQ(dos::DiskSize('E'), -1);
}

// A medium changed for one of another kind (a CD for a diskette in the same device) is
// read as what it now is once the drives are told that things changed outside.
TEST_F(IsoDisc, ChangedMediumIsReadAsItsKind) {
  tree.MakeDir("src");
  tree.Write("src/ON_CD.TXT", "cd");
  std::string slot = MakeFat("slot.img", "-n FLOPPY", "1440");
  std::string iso = tree.Host("cd.iso");
  ASSERT_EQ(Sh("xorriso -as mkisofs -quiet -o " + iso + " " + tree.Host("src") + " 2>/dev/null"),
            0);
  dos::MapDrive('E', dostest::Dir(slot));
  EXPECT_EQ(dos::DisketteSectorsPerTrack('E'), 18);
  ASSERT_EQ(std::rename(iso.c_str(), slot.c_str()), 0);
  dos::NoteOutsideChanges();
  EXPECT_EQ(dos::DisketteSectorsPerTrack('E'), 0);
  EXPECT_EQ(dos::CdromDriveCount(), 1);
  EXPECT_EQ(ReadFile("E:\\ON_CD.TXT"), "cd");
}

// A directory record claiming more bytes than the medium holds is damage: the drive is
// not ready rather than reading (or allocating) that much.
TEST_F(IsoDisc, DamagedRootRecordIsNotReady) {
  tree.MakeDir("src");
  tree.Write("src/A.TXT", "a");
  std::string iso = tree.Host("cd.iso");
  ASSERT_EQ(Sh("xorriso -as mkisofs -quiet -o " + iso + " " + tree.Host("src") + " 2>/dev/null"),
            0);
  {
    // The primary descriptor's root record at 156: its data length at 10, both byte orders.
    std::fstream f(iso, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(16 * 2048 + 156 + 10);
    const char huge[8] = {0, 0, 0, 0x70, 0x70, 0, 0, 0};
    f.write(huge, sizeof huge);
  }
  dos::MapDrive('D', dostest::Dir(iso));
  EXPECT_EQ(dos::ChangeDir("D:\\"), dos::kDriveNotReady);
  EXPECT_EQ(ReadFile("D:\\A.TXT"), "<unreadable>");
}

}  // namespace
