/*
 * Checks how a list of command-line words becomes one action with its patterns, ranges, dates and
 * names. A table of word lists goes through one parameterised test that looks at the action alone,
 * and the tests after it look at the fields. The tests share no state: each calls the parser with
 * its own words and reads the result it returns. Date fields are compared with
 * text::DateTextToStamp, so the two conversions must agree.
 */
#include "lister/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"
#include "text/text.h"

namespace {

using lister::Action;
using lister::ParseCommandLine;
using Params = std::vector<std::string>;

struct ActionCase {
  const char* name;
  // The words after the program's own name; an empty list is a call without parameters, which
  // gives kParameterError.
  Params params;
  Action action;
};

class Actions : public testing::TestWithParam<ActionCase> {};

TEST_P(Actions, ChosenByTheOptionsAndTheirPrecedence) {
  EXPECT_EQ(ParseCommandLine(GetParam().params).action, GetParam().action);
}

// Help counts only as the first word; among the rest, rank decides and not order: /CHECK wins over
// /INFO, and /INFO over the lists. A word taken as an argument is no longer an option: in /LPI /LP
// the pattern is "/LP", so the action is kPrograms, and /K /INFO leaves no action, hence the
// error. The last argument builds the test names, which gtest needs to be unique.
INSTANTIATE_TEST_SUITE_P(
    Lister, Actions,
    testing::Values(
        ActionCase{"short help", {"/H"}, Action::kShortHelp},
        ActionCase{"short help lower case", {"/h", "/LP"}, Action::kShortHelp},
        ActionCase{"full help", {"/?"}, Action::kFullHelp},
        ActionCase{"help only first", {"x", "/H"}, Action::kParameterError},
        ActionCase{"help exact", {"/HELP"}, Action::kParameterError},
        ActionCase{"statistics", {"/info"}, Action::kStatistics},
        ActionCase{"statistics over lists", {"/LP", "/LD", "/INFO"}, Action::kStatistics},
        ActionCase{"check", {"/check"}, Action::kCheck},
        ActionCase{"check over statistics and lists", {"/INFO", "/LP", "/CHECK"}, Action::kCheck},
        ActionCase{"repair alone", {"/FIX"}, Action::kParameterError},
        ActionCase{"all programs", {"/lp"}, Action::kAllPrograms},
        ActionCase{"all programs ignore the rest", {"/LP", "/LPI", "A*"}, Action::kAllPrograms},
        ActionCase{"programs over disks", {"/LPI", "A*", "/LDO", "B*"}, Action::kPrograms},
        ActionCase{"category tree", {"/LPV"}, Action::kPrograms},
        ActionCase{"all disks", {"/LD", "/LDO", "X"}, Action::kAllDisks},
        ActionCase{"disks by free space", {"/LDS", "0", "0"}, Action::kDisks},
        ActionCase{"catalogue alone", {"/K", "OTHER"}, Action::kParameterError},
        ActionCase{"unknown option", {"/X"}, Action::kParameterError},
        ActionCase{"option spelled longer", {"/LPDX"}, Action::kParameterError},
        ActionCase{"option cut short", {"/L"}, Action::kParameterError},
        ActionCase{"stray word passed over", {"x", "/LD"}, Action::kAllDisks},
        ActionCase{"argument is not an option", {"/LPI", "/LP"}, Action::kPrograms},
        ActionCase{"catalogue name is not an option", {"/K", "/INFO"}, Action::kParameterError},
        ActionCase{"wrong date", {"/LPDA", "31.02.1996", "01.03.1996"}, Action::kParameterError},
        ActionCase{"missing date", {"/LPDA", "01.01.1996"}, Action::kParameterError},
        ActionCase{
            "date before 1980", {"/LPDA", "01.01.1979", "01.01.1996"}, Action::kParameterError},
        ActionCase{"no parameters", {}, Action::kParameterError},
        ActionCase{"records of a list", {"/LPI", "A*", "--format", "CSV"}, Action::kPrograms},
        ActionCase{
            "records of the duplicates", {"--format", "json", "--duplicates"}, Action::kDuplicates},
        ActionCase{"records of nothing", {"--format", "tsv"}, Action::kParameterError},
        ActionCase{
            "records of the statistics", {"/INFO", "--format", "tsv"}, Action::kParameterError},
        ActionCase{"an unknown format", {"/LD", "--format", "xml"}, Action::kParameterError},
        ActionCase{
            "an unknown double-dash option", {"/LD", "--formats", "csv"}, Action::kParameterError},
        ActionCase{"a pattern is not an option", {"/LPI", "--x"}, Action::kPrograms},
        ActionCase{"export", {"/K", "OTHER", "--EXPORT", "out.json"}, Action::kExport},
        ActionCase{"export without a file", {"--export"}, Action::kParameterError},
        ActionCase{"export with a list", {"--export", "x", "/LP"}, Action::kParameterError},
        ActionCase{"duplicates", {"--duplicates"}, Action::kDuplicates},
        ActionCase{"duplicates with a list", {"--duplicates", "/LD"}, Action::kParameterError},
        ActionCase{
            "duplicates and export", {"--duplicates", "--export", "x"}, Action::kParameterError},
        ActionCase{"find", {"--find", "QEDIT*", "/K", "OTHER"}, Action::kFind},
        ActionCase{"find as records", {"--FIND", "nc main", "--format", "csv"}, Action::kFind},
        ActionCase{"find without a pattern", {"--find"}, Action::kParameterError},
        ActionCase{"find a blank pattern", {"--find", " \t "}, Action::kParameterError},
        ActionCase{"find with a list", {"--find", "x", "/LD"}, Action::kParameterError},
        ActionCase{"find and export", {"--find", "x", "--export", "y"}, Action::kParameterError},
        ActionCase{"find takes its pattern", {"--find", "/LP"}, Action::kFind}),
    testing_support::NamedCase{});

TEST(CommandLine, EachOptionFillsItsFieldCutToItsCapacity) {
  // Each text is longer than its field: 35 letters are cut to 30, 14 to 12, 45 to 40 and 9 to 8.
  // "1.000" and "2,000" lose their thousands mark, whichever it is.
  const lister::CommandLine line =
      ParseCommandLine({"/LPI", std::string(35, 'N'), "/lpf", "ABCDEFGHIJKLMN", "/LPO",
                        std::string(45, 'D'), "/LPD", "1.000", "2,000", "/K", "LONGNAME1"});
  EXPECT_EQ(line.action, Action::kPrograms);
  EXPECT_EQ(line.programs.namePattern, std::string(30, 'N'));
  EXPECT_EQ(line.programs.filePattern, "ABCDEFGHIJKL");
  EXPECT_EQ(line.programs.descriptionPattern, std::string(40, 'D'));
  EXPECT_EQ(line.programs.lengthFrom, 1000);
  EXPECT_EQ(line.programs.lengthTo, 2000);
  // Without /LPV the category stays -1, the value for all categories.
  EXPECT_EQ(line.programs.category, -1);
  EXPECT_FALSE(line.chooseCategory);
  EXPECT_EQ(line.catalogueName, "LONGNAME");
}

TEST(CommandLine, FixGoesWithCheck) {
  // /FIX may stand before /CHECK, though by itself it is an error in the table above.
  EXPECT_TRUE(ParseCommandLine({"/FIX", "/CHECK", "/K", "STARI"}).fix);
  EXPECT_EQ(ParseCommandLine({"/FIX", "/CHECK", "/K", "STARI"}).catalogueName, "STARI");
  EXPECT_FALSE(ParseCommandLine({"/CHECK"}).fix);
}

TEST(CommandLine, ArgumentsAreTakenInOrderAndAMissingOneIsEmpty) {
  // /LPI takes "/LPF" as its pattern; the following "*.EXE" is a stray word.
  lister::CommandLine line = ParseCommandLine({"/LPI", "/LPF", "*.EXE"});
  EXPECT_EQ(line.programs.namePattern, "/LPF");
  // "/LPF" was used up as the pattern, so the file pattern keeps its default.
  EXPECT_EQ(line.programs.filePattern, "*");
  line = ParseCommandLine({"/LPO"});
  EXPECT_EQ(line.action, Action::kPrograms);
  // A pattern missing at the end of the line is empty and the list still runs, while a missing
  // date is an error.
  EXPECT_EQ(line.programs.descriptionPattern, "");
  // The first occurrence of an option counts.
  line = ParseCommandLine({"/LDO", "A*", "/LDO", "B*"});
  EXPECT_EQ(line.disks.namePattern, "A*");
}

TEST(CommandLine, DiskRangesAndTheCategoryTree) {
  // Both bounds may be equal, and 2147483647 is the largest signed 32-bit number.
  lister::CommandLine line = ParseCommandLine({"/LDF", "1000", "1000", "/LDS", "5", "2147483647"});
  EXPECT_EQ(line.action, Action::kDisks);
  EXPECT_EQ(line.disks.totalFrom, 1000);
  EXPECT_EQ(line.disks.totalTo, 1000);
  EXPECT_EQ(line.disks.freeFrom, 5);
  EXPECT_EQ(line.disks.freeTo, 2147483647);
  EXPECT_EQ(line.disks.namePattern, "*");
  EXPECT_TRUE(ParseCommandLine({"/LPV"}).chooseCategory);
}

TEST(CommandLine, DateRangeRunsToTheEndOfItsLastDay) {
  const lister::CommandLine line = ParseCommandLine({"/LPDA", "01.01.1996", "31.12.1996"});
  ASSERT_EQ(line.action, Action::kPrograms);
  EXPECT_EQ(line.programs.stampFrom, text::DateTextToStamp("01.01.1996"));
  // 31.12.1996 at 23:59:58 is inside, the next day is not.
  const uint32_t lastDay = text::DateTextToStamp("31.12.1996");
  // The day sits in the upper 16 bits and the time in the lower ones, so OR adds the time to a
  // midnight stamp. Seconds count in twos, so 29 means 58: 47104 + 1888 + 29 = 49021.
  EXPECT_EQ(line.programs.stampTo, lastDay | (23u << 11 | 59u << 5 | 29u));
  EXPECT_LT(line.programs.stampTo, text::DateTextToStamp("01.01.1997"));
}

// The text has two, two and four digits, so 1.1.1996 fails, while a hyphen may part them. The year
// has seven bits counted from 1980, which end at 2107. 2100 is no leap year, since a century must
// divide by 400.
TEST(DateStamp, TakesRealDaysOnly) {
  EXPECT_EQ(lister::DateStamp("29.02.1996"), text::DateTextToStamp("29.02.1996"));
  EXPECT_EQ(lister::DateStamp("31-12-2107"), text::DateTextToStamp("31.12.2107"));
  for (const char* wrong : {"29.02.1997", "00.01.1996", "32.01.1996", "01.13.1996", "1.1.1996",
                            "01.01.2108", "", "aa.bb.cccc", "29.02.2100"}) {
    EXPECT_EQ(lister::DateStamp(wrong), std::nullopt) << wrong;
  }
}

TEST(CommandLine, TheScriptOptionsTakeTheirArguments) {
  lister::CommandLine line = ParseCommandLine({"/LD", "--format", "Json"});
  EXPECT_EQ(line.format, lister::RecordFormat::kJson);
  EXPECT_EQ(ParseCommandLine({"/LD"}).format, std::nullopt);
  line = ParseCommandLine({"--export", "My catalogue.json", "/K", "STARI"});
  EXPECT_EQ(line.exportFile, "My catalogue.json");
  EXPECT_EQ(line.catalogueName, "STARI");
  // C5 A1 is one UTF-8 letter; the pattern comes through byte for byte.
  line = ParseCommandLine({"--find", "Godi\xC5\xA1nji *"});
  EXPECT_EQ(line.findPattern, "Godi\xC5\xA1nji *");
}

}  // namespace
