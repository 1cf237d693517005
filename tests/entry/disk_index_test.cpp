// The file list of a disk read as the disk is entered (Alt+D, and every command that enters
// a disk on its way), stopped with Esc and completed by the next Alt+D, read again when
// the disk is entered again, and dropped with the disk (Alt+B).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry/disk_entry.h"
#include "file_index/file_index.h"
#include "fileops/file_copy.h"
#include "platform/core/clock.h"
#include "support/catalogue_dir.h"
#include "support/host_tools.h"
#include "support/test_medium.h"
#include "support/wait_script.h"

namespace {

namespace fs = std::filesystem;
using testing_support::MediumKind;
using testing_support::Step;
using testing_support::TestMedium;

const Step kToStore{"", {keys::kEnd, keys::kEnter}};

class DiskFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "zip"}) {
      if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    disk = std::make_unique<TestMedium>(MediumKind::kFatImage, 'A', "ALATI", 0x0BADCAFE, 2);
    config::Config().LABEL = config::CodeOf(config::LabelChoice::kNever);
    config::Config().LABELA = config::CodeOf(config::LabelChoice::kAlways);
    dos::MkDir("A:\\UTILS");
    disk->Put("UTILS\\QEDIT.EXE", "qedit");
    disk->Put("UTILS\\NC.ZIP", Zip("NC/BIN/NCMAIN.EXE"));
  }
  void TearDown() override {
    core::SetTickSourceForTests(nullptr);
    fs::remove_all(zipDir);
  }

  // A ZIP holding one member at path, as zip makes it.
  std::string Zip(const std::string& member) {
    zipDir = fs::temp_directory_path() / ("index-zip-" + std::to_string(::getpid()));
    fs::create_directories(fs::path(zipDir + "/" + member).parent_path());
    std::ofstream(zipDir + "/" + member) << "norton";
    testing_support::Run("cd " + zipDir + " && zip -q -r t.zip NC");
    std::ifstream in(zipDir + "/t.zip", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Found(const std::string& pattern) {
    std::vector<std::string> paths;
    for (const file_index::Match& m : file_index::Find(pattern).matches) {
      paths.push_back(m.disk.name + " " + std::to_string(m.disk.index) + " " + m.entry.Path());
    }
    return paths;
  }
  file_index::State State() {
    std::optional<records::DiskRecord> stored = records::FindDiskByIndex(1);
    return stored ? file_index::StateOf(*stored) : file_index::State::kMissing;
  }

  testcat::CatalogueDir catalogue;
  testing_support::ScriptedScreen screen;
  std::unique_ptr<TestMedium> disk;
  records::DiskRecord current;
  std::string zipDir;
};

// A clock tick at every question, so that the box shows each count.
uint32_t EveryCallATick() {
  static uint32_t ticks = 0;
  return ++ticks;
}
uint32_t StandingClock() {
  return 7;
}

TEST_F(DiskFiles, AltDReadsTheFilesOfTheNewDisk) {
  core::SetTickSourceForTests(EveryCallATick);
  std::vector<std::string> box;  // the box's row as the reading looks for Esc
  screen.onEmptyPoll = [&] { box.push_back(screen.RowText(12)); };
  screen.Script({kToStore});
  entry::DiskEntryCommand('A', current);
  EXPECT_EQ(screen.Waits(), 1u);  // the form; the reading asks nothing
  ASSERT_GE(box.size(), 3u);
  EXPECT_NE(box[0].find("\xBA Citam datoteke diska (ESC-Prekid): 0  A:\\ "), std::string::npos)
      << box[0];
  EXPECT_NE(box[2].find("Citam datoteke diska (ESC-Prekid): 3  A:\\UTILS\\NC.ZIP "),
            std::string::npos)
      << box[2];
  EXPECT_EQ(Found("*NCMAIN*"),
            std::vector<std::string>{"ALATI 1 \\UTILS\\NC.ZIP\\NC\\BIN\\NCMAIN.EXE"});
  EXPECT_EQ(Found("QEDIT*"), std::vector<std::string>{"ALATI 1 \\UTILS\\QEDIT.EXE"});
  EXPECT_EQ(Found("*.CAT"), std::vector<std::string>{});  // the catalogue's mark is no file
  EXPECT_EQ(State(), file_index::State::kComplete);
}

// Within one clock tick the box is shown, and asked for Esc, once: at the first count.
TEST_F(DiskFiles, TheBoxIsShownOnceAClockTick) {
  core::SetTickSourceForTests(StandingClock);
  std::vector<std::string> box;
  screen.onEmptyPoll = [&] { box.push_back(screen.RowText(12)); };
  screen.Script({kToStore});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_NE(box[0].find("Citam datoteke diska (ESC-Prekid): 0  A:\\ "), std::string::npos)
      << box[0];
  EXPECT_EQ(Found("*NCMAIN*"),
            std::vector<std::string>{"ALATI 1 \\UTILS\\NC.ZIP\\NC\\BIN\\NCMAIN.EXE"});
}

// Another disk put in after the last directory was read, while the last archive is: the
// walk's records are not that disk's, and none are stored.
TEST_F(DiskFiles, ADiskChangedAtTheEndOfTheReadingStoresNothing) {
  core::SetTickSourceForTests(EveryCallATick);
  screen.onEmptyPoll = [&] {
    if (screen.RowText(12).find("A:\\UTILS\\NC.ZIP ") == std::string::npos) return;
    testing_support::Run("mkfs.fat -C -i 5EC0D015 '" + disk->Image() + ".new' 1440 >/dev/null");
    testing_support::Run("mv '" + disk->Image() + ".new' '" + disk->Image() + "'");
    screen.onEmptyPoll = nullptr;
  };
  screen.Script({kToStore, {"", {keys::kEnter}}});
  entry::DiskEntryCommand('A', current);
  EXPECT_TRUE(screen.Shows(1, fileops::DiskChangedText('A')));
  EXPECT_EQ(State(), file_index::State::kMissing);
  EXPECT_EQ(Found("QEDIT*"), std::vector<std::string>{});
}

// Esc in the box stops the reading: the disk is entered, its list incomplete until the
// next Alt+D reads it whole.
TEST_F(DiskFiles, EscStopsTheReadingAndAltDCompletesIt) {
  screen.Script({{"", {keys::kEnd, keys::kEnter, keys::kEsc}}, {"", {keys::kEnter}}});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_TRUE(screen.Shows(1, "OPREZ!!! Popis datoteka diska nije potpun: Alt+D ga dopunjuje."));
  EXPECT_TRUE(records::FindDiskByIndex(1));
  EXPECT_EQ(State(), file_index::State::kIncomplete);
  EXPECT_EQ(Found("QEDIT*"), std::vector<std::string>{});

  screen.Script({{"", {keys::kEnter}}});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(screen.Shows(0, "Disk je vec upisan!!!"));
  EXPECT_EQ(State(), file_index::State::kComplete);
  EXPECT_EQ(Found("QEDIT*"), std::vector<std::string>{"ALATI 1 \\UTILS\\QEDIT.EXE"});
}

// Files removed since: entered again, the disk's list holds what it holds now.
TEST_F(DiskFiles, ADiskEnteredAgainHasItsFilesReadAgain) {
  screen.Script({kToStore});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(dos::Erase("A:\\UTILS\\NC.ZIP"), dos::kOk);
  disk->Put("UTILS\\NEW.TXT", std::string(3000, 'n'));
  screen.Script({{"D", {}}});
  entry::DiskEntryCommand('A', current);
  EXPECT_TRUE(screen.Shows(0, "Disk je upisan, ali se podaci razlikuju."));
  EXPECT_EQ(Found("*NCMAIN*"), std::vector<std::string>{});
  EXPECT_EQ(Found("NEW.TXT"), std::vector<std::string>{"ALATI 1 \\UTILS\\NEW.TXT"});
}

// Alt+B takes the disk's list out with it: the same disk stored again has none.
TEST_F(DiskFiles, AltBDropsTheDisksList) {
  screen.Script({kToStore});
  entry::DiskEntryCommand('A', current);
  const records::DiskRecord stored = *records::FindDiskByIndex(1);
  screen.Script({{"D", {}}});
  entry::RemoveDisk('A');
  ASSERT_FALSE(records::FindDiskByIndex(1));
  records::InsertDiskRecord(stored);
  EXPECT_EQ(State(), file_index::State::kMissing);
  EXPECT_EQ(Found("QEDIT*"), std::vector<std::string>{});
}

}  // namespace
