/*
 * Checks the box of figures shown for a drive and the entry of a new volume label, by reading the
 * text left on a scripted screen. A test scripts its keys first, then calls the command, then
 * looks at the screen as it stood at a numbered wait, the first being 0. The box has one set of
 * figures for a disk the catalogue does not hold, and a second set below it for one it does. The
 * parameterised tests build their medium under a drive letter, so the same expectations serve a
 * host directory and an image.
 */
#include "fileops/disk_info.h"

#include <gtest/gtest.h>

#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "platform/console/headless.h"
#include "support/catalogue_dir.h"
#include "support/large_fat_drive.h"
#include "support/test_medium.h"
#include "support/wait_script.h"
#include "text/text.h"

namespace {

using testing_support::MediumKind;
using testing_support::ScriptedScreen;
using testing_support::Step;
using testing_support::TestMedium;

// A step that types nothing and presses Esc, enough to close one box.
testing_support::Step kEsc() {
  return {"", {keys::kEsc}};
}

// The diskette in A: has a known name, serial number and kind, so the tests can write out the rows
// they expect.
class DiskInfo : public testing_support::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone; without this check the
    // medium would still be built.
    if (IsSkipped()) return;
    disk = std::make_unique<TestMedium>(GetParam(), 'A', "MYDISK01.ABC", 0x00012345, 2);
  }
  // Window row r of a box whose interior starts at column 20 and screen row top.
  std::string BoxRow(int top, int r, size_t length = 40) const {
    // Rows count from 1 but string positions from 0: row 2 of a box with top 8 is screen row 9,
    // and column 20 is position 19.
    return screen.Row(0, top + r - 1).substr(19, length);
  }
  static std::string Padded(std::string text, size_t length = 40) {
    // The blanks take part in the comparison, so stray characters after the expected text fail the
    // test.
    text.resize(length, ' ');
    return text;
  }
  // The figure of a row "  Slobodno : 1,234 By", which must begin with the label. A host
  // directory's free space moves with whatever else writes to its disk meanwhile: the
  // figure is compared with one taken next to the box, within kSlack.
  static int64_t Figure(const std::string& row, std::string_view label) {
    EXPECT_EQ(row.substr(0, label.size()), label);
    int64_t n = 0;
    for (char c : row.substr(label.size())) {
      // Grouping commas are passed over and the blank before By ends the number: "1,234 By" gives
      // 1234. A row without digits gives 0.
      if (c == ',') continue;
      if (c < '0' || c > '9') break;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  static constexpr double kSlack = 64 << 20;
  testcat::CatalogueDir catalogue;
  ScriptedScreen screen;
  // A pointer, because the medium is built after the skip check. Declared last, it is destroyed
  // before the screen and the catalogue.
  std::unique_ptr<TestMedium> disk;
};

TEST_P(DiskInfo, DiskNotCataloguedShowsTheShortBox) {
  screen.Script({{"", {keys::kEsc}}});
  fileops::ShowDiskInfo('A');
  ASSERT_EQ(screen.Waits(), 1u);
  int64_t total = 0, free = 0;
  ASSERT_TRUE(dos::DiskSpace('A', total, free));
  EXPECT_EQ(BoxRow(8, 2), Padded("  Ime diska: MYDISK01.ABC"));
  EXPECT_EQ(BoxRow(8, 4), Padded("  Kapacitet: " + text::GroupedNumberText(total) + " By"));
  EXPECT_NEAR(Figure(BoxRow(8, 5), "  Zauzeto  : "), total - free, kSlack);
  EXPECT_NEAR(Figure(BoxRow(8, 6), "  Slobodno : "), free, kSlack);
  // The serial number 0x00012345 is 74,565 in decimal, which is how the box prints it.
  EXPECT_EQ(BoxRow(8, 7), Padded("  Ser.broj : 74,565"));
  EXPECT_EQ(BoxRow(8, 8), Padded("  Medij    : " + text::DiskKindName(2)));
  EXPECT_FALSE(screen.Shows(0, "UPISANO U KATALOGU"));
  // Position 18 is one left of the interior, and row 17 follows interior rows 8 to 16, so this
  // also pins the short box at nine rows.
  EXPECT_EQ(screen.Row(0, 17).substr(18, 1), "\xC8");  // the frame's lower left corner
}

TEST_P(DiskInfo, CataloguedDisketteShowsNewFiguresAboveAndStoredOnesBelow) {
  disk->Put("000042.CAT", "", dos::kHidden);
  // The record takes its remaining fields from this probe, made with the .CAT file already on the
  // disk. The name and free space set below differ from the disk's own and so tell the two halves
  // apart; serial 99 is expected in both.
  probe::DiskProbe probe = probe::ProbeDisk('A');
  records::DiskRecord stored = probe.disk;
  stored.name = "IGRE 1";
  stored.freeBytes = 1000;
  stored.serial = 99;
  records::InsertDiskRecord(stored);
  screen.Script({{"", {keys::kEnter}}});
  fileops::ShowDiskInfo('A');
  ASSERT_EQ(screen.Waits(), 1u);
  int64_t total = probe.disk.totalBytes, free = 0, whole = 0;
  ASSERT_TRUE(dos::DiskSpace('A', whole, free));
  auto row = [&](int r) { return BoxRow(4, r, 50); };
  EXPECT_EQ(row(2), Padded("  Ime diska: MYDISK01.ABC", 50));
  EXPECT_NEAR(Figure(row(6), "  Slobodno : "), free, kSlack);
  EXPECT_EQ(row(7), Padded("  Ser.broj : 99", 50));  // from the catalogue
  EXPECT_EQ(row(10), Padded("  UPISANO U KATALOGU: ", 50));
  EXPECT_EQ(row(11), Padded("  ------------------- ", 50));
  EXPECT_EQ(row(12), Padded("  Ime diska: IGRE 1", 50));
  EXPECT_EQ(row(14), Padded("  Kapacitet: " + text::GroupedNumberText(total) + " By", 50));
  // The used space follows from the stored record: its capacity less the 1,000 bytes stored as
  // free, whatever the disk has free now.
  EXPECT_EQ(row(15), Padded("  Zauzeto  : " + text::GroupedNumberText(total - 1000) + " By", 50));
  EXPECT_EQ(row(16), Padded("  Slobodno : 1,000 By", 50));
  EXPECT_EQ(row(17), Padded("  Ser.broj : 99", 50));
  EXPECT_EQ(row(18), Padded("  Medij    : " + text::DiskKindName(2), 50));
}

TEST_P(DiskInfo, NewLabelStartsFromThePresentOneAndIsWritten) {
  screen.Script({{"", {keys::kUp}}, {"igre.01", {keys::kEnter}}});
  fileops::NewDiskLabel('A');
  // The text offered leaves out the label's dot. The typed igre.01 loses its dot too and is
  // written in capitals, with nothing of the old label left in it.
  EXPECT_TRUE(screen.Shows(0, "NOVO IME DISKA: MYDISK01ABC"));
  std::string label;
  dos::GetVolumeLabel('A', label);
  EXPECT_EQ(label, "IGRE01");
}

TEST_P(DiskInfo, NewLabelLeftWithEscChangesNothing) {
  // The X is typed before Esc, so there is an edit under way to be dropped.
  screen.Script({{"X", {keys::kEsc}}});
  fileops::NewDiskLabel('A');
  std::string label;
  dos::GetVolumeLabel('A', label);
  EXPECT_EQ(label, "MYDISK01.ABC");
}

INSTANTIATE_TEST_SUITE_P(Media, DiskInfo,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kFatImage),
                         testing_support::MediumCaseName());

