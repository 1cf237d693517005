/*
 * Runs a store change on a catalogue whose disk file ends in a partial record, and checks that one
 * warning box reaches the headless screen while the cut bytes land in a side file.
 */
#include "catalogue/forms/store_notices.h"

#include <gtest/gtest.h>

#include "catalogue/image/session.h"
#include "catalogue/records/store.h"
#include "platform/console/headless.h"
#include "support/catalogue_dir.h"

namespace {

// The headless console, noting row 12 each time a box waits for its key.
class Screen : public con::HeadlessBackend {
 public:
  std::vector<std::string> rows;
  key::Code WaitKey() override {
    rows.push_back(RowText(12));
    return HeadlessBackend::WaitKey();
  }
};

TEST(StoreNotices, ADamagedTailIsShownAsAWarningOnceTheChangeIsDone) {
  testcat::CatalogueDir dir;
  Screen screen;
  cat::ShowStoreNotices();
  // One whole zero record plus 3 stray bytes: the insert moves the 3 bytes to .~SD and adds its
  // own record to the whole one, which gives the 2 records read at the end.
  dir.Write(".CSD", testcat::Bytes(cat::kDiskRecordSize + 3, 0));
  screen.PushKey(key::kEnter);
  cat::InsertDiskRecord({"DISK", 2, 1457664, 1000, 2, 0});
  rec::SetNotices({});
  ASSERT_EQ(screen.rows.size(), 1u);
  const std::string text = cat::DamagedTailText("K:\\TEST.CSD", "K:\\TEST.~SD");
  EXPECT_EQ(text, "OPREZ!!! Nepotpun zapis s kraja TEST.CSD spremljen je u TEST.~SD.");
  EXPECT_NE(screen.rows[0].find(text), std::string::npos) << screen.rows[0];
  EXPECT_EQ(dir.Read(".~SD"), testcat::Bytes(3, 0));
  EXPECT_EQ(cat::ReadDiskRecords().size(), 2u);
}

}  // namespace
