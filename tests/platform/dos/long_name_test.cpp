// dos::LongName over each kind of drive: the name a file system keeps beside an entry's
// DOS name.
#include <gtest/gtest.h>

#include "image_fixture.h"
#include "platform/dos/aliases.h"
#include "platform/dos/files.h"

namespace {

class LongNames : public dostest::ImageTest {};

TEST_F(LongNames, AHostDirectoryGivesTheHostNameWhereItIsNotTheDosName) {
  tree.Write("Rar4.multi.part01.rar");
  tree.Write("README.TXT");
  tree.Write("lower.txt");
  tree.MakeDir("Sub Dir");
  tree.Write("Sub Dir/inner file.txt");
  // The expected DOS names are computed, not written out, so this test checks the way back from
  // alias to host name without fixing how aliases are formed.
  std::string alias = dos::DosNamesFor({"Rar4.multi.part01.rar"})[0];
  std::string dir = dos::DosNamesFor({"Sub Dir"})[0];
  std::string inner = dos::DosNamesFor({"inner file.txt"})[0];
  EXPECT_EQ(dos::LongName("A:\\" + alias), "Rar4.multi.part01.rar");
  // An empty result means there is no other name to tell. A missing entry, the root and an
  // unmapped drive give the same, so it does not prove that the entry exists.
  EXPECT_EQ(dos::LongName("A:\\README.TXT"), "");
  // A difference in case alone is enough for the host name to be given.
  EXPECT_EQ(dos::LongName("A:\\LOWER.TXT"), "lower.txt");
  EXPECT_EQ(dos::LongName("A:\\" + dir), "Sub Dir");
  // Only the last part's long name comes back, though the directory above it is an alias too.
  EXPECT_EQ(dos::LongName("A:\\" + dir + "\\" + inner), "inner file.txt");
  EXPECT_EQ(dos::LongName("A:\\MISSING.TXT"), "");
  EXPECT_EQ(dos::LongName("A:\\"), "");
  EXPECT_EQ(dos::LongName("Q:\\X"), "");  // an unmapped drive
}

// A DOS name with a code page letter made on a host drive: the host name spells the letter
// in UTF-8, and DOS sees the name through its alias.
TEST_F(LongNames, ACodePageLetterReachesTheHostInUtf8) {
  tree.Write("X.TXT");
  ASSERT_EQ(dos::Rename("A:\\X.TXT",
                        "A:\\\x9A"
                        "BER.TXT"),
            dos::kOk);
  EXPECT_TRUE(tree.Exists("ÜBER.TXT"));
  EXPECT_EQ(dos::LongName("A:\\" + dos::DosNamesFor({"ÜBER.TXT"})[0]), "ÜBER.TXT");
}

TEST_F(LongNames, AFatImageGivesItsLongNameEntries) {
  std::string img = MakeFat("l.img", "", "1440");
  tree.Write("Set.part1.rar", "x");
  tree.Write("SHORT.TXT", "y");
  // In mtools "::" is the root of the image named by -i.
  ASSERT_EQ(Sh("mcopy -i " + img + " " + tree.Host("Set.part1.rar") + " " + tree.Host("SHORT.TXT") +
               " ::"),
            0);
  dos::MapDrive('F', dostest::Dir(img));
  dos::SearchRec rec;
  // mcopy chose the short name stored in the image, so the test looks it up instead of computing
  // it with DosNamesFor.
  ASSERT_EQ(dos::FindFirst("F:\\*.RAR", 0, rec), dos::kOk);
  EXPECT_EQ(dos::LongName("F:\\" + rec.name), "Set.part1.rar");
  EXPECT_EQ(dos::LongName("F:\\SHORT.TXT"), "");
}

TEST_F(LongNames, AnIsoImageGivesItsRockRidgeNames) {
  tree.MakeDir("src");
  tree.Write("src/Set.part1.rar", "x");
  std::string iso = tree.Host("cd.iso");
  ASSERT_EQ(
      Sh("xorriso -as mkisofs -quiet -R -J -o " + iso + " " + tree.Host("src") + " 2>/dev/null"),
      0);
  dos::MapDrive('D', dostest::Dir(iso));
  // On a disc the alias is the DOS layer's own, so it can be computed here, unlike on the FAT
  // image.
  std::string alias = dos::DosNamesFor({"Set.part1.rar"})[0];
  EXPECT_EQ(dos::LongName("D:\\" + alias), "Set.part1.rar");
}

// The DOS name a drive will give a real name is the one it gives: a move writes the line
// of DESCRIPT.ION under it before the entry arrives.
TEST_F(LongNames, ThePlannedNameIsTheOneTheDriveGives) {
  std::string img = MakeFat("p.img", "", "1440");
  dos::MapDrive('F', dostest::Dir(img));
  tree.MakeDir("to");
  const char* names[] = {"Long File Name.text", "SHORT.TXT", "lower.txt", "with space.doc",
                         "Long File Name.texts"};
  for (const std::string& dir : {std::string("F:\\"), std::string("A:\\TO\\")}) {
    for (const char* real : names) {
      std::string planned = dos::PlannedNameOfReal(dir, real), placed;
      dos::RecordFile made(1);  // as a copy makes it: a file of its own, renamed into place
      ASSERT_EQ(made.Create(dir + "NEW.$$$"), dos::kOk);
      made.Close();
      ASSERT_EQ(dos::RenameToReal(dir + "NEW.$$$", dir, real, placed), dos::kOk) << real;
      EXPECT_EQ(planned, placed) << real << " into " << dir;
      EXPECT_EQ(dos::PlannedNameOfReal(dir, real), placed) << "once there: its own name";
    }
  }
}

}  // namespace
