#include "entry_forms/store_notices.h"

#include <gtest/gtest.h>

#include "catalogue/records/store.h"
#include "catalogue/session/session.h"
#include "platform/console/headless.h"
#include "support/catalogue_dir.h"

namespace {

// The headless console, noting row 12 each time a box waits for its key.
class Screen : public console::HeadlessBackend {
 public:
  std::vector<std::string> rows;
  keys::Code WaitKey() override {
    rows.push_back(RowText(12));
    return HeadlessBackend::WaitKey();
  }
};

TEST(StoreNotices, ADamagedTailIsShownAsAWarningOnceTheChangeIsDone) {
  testcat::CatalogueDir dir;
  Screen screen;
  entry_forms::ShowStoreNotices();
  dir.Write(".CSD", testcat::Bytes(records::kDiskRecordSize + 3, 0));
  screen.PushKey(keys::kEnter);
  records::InsertDiskRecord({"DISK", 2, 1457664, 1000, 2, 0});
  session::SetNotices({});
  ASSERT_EQ(screen.rows.size(), 1u);
  const std::string text = entry_forms::DamagedTailText("K:\\TEST.CSD", "K:\\TEST.~SD");
  EXPECT_EQ(text, "OPREZ!!! Nepotpun zapis s kraja TEST.CSD spremljen je u TEST.~SD.");
  EXPECT_NE(screen.rows[0].find(text), std::string::npos) << screen.rows[0];
  EXPECT_EQ(dir.Read(".~SD"), testcat::Bytes(3, 0));
  EXPECT_EQ(records::ReadDiskRecords().size(), 2u);
}

}  // namespace
