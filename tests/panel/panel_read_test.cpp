/*
 * Fills a temporary drive with files and directories, has panel::ReadDirectory list it, and checks
 * the resulting lines, totals and cursor. What gets listed depends on the panel's directory and
 * wildcards, set before the call, and on the shared configuration, which the fixture sets before
 * each test and restores afterwards. Descriptions come from a DESCRIPT.ION file in the listed
 * directory and are appended to the fixed 39 characters of a line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "config/config.h"
#include "panel/panel.h"
#include "support/temp_drive.h"

namespace {

using testing_support::TempDrive;

constexpr uint32_t kStamp = (16u << 9 | 3u << 5 | 5u) << 16 | (14u << 11 | 59u << 5);

// GoogleTest builds a new fixture for each test, so each starts with its own TempDrive. The
// configuration outlives the fixture, which is why it is copied in SetUp and put back in TearDown;
// without that, a test that changes the layout would alter the ones after it.
class ReadDirectory : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = config::Config();
    config::Config().MOD_ISPISA = 1;
    config::Config().ATRIBUTI = 2;
  }
  void TearDown() override { config::Config() = saved_; }

  // Reads with default wildcards and cursor; an empty argument means the root of the temporary
  // drive. Tests that need other settings fill a panel themselves.
  panel::DirectoryPanel Read(std::string_view below = "") {
    panel::DirectoryPanel panel;
    panel.panelDirectory = drive_.Dos(below);
    panel::ReadDirectory(panel);
    return panel;
  }

  static std::vector<std::string> Names(const panel::DirectoryPanel& panel) {
    std::vector<std::string> names;
    for (const auto& line : panel.lines) names.push_back(panel::EntryName(line));
    return names;
  }

  // Finds a line by name, so tests need not rely on the order of files. The reference points into
  // the panel, which must outlive it. A missing name throws, failing the test instead of
  // dereferencing end().
  static const panel::PanelLine& Line(const panel::DirectoryPanel& panel, std::string_view name) {
    auto found =
        std::find_if(panel.lines.begin(), panel.lines.end(),
                     [&](const panel::PanelLine& l) { return panel::EntryName(l) == name; });
    if (found == panel.lines.end()) throw std::runtime_error("no entry " + std::string(name));
    return *found;
  }

  TempDrive drive_;
  config::CatalogueConfig saved_;
};

TEST_F(ReadDirectory, DirectoriesFirstThenFilesWithTotals) {
  drive_.File("B.TXT", "12345");
  drive_.Dir("ZDIR");
  drive_.File("A.EXE", "1234567890");
  drive_.Dir("ADIR");
  // Only A.EXE gets a fixed stamp, because its whole line, date included, is compared below.
  drive_.Stamp("A.EXE", kStamp);
  panel::DirectoryPanel panel = Read();
  std::vector<std::string> names = Names(panel);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_TRUE(panel::IsDirectoryLine(panel.lines[0]));
  EXPECT_TRUE(panel::IsDirectoryLine(panel.lines[1]));
  EXPECT_FALSE(panel::IsDirectoryLine(panel.lines[2]));
  EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);  // a root has no ".."
  // The totals cover files only: two of them, with 5 + 10 bytes; the two directories add nothing.
  EXPECT_EQ(panel.listedCount, 2);
  EXPECT_EQ(panel.listedBytes, 15);
  EXPECT_EQ(Line(panel, "A.EXE"), "  A        EXE        10 05-03-96. 14h ");
  EXPECT_EQ(panel.panelDirectory, drive_.Dos());
}

// Files beyond what DOS's 32 bits hold (sparse, so the test costs no disk) keep their whole
// lengths in the lines and the totals.
TEST_F(ReadDirectory, LengthsBeyondFourGigabytesAreWhole) {
  struct Case {
    const char* name;
    int64_t length;
  };
  // 3221225472 is above the signed 32-bit limit and 5000000000 above the unsigned one, where it
  // would wrap to 705032704. Both have ten digits, so the length field holds them exactly.
  for (const Case& c : {Case{"DISC.ISO", 3221225472}, Case{"BACKUP.TAR", 5000000000}}) {
    drive_.File(c.name);
    std::filesystem::resize_file(drive_.Host(c.name), static_cast<uintmax_t>(c.length));
  }
  panel::DirectoryPanel panel = Read();
  EXPECT_EQ(panel::EntryLength(Line(panel, "DISC.ISO")), 3221225472);
  EXPECT_EQ(panel::EntryLength(Line(panel, "BACKUP.TAR")), 5000000000);
  EXPECT_EQ(panel.listedBytes, 8221225472);
}

// SetUp's ATRIBUTI of 2 lists hidden files, yet hidden and system directories stay out even so.
TEST_F(ReadDirectory, HiddenAndSystemDirectoriesAreNotListed) {
  drive_.Dir("SHOWN");
  drive_.Dir("HIDDEN");
  drive_.Dir("SYSTEM");
  drive_.Attr("HIDDEN", dos::kDirectory | dos::kHidden);
  drive_.Attr("SYSTEM", dos::kDirectory | dos::kSystem);
  EXPECT_EQ(Names(Read()), std::vector<std::string>{"SHOWN"});
}

TEST_F(ReadDirectory, SubdirectoryListsItsParent) {
  drive_.Dir("SUB");
  drive_.File("SUB\\X.DAT", "x");
  panel::DirectoryPanel panel = Read("SUB");
  ASSERT_EQ(panel.lines.size(), 2u);
  EXPECT_TRUE(panel::IsParentLine(panel.lines[0]));
  EXPECT_EQ(panel.lines[0].substr(14, 11), "  <DIR>    ");
  EXPECT_EQ(panel.panelDirectory, drive_.Dos("SUB"));
}

TEST_F(ReadDirectory, EmptyRootGivesAnEmptyListAndCursorOne) {
  panel::DirectoryPanel panel;
  panel.panelDirectory = drive_.Dos();
  // The cursor counts from 1, and an empty list still gives 1, so the stale 7 must not survive.
  panel.cursorIndex = 7;
  panel::ReadDirectory(panel);
  EXPECT_TRUE(panel.lines.empty());
  EXPECT_EQ(panel.cursorIndex, 1);
  EXPECT_EQ(panel.listedCount, 0);
}

TEST_F(ReadDirectory, CursorKeptInsideTheNewList) {
  for (int i = 0; i < 25; ++i) drive_.File("F" + std::to_string(i) + ".DAT");
  panel::DirectoryPanel panel;
  panel.panelDirectory = drive_.Dos();
  panel.cursorIndex = 12;
  panel.topIndex = 3;
  panel::ReadDirectory(panel);
  EXPECT_EQ(panel.cursorIndex, 12);
  EXPECT_EQ(panel.topIndex, 3);
  // Past the end: the last line, unless that lies beyond the first page.
  panel.cursorIndex = 40;
  panel::ReadDirectory(panel);
  // With 25 lines, the last one lies beyond layout 1's page of 19, so cursor and top both go back
  // to 1.
  EXPECT_EQ(panel.cursorIndex, 1);
  EXPECT_EQ(panel.topIndex, 1);
  config::Config().MOD_ISPISA = 2;
  panel.cursorIndex = 40;
  panel::ReadDirectory(panel);
  EXPECT_EQ(panel.cursorIndex, 25);
}

TEST_F(ReadDirectory, UnreachableDirectoryShowsTheCurrentOne) {
  drive_.File("HERE.TXT");
  // The current directory is what the panel falls back to, so it has to be set before the read;
  // the failed read must leave it as it was.
  dos::ChangeDir(drive_.Dos());
  panel::DirectoryPanel panel = Read("GONE");
  EXPECT_EQ(panel.panelDirectory, drive_.Dos());
  EXPECT_EQ(Names(panel), std::vector<std::string>{"HERE.TXT"});
  EXPECT_EQ(dos::CurrentDir(), drive_.Dos());
}

TEST_F(ReadDirectory, AttributeMarkerRules) {
  drive_.File("README.TXT");
  drive_.File("README");
  drive_.File("PLAIN.TXT");
  drive_.Attr("README.TXT", dos::kArchive | dos::kReadOnly);
  drive_.Attr("README", dos::kArchive | dos::kReadOnly);
  panel::DirectoryPanel panel = Read();
  // Offset 10 is the marker's place: two leading characters and eight of name. README is read-only
  // too but has no extension, so its place stays blank.
  EXPECT_EQ(Line(panel, "README.TXT")[10], panel::kAttributeMarker);
  EXPECT_EQ(Line(panel, "README")[10], ' ');
  EXPECT_EQ(Line(panel, "PLAIN.TXT")[10], ' ');
}

TEST_F(ReadDirectory, EachFileOnceWhateverPatternsMatchIt) {
  drive_.File("RUN.EXE");
  drive_.File("GO.BAT");
  drive_.File("CMD.COM");
  drive_.File("TEXT.TXT");
  drive_.File("LOCKED.EXE");
  drive_.Attr("LOCKED.EXE", dos::kArchive | dos::kReadOnly);
  panel::DirectoryPanel panel;
  panel.panelDirectory = drive_.Dos();
  // The patterns overlap on purpose: RUN.EXE matches two and LOCKED.EXE three, yet each may add
  // only one line and one to the count. TEXT.TXT matches none.
  panel.fileWildcard = "*.EXE;*.COM;*.BAT;*.E*;L*.*";
  panel::ReadDirectory(panel);
  std::vector<std::string> names = Names(panel);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CMD.COM", "GO.BAT", "LOCKED.EXE", "RUN.EXE"}));
  EXPECT_EQ(panel.listedCount, 4);
}

TEST_F(ReadDirectory, HiddenFilesOnlyWithTheHiddenSetting) {
  drive_.File("SEEN.TXT");
  drive_.File("SECRET.TXT");
  drive_.Attr("SECRET.TXT", dos::kArchive | dos::kHidden);
  // The setting is looked up at each read, so changing it between two calls is enough.
  config::Config().ATRIBUTI = 1;
  EXPECT_EQ(Names(Read()), std::vector<std::string>{"SEEN.TXT"});
  config::Config().ATRIBUTI = 2;
  EXPECT_EQ(Names(Read()).size(), 2u);
  config::Config().ATRIBUTI = 0;  // the first start's code: every value but 1 lists all
  EXPECT_EQ(Names(Read()).size(), 2u);
}

class Descriptions : public ReadDirectory {};

TEST_F(Descriptions, AttachByNameInAnyCase) {
  drive_.File("README.TXT");
  drive_.File("EMPTY.DAT");
  drive_.File("LONG.DOC");
  drive_.File("NOTE");
  // The lines vary in letter case, in blanks before the text and in line ending. EMPTY.DAT has
  // only blanks after its name and so gets no description; LONG.DOC has 43 characters of text and
  // keeps the first 40.
  drive_.File("DESCRIPT.ION",
              "readme.txt   Uputstvo za Upotrebu\r\n"
              "EMPTY.DAT     \r\n"
              "LONG.DOC 0123456789012345678901234567890123456789XYZ\r\n"
              "note bez ekstenzije\n");
  panel::DirectoryPanel panel = Read();
  EXPECT_EQ(Line(panel, "README.TXT").substr(39), "Uputstvo za Upotrebu");
  EXPECT_EQ(Line(panel, "EMPTY.DAT").size(), 39u);
  EXPECT_EQ(Line(panel, "LONG.DOC").substr(39), "0123456789012345678901234567890123456789");
  EXPECT_EQ(panel::LineDescription(Line(panel, "NOTE")), "bez ekstenzije");
}

TEST_F(Descriptions, ANameMustEndWhereTheLinesNameEnds) {
  // A.TX comes first in the panel; A.TXT's line must not be taken for it.
  drive_.File("A.TX");
  // The longer name stands first, so a match on the mere prefix A.TX would pick up the wrong text.
  // A tab ends a name as well as a blank does.
  drive_.File("DESCRIPT.ION",
              "A.TXT opis od A.TXT\r\n"
              "A.TX\topis od A.TX\r\n");
  panel::DirectoryPanel panel;
  panel.panelDirectory = drive_.Dos();
  // This leaves DESCRIPT.ION itself out of the list, but its descriptions are still read.
  panel.fileWildcard = "A.TX";
  panel::ReadDirectory(panel);
  ASSERT_EQ(panel.lines.size(), 1u);
  EXPECT_EQ(panel::LineDescription(panel.lines[0]), "opis od A.TX");
}

TEST_F(Descriptions, QuotedNameAndSecondLine) {
  drive_.File("Q.TXT");
  drive_.File("TWICE.TXT");
  drive_.File("DESCRIPT.ION",
              "\"Q.TXT\" navodnici\r\n"
              "TWICE.TXT prvi\r\n"
              "TWICE.TXT drugi\r\n");
  panel::DirectoryPanel panel = Read();
  // The text starts two characters after the name's length, wherever the name stood.
  EXPECT_EQ(panel::LineDescription(Line(panel, "Q.TXT")), "\" navodnici");
  // Text from a second line for the same file is joined on with nothing between.
  EXPECT_EQ(Line(panel, "TWICE.TXT").substr(39), "prvidrugi");
}

TEST_F(Descriptions, WildcardKeepsParentAndCountsEveryFile) {
  drive_.Dir("SUB");
  drive_.File("SUB\\GAME.EXE", "123");
  drive_.File("SUB\\TOOL.EXE", "45");
  drive_.File("SUB\\DESCRIPT.ION", "GAME.EXE Dobra IGRA\r\nTOOL.EXE alat\r\n");
  panel::DirectoryPanel panel;
  panel.panelDirectory = drive_.Dos("SUB");
  // Matches the whole description in any letter case: "Dobra IGRA" passes, "alat" does not, and
  // DESCRIPT.ION has no description to match. The parent line is exempt.
  panel.descriptionWildcard = "*igra";
  panel::ReadDirectory(panel);
  EXPECT_EQ(Names(panel), (std::vector<std::string>{"..", "GAME.EXE"}));
  EXPECT_EQ(panel.listedCount, 3);  // DESCRIPT.ION, GAME.EXE and TOOL.EXE were read
  // 3 + 2 bytes for the two programs and 21 + 15 for the lines of DESCRIPT.ION, each with its CR
  // and LF; a change to that text changes the sum.
  EXPECT_EQ(panel.listedBytes, 5 + 36);
}

}  // namespace
