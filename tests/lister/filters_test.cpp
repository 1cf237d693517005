/*
 * Checks which catalogue records pass a program filter or a disk filter. A test starts from a
 * filter with default fields, sets the ones it is about and asks ProgramPasses or DiskPasses about
 * hand-made records. Where a record is expected to pass, the fields left alone must not reject it.
 */
#include "lister/filters.h"

#include <gtest/gtest.h>

#include "text/text.h"

namespace {

cat::ProgramRecord Program(const char* name, const char* file, const char* extension) {
  cat::ProgramRecord p;
  p.name = name;
  p.fileName = file;
  p.extension = extension;
  p.description = "Uredjivac teksta";
  p.length = 1500;
  p.category = 3;
  p.stamp = txt::DateTextToStamp("15.06.1996");
  return p;
}

TEST(ProgramPasses, NamePatternsAsTheStarRuleHasThem) {
  lst::ProgramFilter f;
  const auto editor = Program("EDITOR", "ED", "EXE"), red = Program("Red", "RED", "COM");
  // A star in front finds the text anywhere, whatever its case: ED is in both EDITOR and Red. With
  // the star behind, the name must begin with the text.
  f.namePattern = "*ED";
  EXPECT_TRUE(lst::ProgramPasses(f, editor));
  EXPECT_TRUE(lst::ProgramPasses(f, red));
  f.namePattern = "ed*";
  EXPECT_TRUE(lst::ProgramPasses(f, editor));
  EXPECT_FALSE(lst::ProgramPasses(f, red));
  f.namePattern = "editor";
  EXPECT_TRUE(lst::ProgramPasses(f, editor));
  f.namePattern = "";
  EXPECT_FALSE(lst::ProgramPasses(f, editor));
}

TEST(ProgramPasses, FilePatternContainsEitherWay) {
  lst::ProgramFilter f;
  f.filePattern = "*.EXE";
  EXPECT_TRUE(lst::ProgramPasses(f, Program("A", "README", "EXE")));
  EXPECT_FALSE(lst::ProgramPasses(f, Program("A", "README", "COM")));
  f.filePattern = "EXE*";
  EXPECT_TRUE(lst::ProgramPasses(f, Program("A", "README", "EXE")));
  f.filePattern = ".";
  EXPECT_TRUE(lst::ProgramPasses(f, Program("A tree", "", "")));
}

TEST(ProgramPasses, RangesIncludeTheirBounds) {
  lst::ProgramFilter f;
  auto p = Program("A", "A", "EXE");
  f.lengthFrom = 1500, f.lengthTo = 1500;
  EXPECT_TRUE(lst::ProgramPasses(f, p));
  // Reversed bounds are not swapped: 1500 is below 2000, so the record fails.
  f.lengthFrom = 2000, f.lengthTo = 1000;
  EXPECT_FALSE(lst::ProgramPasses(f, p));
}

TEST(ProgramPasses, StampsAfter2043OrderAfterEarlierOnes) {
  lst::ProgramFilter f;
  auto p = Program("A", "A", "EXE");
  // The top seven bits hold the year less 1980, here 70. From 64 on, bit 31 is set, and a signed
  // comparison would put 2050 before 2000.
  p.stamp = txt::DateTextToStamp("01.01.2050");  // bit 31 set
  f.stampFrom = txt::DateTextToStamp("01.01.2000");
  EXPECT_TRUE(lst::ProgramPasses(f, p));
  f.stampTo = txt::DateTextToStamp("31.12.2040");
  EXPECT_FALSE(lst::ProgramPasses(f, p));
}

TEST(ProgramPasses, CategoryReadAsUnsigned) {
  lst::ProgramFilter f;
  auto p = Program("A", "A", "EXE");
  f.category = 3;
  EXPECT_TRUE(lst::ProgramPasses(f, p));
  f.category = 0;
  EXPECT_FALSE(lst::ProgramPasses(f, p));
  // As an unsigned 16-bit number -2 is 65534.
  p.category = -2;
  f.category = 65534;
  EXPECT_TRUE(lst::ProgramPasses(f, p));
}

TEST(DiskPasses, NameAndBothRanges) {
  lst::DiskFilter f;
  cat::DiskRecord full{"IGRE 1", 7, 1000, 0, 2, 0};
  cat::DiskRecord roomy{"ALATI", 8, 1000, 500, 2, 0};
  f.freeFrom = 0, f.freeTo = 0;
  EXPECT_TRUE(lst::DiskPasses(f, full));
  EXPECT_FALSE(lst::DiskPasses(f, roomy));
  // The reset drops the free-space range. Both disks have a total of 1000, so only the name can
  // reject the second.
  f = {};
  f.totalFrom = 1000, f.totalTo = 1000, f.namePattern = "igre*";
  EXPECT_TRUE(lst::DiskPasses(f, full));
  EXPECT_FALSE(lst::DiskPasses(f, roomy));
}

}  // namespace
