#include "entry/disk_set.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry/set_support.h"
#include "entry_forms/program_form.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/catalogue_dir.h"
#include "support/host_tools.h"
#include "support/swap_medium.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

using testing_support::Step;
using testset::Floppies;
using testset::SetScreen;
using testset::StoredLinkIndexes;
using testset::StoredLinks;
using testset::StoredPrograms;

const Step kEnter{"", {keys::kEnter}};
const Step kEsc{"", {keys::kEsc}};
const Step kToStore{"", {keys::kEnd, keys::kEnter}};

class DiskSet : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveTool("mkfs.fat")) GTEST_SKIP() << "mkfs.fat is not installed";
    config::Config().LABEL = config::CodeOf(config::LabelChoice::kNever);
    config::Config().LABELA = config::CodeOf(config::LabelChoice::kAlways);
    category_tree::CurrentCategory() = 7;
    floppies = std::make_unique<Floppies>(3);
  }
  void TearDown() override { category_tree::CurrentCategory() = 0; }

  // Runs Alt+I in A:\ with the given count and the steps after it, with a form that stores
  // (or leaves, when store is false) and notes what it was given.
  void RunDiskSet(const std::string& count, std::vector<Step> after, bool store = true) {
    after.insert(after.begin(), Step{count, {keys::kEnter}});
    screen.Script(std::move(after));
    entry::EnterDiskSet(
        "A:\\", [&](records::ProgramRecord& p, const std::vector<records::DiskLinkRecord>* l) {
          ++formCalls;
          formGotLinks = l != nullptr;
          return store && testset::StoreLikeTheForm(p, l);
        });
  }

  testcat::CatalogueDir catalogue;
  SetScreen screen;
  std::unique_ptr<Floppies> floppies;
  int formCalls = 0;
  bool formGotLinks = false;
};

TEST_F(DiskSet, ThreeDisksOneNewStoreOneProgramWithTwoLinksAfterTheOthers) {
  floppies->Catalogue(0, 1, "PRVI");
  floppies->Catalogue(2, 2, "TRECI");
  // Another program's block is there already: the new one goes after it.
  records::InsertProgramWithLinks({"STARI", "", "", 1, 4, "", 0, 0, 0, 9, 0}, {{5}, {6}, {7}});
  floppies->Insert(0);
  screen.onWait = [&](const std::string& row12) {
    if (row12.find("Ubaci 2. disketu (CD) u drajv A.") != std::string::npos) floppies->Insert(1);
    if (row12.find("Ubaci 3. disketu (CD) u drajv A.") != std::string::npos) floppies->Insert(2);
  };
  RunDiskSet("3", {kEnter, kToStore, kEnter});
  ASSERT_EQ(screen.Waits(), 4u);
  EXPECT_TRUE(screen.Shows(1, "Ubaci 2. disketu (CD) u drajv A."));
  EXPECT_TRUE(screen.Shows(2, "Upis diska u katalog..."));  // the second one is new
  EXPECT_TRUE(screen.Shows(3, "Ubaci 3. disketu (CD) u drajv A."));
  ASSERT_EQ(formCalls, 1);
  EXPECT_TRUE(formGotLinks);

  std::vector<records::ProgramRecord> programs = StoredPrograms(catalogue);
  ASSERT_EQ(programs.size(), 2u);
  const records::ProgramRecord& p = programs[0];
  EXPECT_EQ(p.number, 1);
  EXPECT_EQ(p.name, "");
  EXPECT_EQ(p.fileName, "");
  EXPECT_EQ(p.extension, "");
  EXPECT_EQ(p.firstDisk, 1);
  EXPECT_EQ(p.diskCount, 3);
  EXPECT_EQ(p.description, "");
  EXPECT_EQ(p.category, 7);
  EXPECT_EQ(p.stamp, Floppies::kStamp);  // of DATA.BIN, the first entry of the root
  EXPECT_EQ(p.length, floppies->Used(0) + floppies->Used(1) + floppies->Used(2));
  EXPECT_EQ(p.archive, 0);
  EXPECT_EQ(StoredLinks(catalogue), (std::vector<int32_t>{5, 6, 7, 3, 2}));
  EXPECT_EQ(StoredLinkIndexes(catalogue),
            (std::vector<records::LinkIndexRecord>{{1, 3, 2}, {9, 0, 3}}));
  // The new disk took the lowest free index and got its index file.
  ASSERT_TRUE(records::FindDiskByIndex(3));
  EXPECT_EQ(records::FindDiskByIndex(3)->serial, 0x1001u);
  EXPECT_EQ(probe::ProbeDisk('A').disk.index, 2);
  floppies->Insert(1);
  EXPECT_EQ(probe::ProbeDisk('A').disk.index, 3);
}

