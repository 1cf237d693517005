/*
 * Checks the category outline kept in the .CSV file, a flat run of 42-byte records whose order and
 * level bytes form the tree. Most tests write an outline into a temporary catalogue, call one or
 * more category functions and compare the file bytes or the returned lists. Three kinds of number
 * must be kept apart: the stored id, the position counted from 0, and the record number, which is
 * position + 1. Record number 0 stands for the top level.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "catalogue/categories/categories.h"
#include "support/catalogue_dir.h"

namespace {

using ctg::CategoryRecord;
using testcat::Bytes;

// The expected bytes come from the same encoder as the stored ones, so the layout itself is proved
// separately by the CategoryRecordBytes tests.
Bytes OutlineBytes(const std::vector<CategoryRecord>& records) {
  return testcat::FileOf(records, ctg::kCategoryRecordSize, ctg::EncodeCategoryRecord);
}

// The fields are level, id, program count, total length and name. The root has level 0 like the
// top categories below it, so its level alone does not set it apart.
CategoryRecord Root() {
  return {0, 0, 0, 0, "<ROOT>"};
}

// The outline IGRE (id 1) with the child AKCIJA (id 3), then UTILITIES (id 2).
std::vector<CategoryRecord> ExampleOutline() {
  return {Root(), {0, 1, 0, 0, "IGRE"}, {1, 3, 0, 0, "AKCIJA"}, {0, 2, 0, 0, "UTILITIES"}};
}

// Level 0 and id 9 are arbitrary, since neither shows in an entry's text. The counts are 0, as in
// the outlines used here.
std::string Entry(std::string_view name, int position) {
  return ctg::CategoryEntryText({0, 9, 0, 0, std::string(name)}, position);
}

class CategoryFile : public ::testing::Test {
 protected:
  testcat::CatalogueDir dir;
  void Given(const std::vector<CategoryRecord>& records) {
    dir.Write(".CSV", OutlineBytes(records));
  }
  Bytes Stored() { return dir.Read(".CSV").value_or(Bytes{}); }
};

// The numbers are little-endian: 0x0103 is stored as 03 01. The name count at offset 11 and 30
// characters from offset 12 fill the 42 bytes.
TEST(CategoryRecordBytes, EncodesEveryFieldAtItsOffset) {
  CategoryRecord record{2, 0x0103, 5, -2, "IGRE"};
  Bytes expected(42, 0);
  expected[0] = 2;                                  // level
  expected[1] = 0x03, expected[2] = 0x01;           // id
  expected[3] = 5;                                  // programCount
  for (int i = 7; i < 11; ++i) expected[i] = 0xFF;  // totalLength -2: FE FF FF FF
  expected[7] = 0xFE;
  expected[11] = 4;  // name count, then the characters
  std::memcpy(&expected[12], "IGRE", 4);

  // Filling with 0xAA first shows that the encoder writes the whole record, zeros after a short
  // name included.
  Bytes bytes(42, 0xAA);
  ctg::EncodeCategoryRecord(record, bytes.data());
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(ctg::DecodeCategoryRecord(expected.data()), record);
}

// The decoder must hold a count of 200 to 30, or it would read past the end of the record.
TEST(CategoryRecordBytes, NameIsCutToThirtyAndACountPastThatIsBounded) {
  Bytes bytes(42, 0);
  ctg::EncodeCategoryRecord({0, 1, 0, 0, std::string(40, 'X')}, bytes.data());
  EXPECT_EQ(bytes[11], 30);
  bytes[11] = 200;  // a damaged count byte
  EXPECT_EQ(ctg::DecodeCategoryRecord(bytes.data()).name, std::string(30, 'X'));
}

// Position 4 is written as record number 5 at the end of the text, and EntryRecordNumber reads it
// back from there. The parent entry gives 0.
TEST(CategoryEntryText, ColumnsOfNameCountsAndHiddenRecordNumber) {
  std::string text = ctg::CategoryEntryText({0, 7, 1234, 1234567, "IGRE"}, 4);
  EXPECT_EQ(text,
            "IGRE                            "
            "       1,234"
            " "
            "     1,234,567"
            "                     "
            "5");
  EXPECT_EQ(ctg::EntryRecordNumber(text), 5);
  EXPECT_EQ(ctg::EntryRecordNumber(ctg::kParentEntry), 0);
}

// Only a missing or empty file is filled; an outline already there must come through unchanged.
TEST_F(CategoryFile, MissingOrEmptyFileGetsTheRootRecordAlone) {
  Bytes root = OutlineBytes({Root()});
  ctg::EnsureCategoryFile();
  EXPECT_EQ(Stored(), root);
  dir.Write(".CSV", {});
  ctg::EnsureCategoryFile();
  EXPECT_EQ(Stored(), root);
  Given(ExampleOutline());
  ctg::EnsureCategoryFile();
  EXPECT_EQ(Stored(), OutlineBytes(ExampleOutline()));
}

// A new record goes right behind its parent and pushes the others down: IGRE starts at position 1
// and moves to 2 when UTILITIES is added. The parent is given by record number, so id 1 has to be
// looked up first and gives 3.
TEST_F(CategoryFile, AddingBuildsTheOutlineRightAfterEachParent) {
  ctg::EnsureCategoryFile();
  ctg::AddCategory("igre", 0);
  ctg::AddCategory("UTILITIES", 0);
  ctg::AddCategory("akcija", ctg::CategoryRecordNumber(1));
  // The most recent child comes first in the file.
  EXPECT_EQ(Stored(),
            OutlineBytes(
                {Root(), {0, 2, 0, 0, "UTILITIES"}, {0, 1, 0, 0, "IGRE"}, {1, 3, 0, 0, "AKCIJA"}}));
  ctg::CategoryList top = ctg::CategoryEntries(0);
  // The list comes in name order, not file order, so the positions run 2, 1.
  EXPECT_EQ(top.entries, (std::vector<std::string>{Entry("IGRE", 2), Entry("UTILITIES", 1)}));
  ctg::CategoryList igre = ctg::CategoryEntries(3);
  EXPECT_EQ(igre.current.name, "IGRE");
  EXPECT_EQ(igre.entries, (std::vector<std::string>{ctg::kParentEntry, Entry("AKCIJA", 3)}));
}

TEST_F(CategoryFile, EntriesOfTheExampleOutline) {
  Given(ExampleOutline());
  ctg::CategoryList top = ctg::CategoryEntries(0);
  EXPECT_EQ(top.current, Root());
  EXPECT_EQ(top.entries, (std::vector<std::string>{Entry("IGRE", 1), Entry("UTILITIES", 3)}));
  ctg::CategoryList igre = ctg::CategoryEntries(2);
  EXPECT_EQ(igre.current.id, 1);
  EXPECT_EQ(igre.entries, (std::vector<std::string>{ctg::kParentEntry, Entry("AKCIJA", 2)}));
  ctg::CategoryList utilities = ctg::CategoryEntries(4);
  EXPECT_EQ(utilities.entries, std::vector<std::string>{ctg::kParentEntry});
}

// Children are the records one level deeper, up to the next record at the category's own level or
// above. For A that gives A1 and A2: A1X is too deep, and B ends the run before B1. A parent is
// the nearest earlier record of a lower level, so A2 passes over A1X and A1 to reach A.
TEST_F(CategoryFile, ChildrenStopAtTheEndOfTheSubtreeAndSkipGrandchildren) {
  Given({Root(),
         {0, 1, 0, 0, "A"},
         {1, 2, 0, 0, "A1"},
         {2, 3, 0, 0, "A1X"},
         {1, 4, 0, 0, "A2"},
         {0, 5, 0, 0, "B"},
         {1, 6, 0, 0, "B1"}});
  EXPECT_EQ(ctg::CategoryEntries(2).entries,
            (std::vector<std::string>{ctg::kParentEntry, Entry("A1", 2), Entry("A2", 4)}));
  EXPECT_EQ(ctg::ParentCategory(4), 3);  // A1X under A1
  EXPECT_EQ(ctg::ParentCategory(5), 2);  // A2 under A
  EXPECT_EQ(ctg::ParentCategory(7), 6);  // B1 under B
  EXPECT_EQ(ctg::ParentCategory(6), 0);  // B at the top level
}

// Ids and record numbers differ: UTILITIES has id 2 but record number 4. An unknown id and a
// missing file both give 0.
TEST_F(CategoryFile, ParentAndRecordNumberOfTheExample) {
  Given(ExampleOutline());
  EXPECT_EQ(ctg::ParentCategory(3), 2);
  EXPECT_EQ(ctg::ParentCategory(2), 0);
  EXPECT_EQ(ctg::ParentCategory(4), 0);
  EXPECT_EQ(ctg::ParentCategory(0), 0);
  struct Case {
    uint16_t id;
    int number;
  };
  for (Case c : {Case{0, 0}, Case{1, 2}, Case{3, 3}, Case{2, 4}, Case{9, 0}}) {
    EXPECT_EQ(ctg::CategoryRecordNumber(c.id), c.number) << "id " << c.id;
  }
  dir.Remove(".CSV");
  EXPECT_EQ(ctg::CategoryRecordNumber(1), 0);
}

// Gaps are filled first, whatever the order in the file: 4, 1, 2 gives 3. The root's id 0 does not
// count, so an outline without categories starts at 1.
TEST_F(CategoryFile, NewIdIsTheSmallestFreeOne) {
  struct Case {
    std::vector<uint16_t> ids;
    uint16_t next;
  };
  for (const Case& c :
       {Case{{1, 2, 4}, 3}, Case{{1, 2, 3}, 4}, Case{{2, 3}, 1}, Case{{4, 1, 2}, 3}, Case{{}, 1}}) {
    std::vector<CategoryRecord> records{Root()};
    for (uint16_t id : c.ids) records.push_back({0, id, 0, 0, "X"});
    Given(records);
    EXPECT_EQ(ctg::NewCategoryId(), c.next) << "ids " << testing::PrintToString(c.ids);
  }
  dir.Remove(".CSV");
  EXPECT_EQ(ctg::NewCategoryId(), 1);
}

TEST_F(CategoryFile, DeletingShiftsLaterRecordNumbersButNotIds) {
  Given(ExampleOutline());
  // Deleting takes the position counted from 0, so 2 is AKCIJA, although its record number is 3.
  ctg::DeleteCategoryRecord(2);  // AKCIJA
  EXPECT_EQ(Stored(), OutlineBytes({Root(), {0, 1, 0, 0, "IGRE"}, {0, 2, 0, 0, "UTILITIES"}}));
  EXPECT_EQ(ctg::CategoryRecordNumber(2), 3);
  ctg::DeleteCategoryRecord(7);  // not in the file
  EXPECT_EQ(Stored(), OutlineBytes({Root(), {0, 1, 0, 0, "IGRE"}, {0, 2, 0, 0, "UTILITIES"}}));
}

TEST_F(CategoryFile, StoredNamesAreUpperCaseAndCutToThirty) {
  Given(ExampleOutline());
  ctg::StoreCategoryName(3, "alati i pomagala");
  EXPECT_EQ(ctg::CategoryNameAt(3), "ALATI I POMAGALA");
  // The parent 0 puts the new category right behind the root, which is why its name is read at
  // position 1.
  ctg::AddCategory(std::string(35, 'z'), 0);
  EXPECT_EQ(ctg::CategoryNameAt(1), std::string(30, 'Z'));
}

}  // namespace
