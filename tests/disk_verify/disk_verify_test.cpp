// Alt+K in the panel: the question, the walk, and the page of what differs between the disk
// in the drive and its file list; the messages for a disk the catalogue does not know.
#include "disk_verify/disk_verify.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "file_index/file_index.h"
#include "platform/console/console.h"
#include "support/catalogue_dir.h"
#include "support/cut_fat_chain.h"
#include "support/test_medium.h"
#include "support/wait_script.h"

namespace {

using testing_support::Step;

// The script's screen, keeping also the attribute of the page's first line at each wait;
// the panel's timed waits are waits of the script too.
class Screen : public testing_support::ScriptedScreen {
 public:
  keys::Code WaitKey() override {
    if (PendingKeys() == 0) firstLineAttrs.push_back(AttrAt(1, 3));
    return ScriptedScreen::WaitKey();
  }
  std::optional<keys::Code> WaitKeyFor(int) override { return WaitKey(); }
  std::vector<uint8_t> firstLineAttrs;
};

class AltK : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::MissingTool(testing_support::MediumKind::kFatImage)) {
      GTEST_SKIP() << "mkfs.fat is not installed";
    }
    config::Config().SC_SAVER = 0;
    disk = std::make_unique<testing_support::TestMedium>(testing_support::MediumKind::kFatImage,
                                                         'A', "ALATI", 0x0BADCAFE, 2);
    disk->Put("000001.CAT", "", dos::kHidden | dos::kArchive);
    dos::MkDir("A:\\UTILS");
    disk->Put("UTILS\\QEDIT.EXE", "qedit");
    disk->Put("OLD.TXT", "old");
    disk->Put("BAD.DAT", std::string(3000, 'b'));
    records::DiskRecord stored = probe::ProbeDisk('A').disk;
    stored.name = "ALATI";
    records::InsertDiskRecord(stored);
    ASSERT_TRUE(file_index::IndexDisk('A', stored, {}).stored);
    browser_.connections[browser::Command::kVerifyDisk] = [](browser::Browser&, keys::Code) {
      disk_verify::VerifyDiskCommand('A');
    };
  }

  // The panel on A:, Alt+K, then the steps; Esc leaves the panel at the last wait.
  void Run(std::vector<Step> steps) {
    steps.insert(steps.begin(), Step{"", {keys::Alt('K')}});
    steps.push_back({"", {keys::kEsc}});
    screen.Script(std::move(steps));
    browser::RunBrowser(browser_, "A:\\");
  }

  testcat::CatalogueDir catalogue;
  Screen screen;
  std::unique_ptr<testing_support::TestMedium> disk;
  browser::Browser browser_;
};

// The question, then the page: what went and what came, the cursor on the first line.
TEST_F(AltK, TheListAloneShowsWhatWentAndWhatCame) {
  ASSERT_EQ(dos::Erase("A:\\OLD.TXT"), dos::kOk);
  disk->Put("UTILS\\NEW.TXT", "new");
  Run({{"1", {}}, {"", {keys::kEsc}}});
  ASSERT_EQ(screen.Waits(), 4u);
  EXPECT_TRUE(
      screen.Shows(1, "Provjera diska: 1-Samo popis  2-I citanje svih datoteka  ESC-Odustani"));
  EXPECT_EQ(screen.Row(2, 1).substr(0, 31), "PROVJERA DISKA ALATI (indeks 1)");
  EXPECT_EQ(screen.Row(2, 2).substr(0, 56),
            " Procitano: 4   Nestalo: 1   Novo: 1   Promijenjeno: 0  ");
  EXPECT_EQ(screen.Row(2, 3).substr(0, 25), "NESTALO       \\OLD.TXT  3");
  EXPECT_EQ(screen.Row(2, 4).substr(0, 31), "NOVO          \\UTILS\\NEW.TXT  3");
  EXPECT_EQ(screen.Row(2, 5).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(screen.firstLineAttrs.at(2), console::Attr(console::kYellow, console::kBrown));
}

// The second choice reads every byte: the file whose chain rotted is named with its fault.
TEST_F(AltK, ReadingEveryFileNamesTheOneThatCannotBeRead) {
  testing_support::CutFatChain('A', disk->Image(), "BAD     DAT");
  Run({{"2", {}}, {"", {keys::kEsc}}});
  ASSERT_EQ(screen.Waits(), 4u);
  EXPECT_NE(screen.Row(2, 2).find("Nestalo: 0   Novo: 0   Promijenjeno: 0   Necitljivo: 1"),
            std::string::npos)
      << screen.Row(2, 2);
  EXPECT_EQ(screen.Row(2, 3).substr(0, 40), "NECITLJIVO    \\BAD.DAT: Ne mogu citati  ");
}

// A disk the catalogue does not hold asks nothing; Esc at the question checks nothing.
TEST_F(AltK, AnUnknownDiskGetsAMessageAndEscAsksNoMore) {
  Run({{"", {keys::kEsc}}});
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(1, "1-Samo popis"));
  EXPECT_FALSE(screen.Shows(2, "PROVJERA DISKA"));

  ASSERT_FALSE(records::DeleteDiskRecord(1));
  Run({{"", {keys::kEnter}}});
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(1, "Disk nije upisan u katalog!!!"));
}

}  // namespace