class CdromInfo : public testing_support::MediaTest {
 protected:
  testcat::CatalogueDir catalogue;
  ScriptedScreen screen;
};

// A CD-ROM is known by its checksum and figures: once stored, its box has the catalogue's
// half, which for a CD-ROM is the disc's own record (the figures that matched, the name
// read from the disc).
TEST_P(CdromInfo, CataloguedByChecksum) {
  TestMedium cd(GetParam(), 'D', "GAMES", 7, 4);
  screen.Script({kEsc()});
  fileops::ShowDiskInfo('D');
  EXPECT_TRUE(screen.Shows(0, "  Medij    : CD-ROM"));
  EXPECT_FALSE(screen.Shows(0, "UPISANO U KATALOGU"));

  records::DiskRecord stored = probe::ProbeDisk('D').disk;
  // This name differs from the disc's GAMES, so row 15 shows which of the two the box took.
  stored.name = "IGRE NA CD-u";
  stored.index = 3;
  records::InsertDiskRecord(stored);
  // A new script starts the count of waits again: wait 0 below is the second box.
  screen.Script({kEsc()});
  fileops::ShowDiskInfo('D');
  EXPECT_TRUE(screen.Shows(0, "UPISANO U KATALOGU"));
  EXPECT_EQ(screen.Row(0, 15).substr(19, 20), "  Ime diska: GAMES  ");
  EXPECT_TRUE(screen.Shows(0, "  Ser.broj : " + text::GroupedNumberText(stored.serial)));
}

