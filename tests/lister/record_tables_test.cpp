/*
 * Checks the text written for tables of records, first from rows made by hand, then from rows
 * built out of a small catalogue. A table is column names and rows of FieldValue: a number, a
 * text, a list of numbers or nothing at all. TableText writes it as TSV, CSV or JSON; ProgramTable
 * and DiskTable fill one from a WholeCatalogue, which is indexed once its records are in place.
 */
#include "lister/record_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lister::FieldValue;
using lister::RecordFormat;
using lister::RecordTable;

// The fixed 7 puts the tested value between a separator and a line end, so a wrong delimiter on
// either side shows.
RecordTable OneRow(FieldValue value) {
  return {{"n", "v"}, {{int64_t{7}, std::move(value)}}};
}

struct EscapeCase {
  std::string field;
  std::string tsv, csv;
};

// TSV keeps one record a line whatever a field holds; CSV quotes what needs it.
TEST(RecordTables, FieldsAreEscapedForEachFormat) {
  // The NUL case gives its lengths, 3 and 5, because a string built from the bare literal would
  // stop at the NUL. In CSV a backslash alone needs no quotes, and a quote mark inside a field is
  // doubled.
  const EscapeCase cases[] = {
      {"plain", "plain", "plain"},
      {"a\tb", "a\\tb", "\"a\tb\""},
      {"two\nlines", "two\\nlines", "\"two\nlines\""},
      {"cr\r", "cr\\r", "\"cr\r\""},
      {"back\\slash", "back\\\\slash", "back\\slash"},
      {std::string("n\0l", 3), "n\\0l", std::string("\"n\0l\"", 5)},
      {"x,y", "x,y", "\"x,y\""},
      {"say \"hi\"", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\x01\x84", "\x01\u00e4", "\"\x01\u00e4\""},  // a control code as itself, the PC's ä
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(lister::TableText(OneRow(c.field), RecordFormat::kTsv), "n\tv\n7\t" + c.tsv + "\n")
        << c.tsv;
    EXPECT_EQ(lister::TableText(OneRow(c.field), RecordFormat::kCsv), "n,v\r\n7," + c.csv + "\r\n")
        << c.csv;
  }
}

// Text that is UTF-8 already goes out as it is, a control code in it as its PC glyph: a
// name with an escape in it never reaches a terminal as one.
TEST(RecordTables, Utf8TextKeepsItsLettersAndShowsControlCodes) {
  const FieldValue name = lister::Utf8Text{"Ra\xC4\x8Duni\x1B[2J\tx"};
  EXPECT_EQ(lister::TableText(OneRow(name), RecordFormat::kTsv),
            "n\tv\n7\tRa\xC4\x8Duni\u2190[2J\\tx\n");
  // Plain rows: no header, a backslash as itself, the tab inside a field as its glyph.
  EXPECT_EQ(lister::PlainRows({{"v"}, {{lister::Utf8Text{"\\A\\B\tC\n"}}}}),
            "\\A\\B\u25CBC\u25D9\n");
  EXPECT_EQ(lister::TableText(OneRow(name), RecordFormat::kCsv),
            "n,v\r\n7,\"Ra\xC4\x8Duni\u2190[2J\tx\"\r\n");
  EXPECT_EQ(lister::TableText(OneRow(name), RecordFormat::kJson),
            "[\n{\"n\":7,\"v\":\"Ra\xC4\x8Duni\\u001b[2J\\tx\"}\n]\n");
}

TEST(RecordTables, NumbersListsAndMissingValues) {
  const RecordTable table{{"a", "b", "c"},
                          {{std::vector<int64_t>{3, 1}, FieldValue{}, int64_t{-5}},
                           {std::vector<int64_t>{}, std::string(), int64_t{0}}}};
  // An empty list, a missing value and an empty text all leave an empty TSV field; JSON keeps them
  // apart as [], null and "".
  EXPECT_EQ(lister::TableText(table, RecordFormat::kTsv), "a\tb\tc\n3 1\t\t-5\n\t\t0\n");
  EXPECT_EQ(lister::TableText(table, RecordFormat::kJson),
            "[\n{\"a\":[3,1],\"b\":null,\"c\":-5},\n{\"a\":[],\"b\":\"\",\"c\":0}\n]\n");
}

