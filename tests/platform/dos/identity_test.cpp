// One entry reached by two paths: on image drives by its place on the medium (a FAT
// cluster, an ISO extent), as on the host by device and inode.
#include <gtest/gtest.h>

#include "image_fixture.h"
#include "platform/dos/dos.h"
#include "support/iso_bytes.h"
#include "support/looped_fat.h"

namespace {

using dostest::ImageTest;

class Identity : public ImageTest {};

TEST_F(Identity, FatDirectoriesByTheirClusterAndEmptyFilesByTheirEntry) {
  std::string image = MakeFat("floppy.img", "-n FLOPPY", "1440");
  dos::MapDrive('A', dostest::Dir(image));
  ASSERT_EQ(dos::MkDir("A:\\TREE"), dos::kOk);
  ASSERT_EQ(dos::MkDir("A:\\TREE\\SUB"), dos::kOk);
  ASSERT_EQ(dos::MkDir("A:\\OTHER"), dos::kOk);
  ASSERT_EQ(WriteFile("A:\\TREE\\EMPTY1.TXT", ""), dos::kOk);
  ASSERT_EQ(WriteFile("A:\\TREE\\EMPTY2.TXT", ""), dos::kOk);
  EXPECT_FALSE(dos::SameEntry("A:\\TREE", "A:\\OTHER"));
  EXPECT_FALSE(dos::SameEntry("A:\\TREE", "A:\\TREE\\SUB"));
  EXPECT_FALSE(dos::SameEntry("A:\\TREE\\EMPTY1.TXT", "A:\\TREE\\EMPTY2.TXT"));
  testing_support::LoopFatDirectory(image, "TREE       ", "SUB        ");
  EXPECT_TRUE(dos::SameEntry("A:\\TREE", "A:\\TREE\\SUB"));
  EXPECT_TRUE(dos::SameEntry("A:\\TREE\\EMPTY1.TXT", "A:\\TREE\\SUB\\SUB\\EMPTY1.TXT"));
  EXPECT_FALSE(dos::SameEntry("A:\\TREE\\EMPTY1.TXT", "A:\\TREE\\EMPTY2.TXT"));
  // The same image in another drive holds the same entries; another image does not.
  dos::MapDrive('B', dostest::Dir(image));
  EXPECT_TRUE(dos::SameEntry("A:\\TREE", "B:\\TREE\\SUB"));
  std::string copy = tree.Host("copy.img");
  ASSERT_EQ(Sh("cp " + image + " " + copy), 0);
  dos::MapDrive('B', dostest::Dir(copy));
  EXPECT_FALSE(dos::SameEntry("A:\\TREE", "B:\\TREE"));
}

TEST_F(Identity, IsoDirectoriesByTheirExtent) {
  using testing_support::kIsoRootBlock;
  using testing_support::RecordBytes;
  testing_support::IsoBytes image(24);
  image.Put(kIsoRootBlock, 0,
            testing_support::DotRecords(kIsoRootBlock, kIsoRootBlock) +
                RecordBytes("DIR", 22, 2048, dos::iso::kFlagDirectory) +
                RecordBytes("LOOP", kIsoRootBlock, 2048, dos::iso::kFlagDirectory));
  image.Put(22, 0, testing_support::DotRecords(22, kIsoRootBlock));
  image.Write(tree.Host("cd.iso"));
  dos::MapDrive('D', dostest::Dir(tree.Host("cd.iso")));
  EXPECT_TRUE(dos::SameEntry("D:\\", "D:\\LOOP"));
  EXPECT_TRUE(dos::SameEntry("D:\\DIR", "D:\\LOOP\\LOOP\\DIR"));
  EXPECT_FALSE(dos::SameEntry("D:\\", "D:\\DIR"));
}

}  // namespace
