#include "found_file/found_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "archives/archive_panel.h"
#include "config/config.h"
#include "file_index/disk_tree.h"
#include "platform/dos/drives.h"
#include "support/wait_script.h"

namespace {

// A scripted screen that lets the test change the drive's disk at a key wait (n from 0).
class SwappingScreen : public testing_support::ScriptedScreen {
 public:
  std::function<void(size_t wait)> atWait;
  keys::Code WaitKey() override {
    if (PendingKeys() == 0 && atWait) atWait(Waits());
    return ScriptedScreen::WaitKey();
  }
};

class FoundFile : public file_index_test::DiskTree {
 protected:
  void SetUp() override {
    DiskTree::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(file_index::IndexDisk('A', stored, {}).stored);
    config::Config().MOD_ISPISA = 1;
    b.connections.openArchiveEntry = [this](browser::Browser& br) {
      archives::EnterArchive(session, br.panel);
    };
    b.connections.listArchive = [this](panel::DirectoryPanel& p, const std::string& file,
                                       panel::ArchiveKind kind, const std::string& prefix) {
      archives::ListArchiveLevel(session, p, file, kind, prefix);
    };
    b.connections.archiveEntryName = [this](const panel::PanelLine& line) {
      return archives::LevelName(session, line);
    };
    b.panel.panelDirectory = "A:\\";
    b.panel.fileWildcard = "*.*";
    b.panel.descriptionWildcard = "*";
  }
  file_index::Match Only(const std::string& pattern) {
    const file_index::Found found = file_index::Find(pattern);
    if (found.matches.size() != 1) throw std::runtime_error("not one match of " + pattern);
    return found.matches[0];
  }
  std::string CursorName() {
    const panel::PanelLine& line = b.panel.lines.at(static_cast<size_t>(b.panel.cursorIndex - 1));
    return b.panel.archiveKind == panel::ArchiveKind::kNone ? panel::EntryName(line)
                                                            : archives::LevelName(session, line);
  }
  void PutIn(const testing_support::TempDrive& drive, dos::DriveMapping facts) {
    facts.hostRoot = drive.Host();
    facts.hostRoot.pop_back();  // the root without its slash
    dos::MapDrive('A', facts);
  }

  SwappingScreen screen;
  archives::ArchiveSession session;
  browser::Browser b;
  const std::string kAsk = "Ubaci disk ALATI (indeks 1) u drajv A: i pritisni tipku";
};

// Another disk of the same index number (from another catalogue) is refused until the
// disk itself is put in; then the panel stands on the file.
TEST_F(FoundFile, AWrongDiskIsRefusedTheRightOneOpensTheDirectory) {
  testing_support::TempDrive other{'B'};
  other.File("000001.CAT");
  other.Dir("UTILS");
  other.File("UTILS/QEDIT.EXE", "other");
  PutIn(other, {{}, "DRUGI", 0x5555AAAA, 2});
  screen.atWait = [&](size_t wait) {
    if (wait == 2) PutIn(disk, {{}, "ALATI", 0x1234ABCD, 2});
  };
  screen.Script({{"", {keys::kSpace}}, {"", {keys::kSpace}}, {"", {keys::kSpace}}});
  EXPECT_TRUE(found_file::GoToFile(b, Only("QEDIT*")));
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(0, kAsk));
  EXPECT_TRUE(screen.Shows(1, "GRESKA!!! U drajvu A: nije disk ALATI (indeks 1)."));
  EXPECT_TRUE(screen.Shows(2, kAsk));
  EXPECT_EQ(b.panel.panelDirectory, "A:\\UTILS");
  EXPECT_EQ(CursorName(), "QEDIT.EXE");
}

// A member two levels down in a ZIP: the archive's level that holds it, the cursor on it.
// The disk is asked for in the drive it was read from, whatever drive the panel shows.
TEST_F(FoundFile, AMemberOpensItsArchiveLevel) {
  b.panel.panelDirectory = "C:\\";
  screen.Script({{"", {keys::kSpace}}});
  EXPECT_TRUE(found_file::GoToFile(b, Only("NCMAIN*")));
  EXPECT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(screen.Shows(0, kAsk));
  EXPECT_EQ(b.panel.panelDirectory, "A:\\UTILS");
  EXPECT_EQ(b.panel.archiveKind, panel::ArchiveKind::kZip);
  EXPECT_EQ(b.panel.archiveName, "NC.ZIP");
  EXPECT_EQ(b.panel.archivePath, "NC\\BIN");
  EXPECT_EQ(CursorName(), "NCMAIN.EXE");
}

// A file gone from the disk since it was read, or a member gone from its archive: the way
// ends where it can, and a message names what is not there.
TEST_F(FoundFile, AFileGoneSinceItWasReadIsNamed) {
  struct Case {
    std::string pattern, gone, message, directory;
  };
  const Case cases[] = {
      {"QEDIT*", "UTILS/QEDIT.EXE", "A:\\UTILS\\QEDIT.EXE", "A:\\UTILS"},
      {"NCMAIN*", "UTILS/NC.ZIP", "A:\\UTILS\\NC.ZIP\\NC\\BIN\\NCMAIN.EXE", "A:\\UTILS"},
  };
  for (const Case& c : cases) {
    const file_index::Match match = Only(c.pattern);
    std::filesystem::remove(disk.Host(c.gone));
    if (c.gone == "UTILS/NC.ZIP") MakeZip(c.gone, "NC/OTHER.EXE", "another");
    screen.Script({{"", {keys::kSpace}}, {"", {keys::kSpace}}});
    EXPECT_TRUE(found_file::GoToFile(b, match));
    ASSERT_EQ(screen.Waits(), 2u);
    // The box breaks a long line at a blank.
    EXPECT_TRUE(screen.Shows(1, "OPREZ!!! Nije na disku (ili ga wildcard skriva):"));
    EXPECT_TRUE(screen.Shows(1, c.message)) << screen.Row(1, 12);
    EXPECT_EQ(b.panel.panelDirectory, c.directory);
  }
}

// Esc at the question or at the message of a wrong disk gives up; the panel stays.
TEST_F(FoundFile, EscGivesUp) {
  testing_support::TempDrive other{'B'};
  PutIn(other, {{}, "DRUGI", 0x5555AAAA, 2});
  for (const std::vector<testing_support::Step>& script :
       {std::vector<testing_support::Step>{{"", {keys::kEsc}}},
        std::vector<testing_support::Step>{{"", {keys::kSpace}}, {"", {keys::kEsc}}}}) {
    screen.Script(script);
    EXPECT_FALSE(found_file::GoToFile(b, Only("QEDIT*")));
    EXPECT_EQ(screen.Waits(), script.size());
    EXPECT_EQ(b.panel.panelDirectory, "A:\\");
  }
}

}  // namespace
