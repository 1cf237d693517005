// What writers put on CDs beyond plain ISO 9660, read as Linux shows it: Joliet names
// without their version, Rock Ridge names continued elsewhere, files of several extents,
// zisofs files, directories Rock Ridge moved to keep the tree shallow.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "image_fixture.h"
#include "platform/dos/aliases.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "support/iso_bytes.h"

namespace {

using dostest::ImageTest;

class IsoFidelity : public ImageTest {
 protected:
  // The tree src made into cd.iso by the command (its "-o" and source given here), as D:.
  void MakeIso(const std::string& command) {
    ASSERT_EQ(
        Sh(command + " -o " + tree.Host("cd.iso") + " " + tree.Host("src") + " >/dev/null 2>&1"),
        0);
    dos::MapDrive('D', dostest::Dir(tree.Host("cd.iso")));
  }
  static std::string DosName(const std::string& real) { return dos::DosNamesFor({real})[0]; }
};

// A disc with Joliet names alone, as genisoimage makes it.
TEST_F(IsoFidelity, JolietNames) {
  tree.MakeDir("src");
  tree.Write("src/test.txt", "joliet");
  tree.Write("src/Long Name.text", "long");
  MakeIso("genisoimage -quiet -J");
  EXPECT_EQ(Listing("D:\\*.*", 0x37), DosName("Long Name.text") + " 01 4\nTEST.TXT 01 6\n");
  EXPECT_EQ(dos::RealName("D:\\TEST.TXT"), "test.txt");
  EXPECT_EQ(dos::RealName("D:\\" + DosName("Long Name.text")), "Long Name.text");
  EXPECT_EQ(ReadFile("D:\\TEST.TXT"), "joliet");
}

// Windows writers give Joliet names the version ";1" of ISO 9660 names (neither xorriso nor
// genisoimage does, so the disc is put together here): the names are without it.
TEST_F(IsoFidelity, JolietNamesLoseTheirVersion) {
  using testing_support::RecordBytes;
  using testing_support::Ucs2;
  constexpr uint32_t kJolietRoot = 21, kData = 22;
  testing_support::IsoBytes image(24);
  image.Put(
      testing_support::kIsoRootBlock, 0,
      testing_support::DotRecords(testing_support::kIsoRootBlock, testing_support::kIsoRootBlock) +
          RecordBytes("NOTES.;1", kData, 5) + RecordBytes("TEST.TXT;1", kData, 5));
  image.Joliet(kJolietRoot);
  image.Put(kJolietRoot, 0,
            testing_support::DotRecords(kJolietRoot, kJolietRoot) +
                RecordBytes(Ucs2("Notes;1"), kData, 5) + RecordBytes(Ucs2("test.txt;1"), kData, 5));
  image.Put(kData, 0, "notes");
  image.Write(tree.Host("cd.iso"));
  dos::MapDrive('D', dostest::Dir(tree.Host("cd.iso")));
  EXPECT_EQ(Listing("D:\\*.*", 0x37), "NOTES 01 5\nTEST.TXT 01 5\n");
  EXPECT_EQ(dos::RealName("D:\\TEST.TXT"), "test.txt");
  EXPECT_EQ(dos::RealName("D:\\NOTES"), "Notes");
  EXPECT_EQ(ReadFile("D:\\NOTES"), "notes");
}

// A Rock Ridge name longer than what fits beside its record goes on in a continuation area.
TEST_F(IsoFidelity, RockRidgeNamesContinuedElsewhereAreWhole) {
  std::string name = std::string(200, 'n') + ".txt";
  tree.MakeDir("src");
  tree.Write("src/" + name, "far");
  MakeIso("xorriso -as mkisofs -quiet -R");
  std::string dosName = DosName(name);
  EXPECT_EQ(Listing("D:\\*.*", 0x37), dosName + " 01 3\n");
  EXPECT_EQ(dos::RealName("D:\\" + dosName), name);
  EXPECT_EQ(ReadFile("D:\\" + dosName), "far");
}

// A tree deeper than ISO 9660 allows: Rock Ridge moves the deep directory into RR_MOVED
// and leaves a link in its place.
TEST_F(IsoFidelity, RelocatedDirectoriesStandWhereRockRidgePutsThem) {
  std::string deep = "src";
  tree.MakeDir(deep);
  for (const char* level : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) {
    deep += std::string("/") + level;
    tree.MakeDir(deep);
  }
  tree.Write(deep + "/deep.txt", "at the bottom");
  MakeIso("xorriso -as mkisofs -quiet -R -rr_reloc_dir RR_MOVED");
  ASSERT_NE(dostest::Run("isoinfo -l -i " + tree.Host("cd.iso")).find("RR_MOVED"),
            std::string::npos);
  EXPECT_EQ(Listing("D:\\*.*", 0x37), "A 10 0\n");
  std::string path = "D:\\A\\B\\C\\D\\E\\F\\G\\H";
  EXPECT_EQ(Listing(path + "\\*.*", 0x37), ". 10 0\n.. 10 0\nI 10 0\n");
  EXPECT_EQ(ReadFile(path + "\\I\\J\\DEEP.TXT"), "at the bottom");
}

// Files of 4 GiB and more take several extents at ISO level 3: one file of its whole size,
// which DOS sees as the most it can tell.
// The image is cut after its directories (xorriso writes them first) and made whole again
// as a sparse file, the second extent's data put where xorriso says it lies.
TEST_F(IsoFidelity, AFileOfSeveralExtentsIsOneFile) {
  const uint64_t size = (uint64_t{4} << 30) + 3 * 1024 * 1024;
  tree.MakeDir("src");
  tree.Write("src/big.bin", "first");
  ASSERT_EQ(truncate(tree.Host("src/big.bin").c_str(), static_cast<off_t>(size)), 0);
  tree.Write("src/small.txt", "small");
  std::string iso = tree.Host("cd.iso");
  ASSERT_EQ(Sh("xorriso -as mkisofs -quiet -R -iso-level 3 -o - " + tree.Host("src") +
               " 2>/dev/null | head -c 1048576 > " + iso),
            0);
  std::string sections = dostest::Run("xorriso -indev " + iso +
                                      " -find /big.bin -exec report_sections -- 2>/dev/null | "
                                      "awk -F' *, *' '/^File data lba:/ {print $2}'");
  unsigned long first = 0, second = 0;
  ASSERT_EQ(std::sscanf(sections.c_str(), "%lu %lu", &first, &second), 2) << sections;
  ASSERT_EQ(truncate(iso.c_str(), static_cast<off_t>(second * 2048 + 4096)), 0);
  {
    std::fstream f(iso, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(first * 2048));
    f << "first";
    f.seekp(static_cast<std::streamoff>(second * 2048));
    f << "second";
  }
  dos::MapDrive('D', dostest::Dir(iso));
  EXPECT_EQ(Listing("D:\\*.*", 0x37), "BIG.BIN 01 4294967295\nSMALL.TXT 01 5\n");
  dos::RecordFile f(1);
  ASSERT_EQ(f.OpenRead("D:\\BIG.BIN"), dos::kOk);
  EXPECT_EQ(f.Size(), static_cast<int64_t>(size));
  char head[6] = {};
  f.Seek(0);
  f.Read(head, 5);
  EXPECT_STREQ(head, "first");
  f.Seek(static_cast<int64_t>((second - first) * 2048));
  f.Read(head, 6);
  EXPECT_EQ(std::string(head, 6), "second");
}

// zisofs files, compressed by xorriso's filter or by mkzftree: their size and their data
// are those before compression.
TEST_F(IsoFidelity, ZisofsFilesAreReadUncompressed) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + " of the text\n";
  tree.MakeDir("src");
  tree.Write("src/big.txt", text);
  tree.Write("src/tiny.txt", "tiny");
  std::string iso = tree.Host("cd.iso");
  ASSERT_EQ(Sh("xorriso -outdev " + iso + " -map " + tree.Host("src") +
               " / -set_filter_r --zisofs / -- >/dev/null 2>&1"),
            0);
  ASSERT_NE(dostest::Run("xorriso -indev " + iso + " -find /big.txt -exec show_stream 2>/dev/null")
                .find("zisofs"),
            std::string::npos);
  struct Made {
    const char* how;
    std::string image;
  };
  std::string zft = tree.Host("zft.iso");
  ASSERT_EQ(Sh("mkzftree " + tree.Host("src") + " " + tree.Host("zsrc") +
               " && xorriso -as mkisofs -quiet -R -z -o " + zft + " " + tree.Host("zsrc") +
               " >/dev/null 2>&1"),
            0);
  for (const Made& m : {Made{"xorriso", iso}, Made{"mkzftree", zft}}) {
    SCOPED_TRACE(m.how);
    dos::MapDrive('D', dostest::Dir(m.image));
    EXPECT_EQ(Listing("D:\\*.*", 0x37),
              "BIG.TXT 01 " + std::to_string(text.size()) + "\nTINY.TXT 01 4\n");
    EXPECT_TRUE(ReadFile("D:\\BIG.TXT") == text);
    EXPECT_EQ(ReadFile("D:\\TINY.TXT"), "tiny");
  }
}

}  // namespace
