#include "entry_forms/store_notices.h"

#include <gtest/gtest.h>

#include "catalogue/records/store.h"
#include "catalogue/session/session.h"
#include "platform/console/headless.h"
#include "support/catalogue_dir.h"
#include "support/lock_holder.h"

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
  const std::string text =
      entry_forms::DamagedTailText("K:\\TEST.CSD", "K:\\TEST.~SD", session::Tail::kKept);
  EXPECT_EQ(text, "OPREZ!!! Nepotpun zapis s kraja TEST.CSD spremljen je u TEST.~SD.");
  EXPECT_NE(screen.rows[0].find(text), std::string::npos) << screen.rows[0];
  EXPECT_EQ(dir.Read(".~SD"), testcat::Bytes(3, 0));
  EXPECT_EQ(records::ReadDiskRecords().size(), 2u);
}

// A damaged file is told when a read finds it, once, and again when a change keeps its
// last bytes aside.
TEST(StoreNotices, ADamagedFileIsToldOnceWhenReadAndWhenKeptAside) {
  testcat::CatalogueDir dir;
  Screen screen;
  entry_forms::ShowStoreNotices();
  dir.Write(".CSD", testcat::Bytes(records::kDiskRecordSize + 3, 0));
  screen.PushKeys({keys::kEnter, keys::kEnter});
  EXPECT_EQ(records::ReadDiskRecords().size(), 1u);
  EXPECT_EQ(records::ReadDiskRecords().size(), 1u);
  records::InsertDiskRecord({"DISK", 2, 1457664, 1000, 2, 0});
  session::SetNotices({});
  ASSERT_EQ(screen.rows.size(), 2u);
  EXPECT_EQ(entry_forms::DamagedTailText("K:\\TEST.CSD", "K:\\TEST.~SD", session::Tail::kFound),
            "OPREZ!!! Nepotpun zapis s kraja TEST.CSD; sljedeca promjena spremit ce ga u "
            "TEST.~SD.");
  EXPECT_NE(screen.rows[0].find("OPREZ!!! Nepotpun zapis s kraja TEST.CSD; sljedeca"),
            std::string::npos)
      << screen.rows[0];
  EXPECT_NE(screen.rows[1].find("spremljen je u TEST.~SD."), std::string::npos) << screen.rows[1];
}

// Another program holds the catalogue and does not let go: the box says how long and who;
// Esc leaves the wait, the change stores nothing, and a read goes on without waiting.
TEST(StoreNotices, EscLeavesTheWaitForAProgramThatHoldsTheCatalogue) {
  testcat::CatalogueDir dir;
  Screen screen;
  entry_forms::ShowStoreNotices();
  dir.Write(".CSD", testcat::Bytes(records::kDiskRecordSize, 0));
  testing_support::LockHolder holder(dir.DosPath(".LCK"));
  std::vector<std::string> boxes;
  screen.onEmptyPoll = [&] {
    boxes.push_back(screen.RowText(12));
    screen.PushKey(keys::kEsc);
  };
  dos::Fault fault = records::InsertDiskRecord({"DISK", 2, 1457664, 1000, 2, 0});
  EXPECT_EQ(fault.code, dos::kLockViolation);
  EXPECT_EQ(dir.Read(".CSD"), testcat::Bytes(records::kDiskRecordSize, 0));
  EXPECT_EQ(records::ReadDiskRecords().size(), 1u);
  session::SetNotices({});
  ASSERT_EQ(boxes.size(), 2u);
  const std::string who = " s (PID " + std::to_string(holder.Pid()) + ") ESC-Odustani ";
  for (const std::string& box : boxes) {
    EXPECT_NE(box.find(" Katalog mijenja drugi program. Cekam... "), std::string::npos) << box;
    EXPECT_NE(box.find(who), std::string::npos) << box;
  }
}

// The holder lets go while the box shows: the change goes on and is stored.
TEST(StoreNotices, TheWaitEndsWhenTheHolderLetsGo) {
  testcat::CatalogueDir dir;
  Screen screen;
  entry_forms::ShowStoreNotices();
  testing_support::LockHolder holder(dir.DosPath(".LCK"));
  int polls = 0;
  screen.onEmptyPoll = [&] {
    ++polls;
    holder.Kill();
  };
  EXPECT_FALSE(records::InsertDiskRecord({"DISK", 2, 1457664, 1000, 2, 0}));
  session::SetNotices({});
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(records::ReadDiskRecords().size(), 1u);
}

}  // namespace