TEST(RecordTables, DatesAreDaysOnly) {
  // Packs a DOS stamp, date in the upper 16 bits. 5 March 1996 is 16 << 9 | 3 << 5 | 5 = 0x2065,
  // and with hour 23 the stamp is 0x2065B800. The hour gives StampDate a time to leave out.
  auto stamp = [](unsigned y, unsigned m, unsigned d) {
    return ((y - 1980) << 9 | m << 5 | d) << 16 | 23u << 11;
  };
  EXPECT_EQ(lister::StampDate(stamp(1996, 3, 5)), FieldValue(std::string("1996-03-05")));
  // 1980 + 127, the last year that seven bits can hold.
  EXPECT_EQ(lister::StampDate(stamp(2107, 12, 31)), FieldValue(std::string("2107-12-31")));
  for (uint32_t none : {0u, stamp(1996, 0, 5), stamp(1996, 13, 5), stamp(1996, 3, 0)}) {
    EXPECT_EQ(lister::StampDate(none), FieldValue{}) << none;
    EXPECT_EQ(lister::StampDateTime(none), FieldValue{}) << none;
  }
  EXPECT_EQ(lister::StampDateTime(stamp(1996, 3, 5) | 7u << 5),
            FieldValue(std::string("1996-03-05 23:07")));
}

// Paths from the outline, a program's disks from its links, and how many programs lie on
// each disk (a program on a disk twice counts once).
TEST(RecordTables, ProgramAndDiskFieldsComeFromTheWholeCatalogue) {
  lister::WholeCatalogue catalogue;
  // The first number is the depth and the second the category's number, so the order of entries
  // matters: FPS at depth 2 belongs to the AKCIJA before it, not to category 2, ALATI.
  catalogue.categories = {{0, 0, 0, 0, "<ROOT>"},
                          {0, 1, 0, 0, "IGRE"},
                          {1, 3, 0, 0, "AKCIJA"},
                          {2, 4, 0, 0, "FPS"},
                          {0, 2, 0, 0, "ALATI"}};
  catalogue.disks = {{"IGRE 1", 1, 1000, 400, 2, 0x1A2B3C4D}, {"CD", 2, 5000, 0, 4, 0}};
  records::ProgramRecord p;
  p.number = 5;
  p.name = "DOOM";
  p.fileName = "DOOM";
  p.extension = "ZIP";
  p.firstDisk = 2;
  p.diskCount = 3;
  p.category = 4;
  p.length = 1234;
  p.archive = 9;
  catalogue.programs = {p};
  // Program 5 has two links from position 0, disks 1 and 2. Put after its first disk 2, they give
  // the list 2, 1, 2 expected below.
  catalogue.links.index[5] = {5, 0, 2};
  catalogue.links.links = {{1}, {2}};
  catalogue.Index();
  EXPECT_EQ(catalogue.CategoryPath(4), "IGRE/AKCIJA/FPS");
  EXPECT_EQ(catalogue.CategoryPath(2), "ALATI");
  EXPECT_EQ(catalogue.CategoryPath(0), "");
  EXPECT_EQ(catalogue.CategoryPath(77), "");

  const RecordTable programs = lister::ProgramTable(catalogue.programs, catalogue);
  ASSERT_EQ(programs.rows.size(), 1u);
  const std::vector<FieldValue> expected = {int64_t{5},
                                            std::string("DOOM"),
                                            std::string("DOOM"),
                                            std::string("ZIP"),
                                            int64_t{1234},
                                            FieldValue{},
                                            std::string("IGRE/AKCIJA/FPS"),
                                            int64_t{2},
                                            std::string("CD"),
                                            std::vector<int64_t>{2, 1, 2},
                                            std::string(),
                                            int64_t{9}};
  EXPECT_EQ(programs.rows[0], expected);

  const RecordTable disks = lister::DiskTable(catalogue.disks, catalogue);
  EXPECT_EQ(disks.columns, (std::vector<std::string>{"index", "name", "serial", "medium",
                                                     "capacity", "free", "used", "programs"}));
  EXPECT_EQ(disks.rows[0][2], FieldValue(std::string("1A2B-3C4D")));
  EXPECT_EQ(disks.rows[0][6], FieldValue(int64_t{600}));
  EXPECT_EQ(disks.rows[0][7], FieldValue(int64_t{1}));
  // Disk 2 is both DOOM's first disk and one of its links, yet the program adds only 1 here.
  EXPECT_EQ(disks.rows[1][7], FieldValue(int64_t{1}));
}

}  // namespace
