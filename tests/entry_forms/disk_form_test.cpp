#include "entry_forms/disk_form.h"

#include <gtest/gtest.h>

#include "catalogue/records/store.h"
#include "support/catalogue_dir.h"
#include "support/wait_script.h"

namespace {

using records::DiskRecord;
using testing_support::ScriptedScreen;

const DiskRecord kStored{"IGRE 3", 12, 1457664, 1000, 2, 0x5555};

class DiskForm : public ::testing::Test {
 protected:
  testcat::CatalogueDir catalogue;
  ScriptedScreen screen;
};

// A stored disk changed (the lister's use): the form edits the record, its last item ends
// it with true, and nothing is stored or numbered anew.
TEST_F(DiskForm, ChangeOfAStoredDiskLeavesTheStoringToTheCaller) {
  records::InsertDiskRecord(kStored);
  DiskRecord disk = kStored;
  screen.Script(
      {{"", {keys::kEnter, keys::kUp}}, {"IGRE 4", {keys::kEnter, keys::kEnd, keys::kEnter}}});
  EXPECT_TRUE(entry_forms::DiskEntryForm(disk, 'A', {}));
  DiskRecord expected = kStored;
  expected.name = "IGRE 4";
  EXPECT_EQ(disk, expected);
  EXPECT_EQ(records::ReadDiskRecords(), std::vector<DiskRecord>{kStored});
}

TEST_F(DiskForm, EscGivesFalseAndKeepsTheEditedRecord) {
  DiskRecord disk = kStored;
  screen.Script({{"", {keys::kEnter, keys::kUp}}, {"X", {keys::kEnter, keys::kEsc}}});
  EXPECT_FALSE(entry_forms::DiskEntryForm(disk, 'A', {}));
  EXPECT_EQ(disk.name, "X");
  EXPECT_TRUE(records::ReadDiskRecords().empty());
}

// The selection moves within the three items and is drawn in the highlight colours.
TEST_F(DiskForm, SelectionStaysWithinTheItems) {
  DiskRecord disk = kStored;
  screen.Script({{"", {keys::kUp, keys::kDown, keys::kDown, keys::kDown}}, {"", {keys::kEsc}}});
  entry_forms::DiskEntryForm(disk, 'A', {});
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_EQ(screen.Row(1, 18).substr(26, 22), " ZAVI DISKA U KATALOG ");
  EXPECT_EQ(screen.AttrAt(27, 18), 0x6E);  // yellow on brown
  EXPECT_EQ(screen.AttrAt(23, 16), 0x07);  // the serial search no longer selected
}

// Changing a stored disk, the serial search would turn it into a copy of another disk.
TEST_F(DiskForm, SerialSearchIsOffWhileAStoredDiskIsChanged) {
  records::InsertDiskRecord(kStored);
  DiskRecord disk{"IGRE 4", 13, 1457664, 1000, 2, kStored.serial};
  screen.Script({{"", {keys::kDown, keys::kEnter}}, {"", {keys::kEsc}}});
  EXPECT_FALSE(entry_forms::DiskEntryForm(disk, 'A', {}));
  EXPECT_EQ(screen.Waits(), 2u);  // no question between the two steps
  EXPECT_EQ(disk, (DiskRecord{"IGRE 4", 13, 1457664, 1000, 2, kStored.serial}));
}

// The form took index 1; another program stored a disk under it before this one was
// stored: the new disk goes under the next free index, and the other disk stays.
TEST_F(DiskForm, AnIndexTakenMeanwhileIsTakenAfresh) {
  DiskRecord disk{"NEW", records::NextDiskIndex(), 1457664, 1000, 2, 0x1234};
  ASSERT_EQ(disk.index, 1);
  const DiskRecord other{"OTHER", 1, 737280, 10, 2, 0x4321};
  records::InsertDiskRecord(other);
  EXPECT_EQ(entry_forms::StoreNewDisk(disk), entry_forms::StoreOutcome::kWritten);
  EXPECT_EQ(disk.index, 2);
  EXPECT_EQ(records::ReadDiskRecords(), (std::vector<DiskRecord>{other, disk}));
}

TEST_F(DiskForm, SerialSearchOffersOnlyDisksOfTheSameSerialAndMedium) {
  records::InsertDiskRecord({"NO SERIAL", 1, 1, 1, 2, 0});
  records::InsertDiskRecord({"OTHER", 2, 1, 1, 2, 0x5556});
  DiskRecord unread{"", 0, 1, 1, 2, 0};
  EXPECT_FALSE(entry_forms::FindDiskBySerial(unread));  // no question at all
  EXPECT_EQ(screen.Waits(), 0u);
  DiskRecord disk{"", 0, 1, 1, 2, 0x5555};
  EXPECT_FALSE(entry_forms::FindDiskBySerial(disk));
  EXPECT_EQ(screen.Waits(), 0u);
}

}  // namespace
