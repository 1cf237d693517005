#include "lister/print_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileBytes;
using testing_support::ScopedEnv;

// A separator at the very end adds no empty part, so a page ending in a line break is not counted
// one line too long. Empty parts in the middle are kept.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, at)) parts.push_back(part);
  return parts;
}

lister::PrintedList Disks(int rows) {
  lister::PrintedList list{"TEST",       "Lista diskova",
                           "24.12.2026", "Ime diska | Kapacitet",
                           {},           "Broj disketa: " + std::to_string(rows)};
  for (int i = 1; i <= rows; ++i) list.rows.push_back("DISK " + std::to_string(i));
  return list;
}

TEST(PrintPages, EveryPageHasItsHeaderAndAtMostSixtyLines) {
  const std::vector<std::string> pages = Split(lister::PageText(Disks(120)), '\f');
  ASSERT_EQ(pages.size(), 3u);  // 57 rows a page: 57 + 57 + 6 and the total
  std::vector<std::string> rows;
  for (size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> lines = Split(pages[p], '\n');
    ASSERT_LE(lines.size(), 60u);
    EXPECT_EQ(lines[0].size(), 80u);
    EXPECT_EQ(lines[0].rfind("TEST  Lista diskova", 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("24.12.2026  Strana " + std::to_string(p + 1))) << lines[0];
    EXPECT_EQ(lines[1], "Ime diska | Kapacitet");
    EXPECT_EQ(lines[2], std::string(80, '-'));
    rows.insert(rows.end(), lines.begin() + 3, lines.end());
  }
  EXPECT_EQ(Split(pages[0], '\n').size(), 60u);
  ASSERT_EQ(rows.size(), 122u);
  for (int i = 0; i < 120; ++i) EXPECT_EQ(rows[i], "DISK " + std::to_string(i + 1));
  EXPECT_EQ(rows[120], std::string(80, '-'));
  EXPECT_EQ(rows[121], "Broj disketa: 120");
}

TEST(PrintPages, TheTotalIsNotPartedFromItsRule) {
  // 56 rows leave one line on the first page: the rule and the total go to the second.
  const std::vector<std::string> pages = Split(lister::PageText(Disks(56)), '\f');
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Split(pages[0], '\n').size(), 59u);
  const std::vector<std::string> second = Split(pages[1], '\n');
  ASSERT_EQ(second.size(), 5u);
  EXPECT_EQ(second[3], std::string(80, '-'));
  EXPECT_EQ(second[4], "Broj disketa: 56");
  // An empty list is one page with the total.
  EXPECT_EQ(Split(lister::PageText(Disks(0)), '\n').size(), 5u);
}

// Into a pipe or a file: the same pages as UTF-8 without form feeds; a control code in a
// row is its glyph, so it breaks no line.
TEST(PrintPages, PlainPagesAreThePagesWithoutFormFeeds) {
  lister::PrintedList list = Disks(120);
  list.rows[0] = "DISK\n\f\x01 \xB3";
  const std::string plain = lister::PlainPages(list);
  EXPECT_EQ(plain.find('\f'), std::string::npos);
  const std::vector<std::string> lines = Split(plain, '\n');
  ASSERT_EQ(lines.size(), 3u * 3 + 122);  // each page's header, the rows, rule and total
  EXPECT_EQ(lines[3], "DISK\u25d9\u2640\u263a \u2502");
  EXPECT_EQ(lines[60].rfind("TEST  Lista diskova", 0), 0u) << lines[60];  // page 2
  EXPECT_EQ(lines.back(), "Broj disketa: 120");
}

// A byte's glyph is the same wherever the byte stands in a line: at the edges of plain runs
// of any length, those next to the codes of plain text (0x20 and 0x7E) included.
TEST(PrintPages, EachByteIsItsGlyphWhereverItStands) {
  auto lineOf = [](const std::string& row) {
    lister::PrintedList list = Disks(1);
    list.rows[0] = row;
    return Split(lister::PlainPages(list), '\n')[3];
  };
  for (char byte : {'\x00', '\x1F', '\x20', '\x7E', '\x7F', '\x80', '\xB3', '\xFF'}) {
    const std::string glyph = lineOf(std::string(1, byte));
    for (size_t at = 0; at < 20; ++at) {
      const std::string left(at, 'A'), right(19 - at, 'B');
      EXPECT_EQ(lineOf(left + byte + right), left + glyph + right)
          << "byte " << int(static_cast<uint8_t>(byte)) << " at " << at;
    }
  }
}

TEST(PrintPages, PrintDateIsTodayInDayMonthYear) {
  EXPECT_TRUE(std::regex_match(lister::PrintDate(), std::regex(R"(\d\d\.\d\d\.\d{4})")));
}

// Gives each test a directory with an empty bin, named after the process so that parallel runs do
// not collide.
class PrintPagesOnHost : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("print_pages." + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PrintPagesOnHost, WithoutASpoolerThePagesGoIntoTheFileInUtf8) {
  ScopedEnv path("PATH", (dir_ / "bin").string());
  lister::PrintedList list = Disks(60);
  list.rows[0] = "\x87IP \xB3 1";  // the PC's characters: ç, │
  const std::string file = (dir_ / "DISKOVI.PRN").string();
  const lister::PrintOutcome outcome = lister::PrintPages(list, file);
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(outcome.file, file);
  const std::vector<std::string> pages = Split(FileBytes(file), '\f');
  ASSERT_EQ(pages.size(), 2u);
  const std::vector<std::string> lines = Split(pages[0], '\n');
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines[3], "\u00e7IP \u2502 1");
  EXPECT_EQ(lines[59], "DISK 57");
  EXPECT_EQ(Split(pages[1], '\n').back(), "Broj disketa: 60");
}

TEST_F(PrintPagesOnHost, AnInstalledLpTakesTheJobAndNoFileIsWritten) {
  const fs::path lp = dir_ / "bin" / "lp";
  std::ofstream(lp) << "#!/bin/sh\n/bin/cat >'" << (dir_ / "lp.job").string() << "'\n";
  fs::permissions(lp, fs::perms::owner_all);
  ScopedEnv path("PATH", (dir_ / "bin").string());
  const std::string file = (dir_ / "DISKOVI.PRN").string();
  const lister::PrintOutcome outcome = lister::PrintPages(Disks(3), file);
  EXPECT_EQ(outcome.error, 0);
  EXPECT_TRUE(outcome.file.empty());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Split(FileBytes(dir_ / "lp.job"), '\n')[3], "DISK 1");
}

}  // namespace
