#include "platform/dos/aliases.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "dos_fixture.h"
#include "platform/dos/dircache.h"
#include "platform/dos/files.h"

namespace {

using Names = std::vector<std::string>;

TEST(Aliases, Valid83NamesStandForThemselvesInUpperCase) {
  EXPECT_EQ(dos::DosNamesFor({"readme.txt", "GAMES", "Ab.C"}),
            (Names{"README.TXT", "GAMES", "AB.C"}));
}

TEST(Aliases, InvalidNamesGetTildeNumbers) {
  EXPECT_EQ(dos::DosNamesFor({"Long File Name.text", "a.b.c", ".profile", "x y"}),
            (Names{"LONGFI~1.TEX", "AB~1.C", "PROFIL~1", "XY~1"}));
}

TEST(Aliases, NumberedInHostNameOrderWhateverTheListingOrder) {
  Names forward = dos::DosNamesFor({"photo one.jpg", "photo two.jpg"});
  Names backward = dos::DosNamesFor({"photo two.jpg", "photo one.jpg"});
  EXPECT_EQ(forward, (Names{"PHOTOO~1.JPG", "PHOTOT~1.JPG"}));
  EXPECT_EQ(dos::DosNamesFor({"report 1.txt", "report 2.txt"}),
            (Names{"REPORT~1.TXT", "REPORT~2.TXT"}));
  EXPECT_EQ(dos::DosNamesFor({"report 2.txt", "report 1.txt"}),
            (Names{"REPORT~2.TXT", "REPORT~1.TXT"}));
  EXPECT_EQ(backward[0], forward[1]);
}

TEST(Aliases, NeverTakeARealName) {
  EXPECT_EQ(dos::DosNamesFor({"report 1.txt", "REPORT~1.TXT"}),
            (Names{"REPORT~2.TXT", "REPORT~1.TXT"}));
}

TEST(Aliases, SecondSpellingOfANameGetsAnAlias) {
  // Upper-case letters sort first: README.TXT keeps the name.
  EXPECT_EQ(dos::DosNamesFor({"readme.txt", "README.TXT"}), (Names{"README~1.TXT", "README.TXT"}));
}

TEST(Aliases, NonAsciiAndForbiddenCharacters) {
  EXPECT_EQ(dos::DosNamesFor({"\xC4\x8D"
                              "a.txt",
                              "a+b", "\xC3\xA9"}),
            (Names{"__A~1.TXT", "A_B~1", "__~1"}));
}

TEST(Aliases, ManySimilarNamesAreUnique) {
  Names hosts;
  for (int i = 0; i < 3000; ++i) hosts.push_back("same long name " + std::to_string(i) + ".dat");
  Names dos = dos::DosNamesFor(hosts);
  std::set<std::string> unique(dos.begin(), dos.end());
  EXPECT_EQ(unique.size(), hosts.size());
  for (const auto& n : dos) EXPECT_LE(n.find('.'), 8u) << n;
}

class AliasOnDrive : public dostest::DosTest {};

TEST_F(AliasOnDrive, AliasOpensTheRightFile) {
  tree.Write("Annual Report 2023.txt", "first");
  tree.Write("Annual Report 2024.txt", "second");
  dos::TextFile f;
  ASSERT_EQ(f.OpenRead("A:\\ANNUAL~2.TXT"), dos::kOk);
  std::string line;
  ASSERT_TRUE(f.ReadLine(line));
  EXPECT_EQ(line, "second");
}

TEST_F(AliasOnDrive, AliasesStableAcrossRuns) {
  tree.Write("zeta file.txt");
  tree.Write("alpha file.txt");
  tree.Write("mid file.txt");
  auto listing = [] {
    std::vector<std::string> names;
    dos::SearchRec r;
    for (int rc = dos::FindFirst("A:\\*.*", dos::kAnyFile, r); rc == dos::kOk;
         rc = dos::FindNext(r)) {
      names.push_back(r.name);
    }
    return names;
  };
  std::vector<std::string> first = listing();
  dos::ForgetHostDirs();  // a new run reads the directory afresh
  dostest::UnmapAll();
  MapTree('A');
  EXPECT_EQ(listing(), first);
  EXPECT_EQ(first, (std::vector<std::string>{"ALPHAF~1.TXT", "MIDFIL~1.TXT", "ZETAFI~1.TXT"}));
}

TEST_F(AliasOnDrive, LowerCaseHostNameFoundInAnyCase) {
  tree.Write("notes.txt", "n");
  EXPECT_TRUE(dos::FileExists("A:\\NOTES.TXT"));
  EXPECT_TRUE(dos::FileExists("a:\\Notes.Txt"));
}

TEST_F(AliasOnDrive, CreatingReusesAnExistingHostNameOfAnotherCase) {
  tree.Write("notes.txt", "old");
  dos::TextFile f;
  ASSERT_EQ(f.Create("A:\\NOTES.TXT"), dos::kOk);
  f.WriteLine("new");
  f.Close();
  EXPECT_FALSE(tree.Exists("NOTES.TXT"));
  EXPECT_EQ(tree.Read("notes.txt"), "new\r\n");
}

TEST_F(AliasOnDrive, NewNamesAreCreatedAsGiven) {
  dos::RecordFile f;
  ASSERT_EQ(f.Create("a:\\new.dat"), dos::kOk);
  f.Close();
  EXPECT_TRUE(tree.Exists("NEW.DAT"));
  ASSERT_EQ(dos::MkDir("A:\\Sub"), dos::kOk);
  EXPECT_TRUE(tree.Exists("SUB"));
}

TEST_F(AliasOnDrive, ChangesOutsideAreSeenByTheDirectoryTime) {
  EXPECT_FALSE(dos::FileExists("A:\\LATE.TXT"));
  tree.Write("late.txt");
  EXPECT_TRUE(dos::FileExists("A:\\LATE.TXT"));
}

TEST_F(AliasOnDrive, AListingReadInTheTickOfAChangeIsReadAgain) {
  // The directory was just changed; a second change keeps its modification time, as a
  // file system with a coarse clock would.
  ASSERT_EQ(utimensat(AT_FDCWD, tree.Root().c_str(), nullptr, 0), 0);
  struct stat before {};
  ASSERT_EQ(stat(tree.Root().c_str(), &before), 0);
  EXPECT_FALSE(dos::FileExists("A:\\SAME.TXT"));
  tree.Write("SAME.TXT");
  struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, tree.Root().c_str(), times, 0), 0);
  EXPECT_TRUE(dos::FileExists("A:\\SAME.TXT"));
}

