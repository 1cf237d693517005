// FAT12 keeps an entry in a byte and a half, so the entries of clusters 341, 682 and 1365
// of a 1.44M diskette lie across a sector boundary of the FAT: a chain that ends there
// changes two sectors in one entry, and both must reach the image.
#include <gtest/gtest.h>

#include <string>

#include "image_fixture.h"
#include "platform/dos/dos.h"

namespace {

using dostest::ImageTest;

class Fat12Edge : public ImageTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  void ExpectClean(const std::string& image, const std::string& after) {
    int status = 0;
    std::string report = Fsck(image, status);
    EXPECT_EQ(status, 0) << after << ":\n" << report;
  }
};

// A fresh diskette gives a file its clusters from 2 on, one 512-byte cluster each.
TEST_P(Fat12Edge, AChainEndingAcrossTwoFatSectorsIsWrittenAndFreedWhole) {
  const uint32_t last = GetParam();
  const std::string content(static_cast<size_t>(last - 1) * 512, 'e');
  const std::string chain = "<2-" + std::to_string(last) + ">";
  std::string img = MakeFat("edge.img", "", "1440");
  dos::MapDrive('E', dostest::Dir(img));

  ASSERT_EQ(WriteFile("E:\\EDGE.DAT", content), dos::kOk);
  dos::ForgetAllDrives();
  EXPECT_NE(dostest::Run("mshowfat -i " + img + " ::EDGE.DAT").find(chain), std::string::npos)
      << "the file's chain does not end at " << last;
  ExpectClean(img, "written");
  EXPECT_EQ(dostest::Run("mtype -i " + img + " ::EDGE.DAT"), content);

  // Freed: a chain another program wrote, erased through the drive.
  ASSERT_EQ(Sh("mdel -i " + img + " ::EDGE.DAT && head -c " + std::to_string(content.size()) +
               " /dev/zero > " + tree.Host("zeros") + " && mcopy -i " + img + " " +
               tree.Host("zeros") + " ::OTHER.DAT"),
            0);
  dos::ForgetAllDrives();
  ASSERT_EQ(dos::Erase("E:\\OTHER.DAT"), dos::kOk);
  dos::ForgetAllDrives();
  ExpectClean(img, "erased");
  std::string listing = dostest::Run("mdir -i " + img + " :: 2>&1");
  EXPECT_NE(listing.find("1 457 664 bytes free"), std::string::npos) << listing;
}

INSTANTIATE_TEST_SUITE_P(Ends, Fat12Edge, ::testing::Values(341u, 682u, 1365u),
                         [](const auto& end) { return "Cluster" + std::to_string(end.param); });

}  // namespace
