/*
 * Checks how the configuration is written to and read from DORVEX.CFG, a text file with one field
 * to a line: nine texts, then the numeric codes. Fields are known by their line alone, so many
 * tests also check a field behind the unusual one, to show that nothing has shifted. Files live on
 * a temporary drive mapped as C:, and the writer and reader are each held against a fixed example
 * before they are tried together.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/config.h"
#include "config/example_config.h"
#include "platform/dos/dos.h"
#include "support/case_names.h"
#include "support/temp_drive.h"

namespace {

using testing_support::ExampleConfig;
using testing_support::kExampleFile;
using testing_support::TempDrive;

// Nine text lines, then the given code lines.
std::string FileWithCodes(const std::string& codeLines) {
  return "C:\\KAT\r\n\r\nPOPIS\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + codeLines;
}

class ConfigFile : public testing::Test {
 protected:
  void SetUp() override { drive_.MakeCurrent(); }

  // Reads into a fresh configuration, so a field the file does not reach shows its default value.
  config::CatalogueConfig Read(const std::string& bytes) {
    drive_.File("C:\\DORVEX.CFG", bytes);
    config::CatalogueConfig c;
    config::ReadConfigFile("C:\\DORVEX.CFG", c);
    return c;
  }

  TempDrive drive_{'C'};
};

TEST(CatalogueFilePath, PathWithOneBackslashNameAndExtension) {
  config::Config().PATH_KATALOGA = "C:\\KAT";
  config::Config().IME_KATALOGA = "MOJ";
  EXPECT_EQ(config::CatalogueFilePath(".CSD"), "C:\\KAT\\MOJ.CSD");
  // A path that already ends in a backslash must not get a second one.
  config::Config().PATH_KATALOGA = "C:\\KAT\\";
  EXPECT_EQ(config::CatalogueFilePath(".CSP"), "C:\\KAT\\MOJ.CSP");
  EXPECT_EQ(config::CatalogueFilePath(".CSV"), "C:\\KAT\\MOJ.CSV");
}

TEST_F(ConfigFile, WriterProducesTheExampleFileByteForByte) {
  ASSERT_EQ(config::WriteConfigFile("C:\\DORVEX.CFG", ExampleConfig()), dos::kOk);
  EXPECT_EQ(drive_.Read("C:\\DORVEX.CFG"), kExampleFile);
}

TEST_F(ConfigFile, ReaderTakesTheExampleFileFieldByField) {
  EXPECT_EQ(Read(kExampleFile), ExampleConfig());
}

// A round trip alone would also pass if writer and reader shared a mistake; the two tests above
// rule that out for the example.
TEST_F(ConfigFile, WhatTheWriterWritesTheReaderReadsBack) {
  config::CatalogueConfig c = ExampleConfig();
  // The empty text must still take up its line, or each later field would be read one line too
  // early.
  c.TMP_PATH.clear();  // a tool that was not found, an empty line in the middle
  c.MOD_ISPISA = 7;
  c.ATRIBUTI = 255;
  c.SC_SAVER = 0;
  ASSERT_EQ(config::WriteConfigFile("C:\\DORVEX.CFG", c), dos::kOk);
  config::CatalogueConfig back;
  config::ReadConfigFile("C:\\DORVEX.CFG", back);
  EXPECT_EQ(back, c);
}

TEST_F(ConfigFile, WriterCutsTextsToWhatTheReaderKeeps) {
  config::CatalogueConfig c = ExampleConfig();
  // The path has 303 characters and comes back with 255; the ten-letter name comes back with
  // eight.
  c.PATH_KATALOGA = "C:\\" + std::string(300, 'P');
  c.IME_KATALOGA = "DUGACKOIME";
  ASSERT_EQ(config::WriteConfigFile("C:\\DORVEX.CFG", c), dos::kOk);
  config::CatalogueConfig back;
  config::ReadConfigFile("C:\\DORVEX.CFG", back);
  EXPECT_EQ(back.PATH_KATALOGA, c.PATH_KATALOGA.substr(0, 255));
  EXPECT_EQ(back.IME_KATALOGA, "DUGACKOI");
  // TMP_PATH is the line after the cut path, so it is right only if the surplus characters did not
  // become a line of their own.
  EXPECT_EQ(back.TMP_PATH, "C:\\TEMP");
  EXPECT_EQ(back.SC_SAVER, 5);
}

TEST_F(ConfigFile, WriterReportsADirectoryThatDoesNotExist) {
  EXPECT_NE(config::WriteConfigFile("C:\\NEMA\\DORVEX.CFG", ExampleConfig()), dos::kOk);
  EXPECT_FALSE(dos::FileExists("C:\\NEMA\\DORVEX.CFG"));
}

struct CodeCase {
  const char* line;
  uint8_t stored;
};

class CodeLine : public ConfigFile, public testing::WithParamInterface<CodeCase> {};

// Characters other than digits are skipped, so "-5" gives 5 and "x5y" gives 5. 300 is 256 + 44 and
// is stored as 44.
TEST_P(CodeLine, CountsOnlyDigitsAndKeepsTheLowByte) {
  config::CatalogueConfig c = Read(FileWithCodes(std::string(GetParam().line) + "\r\n3\r\n"));
  EXPECT_EQ(c.MOD_ISPISA, GetParam().stored) << GetParam().line;
  EXPECT_EQ(c.LABEL, 3);  // the next line is still the next field
}

// 99999999999 is stored as 0 although its low byte would be 255: a number that large does not keep
// its low byte.
INSTANTIATE_TEST_SUITE_P(Codes, CodeLine,
                         testing::Values(CodeCase{"300", 44}, CodeCase{"0015", 15},
                                         CodeCase{"x5y", 5}, CodeCase{"-5", 5}, CodeCase{"256", 0},
                                         CodeCase{"255", 255}, CodeCase{"", 0}, CodeCase{"abc", 0},
                                         CodeCase{"99999999999", 0}),
                         [](const testing::TestParamInfo<CodeCase>& c) {
                           // GoogleTest wants test names that are unique, not empty and made of
                           // letters, digits and underscores, so the empty line and the minus sign
                           // are put into words.
                           std::string line = c.param.line;
                           if (line.empty()) return std::string("EmptyLine");
                           if (line[0] == '-') line = "minus " + line.substr(1);
                           return testing_support::CaseName(line);
                         });

TEST_F(ConfigFile, NineLineFileLoadsWithEveryCodeZero) {
  // The reader must clear codes for which the file has no line, not leave the old values standing.
  config::CatalogueConfig before = ExampleConfig();  // codes set, to see them cleared
  drive_.File("C:\\DORVEX.CFG", FileWithCodes(""));
  config::ReadConfigFile("C:\\DORVEX.CFG", before);
  config::CatalogueConfig expected;
  expected.PATH_KATALOGA = "C:\\KAT";
  expected.IME_KATALOGA = "POPIS";
  EXPECT_EQ(before, expected);
}

TEST_F(ConfigFile, FileEndingInsideTheTextsLeavesTheRestEmpty) {
  // The last line counts even without a line end; the fields after it stay empty or zero.
  config::CatalogueConfig c = Read("C:\\KAT\r\nC:\\TEMP");  // no line end on the last line
  EXPECT_EQ(c.PATH_KATALOGA, "C:\\KAT");
  EXPECT_EQ(c.TMP_PATH, "C:\\TEMP");
  EXPECT_EQ(c.IME_KATALOGA, "");
  EXPECT_EQ(c.RAR_PATH, "");
  EXPECT_EQ(c.SC_SAVER, 0);
}

// A path longer than the form shows is read whole; only a line past 255 is cut.
TEST_F(ConfigFile, LongTextLinesAreCutAndTheNextLineIsTheNextField) {
  const std::string path70 = "C:\\" + std::string(67, 'A');
  config::CatalogueConfig c =
      Read(path70 + "\r\nC:\\TEMP\r\nPOPISPOPIS\r\nC:\\ARJ.EXE\r\n\r\n\r\n\r\n\r\n\r\n2\r\n");
  EXPECT_EQ(c.PATH_KATALOGA, path70);
  EXPECT_EQ(c.TMP_PATH, "C:\\TEMP");
  EXPECT_EQ(c.IME_KATALOGA, "POPISPOP");
  EXPECT_EQ(c.ARJ_PATH, "C:\\ARJ.EXE");
  EXPECT_EQ(c.MOD_ISPISA, 2);
}

TEST_F(ConfigFile, BareLineFeedsEndLinesToo) {
  // The layout is the same, nine texts and then a code, so the 6 reaches MOD_ISPISA only if each
  // lone line feed ends a line.
  config::CatalogueConfig c = Read("C:\\KAT\nC:\\TEMP\nPOPIS\n\n\n\n\n\n\n6\n");
  EXPECT_EQ(c.IME_KATALOGA, "POPIS");
  EXPECT_EQ(c.MOD_ISPISA, 6);
}

}  // namespace
