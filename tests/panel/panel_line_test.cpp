/*
 * Builds panel lines from known names, attributes, lengths and one date stamp, and checks them
 * column by column against a fixed 39-character layout. The same lines then go back through the
 * reading functions, which must recover the name, length, description and mark number from the
 * text alone, so writer and readers have to agree on every offset. The last test checks the page
 * sizes and the cycle of layout codes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "panel/panel.h"
#include "platform/dos/dos.h"

namespace {

// 5 March 1996, 14:59:20.
constexpr uint32_t kStamp = ((16u << 9 | 3u << 5 | 5u) << 16) | (14u << 11 | 59u << 5 | 10u);
// Thirteen characters that show the hour alone: the stamp's 59 minutes are dropped, not rounded up
// to 15h.
const std::string kStampText = "05-03-96. 14h";

// "README.TXT" -> "README_TXT".
std::string Underscored(std::string name) {
  // GoogleTest accepts only letters, digits and underscores in the name of a parameterised test,
  // so a dot may not stay in.
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

struct FileCase {
  const char* name;
  uint8_t attr;
  uint32_t size;
  const char* nameField;  // columns 3-14
};

// The name and the attribute letters: "README_TXT_AR".
std::string FileCaseName(const testing::TestParamInfo<FileCase>& c) {
  // The letters keep the test names unique, as GoogleTest requires: README.TXT is listed twice and
  // becomes README_TXT_A and README_TXT_AR.
  std::string letters;
  for (auto [bit, letter] : {std::pair{dos::kArchive, 'A'},
                             {dos::kReadOnly, 'R'},
                             {dos::kHidden, 'H'},
                             {dos::kSystem, 'S'}}) {
    if (c.param.attr & bit) letters += letter;
  }
  std::string name = Underscored(c.param.name);
  return letters.empty() ? name : name + "_" + letters;
}

class FileLineColumns : public testing::TestWithParam<FileCase> {};

// Offsets in the code count from 0 but column numbers in comments from 1, so columns 3-14 are
// substr(2, 12).
TEST_P(FileLineColumns, FollowTheFixedLayout) {
  const FileCase& c = GetParam();
  panel::PanelLine line = panel::FileLine(c.name, c.attr, c.size, kStamp);
  ASSERT_EQ(line.size(), 39u);
  EXPECT_EQ(line.substr(0, 2), "  ");
  EXPECT_EQ(line.substr(2, 12), c.nameField);
  // Right-aligned in ten places: 1234 gets six blanks, 4294967295 none. A 32-bit size has at most
  // ten digits, so the blank count cannot fall below zero.
  EXPECT_EQ(line.substr(14, 10),
            std::string(10 - std::to_string(c.size).size(), ' ') + std::to_string(c.size));
  EXPECT_EQ(line.substr(24, 1), " ");
  EXPECT_EQ(line.substr(25, 13), kStampText);
  EXPECT_EQ(line.substr(38, 1), " ");
}

// The name field holds eight places of name, one for the marker and three of extension. Read-only,
// hidden and a missing archive bit each bring the marker \xB0. The NOARCH literal is split because
// the C after the escape is a hex digit and would be read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Names, FileLineColumns,
    testing::Values(FileCase{"README.TXT", dos::kArchive, 1234, "README   TXT"},
                    FileCase{"README.TXT", dos::kArchive | dos::kReadOnly, 5, "README  \xB0TXT"},
                    FileCase{"HIDDEN.SYS", dos::kArchive | dos::kHidden, 0, "HIDDEN  \xB0SYS"},
                    FileCase{"NOARCH.C", 0, 77,
                             "NOARCH  \xB0"
                             "C  "},
                    // Without a dot there is no marker, whatever the attribute.
                    FileCase{"README", dos::kReadOnly, 9, "README      "},
                    FileCase{"LONGNAME", dos::kArchive, 4294967295u, "LONGNAME    "},
                    FileCase{"A.B", dos::kArchive, 1, "A        B  "}),
    FileCaseName);

// Lengths beyond the field's ten digits go into it in whole K, M or G, so that the date keeps
// its columns; each reads back as what the field holds. From ten digits on, which would
// touch the extension, the panel shows them in units.
TEST(FileLine, LongLengthsKeepTheColumnsAndReadBack) {
  struct Case {
    uint64_t size;
    const char* field;  // columns 15-24
    int64_t readBack;
    const char* shown;
  };
  // 10000000000 has eleven digits and is exactly 9765625 times 1024, hence K. 5 << 40 would still
  // need ten digits in K, leaving no place for the letter, so it goes to M. UINT64_MAX is too long
  // even in G and stops at nine nines.
  for (const Case& c :
       {Case{999999999, " 999999999", 999999999, " 999999999"},
        Case{3221225472, "3221225472", 3221225472, "      3.0G"},
        Case{9999999999, "9999999999", 9999999999, "      9.3G"},
        Case{10000000000, "  9765625K", 10000000000, "      9.3G"},
        Case{5ull << 40, "  5242880M", 5497558138880, "     5120G"},
        Case{UINT64_MAX, "999999999G", 999999999ll << 30, "999999999G"}}) {  // a hostile header
    SCOPED_TRACE(c.size);
    panel::PanelLine line = panel::FileLine("DISC.ISO", dos::kArchive, c.size, kStamp);
    EXPECT_EQ(line.substr(2, 12), "DISC     ISO");
    EXPECT_EQ(line.substr(14, 10), c.field);
    EXPECT_EQ(line.substr(25, 13), kStampText);
    EXPECT_EQ(panel::EntryLength(line), c.readBack);
    EXPECT_EQ(panel::ShownLengthField(line), c.shown);
  }
  // The ten places of a directory's length field hold no number and are shown unchanged.
  EXPECT_EQ(panel::ShownLengthField(panel::DirectoryLine("GAMES", kStamp)), "  <DIR>   ");
}

TEST(DirectoryLine, ShowsDirInColumnsSeventeenToTwentyOne) {
  panel::PanelLine line = panel::DirectoryLine("GAMES.OLD", kStamp);
  EXPECT_EQ(line, "  GAMES    OLD  <DIR>    " + kStampText + " ");
  EXPECT_TRUE(panel::IsDirectoryLine(line));
  EXPECT_FALSE(panel::IsParentLine(line));
  // The dots of the parent entry are not taken as an extension separator; both stay at the start
  // of the name field.
  panel::PanelLine parent = panel::DirectoryLine("..", kStamp);
  EXPECT_EQ(parent.substr(0, 16), "  ..            ");
  EXPECT_TRUE(panel::IsParentLine(parent));
  EXPECT_EQ(panel::EntryLength(parent), 0);
}

// The two readers differ only for a name without an extension: entry leaves the dot out, dotted
// keeps it at the end.
struct NameCase {
  const char* dosName;
  const char* entry;
  const char* dotted;
};

class NamesReadBack : public testing::TestWithParam<NameCase> {};

// Read-only puts the marker between name and extension, so both readers must turn that place back
// into a dot.
TEST_P(NamesReadBack, FromTheNameField) {
  panel::PanelLine line = panel::FileLine(GetParam().dosName, dos::kReadOnly, 3, kStamp);
  EXPECT_EQ(panel::EntryName(line), GetParam().entry);
  EXPECT_EQ(panel::DottedName(line), GetParam().dotted);
}

INSTANTIATE_TEST_SUITE_P(Names, NamesReadBack,
                         testing::Values(NameCase{"COMMAND.COM", "COMMAND.COM", "COMMAND.COM"},
                                         NameCase{"README", "README", "README."},
                                         NameCase{"X.C", "X.C", "X.C"},
                                         NameCase{"ABCDEFGH.TX", "ABCDEFGH.TX", "ABCDEFGH.TX"}),
                         [](const testing::TestParamInfo<NameCase>& c) {
                           return Underscored(c.param.dosName);
                         });

TEST(PanelLine, MarkNumberAndDescriptionColumns) {
  panel::PanelLine line = panel::FileLine("A.TXT", dos::kArchive, 2048, kStamp);
  EXPECT_EQ(panel::MarkNumber(line), 0);
  EXPECT_EQ(panel::LineDescription(line), "");
  line += "Opis datoteke";
  EXPECT_EQ(panel::LineDescription(line), "Opis datoteke");
  EXPECT_EQ(panel::EntryLength(line), 2048);
  // The number is read from offset 80: 39 fixed characters and 41 blanks come before it.
  line = line.substr(0, 39) + std::string(41, ' ') + "12";
  line[0] = panel::kMarkChar;
  EXPECT_TRUE(panel::IsMarked(line));
  EXPECT_EQ(panel::MarkNumber(line), 12);
}

// For codes 1, 2, 4 and 6 a page is 19 lines times the code, while 7 has 19 again. The cycle runs
// 1, 2, 4, 6, 7 and back to 1; a code outside it, such as 3, also leads to 1.
TEST(Layouts, PageSizesAndAltMOrder) {
  EXPECT_EQ(panel::PageSize(1), 19);
  EXPECT_EQ(panel::PageSize(2), 38);
  EXPECT_EQ(panel::PageSize(4), 76);
  EXPECT_EQ(panel::PageSize(6), 114);
  EXPECT_EQ(panel::PageSize(7), 19);
  EXPECT_EQ(panel::PageSize(0), 19);  // an unknown code shows as layout 1
  EXPECT_EQ(panel::NextLayout(1), 2);
  EXPECT_EQ(panel::NextLayout(2), 4);
  EXPECT_EQ(panel::NextLayout(4), 6);
  EXPECT_EQ(panel::NextLayout(6), 7);
  EXPECT_EQ(panel::NextLayout(7), 1);
  EXPECT_EQ(panel::NextLayout(3), 1);
}

}  // namespace