INSTANTIATE_TEST_SUITE_P(Media, CdromInfo,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kIsoImage),
                         testing_support::MediumCaseName());

class DiskInfoScreens : public ::testing::Test {
 protected:
  testcat::CatalogueDir catalogue;
  ScriptedScreen screen;
};

TEST_F(DiskInfoScreens, DriveNotReadyShowsTheDriveMessage) {
  dos::UnmapDrive('Q');
  // Both commands take a drive letter and so fit one loop. A single wait means that the label
  // command stops at the message without asking for a name.
  for (auto command : {fileops::ShowDiskInfo, fileops::NewDiskLabel}) {
    screen.Script({{"", {keys::kEsc}}});
    command('Q');
    ASSERT_EQ(screen.Waits(), 1u);
    EXPECT_TRUE(screen.Shows(0, "GRESKA!!! - Q: drajv nije spreman... "));
  }
}

// A disk of today: the box shows the medium's own figures, whole, while the catalogue's
// record and DOS's view keep what their 32 bits hold.
TEST_F(DiskInfoScreens, ADiskBeyondTwoGigabytesShowsItsWholeFigures) {
  if (!testing_support::LargeFatDrive::Available()) GTEST_SKIP() << "mkfs.fat is not installed";
  testing_support::LargeFatDrive drive{'A'};
  int64_t total = 0, free = 0;
  ASSERT_TRUE(dos::DiskSpace('A', total, free));
  // This is above 2,147,483,647, the largest signed 32-bit value, so the two figures below must be
  // held at that limit.
  EXPECT_GT(free, 3'000'000'000);
  EXPECT_EQ(dos::DiskFree('A'), 2147483647);
  EXPECT_EQ(probe::ProbeDisk('A').disk.freeBytes, 2147483647);
  screen.Script({{"", {keys::kEsc}}});
  fileops::ShowDiskInfo('A');
  // The 29 characters are 13 of label, 13 of a grouped ten-digit figure such as 3,000,000,000, and
  // 3 for the blank and By.
  EXPECT_EQ(screen.Row(0, 11).substr(19, 29),
            "  Kapacitet: " + text::GroupedNumberText(total) + " By");
  EXPECT_EQ(screen.Row(0, 13).substr(19, 29),
            "  Slobodno : " + text::GroupedNumberText(free) + " By");
}

TEST_F(DiskInfoScreens, NewLabelOnACdromIsReportedNotShownAsDone) {
  TestMedium cd(MediumKind::kHostDir, 'D', "", 7, 4);
  // The first step enters the name and the second closes the error message, hence two waits.
  screen.Script({{"GAMES", {keys::kEnter}}, {"", {keys::kEsc}}});
  fileops::NewDiskLabel('D');
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_TRUE(screen.Shows(0, "NOVO IME DISKA: "));
  EXPECT_TRUE(screen.Shows(1, "GRESKA!!! Nisam uspio zapisati novo ime diska (LABEL)"));
  std::string label;
  dos::GetVolumeLabel('D', label);
  EXPECT_EQ(label, "");
}

}  // namespace