TEST_F(DiskSet, OneDiskIsAProgramWithoutLinks) {
  floppies->Catalogue(0, 4, "JEDAN");
  floppies->Insert(0);
  RunDiskSet("1", {});
  EXPECT_EQ(screen.Waits(), 1u);
  ASSERT_EQ(formCalls, 1);
  EXPECT_FALSE(formGotLinks);
  std::vector<records::ProgramRecord> programs = StoredPrograms(catalogue);
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].diskCount, 1);
  EXPECT_EQ(programs[0].firstDisk, 4);
  EXPECT_EQ(programs[0].length, floppies->Used(0));
  EXPECT_FALSE(catalogue.Read(".CSL"));
  EXPECT_FALSE(catalogue.Read(".CSI"));
}

// ZAVI's program form: a set of one disk is stored without a link index, one of two with.
TEST_F(DiskSet, TheProgramFormStoresTheSetWithOrWithoutLinks) {
  floppies->Catalogue(0, 1, "PRVI");
  floppies->Catalogue(1, 2, "DRUGI");
  auto form = [](records::ProgramRecord& p, const std::vector<records::DiskLinkRecord>* l) {
    return entry_forms::ProgramEntryForm(p, {.save = true}, l);
  };
  floppies->Insert(0);
  screen.Script({{"1", {keys::kEnter}}, kToStore});
  entry::EnterDiskSet("A:\\", form);
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_TRUE(screen.Shows(1, " Broj disketa: 1"));
  EXPECT_FALSE(catalogue.Read(".CSI"));

  screen.onWait = [&](const std::string& row12) {
    if (row12.find("Ubaci 2.") != std::string::npos) floppies->Insert(1);
  };
  screen.Script({{"2", {keys::kEnter}}, kEnter, kEnter, {"DVA DISKA", {keys::kEnter}}, kToStore});
  floppies->Insert(0);
  entry::EnterDiskSet("A:\\", form);
  std::vector<records::ProgramRecord> programs = StoredPrograms(catalogue);
  ASSERT_EQ(programs.size(), 2u);
  EXPECT_EQ(programs[1].name, "DVA DISKA");
  EXPECT_EQ(programs[1].diskCount, 2);
  EXPECT_EQ(programs[1].length, floppies->Used(0) + floppies->Used(1));
  EXPECT_EQ(StoredLinks(catalogue), std::vector<int32_t>{2});
  EXPECT_EQ(StoredLinkIndexes(catalogue), (std::vector<records::LinkIndexRecord>{{2, 0, 1}}));
}

TEST_F(DiskSet, NoCountEndsTheCommandBeforeAnyDisk) {
  floppies->Insert(0);  // new: the disk form would open
  for (const char* count : {"0", "", "00"}) {
    RunDiskSet(count, {});
    EXPECT_EQ(screen.Waits(), 1u) << count;
  }
  screen.Script({kEsc});
  entry::EnterDiskSet("A:\\",
                      [&](records::ProgramRecord&, const std::vector<records::DiskLinkRecord>*) {
                        return ++formCalls, true;
                      });
  EXPECT_EQ(formCalls, 0);
  EXPECT_FALSE(catalogue.Read(".CSD"));
  EXPECT_FALSE(catalogue.Read(".CSP"));
}

