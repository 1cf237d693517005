/*
 * Tests the predicates that decide whether a program or a disk passes a filter. Each test starts
 * from a default filter, whose untouched fields let the sample records through, and sets the
 * fields it is about. Patterns, ranges, dates and categories are thus tried one at a time.
 */
#include "lister/filters.h"

#include <gtest/gtest.h>

#include "text/text.h"

namespace {

records::ProgramRecord Program(const char* name, const char* file, const char* extension) {
  records::ProgramRecord p;
  p.name = name;
  p.fileName = file;
  p.extension = extension;
  p.description = "Uredjivac teksta";
  p.length = 1500;
  p.category = 3;
  p.stamp = text::DateTextToStamp("15.06.1996");
  return p;
}

TEST(ProgramPasses, NamePatternsAsTheStarRuleHasThem) {
  lister::ProgramFilter f;
  const auto editor = Program("EDITOR", "ED", "EXE"), red = Program("Red", "RED", "COM");
  // EDITOR passes because a leading star finds ED anywhere in the name, not just at its end; a
  // trailing star wants the text at the start. Case is ignored.
  f.namePattern = "*ED";
  EXPECT_TRUE(lister::ProgramPasses(f, editor));
  EXPECT_TRUE(lister::ProgramPasses(f, red));
  f.namePattern = "ed*";
  EXPECT_TRUE(lister::ProgramPasses(f, editor));
  EXPECT_FALSE(lister::ProgramPasses(f, red));
  f.namePattern = "editor";
  EXPECT_TRUE(lister::ProgramPasses(f, editor));
  f.namePattern = "";
  EXPECT_FALSE(lister::ProgramPasses(f, editor));
}

TEST(ProgramPasses, FilePatternContainsEitherWay) {
  lister::ProgramFilter f;
  f.filePattern = "*.EXE";
  EXPECT_TRUE(lister::ProgramPasses(f, Program("A", "README", "EXE")));
  EXPECT_FALSE(lister::ProgramPasses(f, Program("A", "README", "COM")));
  // In the file pattern a trailing star does not tie the text to the start: EXE is found in the
  // extension.
  f.filePattern = "EXE*";
  EXPECT_TRUE(lister::ProgramPasses(f, Program("A", "README", "EXE")));
  f.filePattern = ".";
  EXPECT_TRUE(lister::ProgramPasses(f, Program("A tree", "", "")));
}

TEST(ProgramPasses, RangesIncludeTheirBounds) {
  lister::ProgramFilter f;
  auto p = Program("A", "A", "EXE");
  f.lengthFrom = 1500, f.lengthTo = 1500;
  EXPECT_TRUE(lister::ProgramPasses(f, p));
  // Reversed bounds are not swapped, so 1500 fails although it lies between 1000 and 2000.
  f.lengthFrom = 2000, f.lengthTo = 1000;
  EXPECT_FALSE(lister::ProgramPasses(f, p));
}

TEST(ProgramPasses, StampsAfter2043OrderAfterEarlierOnes) {
  lister::ProgramFilter f;
  auto p = Program("A", "A", "EXE");
  // The stamp's top seven bits count years from 1980, so 2050 gives 70, and from 64 on the highest
  // bit is set. Compared as signed, this stamp would fall before 2000.
  p.stamp = text::DateTextToStamp("01.01.2050");  // bit 31 set
  f.stampFrom = text::DateTextToStamp("01.01.2000");
  EXPECT_TRUE(lister::ProgramPasses(f, p));
  f.stampTo = text::DateTextToStamp("31.12.2040");
  EXPECT_FALSE(lister::ProgramPasses(f, p));
}

TEST(ProgramPasses, CategoryReadAsUnsigned) {
  lister::ProgramFilter f;
  auto p = Program("A", "A", "EXE");
  f.category = 3;
  EXPECT_TRUE(lister::ProgramPasses(f, p));
  f.category = 0;
  EXPECT_FALSE(lister::ProgramPasses(f, p));
  // Read as 16 unsigned bits, -2 is 65536 - 2 = 65534.
  p.category = -2;
  f.category = 65534;
  EXPECT_TRUE(lister::ProgramPasses(f, p));
}

TEST(DiskPasses, NameAndBothRanges) {
  lister::DiskFilter f;
  records::DiskRecord full{"IGRE 1", 7, 1000, 0, 2, 0};
  records::DiskRecord roomy{"ALATI", 8, 1000, 500, 2, 0};
  f.freeFrom = 0, f.freeTo = 0;
  EXPECT_TRUE(lister::DiskPasses(f, full));
  EXPECT_FALSE(lister::DiskPasses(f, roomy));
  // Without this reset the zero free bounds would reject roomy whatever the name pattern did.
  f = {};
  f.totalFrom = 1000, f.totalTo = 1000, f.namePattern = "igre*";
  EXPECT_TRUE(lister::DiskPasses(f, full));
  EXPECT_FALSE(lister::DiskPasses(f, roomy));
}

}  // namespace
