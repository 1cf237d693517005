/*
 * Checks how a file's description is found in the DESCRIPT.ION of a given or the current
 * directory, and whether a directory can be reached without staying in it. Each test builds its
 * own temporary DOS drive and compares the answer, which is an empty string when the file or a
 * matching line is absent.
 */
#include <gtest/gtest.h>

#include "screen/picker/picker.h"
#include "support/case_names.h"
#include "support/temp_drive.h"

namespace {

using testing_support::TempDrive;

struct LookupCase {
  const char* name;
  const char* line;
  const char* fileName;
  const char* want;
};

class DescriptionLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(DescriptionLookup, FindsTheFirstLineOfTheName) {
  TempDrive drive;
  // The case's line sits between a stranger and a later README.TXT line: a match gives its own
  // text, while a near miss such as README.TXTX falls through to "kasnija linija".
  drive.File("DESCRIPT.ION", std::string("OTHER.TXT drugo\r\n") + GetParam().line + "\r\n" +
                                 "README.TXT kasnija linija\r\n");
  EXPECT_EQ(picker::DescriptionOf(drive.Dos(), GetParam().fileName), GetParam().want);
}

// CutAt40 has 43 characters of text and loses XYZ. A name ending in a bare dot matches a line
// without an extension, though README.TXT does not.
INSTANTIATE_TEST_SUITE_P(
    Lines, DescriptionLookup,
    testing::Values(LookupCase{"LowerCaseLine", "readme.txt   Uputstvo", "README.TXT", "Uputstvo"},
                    LookupCase{"LongerName", "README.TXTX foo", "README.TXT", "kasnija linija"},
                    LookupCase{"NameWithoutExtension", "README", "README.TXT", "kasnija linija"},
                    LookupCase{"EmptyLine", "", "README.TXT", "kasnija linija"},
                    LookupCase{"EmptyExtension", "README prazno ime", "README.", "prazno ime"},
                    LookupCase{"CutAt40", "LONG.DOC 0123456789012345678901234567890123456789XYZ",
                               "LONG.DOC", "0123456789012345678901234567890123456789"},
                    LookupCase{"NoLineForTheName", "NONE.TXT", "MISSING.TXT", ""}),
    testing_support::NamedCase{});

TEST(DescriptionLookup, NoFileGivesNothing) {
  TempDrive drive;
  EXPECT_EQ(picker::DescriptionOf(drive.Dos(), "README.TXT"), "");
}

TEST(DescriptionLookup, InTheCurrentDirectory) {
  TempDrive drive;
  drive.Dir("SUB");
  drive.File("SUB\\DESCRIPT.ION", "A.B opis\r\n");
  dos::ChangeDir(drive.Dos("SUB"));
  EXPECT_EQ(picker::DescriptionInCurrentDir("A.B"), "opis");
  EXPECT_EQ(picker::DescriptionOf(drive.Dos("SUB\\"), "a.b"), "opis");
}

TEST(DirectoryReachable, LeavesTheCurrentDirectory) {
  TempDrive drive;
  drive.Dir("IN");
  dos::ChangeDir(drive.Dos());
  EXPECT_TRUE(picker::DirectoryReachable(drive.Dos("IN")));
  EXPECT_FALSE(picker::DirectoryReachable(drive.Dos("OUT")));
  // Unmapping makes sure Q has no drive behind it, whatever was mapped before.
  dos::UnmapDrive('Q');
  EXPECT_FALSE(picker::DirectoryReachable("Q:\\"));
  EXPECT_EQ(dos::CurrentDir(), drive.Dos());
}

}  // namespace
