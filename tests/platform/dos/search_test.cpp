/*
 * Checks directory searches over files made in the host tree: which entries the attribute mask
 * lets through, how wildcards match, what an entry carries and which code an empty search gives.
 * Names runs a whole search and returns the names in the order they came, so its comparisons check
 * the order too. Tests of single fields or codes call FindFirst themselves. The same SearchRec
 * goes from FindFirst to each FindNext, as it carries the search along with the entry found.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "dos_fixture.h"

namespace {

class Search : public dostest::DosTest {
 protected:
  std::vector<std::string> Names(const std::string& pattern, uint8_t attr) {
    std::vector<std::string> names;
    dos::SearchRec r;
    // Any code but kOk ends the loop, so a missing directory and a search without matches both
    // give an empty list.
    for (int rc = dos::FindFirst(pattern, attr, r); rc == dos::kOk; rc = dos::FindNext(r)) {
      names.push_back(r.name);
    }
    return names;
  }
  using V = std::vector<std::string>;
};

TEST_F(Search, NormalFilesAlwaysHiddenOnlyWhenAsked) {
  tree.Write("PLAIN.TXT");
  tree.Write("SECRET.TXT");
  ASSERT_EQ(dos::SetAttr("A:\\SECRET.TXT", dos::kHidden | dos::kArchive), dos::kOk);
  EXPECT_EQ(Names("A:\\*.*", 0), (V{"PLAIN.TXT"}));
  // The mask adds to the normal files and does not filter them: PLAIN.TXT is still listed.
  EXPECT_EQ(Names("A:\\*.*", dos::kHidden), (V{"PLAIN.TXT", "SECRET.TXT"}));
}

TEST_F(Search, SystemFilesOnlyWithTheSystemBit) {
  tree.Write("IO.SYS");
  ASSERT_EQ(dos::SetAttr("A:\\IO.SYS", dos::kSystem), dos::kOk);
  EXPECT_EQ(Names("A:\\*.*", dos::kHidden), V{});
  EXPECT_EQ(Names("A:\\*.*", dos::kSystem), (V{"IO.SYS"}));
}

TEST_F(Search, DirectoriesOnlyWithTheDirectoryBitAndDotsOutsideTheRoot) {
  tree.MakeDir("SUB");
  tree.Write("SUB/F.TXT");
  EXPECT_EQ(Names("A:\\*.*", dos::kArchive), V{});
  EXPECT_EQ(Names("A:\\*.*", dos::kDirectory), (V{"SUB"}));
  EXPECT_EQ(Names("A:\\SUB\\*.*", dos::kDirectory), (V{".", "..", "F.TXT"}));
  EXPECT_EQ(Names("A:\\SUB\\*.*", 0), (V{"F.TXT"}));
}

TEST_F(Search, EntriesCarryAttributesSizeAndStamp) {
  tree.Write("DATA.BIN", std::string(1234, 'z'));
  // DOS stamps count seconds in steps of two, so an even second comes back unchanged.
  ASSERT_EQ(dos::SetStamp("A:\\DATA.BIN", dos::PackStamp(1996, 3, 5, 14, 59, 30)), dos::kOk);
  tree.MakeDir("SUB");
  dos::SearchRec r;
  ASSERT_EQ(dos::FindFirst("A:\\DATA.BIN", 0, r), dos::kOk);
  EXPECT_EQ(r.name, "DATA.BIN");
  EXPECT_EQ(r.attr, dos::kArchive);
  EXPECT_EQ(r.size, 1234u);
  EXPECT_EQ(r.stamp, dos::PackStamp(1996, 3, 5, 14, 59, 30));
  ASSERT_EQ(dos::FindFirst("A:\\SUB", dos::kDirectory, r), dos::kOk);
  EXPECT_EQ(r.attr, dos::kDirectory);
  EXPECT_EQ(r.size, 0u);
}

TEST_F(Search, TheVolumeLabelOnlyInARoot) {
  ASSERT_EQ(dos::SetVolumeLabel('A', "MYDISK01ABC"), dos::kOk);
  tree.MakeDir("SUB");
  tree.Write("F.TXT");
  // The volume bit alone is the exception to the mask's adding: F.TXT is a normal file and is
  // still left out.
  EXPECT_EQ(Names("A:\\*.*", dos::kVolumeId), (V{"MYDISK01.ABC"}));
  EXPECT_EQ(Names("A:\\SUB\\*.*", dos::kVolumeId), V{});
  EXPECT_EQ(Names("A:\\*.*", dos::kAnyFile), (V{"MYDISK01.ABC", "F.TXT", "SUB"}));
  dos::SearchRec r;
  ASSERT_EQ(dos::FindFirst("A:\\*.*", dos::kVolumeId, r), dos::kOk);
  EXPECT_EQ(r.attr, dos::kVolumeId);
}

TEST_F(Search, NoLabelNoLabelEntry) {
  tree.Write("F.TXT");
  dos::SearchRec r;
  EXPECT_EQ(dos::FindFirst("A:\\*.*", dos::kVolumeId, r), dos::kNoMoreFiles);
}

TEST_F(Search, WildcardsInNameAndExtension) {
  for (const char* n : {"A.TXT", "AB.TXT", "B.TXT", "A.DOC", "README"}) tree.Write(n);
  EXPECT_EQ(Names("A:\\A*.*", 0), (V{"A.DOC", "A.TXT", "AB.TXT"}));
  // AB.TXT does not match, as a single ? covers no more than one character of the name.
  EXPECT_EQ(Names("A:\\?.TXT", 0), (V{"A.TXT", "B.TXT"}));
  EXPECT_EQ(Names("A:\\*.", 0), (V{"README"}));
  EXPECT_EQ(Names("a:\\*.txt", 0), (V{"A.TXT", "AB.TXT", "B.TXT"}));
}

TEST_F(Search, MissingAnswers) {
  dos::SearchRec r;
  // A pattern with wildcards that matches nothing gives kNoMoreFiles, while a plain name that is
  // missing gives kFileNotFound.
  EXPECT_EQ(dos::FindFirst("A:\\*.XYZ", 0, r), dos::kNoMoreFiles);
  EXPECT_EQ(dos::FindFirst("A:\\NONE.TXT", 0, r), dos::kFileNotFound);
  EXPECT_EQ(dos::FindFirst("A:\\NODIR\\*.*", 0, r), dos::kPathNotFound);
  EXPECT_EQ(dos::FindNext(r), dos::kNoMoreFiles);
}

TEST_F(Search, DotFilesReadAsHidden) {
  tree.Write(".hidden");
  EXPECT_EQ(Names("A:\\*.*", 0), V{});
  // The hidden bit comes from the leading dot, as no attribute was set, and the entry is listed
  // under an alias.
  EXPECT_EQ(Names("A:\\*.*", dos::kHidden), (V{"HID~5GEL"}));
}

TEST_F(Search, DevicesAndPipesAreNotListed) {
  ASSERT_EQ(mkfifo(tree.Host("PIPE").c_str(), 0600), 0);
  tree.Write("F.TXT");
  EXPECT_EQ(Names("A:\\*.*", dos::kAnyFile), (V{"F.TXT"}));
}

TEST_F(Search, TwentyThousandFilesInOneDirectory) {
  tree.MakeDir("BIG");
  for (int i = 0; i < 20000; ++i) {
    int fd =
        open(tree.Host("BIG/F" + std::to_string(i) + ".DAT").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  EXPECT_EQ(Names("A:\\BIG\\*.*", 0).size(), 20000u);
  // F19990 to F19999 make ten matches, and F1999 is the eleventh.
  EXPECT_EQ(Names("A:\\BIG\\F1999?.DAT", 0).size(), 11u);  // F1999.DAT too: ? matches the padding
  for (int i = 0; i < 20000; i += 1000) {
    EXPECT_TRUE(dos::FileExists("A:\\BIG\\F" + std::to_string(i) + ".DAT"));
  }
}

}  // namespace
