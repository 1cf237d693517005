/*
 * Checks deleting, renaming and describing files, and that DESCRIPT.ION stays in step with the
 * directory through each of them. Every fixture test starts from the same small directory, drives
 * a command directly or through scripted keys, then compares the whole description file or looks
 * up one name. Comparing the whole file also fixes the order of its lines: a rename keeps a line
 * in its place, while a new description goes to the end.
 */
#include "fileops/file_ops.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "descriptions/descript_ion.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/marked_panel.h"
#include "support/test_medium.h"
#include "support/wait_script.h"

namespace {

using testing_support::MarkedPanel;
using testing_support::MediumKind;
using testing_support::ScriptedScreen;
using testing_support::Step;
using testing_support::TestMedium;

// A drive of each kind with a directory GAMES holding described files.
class FileOps : public testing_support::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    if (IsSkipped()) return;
    disk = std::make_unique<TestMedium>(GetParam(), 'A', "", 0x1234, 2);
    dos::MkDir(disk->Dos("GAMES"));
    disk->Put("GAMES\\A.TXT", "aaa");
    // A.TX is the beginning of A.TXT, so matching a description line by its start alone would hit
    // the wrong file.
    disk->Put("GAMES\\A.TX", "a");
    disk->Put("GAMES\\B.TXT", "bbb", dos::kReadOnly);
    disk->Put("GAMES\\NOEXT", "n");
    // The first name is in small letters, so the tests also need names to match whatever their
    // case. NOEXT has no line.
    disk->Put("GAMES\\DESCRIPT.ION", "a.txt Prvi\r\nA.TX Drugi\r\nB.TXT Treci\r\n", dos::kHidden);
  }
  std::string Dir() const { return disk->Dos("GAMES"); }
  std::string Descriptions() const {
    dos::RecordFile f(1);
    if (f.OpenRead(descriptions::FilePath(Dir())) != dos::kOk) return "<none>";
    std::string bytes(4096, '\0');
    // The read is done before the resize, which then cuts the buffer to the bytes received.
    // Content past 4096 bytes would not be seen.
    bytes.resize(f.ReadSome(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
  }
  std::string Description(std::string_view name) const {
    return descriptions::Lookup(descriptions::FilePath(Dir()), name);
  }
  ScriptedScreen screen;
  std::unique_ptr<TestMedium> disk;
};

TEST_P(FileOps, DeleteTakesTheFileAndOnlyItsLine) {
  EXPECT_EQ(fileops::DeleteFile(Dir(), "A.TX"), dos::kOk);
  EXPECT_FALSE(disk->Has("GAMES\\A.TX"));
  EXPECT_EQ(Descriptions(), "a.txt Prvi\r\nB.TXT Treci\r\n");
  // A read-only file goes too; the last described file takes DESCRIPT.ION with it.
  EXPECT_EQ(fileops::DeleteFile(Dir(), "B.TXT"), dos::kOk);
  EXPECT_EQ(fileops::DeleteFile(Dir(), "A.TXT"), dos::kOk);
  EXPECT_FALSE(disk->Has("GAMES\\B.TXT"));
  EXPECT_EQ(Descriptions(), "<none>");
  // The trailing dot must lead to the file NOEXT. By now there is no DESCRIPT.ION, and the
  // deletion has to succeed without one.
  EXPECT_EQ(fileops::DeleteFile(Dir(), "NOEXT."), dos::kOk);  // the panel's form of the name
  EXPECT_NE(fileops::DeleteFile(Dir(), "GONE.TXT"), dos::kOk);
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

TEST_P(FileOps, RenameGivesTheLineToTheNewName) {
  screen.Script({{"", {keys::kUp}}, {"c.txt", {keys::kEnter}}});
  fileops::RenameFile(Dir(), "A.TXT");
  EXPECT_FALSE(disk->Has("GAMES\\A.TXT"));
  EXPECT_TRUE(disk->Has("GAMES\\C.TXT"));
  // The new name is written in capitals, and the line keeps both its text and its place.
  EXPECT_EQ(Descriptions(), "C.TXT Prvi\r\nA.TX Drugi\r\nB.TXT Treci\r\n");
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

TEST_P(FileOps, RenameNeverReplacesAndSkipsTheLineAfterAFailure) {
  // The first two waits belong to the name entry and the third, wait 2, to the error message.
  screen.Script({{"", {keys::kUp}}, {"B.TXT", {keys::kEnter}}, {"", {keys::kEnter}}});
  fileops::RenameFile(Dir(), "A.TXT");
  EXPECT_TRUE(screen.Shows(2, "GRESKA!!! Promjeni imena nije uspjela!!!"));
  EXPECT_TRUE(disk->Has("GAMES\\A.TXT"));
  EXPECT_EQ(disk->Attr("GAMES\\B.TXT") & dos::kReadOnly, dos::kReadOnly);  // untouched
  EXPECT_EQ(Descriptions(), "a.txt Prvi\r\nA.TX Drugi\r\nB.TXT Treci\r\n");
}

TEST_P(FileOps, RenameRefusesNamesThatAreNoNames) {
  // Covers an empty entry, the two dot names, both slashes, a drive prefix, wildcards and a blank.
  // Each must be refused with A.TXT left as it was, so the next round starts from the same state.
  for (const char* bad : {"", "..", ".", "X\\Y", "X/Y", "C:X", "*.TXT", "A?.TXT", "A B"}) {
    SCOPED_TRACE(bad);
    screen.Script({{"", {keys::kUp}}, {bad, {keys::kEnter}}, {"", {keys::kEnter}}});
    fileops::RenameFile(Dir(), "A.TXT");
    EXPECT_TRUE(screen.Shows(2, "GRESKA!!! Nedozvoljeno ime!!!"));
    EXPECT_TRUE(disk->Has("GAMES\\A.TXT"));
  }
  EXPECT_EQ(Descriptions(), "a.txt Prvi\r\nA.TX Drugi\r\nB.TXT Treci\r\n");
}

TEST_P(FileOps, EscapeInTheRenameChangesNothing) {
  screen.Script({{"X", {keys::kEsc}}});
  fileops::RenameFile(Dir(), "A.TXT");
  EXPECT_TRUE(disk->Has("GAMES\\A.TXT"));
  EXPECT_TRUE(screen.Shows(0, " Novo ime: A.TXT"));
}

TEST_P(FileOps, EditedDescriptionReplacesTheOldLine) {
  screen.Script({{"", {keys::kUp}}, {"Nova igra", {keys::kEnter}}});
  // With false as the last argument the user edits the present description; with true, as further
  // down, the text passed in is written without asking.
  fileops::SetDescription("A.TXT", Dir(), "", false);
  EXPECT_TRUE(screen.Shows(0, "Unesi novi opis: Prvi"));
  // The old line is taken out and the new one added at the end, under the name as passed in.
  EXPECT_EQ(Descriptions(), "A.TX Drugi\r\nB.TXT Treci\r\nA.TXT Nova igra\r\n");
  // Esc writes nothing; an empty description removes the line.
  screen.Script({{"", {keys::kUp, keys::kEsc}}});
  fileops::SetDescription("A.TXT", Dir(), "", false);
  EXPECT_EQ(Description("A.TXT"), "Nova igra");
  fileops::SetDescription("A.TXT", Dir(), "", true);
  EXPECT_EQ(Descriptions(), "A.TX Drugi\r\nB.TXT Treci\r\n");
  fileops::SetDescription("NOEXT.", Dir(), "Bez tocke", true);
  EXPECT_EQ(Description("NOEXT"), "Bez tocke");
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

TEST_P(FileOps, MarkedEntriesTakeTheNumberedTextInMarkingOrder) {
  // The marks are set in the order B.TXT, NOEXT, A.TXT, which numbers them 1, 2 and 3. The lines
  // expected below stand in another order, so numbering and writing order are separate matters.
  panel::DirectoryPanel p = MarkedPanel(Dir(), {"B.TXT", "NOEXT", "A.TXT"});
  ASSERT_EQ(p.markedCount, 3);
  // The text offered is that of the first marked entry.
  screen.Script({{"D", {}}, {"", {keys::kUp}}, {"Disk ### od 3", {keys::kEnter}}});
  fileops::DescribeEntries(p);
  EXPECT_TRUE(screen.Shows(1, "Unesi novi opis: Treci"));
  EXPECT_EQ(Descriptions(),
            "A.TX Drugi\r\nA.TXT Disk 3 od 3\r\nB.TXT Disk 1 od 3\r\nNOEXT Disk 2 od 3\r\n");
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

TEST_P(FileOps, NoToTheQuestionDescribesNothing) {
  panel::DirectoryPanel p = MarkedPanel(Dir(), {"A.TXT"});
  screen.Script({{"N", {}}});
  fileops::DescribeEntries(p);
  // One wait means that the text was never asked for.
  EXPECT_EQ(screen.Waits(), 1u);
  EXPECT_EQ(Description("A.TXT"), "Prvi");
}

TEST(NumberedDescription, FirstMarkIsReplacedAndTheTextCut) {
  // The mark gives way to the bare number, without padding to three places, and the second ###
  // stays.
  EXPECT_EQ(fileops::NumberedDescription("Disk ###/### igre", 12), "Disk 12/### igre");
  EXPECT_EQ(fileops::NumberedDescription("bez oznake", 7), "bez oznake");
  // 79 letters and the three digits of 123 make 82 characters, cut to 80.
  EXPECT_EQ(fileops::NumberedDescription(std::string(79, 'x') + "###", 123).size(), 80u);
}

INSTANTIATE_TEST_SUITE_P(Media, FileOps,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kFatImage),
                         testing_support::MediumCaseName());

}  // namespace
