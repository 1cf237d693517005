// Ctrl+F9 without the form is one change of the catalogue: killed at any moment, it leaves
// either none of the batch's programs or all of them, with the category totals to match.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry/program_entry.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "support/catalogue_dir.h"
#include "support/program_file.h"
#include "support/temp_drive.h"

namespace {

constexpr int kFiles = 60;
// Programs in the catalogue before the batch. After a kill the count must be this, 2000, or this
// plus kFiles, 2060; a number between them means half a batch was kept.
constexpr int kStored = 2000;

class ProgramBatch : public testing::Test {
 protected:
  void SetUp() override {
    // With ZAVI at 1 no form opens, so the one letter that Batch pushes is all the input a run
    // gets.
    config::Config().ZAVI = 1;
    config::Config().IME = 1;
    category_tree::CurrentCategory() = 0;
    for (int i = 0; i < kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%07d.ZIP", i);
      drive.File(name, std::string(100, 'x'));
    }
    drive.File("000001.CAT");
    dos::SetAttr("A:\\000001.CAT", dos::kHidden);
    // The record agrees with the mapping of drive A: (label PROGS, serial 0x1234) and its index 1
    // with 000001.CAT; the sizes are taken after the files are written.
    records::InsertDiskRecord({"PROGS", 1, static_cast<int32_t>(dos::DiskSize('A')),
                               static_cast<int32_t>(dos::DiskFree('A')), 2, 0x1234u});
    category_tree::EnsureCategoryFile();
    std::vector<records::ProgramRecord> programs(kStored);
    for (int i = 0; i < kStored; ++i) {
      programs[static_cast<size_t>(i)].fileName = "S" + std::to_string(i);
      programs[static_cast<size_t>(i)].number = i + 1;
    }
    catalogue.Write(".CSP", testcat::FileOf(programs, records::kProgramRecordSize,
                                            [](const records::ProgramRecord& p, uint8_t* out) {
                                              records::Encode(p, out);
                                            }));
    // Writing .CSP directly left the category totals untouched, so the root's count is raised by
    // hand; the snapshot taken next must hold both files in agreement.
    category_tree::ChangeCategoryTotals(0, kStored, 0);
    csp = *catalogue.Read(".CSP");
    csv = *catalogue.Read(".CSV");
    panel.panelDirectory = "A:\\";
    panel::ReadDirectory(panel);
    for (panel::PanelLine& line : panel.lines) {
      if (panel::Extension(line) == "ZIP") line[0] = panel::kMarkChar;
    }
  }
  void Batch() {
    screen.PushText("D");
    entry::EnterEachMarked(panel, current, nullptr);
  }
  // Undoes a round by hand. .CSC is not part of the snapshot, so it is removed, not rewritten.
  void PutBack() const {
    catalogue.Remove(".CSC");
    catalogue.Write(".CSP", csp);
    catalogue.Write(".CSV", csv);
  }

  testcat::CatalogueDir catalogue;
  testing_support::TempDrive drive{'A', dos::DriveMapping{{}, "PROGS", 0x1234u, 2}};
  console::HeadlessBackend screen;
  records::DiskRecord current;
  testcat::Bytes csp, csv;
  panel::DirectoryPanel panel;
};

TEST_F(ProgramBatch, AKilledBatchLeavesNoneOrAllOfItsPrograms) {
  auto start = std::chrono::steady_clock::now();
  // One whole run in the parent first: it shows that the batch stores all 60 and gives the time
  // that the kills are spread over.
  Batch();
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
  ASSERT_EQ(records::ReadProgramRecords().size(), size_t{kStored + kFiles});

  std::mt19937 rng(7);
  int none = 0, all = 0;
  for (int round = 0; round < 12; ++round) {
    PutBack();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Batch();
      // _exit skips destructors, so the fixture's clean-up runs in the parent only.
      _exit(0);
    }
    // From 0 to twice the measured time: with 5000 microseconds, 0 to 10000, so a kill can fall
    // before, during or after the batch.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % (2 * took + 1)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The next operation completes or drops what the kill left.
    size_t count = records::ReadProgramRecords().size();
    ASSERT_TRUE(count == kStored || count == kStored + kFiles) << count;
    (count == kStored ? none : all) += 1;
    std::optional<testcat::Bytes> categories = catalogue.Read(".CSV");
    ASSERT_TRUE(categories && categories->size() >= category_tree::kCategoryRecordSize);
    EXPECT_EQ(category_tree::DecodeCategoryRecord(categories->data()).programCount,
              static_cast<int32_t>(count));
  }
  std::printf("kills before the batch was in place: %d, after: %d\n", none, all);
}

}  // namespace
