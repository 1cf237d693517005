// Another disc put into the panel's drive is read as a new disk, as DOS did after a disk
// change: the next key, or the end of the command during which it came, reads the panel
// afresh with the new disc's label, entries and descriptions, and nothing stays marked.
#include <gtest/gtest.h>

#include <string>

#include "browser/browser.h"
#include "config/config.h"
#include "screen/picker/recording_screen.h"
#include "shell/hooks.h"
#include "support/host_tools.h"
#include "support/swap_medium.h"
#include "support/temp_drive.h"

namespace {

using testing_support::SwapWay;

class NewDisc : public testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveTool("xorriso")) GTEST_SKIP() << "xorriso is not installed";
    savedConfig_ = config::Config();
    config::Config().MOD_ISPISA = 1;
    config::Config().ATRIBUTI = 1;
    config::Config().SC_SAVER = 0;
    cd_ = Disc("OLD", "OLD_CD");
    newDisc_ = Disc("NEW", "NEW_CD");
    testing_support::Shell("cp '" + cd_ + "' '" + images_.Host("D.ISO") + "'");
    dos::DriveMapping facts;
    facts.hostRoot = images_.Host("D.ISO");
    dos::MapDrive('D', facts);
    browser_.connections[browser::Command::kDiskInfo] = [this](browser::Browser& b, keys::Code) {
      snapshots_.push_back(b.panel);
    };
    browser_.connections[browser::Command::kExtensionEditor] = [this](browser::Browser&,
                                                                      keys::Code) { Change(); };
    shell::InstallTimerHook();
  }
  void TearDown() override {
    if (IsSkipped()) return;
    shell::RemoveTimerHook();
    dos::UnmapDrive('D');
    config::Config() = savedConfig_;
  }
  // A disc holding NAME.TXT described as "disk NAME".
  std::string Disc(const std::string& name, const std::string& volume) {
    images_.Dir(name);
    images_.File(name + "/" + name + ".TXT", name);
    images_.File(name + "/DESCRIPT.ION", name + ".TXT disk " + name + "\r\n");
    std::string iso = images_.Host(name + ".ISO");
    testing_support::Shell("xorriso -as mkisofs -quiet -V " + volume + " -o '" + iso + "' '" +
                           images_.Host(name) + "' 2>/dev/null");
    return iso;
  }
  void Change() {
    testing_support::SwapMedium(images_.Host("D.ISO"), newDisc_, SwapWay::kRenamedOver);
  }
  static std::string Names(const panel::DirectoryPanel& p) {
    std::string names;
    for (const panel::PanelLine& line : p.lines) {
      names += panel::EntryName(line) + " " + panel::LineDescription(line) + ";";
    }
    return names;
  }

  RecordingScreen screen_;
  testing_support::TempDrive images_{'Y'};
  std::string cd_, newDisc_;
  browser::Browser browser_;
  std::vector<panel::DirectoryPanel> snapshots_;
  config::CatalogueConfig savedConfig_;
};

TEST_F(NewDisc, NextKeyActsOnTheNewDiscsPanel) {
  browser_.panel.panelDirectory = "D:\\";
  browser::ReadPanel(browser_);
  ASSERT_EQ(Names(browser_.panel), "DESCRIPT.ION ;OLD.TXT disk OLD;");
  browser::DispatchKey(browser_, keys::kIns);
  ASSERT_EQ(browser_.panel.markedCount, 1);
  Change();
  browser::DispatchKey(browser_, keys::kAltF1);
  ASSERT_EQ(snapshots_.size(), 1u);
  EXPECT_EQ(Names(snapshots_[0]), "DESCRIPT.ION ;NEW.TXT disk NEW;");
  EXPECT_EQ(snapshots_[0].markedCount, 0);
  EXPECT_NE(screen_.RowText(2).find("D: NEW_CD"), std::string::npos) << screen_.RowText(2);
}

TEST_F(NewDisc, DiscChangedDuringACommandIsReadAfterIt) {
  screen_.PushKeys({keys::kDown, keys::kIns, keys::kF9, keys::kEsc});
  browser::RunBrowser(browser_, "D:\\");
  // The screen as the browser left it (Esc reads nothing).
  EXPECT_NE(screen_.RowText(2).find("D: NEW_CD"), std::string::npos) << screen_.RowText(2);
  EXPECT_EQ(screen_.Text(3, 5, 3), "NEW");
  EXPECT_EQ(screen_.Text(40, 5, 8), "disk NEW");
  EXPECT_EQ(screen_.RowText(24).substr(0, 32), " Oznaceno : 0 bajta u 0 datoteka");
}

}  // namespace