TEST_F(AliasOnDrive, ADriveWhoseMediumIsGoneIsNotReady) {
  tree.MakeDir("medium");
  MapTree('B');
  dos::MapDrive('D', dostest::Dir(tree.Host("medium")));
  ASSERT_EQ(rmdir(tree.Host("medium").c_str()), 0);
  dos::SearchRec r;
  EXPECT_EQ(dos::FindFirst("D:\\*.*", 0, r), dos::kDriveNotReady);
  EXPECT_EQ(dos::ChangeDir("D:\\"), dos::kDriveNotReady);
  EXPECT_FALSE(dos::FileExists("D:\\X.TXT"));
}

TEST_F(AliasOnDrive, ErasingAnAliasedFileRenumbersTheRest) {
  tree.Write("report one.txt", "1");
  tree.Write("report two.txt", "2");
  ASSERT_EQ(dos::Erase("A:\\REPORT~1.TXT"), dos::kOk);
  EXPECT_FALSE(tree.Exists("report one.txt"));
  // The directory no longer holds the name that took ~1; the other file moves up.
  dos::TextFile f;
  ASSERT_EQ(f.OpenRead("A:\\REPORT~1.TXT"), dos::kOk);
  std::string line;
  f.ReadLine(line);
  EXPECT_EQ(line, "2");
}

}  // namespace
