// Real names: what an entry is called on its drive, and entries renamed and made under a
// given real name, each drive making the DOS name its own way.
#include <gtest/gtest.h>

#include <algorithm>

#include "image_fixture.h"
#include "platform/dos/aliases.h"
#include "platform/dos/dos.h"

namespace {

using dostest::Run;

class RealNames : public dostest::ImageTest {
 protected:
  std::string Fat(const std::string& args = "", const std::string& blocks = "1440") {
    std::string img = MakeFat("r.img", args, blocks);
    dos::MapDrive('F', dostest::Dir(img));
    return img;
  }
  // A new file under a temporary 8.3 name renamed to its real name: the way a copy
  // puts itself in place. Its DOS name, empty when the rename failed.
  static std::string Placed(const std::string& dir, const std::string& real,
                            const std::string& bytes = "x") {
    std::string temp = dir + "\\TEMP.$$$", placed;
    if (WriteFile(temp, bytes) != dos::kOk) return "<unwritable>";
    int rc = dos::RenameToReal(temp, dir, real, placed);
    dos::Erase(temp);
    return rc == dos::kOk ? placed : "";
  }
  void ExpectClean(const std::string& img) {
    dos::UnmapDrive('F');
    int status = 0;
    std::string out = Fsck(img, status);
    EXPECT_EQ(status, 0) << out;
  }
};

TEST_F(RealNames, AHostDriveTakesTheNameAsItIsAndGivesItsAlias) {
  EXPECT_EQ(Placed("A:\\", "Long File Name.text"), dos::DosNamesFor({"Long File Name.text"})[0]);
  EXPECT_TRUE(tree.Exists("Long File Name.text"));
  EXPECT_EQ(Placed("A:\\", "README.TXT"), "README.TXT");
  EXPECT_EQ(Placed("A:\\", "Žaba čita.txt"), dos::DosNamesFor({"Žaba čita.txt"})[0]);
  EXPECT_EQ(Placed("A:\\", "Long File Name.text"), "");  // taken: never replaced
  std::string alias = dos::NameOfReal("A:\\", "Long File Name.text");
  EXPECT_EQ(dos::RealName("A:\\" + alias), "Long File Name.text");
  EXPECT_EQ(dos::RealName("A:\\README.TXT"), "README.TXT");
  EXPECT_EQ(dos::NameOfReal("A:\\", "long file name.text"), "");  // the host tells case apart
  std::string dir;
  ASSERT_EQ(dos::MkDirReal("A:\\", "Igre i zabava", dir), dos::kOk);
  EXPECT_EQ(dos::MkDirReal("A:\\", "Igre i zabava", dir), dos::kAccessDenied);
  EXPECT_TRUE(tree.Exists("Igre i zabava"));
  std::string moved;
  ASSERT_EQ(dos::RenameToReal("A:\\" + alias, "A:\\" + dir, "Long File Name.text", moved),
            dos::kOk);
  EXPECT_EQ(moved, alias);  // the alias depends on the name alone
  EXPECT_TRUE(tree.Exists("Igre i zabava/Long File Name.text"));
}

TEST_F(RealNames, AFatImageGetsLongNamePartsAndNumberedShortNames) {
  std::string img = Fat();
  struct Case {
    const char* real;
    const char* dos;
  };
  const Case cases[] = {
      {"with space.doc", "WITHSP~1.DOC"},
      {"with spaces.doc", "WITHSP~2.DOC"},  // the next free number
      {"Long File Name.text", "LONGFI~1.TEX"},
      {"readme.txt", "README.TXT"},  // only the letter case differs: no number
      {"PLAIN.TXT", "PLAIN.TXT"},    // a plain 8.3 name stands alone
      {"Ürlaub 2024.txt", "URLAUB~1.TXT"},
      {"exactly13.txt", "EXACTL~1.TXT"},  // 13 characters: one whole part, no end mark
      {"a name of more than twenty-six characters.dat", "ANAMEO~1.DAT"},
      {".profile", "PROFIL~1"},
      {"a+b=c;d.txt", "A_B_C_~1.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(Placed("F:\\", c.real), c.dos) << c.real;
  EXPECT_EQ(Placed("F:\\", "WITH SPACE.DOC"), "");  // FAT names are one in any case
  EXPECT_EQ(dos::NameOfReal("F:\\", "WITH SPACE.DOC"), "WITHSP~1.DOC");
  EXPECT_EQ(dos::NameOfReal("F:\\", "plain.txt"), "PLAIN.TXT");
  EXPECT_EQ(dos::RealName("F:\\LONGFI~1.TEX"), "Long File Name.text");
  EXPECT_EQ(dos::RealName("F:\\PLAIN.TXT"), "PLAIN.TXT");
  ExpectClean(img);
  std::string listing = dostest::Run("mdir -a -i " + img + " :: 2>&1");
  for (const Case& c : cases) {
    if (std::string(c.real) != "PLAIN.TXT") {
      EXPECT_NE(listing.find(c.real), std::string::npos) << c.real << "\n" << listing;
    }
  }
  EXPECT_EQ(dostest::Run("mtype -i " + img + " '::a name of more than twenty-six characters.dat'"),
            "x");
}

TEST_F(RealNames, DirectoriesAndMovesOnAFatImageKeepTheirLongNames) {
  std::string img = Fat("-F 32 -h 0 -s 1", "40000");
  std::string games, moved;
  ASSERT_EQ(dos::MkDirReal("F:\\", "Igre i zabava", games), dos::kOk);
  EXPECT_EQ(games, "IGREIZ~1");
  EXPECT_EQ(dos::MkDirReal("F:\\", "igre i ZABAVA", moved), dos::kAccessDenied);
  std::string inner;
  ASSERT_EQ(dos::MkDirReal("F:\\" + games, "Stare igre", inner), dos::kOk);
  std::string file = Placed("F:\\", "Doom shareware.zip", "doom");
  ASSERT_EQ(
      dos::RenameToReal("F:\\" + file, "F:\\" + games + "\\" + inner, "Doom shareware.zip", moved),
      dos::kOk);
  // Many long names: the directory grows by clusters, the parts of a name in one run.
  for (int i = 0; i < 60; ++i) {
    EXPECT_NE(Placed("F:\\" + games, "file number " + std::to_string(i) + ".txt"), "") << i;
  }
  // A directory moved into another keeps its name; its ".." names the new parent.
  std::string other;
  ASSERT_EQ(dos::MkDirReal("F:\\", "Other place", other), dos::kOk);
  ASSERT_EQ(dos::RenameToReal("F:\\" + games + "\\" + inner, "F:\\" + other, "Stare igre", moved),
            dos::kOk);
  EXPECT_EQ(dos::RenameToReal("F:\\" + other, "F:\\" + other + "\\" + moved, "x", inner),
            dos::kAccessDenied);  // into itself
  ExpectClean(img);
  EXPECT_EQ(dostest::Run("mtype -i " + img + " '::Other place/Stare igre/Doom shareware.zip'"),
            "doom");
  EXPECT_EQ(dostest::Run("mtype -i " + img + " '::Igre i zabava/file number 59.txt'"), "x");
  EXPECT_EQ(dostest::Run("mdir -b -i " + img + " '::Igre i zabava' | grep -c 'file number'"),
            "60\n");
}

// The fixed root of a diskette is full: a name whose parts do not fit is refused, and the
// file keeps its old entry.
TEST_F(RealNames, AFullFixedRootLosesNothing) {
  std::string img = Fat("-r 16", "1440");
  for (int i = 0; i < 15; ++i) {
    ASSERT_EQ(WriteFile("F:\\F" + std::to_string(i) + ".TXT", "f"), dos::kOk);
  }
  std::string placed;
  EXPECT_EQ(dos::RenameToReal("F:\\F0.TXT", "F:\\", "a long name for the last slot.txt", placed),
            dos::kAccessDenied);
  EXPECT_EQ(ReadFile("F:\\F0.TXT"), "f");
  ExpectClean(img);
}

TEST_F(RealNames, AnIsoImageGivesRockRidgeNamesAndTakesNone) {
  tree.MakeDir("src");
  tree.Write("src/A long name.txt", "a");
  tree.Write("src/PLAIN.TXT", "p");
  std::string iso = tree.Host("cd.iso");
  ASSERT_EQ(Sh("xorriso -as mkisofs -quiet -R -o " + iso + " " + tree.Host("src") + " 2>/dev/null"),
            0);
  tree.MakeDir("plain");
  tree.Write("plain/README.TXT", "r");
  ASSERT_EQ(Sh("xorriso -as mkisofs -quiet -o " + tree.Host("plain.iso") + " " +
               tree.Host("plain") + " 2>/dev/null"),
            0);
  dos::MapDrive('D', dostest::Dir(iso));
  dos::MapDrive('E', dostest::Dir(tree.Host("plain.iso")));
  std::string alias = dos::NameOfReal("D:\\", "A long name.txt");
  EXPECT_EQ(alias, dos::DosNamesFor({"A long name.txt"})[0]);
  EXPECT_EQ(dos::RealName("D:\\" + alias), "A long name.txt");
  EXPECT_EQ(dos::RealName("E:\\README.TXT"), "README.TXT");  // no translation to lower case
  std::string made;
  EXPECT_EQ(dos::MkDirReal("D:\\", "New", made), dos::kWriteProtected);
}

// What a search found carries the entry's real name, as the entry's path gives it, on
// every kind of drive: a walk of a medium names its entries without a question each.
TEST_F(RealNames, ASearchGivesTheRealNamesItsPathsGive) {
  tree.MakeDir("src");
  tree.Write("src/A long name.txt", "a");
  tree.Write("src/PLAIN.TXT", "p");
  tree.Write("Host name.txt", "h");
  std::string iso = tree.Host("cd.iso");
  ASSERT_EQ(Sh("xorriso -as mkisofs -quiet -R -o " + iso + " " + tree.Host("src") + " 2>/dev/null"),
            0);
  dos::MapDrive('D', dostest::Dir(iso));
  Fat();
  EXPECT_NE(Placed("F:\\", "Long File Name.text"), "");
  EXPECT_NE(Placed("F:\\", "readme.txt"), "");  // a short name in lower case
  EXPECT_NE(Placed("F:\\", "PLAIN.TXT"), "");
  auto found = [](const std::string& dir) {
    std::vector<std::string> names;
    dos::SearchRec rec;
    for (int rc = dos::FindFirst(dir + "*.*", dos::kDirectory, rec); rc == dos::kOk;
         rc = dos::FindNext(rec)) {
      EXPECT_EQ(dos::RealName(rec), dos::RealName(dir + rec.name)) << dir << rec.name;
      names.push_back(dos::RealName(rec));
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(found("D:\\"), (std::vector<std::string>{"A long name.txt", "PLAIN.TXT"}));
  EXPECT_EQ(found("F:\\"),
            (std::vector<std::string>{"Long File Name.text", "PLAIN.TXT", "readme.txt"}));
  const std::vector<std::string> host = found("A:\\");
  EXPECT_NE(std::find(host.begin(), host.end(), "Host name.txt"), host.end());
  EXPECT_NE(std::find(host.begin(), host.end(), "src"), host.end());
}

}  // namespace
