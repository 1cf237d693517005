#include "platform/dos/aliases.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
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

TEST(Aliases, InvalidNamesGetAPrefixAndAHashOfTheWholeName) {
  // The hash is part of what a catalogue stores: these must never change.
  EXPECT_EQ(dos::DosNamesFor({"Long File Name.text", "a.b.c", ".profile", "x y", "a+b"}),
            (Names{"LON~NORS.TEX", "AB~72V5.C", "PRO~MROW", "XY~C2QK", "A_B~DYFW"}));
}

TEST(Aliases, AnAliasDependsOnItsOwnNameAlone) {
  Names both = dos::DosNamesFor({"photo one.jpg", "photo two.jpg"});
  EXPECT_EQ(both, (Names{"PHO~64FR.JPG", "PHO~K4KF.JPG"}));
  EXPECT_EQ(dos::DosNamesFor({"photo two.jpg"}), (Names{both[1]}));
  EXPECT_EQ(dos::DosNamesFor({"photo two.jpg", "photo one.jpg", "photo three.jpg"})[0], both[1]);
}

TEST(Aliases, NeverTakeARealName) {
  EXPECT_EQ(dos::DosNamesFor({"Long File Name.text", "LON~NORS.TEX"})[1], "LON~NORS.TEX");
  std::string other = dos::DosNamesFor({"Long File Name.text", "LON~NORS.TEX"})[0];
  EXPECT_NE(other, "LON~NORS.TEX");
  EXPECT_EQ(other.substr(0, 4), "LON~");
  // The rule for a taken hash is fixed: the same set of names gives the same aliases.
  EXPECT_EQ(dos::DosNamesFor({"LON~NORS.TEX", "Long File Name.text"})[1], other);
}

TEST(Aliases, SecondSpellingOfANameGetsAnAlias) {
  // Upper-case letters sort first: README.TXT keeps the name.
  EXPECT_EQ(dos::DosNamesFor({"readme.txt", "README.TXT"}), (Names{"REA~HWT7.TXT", "README.TXT"}));
}

TEST(Aliases, OfTwoNamesWithOneHashTheFirstInNameOrderKeepsIt) {
  // Two names whose aliases would be one, found among many similar names.
  std::map<std::string, std::string> named;  // alias -> the name that has it alone
  std::string a, b;
  for (int i = 0; i < 20000 && a.empty(); ++i) {
    std::string name = "same long name " + std::to_string(i) + ".dat";
    auto [it, added] = named.emplace(dos::DosNamesFor({name})[0], name);
    if (!added) {
      a = it->second;
      b = name;
    }
  }
  ASSERT_FALSE(a.empty());
  std::string alias = dos::DosNamesFor({a})[0];
  std::string first = std::min(a, b), second = std::max(a, b);
  for (const Names& given : {Names{first, second}, Names{second, first}}) {
    Names got = dos::DosNamesFor(given);
    size_t at = given[0] == first ? 0 : 1;
    EXPECT_EQ(got[at], alias);
    EXPECT_NE(got[1 - at], alias);
  }
}

TEST(Aliases, OneCharacterPerCharacterOfUtf8Names) {
  // The first literal is split because the "a" after \x8D would be read as another hex digit. An
  // accented letter falls back to its base letter, the euro sign becomes one "_", and each invalid
  // byte becomes a "_" of its own.
  EXPECT_EQ(dos::DosNamesFor({"\xC4\x8D"
                              "a.txt",
                              "\xC3\x9C"
                              "rlaub 2024",
                              "\xE2\x82\xAC"
                              "uro",
                              "\xFF\xFE.bin"}),
            (Names{"CA~FQ1T.TXT", "URL~0MD0", "_UR~TUEK", "__~JTO9.BIN"}));
}

TEST(Aliases, EarlierAliasesAreKeptAndGoneOnesNeverGivenAgain) {
  // "LON~NORS.TEX" was a real file; the long name had to take another alias.
  std::string other = dos::DosNamesFor({"Long File Name.text", "LON~NORS.TEX"})[0];
  dos::AliasMemory memory;
  // The returned view points into other, which must outlive the calls that use memory. An empty
  // view means the name had no alias before.
  memory.earlier = [&](const std::string& host) {
    return host == "Long File Name.text" ? std::string_view(other) : std::string_view();
  };
  memory.retired = [](const std::string& dos) { return dos == "LON~NORS.TEX"; };
  // The real file went: the long name keeps its alias, and a new name whose hash is the
  // gone name's takes another.
  EXPECT_EQ(dos::DosNamesFor({"Long File Name.text"}, memory), (Names{other}));
  // With no earlier alias the long name counts as new, but its first choice is still retired.
  memory.earlier = {};
  EXPECT_NE(dos::DosNamesFor({"Long File Name.text"}, memory)[0], "LON~NORS.TEX");
}

TEST(Aliases, ManySimilarNamesAreUnique) {
  Names hosts;
  // The number is lost from the prefix, so all these names start with SAM~ and differ only in the
  // hash. Even 36 possible characters in four places give just 1,679,616 values for about 4.5
  // million pairs of names, so some clashes are likely and have to be resolved.
  for (int i = 0; i < 3000; ++i) hosts.push_back("same long name " + std::to_string(i) + ".dat");
  Names dos = dos::DosNamesFor(hosts);
  std::set<std::string> unique(dos.begin(), dos.end());
  EXPECT_EQ(unique.size(), hosts.size());
  // A name without a dot fails here too, since npos is far above 8.
  for (const auto& n : dos) EXPECT_LE(n.find('.'), 8u) << n;
}

class AliasOnDrive : public dostest::DosTest {};

TEST_F(AliasOnDrive, AliasOpensTheRightFile) {
  tree.Write("Annual Report 2023.txt", "first");
  tree.Write("Annual Report 2024.txt", "second");
  dos::TextFile f;
  ASSERT_EQ(f.OpenRead("A:\\ANN~IFVN.TXT"), dos::kOk);
  std::string line;
  ASSERT_TRUE(f.ReadLine(line));
  EXPECT_EQ(line, "second");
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
  // This miss matters: it makes the drive read the directory before the file exists, so the second
  // lookup must notice the change.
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
  // With the old modification time put back, comparing that time alone would find nothing new and
  // keep the listing that lacks SAME.TXT.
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

TEST_F(AliasOnDrive, AGoneNameFailsAndNeverReachesAnotherFile) {
  tree.Write("LON~NORS.TEX", "real");
  tree.Write("Long File Name.text", "long");
  std::string alias = dos::DosNamesFor({"Long File Name.text", "LON~NORS.TEX"})[0];
  // The lookup makes the drive hand out its aliases while both files exist. Without it the
  // directory would first be read after the erase, when the long name could take the freed hash.
  ASSERT_TRUE(dos::FileExists("A:\\" + alias));
  ASSERT_EQ(dos::Erase("A:\\LON~NORS.TEX"), dos::kOk);
  // The long name's own hash is free now, yet it keeps the alias it had.
  EXPECT_EQ(dos::Erase("A:\\LON~NORS.TEX"), dos::kFileNotFound);
  dos::TextFile f;
  EXPECT_EQ(f.OpenRead("A:\\LON~NORS.TEX"), dos::kFileNotFound);
  ASSERT_EQ(f.OpenRead("A:\\" + alias), dos::kOk);
  std::string line;
  f.ReadLine(line);
  EXPECT_EQ(line, "long");
}

}  // namespace
