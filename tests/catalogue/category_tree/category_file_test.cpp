/*
 * Checks the category outline, a file of fixed-size records in which nesting is given by order and
 * level alone: children follow their parent one level deeper. Tests write an outline as bytes,
 * call the category functions, and compare the stored bytes or the returned lists. Two ways of
 * counting meet here: a position counts from 0 with the root at 0, while a record number is one
 * higher and uses 0 for the top level or for not found. Ids are a third thing and stay with a
 * category when records move.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "catalogue/category_tree/category_tree.h"
#include "support/catalogue_dir.h"

namespace {

using category_tree::CategoryRecord;
using testcat::Bytes;

// Goes through the production encoder, so comparisons of whole files rest on the byte layout that
// EncodesEveryFieldAtItsOffset spells out by hand.
Bytes OutlineBytes(const std::vector<CategoryRecord>& records) {
  return testcat::FileOf(records, category_tree::kCategoryRecordSize,
                         category_tree::EncodeCategoryRecord);
}

// The root has level 0, just like the categories at the top level; what sets it apart is its first
// place and its id 0.
CategoryRecord Root() {
  return {0, 0, 0, 0, "<ROOT>"};
}

// The outline IGRE (id 1) with the child AKCIJA (id 3), then UTILITIES (id 2).
std::vector<CategoryRecord> ExampleOutline() {
  return {Root(), {0, 1, 0, 0, "IGRE"}, {1, 3, 0, 0, "AKCIJA"}, {0, 2, 0, 0, "UTILITIES"}};
}

// The text an outline entry should have when its counts are zero. The id 9 is arbitrary, since the
// text does not show the id.
std::string Entry(std::string_view name, int position) {
  return category_tree::CategoryEntryText({0, 9, 0, 0, std::string(name)}, position);
}

class CategoryFile : public ::testing::Test {
 protected:
  testcat::CatalogueDir dir;
  void Given(const std::vector<CategoryRecord>& records) {
    dir.Write(".CSV", OutlineBytes(records));
  }
  // A missing file reads as empty bytes, so a comparison fails plainly instead of reading an
  // absent value.
  Bytes Stored() { return dir.Read(".CSV").value_or(Bytes{}); }
};

TEST(CategoryRecordBytes, EncodesEveryFieldAtItsOffset) {
  // The id has two different bytes and the length is negative, so a wrong byte order or a lost
  // sign would show.
  CategoryRecord record{2, 0x0103, 5, -2, "IGRE"};
  Bytes expected(42, 0);
  expected[0] = 2;                                  // level
  expected[1] = 0x03, expected[2] = 0x01;           // id
  expected[3] = 5;                                  // programCount
  for (int i = 7; i < 11; ++i) expected[i] = 0xFF;  // totalLength -2: FE FF FF FF
  expected[7] = 0xFE;
  expected[11] = 4;  // name count, then the characters
  std::memcpy(&expected[12], "IGRE", 4);

  // Filled with AA first, so that a byte the encoder leaves alone, such as the padding after the
  // name, makes the comparison fail.
  Bytes bytes(42, 0xAA);
  category_tree::EncodeCategoryRecord(record, bytes.data());
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(category_tree::DecodeCategoryRecord(expected.data()), record);
}

TEST(CategoryRecordBytes, NameIsCutToThirtyAndACountPastThatIsBounded) {
  Bytes bytes(42, 0);
  category_tree::EncodeCategoryRecord({0, 1, 0, 0, std::string(40, 'X')}, bytes.data());
  EXPECT_EQ(bytes[11], 30);
  // The count must be held to the 30 bytes of the name field, or decoding would read past the end
  // of the 42-byte record.
  bytes[11] = 200;  // a damaged count byte
  EXPECT_EQ(category_tree::DecodeCategoryRecord(bytes.data()).name, std::string(30, 'X'));
}

TEST(CategoryEntryText, ColumnsOfNameCountsAndHiddenRecordNumber) {
  // The position 4 comes out as record number 5 at the end of the text, from where
  // EntryRecordNumber takes it back. The parent entry gives 0.
  std::string text = category_tree::CategoryEntryText({0, 7, 1234, 1234567, "IGRE"}, 4);
  EXPECT_EQ(text,
            "IGRE                            "
            "       1,234"
            " "
            "     1,234,567"
            "                     "
            "5");
  EXPECT_EQ(category_tree::EntryRecordNumber(text), 5);
  EXPECT_EQ(category_tree::EntryRecordNumber(category_tree::kParentEntry), 0);
}

TEST_F(CategoryFile, MissingOrEmptyFileGetsTheRootRecordAlone) {
  Bytes root = OutlineBytes({Root()});
  category_tree::EnsureCategoryFile();
  EXPECT_EQ(Stored(), root);
  dir.Write(".CSV", {});
  category_tree::EnsureCategoryFile();
  EXPECT_EQ(Stored(), root);
  // A file that already holds records must come through unchanged.
  Given(ExampleOutline());
  category_tree::EnsureCategoryFile();
  EXPECT_EQ(Stored(), OutlineBytes(ExampleOutline()));
}

TEST_F(CategoryFile, AddingBuildsTheOutlineRightAfterEachParent) {
  category_tree::EnsureCategoryFile();
  category_tree::AddCategory("igre", 0);
  category_tree::AddCategory("UTILITIES", 0);
  // UTILITIES went in right after the root and pushed IGRE from record 2 to 3, so the parent is
  // looked up by its id 1 instead of using a remembered number.
  category_tree::AddCategory("akcija", category_tree::CategoryRecordNumber(1));
  // The most recent child comes first in the file.
  EXPECT_EQ(Stored(),
            OutlineBytes(
                {Root(), {0, 2, 0, 0, "UTILITIES"}, {0, 1, 0, 0, "IGRE"}, {1, 3, 0, 0, "AKCIJA"}}));
  category_tree::CategoryList top = category_tree::CategoryEntries(0);
  // The list need not follow the file: IGRE comes first although UTILITIES is stored before it.
  // Each entry still carries its own position.
  EXPECT_EQ(top.entries, (std::vector<std::string>{Entry("IGRE", 2), Entry("UTILITIES", 1)}));
  category_tree::CategoryList igre = category_tree::CategoryEntries(3);
  EXPECT_EQ(igre.current.name, "IGRE");
  EXPECT_EQ(igre.entries,
            (std::vector<std::string>{category_tree::kParentEntry, Entry("AKCIJA", 3)}));
}

// The top level has no parent entry. Below it the parent entry comes first, and it is there even
// for UTILITIES, which has no children.
TEST_F(CategoryFile, EntriesOfTheExampleOutline) {
  Given(ExampleOutline());
  category_tree::CategoryList top = category_tree::CategoryEntries(0);
  EXPECT_EQ(top.current, Root());
  EXPECT_EQ(top.entries, (std::vector<std::string>{Entry("IGRE", 1), Entry("UTILITIES", 3)}));
  category_tree::CategoryList igre = category_tree::CategoryEntries(2);
  EXPECT_EQ(igre.current.id, 1);
  EXPECT_EQ(igre.entries,
            (std::vector<std::string>{category_tree::kParentEntry, Entry("AKCIJA", 2)}));
  category_tree::CategoryList utilities = category_tree::CategoryEntries(4);
  EXPECT_EQ(utilities.entries, std::vector<std::string>{category_tree::kParentEntry});
}

// For A at level 0 the following levels are 1, 2, 1, 0. A1X at level 2 is passed over, and B at
// level 0 ends the subtree, so B1 is not taken for a child of A although its level is 1.
TEST_F(CategoryFile, ChildrenStopAtTheEndOfTheSubtreeAndSkipGrandchildren) {
  Given({Root(),
         {0, 1, 0, 0, "A"},
         {1, 2, 0, 0, "A1"},
         {2, 3, 0, 0, "A1X"},
         {1, 4, 0, 0, "A2"},
         {0, 5, 0, 0, "B"},
         {1, 6, 0, 0, "B1"}});
  EXPECT_EQ(
      category_tree::CategoryEntries(2).entries,
      (std::vector<std::string>{category_tree::kParentEntry, Entry("A1", 2), Entry("A2", 4)}));
  EXPECT_EQ(category_tree::ParentCategory(4), 3);  // A1X under A1
  // The parent is the nearest earlier record one level up, so A1X and A1 in between do not count.
  EXPECT_EQ(category_tree::ParentCategory(5), 2);  // A2 under A
  EXPECT_EQ(category_tree::ParentCategory(7), 6);  // B1 under B
  EXPECT_EQ(category_tree::ParentCategory(6), 0);  // B at the top level
}

TEST_F(CategoryFile, ParentAndRecordNumberOfTheExample) {
  Given(ExampleOutline());
  EXPECT_EQ(category_tree::ParentCategory(3), 2);
  EXPECT_EQ(category_tree::ParentCategory(2), 0);
  EXPECT_EQ(category_tree::ParentCategory(4), 0);
  EXPECT_EQ(category_tree::ParentCategory(0), 0);
  struct Case {
    uint16_t id;
    int number;
  };
  // An id need not match its place: id 3 is record 3, but id 2 is record 4. The root's id 0 and
  // the unknown id 9 both give 0.
  for (Case c : {Case{0, 0}, Case{1, 2}, Case{3, 3}, Case{2, 4}, Case{9, 0}}) {
    EXPECT_EQ(category_tree::CategoryRecordNumber(c.id), c.number) << "id " << c.id;
  }
  dir.Remove(".CSV");
  EXPECT_EQ(category_tree::CategoryRecordNumber(1), 0);
}

TEST_F(CategoryFile, NewIdIsTheSmallestFreeOne) {
  struct Case {
    std::vector<uint16_t> ids;
    uint16_t next;
  };
  // Covers a gap in the middle, no gap, a free first id, ids out of order, and the root alone. The
  // root's id 0 is not handed out.
  for (const Case& c :
       {Case{{1, 2, 4}, 3}, Case{{1, 2, 3}, 4}, Case{{2, 3}, 1}, Case{{4, 1, 2}, 3}, Case{{}, 1}}) {
    std::vector<CategoryRecord> records{Root()};
    for (uint16_t id : c.ids) records.push_back({0, id, 0, 0, "X"});
    Given(records);
    EXPECT_EQ(category_tree::NewCategoryId(), c.next) << "ids " << testing::PrintToString(c.ids);
  }
  dir.Remove(".CSV");
  EXPECT_EQ(category_tree::NewCategoryId(), 1);
}

TEST_F(CategoryFile, DeletingShiftsLaterRecordNumbersButNotIds) {
  Given(ExampleOutline());
  category_tree::DeleteCategoryRecord(2);  // AKCIJA
  EXPECT_EQ(Stored(), OutlineBytes({Root(), {0, 1, 0, 0, "IGRE"}, {0, 2, 0, 0, "UTILITIES"}}));
  // UTILITIES moves from record 4 to 3 and is still found by its id 2.
  EXPECT_EQ(category_tree::CategoryRecordNumber(2), 3);
  category_tree::DeleteCategoryRecord(7);  // not in the file
  EXPECT_EQ(Stored(), OutlineBytes({Root(), {0, 1, 0, 0, "IGRE"}, {0, 2, 0, 0, "UTILITIES"}}));
}

TEST_F(CategoryFile, StoredNamesAreUpperCaseAndCutToThirty) {
  Given(ExampleOutline());
  category_tree::StoreCategoryName(3, "alati i pomagala");
  EXPECT_EQ(category_tree::CategoryNameAt(3), "ALATI I POMAGALA");
  category_tree::AddCategory(std::string(35, 'z'), 0);
  // A new top-level category goes directly behind the root, which is position 1. The 35 letters
  // are cut to 30.
  EXPECT_EQ(category_tree::CategoryNameAt(1), std::string(30, 'Z'));
}

}  // namespace