// A:, named in the drive map by a link, gets its second diskette by the link pointed at
// another image: two disks, not the first twice.
TEST_F(DiskSet, LinkPointedAtTheNextImageIsTheNextDisk) {
  floppies->Catalogue(0, 1, "PRVI");
  floppies->Catalogue(1, 2, "DRUGI");
  testing_support::TempDrive links('L');
  std::string link = links.Host("drive.img");
  testing_support::Shell("ln -s '" + floppies->Image(0) + "' '" + link + "'");
  dos::UnmapDrive('A');
  dos::DriveMapping facts;
  facts.hostRoot = link;
  dos::MapDrive('A', facts);
  screen.onWait = [&](const std::string& row12) {
    if (row12.find("Ubaci 2. disketu (CD) u drajv A.") == std::string::npos) return;
    testing_support::Shell("ln -sfn '" + floppies->Image(1) + "' '" + link + "'");
  };
  RunDiskSet("2", {kEnter});
  ASSERT_EQ(formCalls, 1);
  std::vector<records::ProgramRecord> programs = StoredPrograms(catalogue);
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].firstDisk, 1);
  EXPECT_EQ(programs[0].length, floppies->Used(0) + floppies->Used(1));
  EXPECT_EQ(StoredLinks(catalogue), (std::vector<int32_t>{2}));
}

TEST_F(DiskSet, LeavingTheFormOrADiskStoresNothing) {
  floppies->Catalogue(0, 1, "PRVI");
  floppies->Catalogue(1, 2, "DRUGI");
  records::InsertProgramWithLinks({"STARI", "", "", 1, 2, "", 0, 0, 0, 9, 0}, {{5}});
  testcat::Bytes links = *catalogue.Read(".CSL"), index = *catalogue.Read(".CSI");
  floppies->Insert(0);
  screen.onWait = [&](const std::string& row12) {
    if (row12.find("Ubaci 2.") != std::string::npos) floppies->Insert(1);
    if (row12.find("Ubaci 3.") != std::string::npos) floppies->Insert(2);
  };
  RunDiskSet("2", {kEnter}, false);  // Esc in the program form
  EXPECT_EQ(formCalls, 1);

  // The third disk is new and its entry is left: the user is told, no form opens.
  floppies->Insert(0);
  RunDiskSet("3", {kEnter, kEnter, kEsc, kEnter});
  EXPECT_TRUE(screen.Shows(4, "Disk nije upisan u katalog!!!"));
  EXPECT_EQ(formCalls, 1);
  EXPECT_EQ(catalogue.Read(".CSL"), links);
  EXPECT_EQ(catalogue.Read(".CSI"), index);
  EXPECT_EQ(StoredPrograms(catalogue).size(), 1u);
}

// A child enters the first disk (new, so the catalogue changes), visits the second and is
// killed while it waits for the third: nothing of the program, no link and no link index
// is left.
TEST_F(DiskSet, KilledWhileTheDisksAreVisitedLeavesNoLinks) {
  floppies->Catalogue(1, 5, "DRUGI");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  floppies->Insert(0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    screen.onWait = [&](const std::string& row12) {
      if (row12.find("Ubaci 2.") != std::string::npos) floppies->Insert(1);
      if (row12.find("Ubaci 3.") == std::string::npos) return;
      (void)!write(ready[1], "x", 1);
      for (;;) pause();
    };
    RunDiskSet("3", {kToStore, kEnter});
    _exit(0);
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(records::ReadDiskRecords().size(), 2u);  // with the one entered before the kill
  EXPECT_FALSE(catalogue.Read(".CSP"));
  EXPECT_FALSE(catalogue.Read(".CSL"));
  EXPECT_FALSE(catalogue.Read(".CSI"));
}

}  // namespace
