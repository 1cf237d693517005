/*
 * Takes a catalogue with one damaged disk through the check twice, once as lines of output with a
 * return value and once as a screen with a question. Both start from the same record and must end
 * with its free space stored as 0. The order matters: check, repair, then check again, since the
 * last run proves that the repair reached the files and was not just reported.
 */
#include "lister/check_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/records/store.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "support/catalogue_dir.h"
#include "support/record_bytes.h"
#include "support/stream_lines.h"
#include "support/wait_script.h"

namespace {

using records::DiskRecord;
using testing_support::StreamLines;

// A disk whose free space was damaged into a negative number.
void GivenADamagedDisk(const testcat::CatalogueDir& dir) {
  // The damage is the fourth value, the free space of -399625396; kFault repeats it with thousands
  // separators, so the two must change together.
  dir.Write(".CSD", testcat::DiskBytes({{"IGRE", 1, 1457664, -399625396, 2, 7}}));
}

constexpr const char* kFault =
    "TEST.CSD, zapis 1 (disk \"IGRE\"): slobodni prostor je manje od 0 (-399,625,396)";
// A disk without a file list is told, and is no fault.
constexpr const char* kNoFileList =
    "TEST.CSX: disk 1 \"IGRE\" nema popis datoteka (Alt+D u ZAVI-ju)";

TEST(CheckOption, FaultsOneALineThenTheRepairThenAWellCatalogue) {
  testcat::CatalogueDir dir;
  GivenADamagedDisk(dir);
  console::HeadlessBackend screen;
  console::EndFullScreen();
  // The result is 1 while a fault remains and 0 once it is repaired. The missing file list is
  // printed in both runs but not counted, so one fault is reported, not two.
  EXPECT_EQ(lister::ShowCatalogueCheck(false), 1);
  EXPECT_EQ(StreamLines(screen),
            (std::vector<std::string>{"Provjeravam katalog..... ", kFault, kNoFileList, "",
                                      "Nadjeno gresaka: 1. Popravak: RARAD /CHECK /FIX"}));

  // A new backend for each run keeps its lines apart from those of the run before.
  console::HeadlessBackend fixing;
  console::EndFullScreen();
  EXPECT_EQ(lister::ShowCatalogueCheck(true), 0);
  EXPECT_EQ(StreamLines(fixing),
            (std::vector<std::string>{"Provjeravam i popravljam katalog..... ", kFault,
                                      "   -> postavljeno na 0", kNoFileList, "",
                                      "Nadjeno gresaka: 1, popravljeno: 1. Katalog je ispravan."}));
  EXPECT_EQ(records::ReadDiskRecords()[0].freeBytes, 0);

  console::HeadlessBackend again;
  console::EndFullScreen();
  EXPECT_EQ(lister::ShowCatalogueCheck(false), 0);
  EXPECT_EQ(StreamLines(again).back(), "Katalog je ispravan.");
}

// The menu's item: the faults on a page, the question, and what the repair did.
TEST(CheckScreen, ShowsTheFaultsAndRepairsOnAYes) {
  testcat::CatalogueDir dir;
  GivenADamagedDisk(dir);
  testing_support::ScriptedScreen screen;
  // The first Esc leaves the page of faults, "D" agrees to the repair and the last Esc closes the
  // result.
  screen.Script({{"", {keys::kEsc}}, {"D", {}}, {"", {keys::kEsc}}});
  lister::CatalogueCheckScreen();
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_EQ(screen.Row(0, 1).substr(0, 20), "Provjera kataloga...");
  EXPECT_EQ(screen.Row(0, 2).substr(0, 19), " Nadjeno gresaka: 1");
  EXPECT_EQ(screen.Row(0, 3).substr(0, std::string(kFault).size()), kFault);
  EXPECT_TRUE(screen.Shows(1, "Da li da popravim katalog? (D/N)"));
  // The blanks after the text are checked too: nothing of an earlier, longer line may remain
  // behind it.
  EXPECT_EQ(screen.Row(2, 2).substr(0, 50),
            " Popravljeno: 1 od 1. Katalog je ispravan." + std::string(8, ' '));
  EXPECT_EQ(screen.Row(2, 4).substr(0, 25), "   -> postavljeno na 0   ");
  EXPECT_EQ(records::ReadDiskRecords()[0].freeBytes, 0);

  // The new script starts the count of waits again, so wait 0 is now the page of the repaired
  // catalogue, which one key closes.
  screen.Script({{"", {keys::kEnter}}});
  lister::CatalogueCheckScreen();
  EXPECT_TRUE(screen.Shows(0, "Katalog je ispravan."));
}

}  // namespace
