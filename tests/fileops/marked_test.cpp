/*
 * Runs deletion, copying and moving of marked panel entries on a host directory or a FAT image,
 * then checks what each side holds: files, attributes, DESCRIPT.ION lines and links. A fixture or
 * the test itself builds the tree, marks names in a panel and hands the panel to the operation.
 * Answers are queued with Script before the call, because the operation waits for keys while it
 * runs; afterwards the screens are read back by the number of the wait, from 0. A count of 0 waits
 * is the proof that nothing was asked or reported.
 */
#include "fileops/marked.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "descriptions/descript_ion.h"
#include "platform/dos/drives.h"
#include "support/looped_fat.h"
#include "support/marked_panel.h"
#include "support/temp_drive.h"
#include "support/test_medium.h"
#include "support/wait_script.h"

namespace {

namespace fs = std::filesystem;
using testing_support::MarkedPanel;
using testing_support::MediumKind;
using testing_support::ScriptedScreen;
using testing_support::TempDrive;
using testing_support::TestMedium;

// TOP with files and a tree of three levels (TOP\L1\L2\L3), DESCRIPT.ION in each.
class MarkedEntries : public testing_support::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // A skip in the base's SetUp returns from that function alone, so without this test the rest
    // would go on to build the medium.
    if (IsSkipped()) return;
    disk = std::make_unique<TestMedium>(GetParam(), 'A', "", 0x1234, 2);
    std::string dir = "TOP";
    dos::MkDir(disk->Dos(dir));
    disk->Put("TOP\\KEEP.TXT", "k");
    // Read-only on purpose: deletion and a move have to remove it all the same, and a copy has to
    // carry the attribute over.
    disk->Put("TOP\\GONE.TXT", "g", dos::kReadOnly);
    // dir grows by one level a turn, TOP\L1, then TOP\L1\L2, then TOP\L1\L2\L3, so each parent
    // exists before its child is made. The same F.DAT and line at each depth show whether a walk
    // stopped early.
    for (const char* level : {"L1", "L2", "L3"}) {
      dir += std::string("\\") + level;
      ASSERT_EQ(dos::MkDir(disk->Dos(dir)), dos::kOk);
      disk->Put(dir + "\\F.DAT", "data", dos::kHidden | dos::kReadOnly);
      disk->Put(dir + "\\DESCRIPT.ION", "F.DAT opis\r\n", dos::kHidden);
    }
    // The directory L1 has its line here, in its parent's file, as a file would; the descriptions
    // inside the tree are separate files.
    disk->Put("TOP\\DESCRIPT.ION", "KEEP.TXT ostaje\r\nGONE.TXT ide\r\nL1 stablo\r\n",
              dos::kHidden);
  }
  // The names are entries of TOP itself, without a path. The medium has to be set up by then,
  // since the panel is made from its DOS path.
  panel::DirectoryPanel Marked(const std::vector<std::string>& names) {
    return MarkedPanel(disk->Dos("TOP"), names);
  }
  // An empty result stands for a name without a line, which is how the tests see that a line went
  // away with its entry.
  std::string TopDescription(std::string_view name) {
    return descriptions::Lookup(descriptions::FilePath(disk->Dos("TOP")), name);
  }
  ScriptedScreen screen;
  std::unique_ptr<TestMedium> disk;
};

// Read-only and hidden files, three levels down as well, must go without a question, and the lines
// of the two marked entries leave TOP's DESCRIPT.ION while KEEP.TXT's stays.
TEST_P(MarkedEntries, FilesAndTheWholeTreeWithTheirLines) {
  fileops::DeleteMarked(Marked({"GONE.TXT", "L1"}), true);
  EXPECT_EQ(screen.Waits(), 0u);  // no message
  EXPECT_FALSE(disk->Has("TOP\\GONE.TXT"));
  EXPECT_FALSE(dos::DirExists(disk->Dos("TOP\\L1")));
  EXPECT_TRUE(disk->Has("TOP\\KEEP.TXT"));
  EXPECT_EQ(TopDescription("KEEP.TXT"), "ostaje");
  EXPECT_EQ(TopDescription("GONE.TXT"), "");
  EXPECT_EQ(TopDescription("L1"), "");
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

// L1 is marked, but the false argument makes the deletion pass over it: both the tree down to its
// lowest file and its line "stablo" have to remain.
TEST_P(MarkedEntries, WithoutSubdirectoriesMarkedDirectoriesStay) {
  fileops::DeleteMarked(Marked({"GONE.TXT", "L1"}), false);
  EXPECT_FALSE(disk->Has("TOP\\GONE.TXT"));
  EXPECT_TRUE(disk->Has("TOP\\L1\\L2\\L3\\F.DAT"));
  EXPECT_EQ(TopDescription("L1"), "stablo");
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

TEST_P(MarkedEntries, MarkedDescriptionFileGoesLastAndWhole) {
  fileops::DeleteMarked(Marked({"DESCRIPT.ION", "KEEP.TXT"}), true);
  EXPECT_FALSE(disk->Has("TOP\\KEEP.TXT"));
  EXPECT_FALSE(disk->Has("TOP\\DESCRIPT.ION"));
  EXPECT_TRUE(disk->Has("TOP\\GONE.TXT"));
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

TEST_P(MarkedEntries, ProgressCountsTheMarkedEntries) {
  panel::DirectoryPanel p = Marked({"GONE.TXT", "KEEP.TXT", "L1"});
  std::string last;
  // The entry shown last depends on the order of the panel's lines, which need not be that of the
  // names passed in, so the last marked line is looked up: each marked one overwrites the one
  // before.
  for (const panel::PanelLine& line : p.lines) {
    if (panel::IsMarked(line)) last = panel::EntryName(line);
  }
  fileops::DeleteMarked(p, true);
  // The box (interior from column 15 of row 10) as the last entry left it.
  std::string row = screen.RowText(10);
  // Columns count from 1 and the string from 0, so column 15 is index 14: one blank, then the
  // name.
  EXPECT_EQ(row.substr(14, 1 + last.size()), " " + last);
  // The count starts 15 characters into the box, at index 14 + 15 = 29. The blank after it shows
  // that no digit of a longer text is left behind.
  EXPECT_EQ(row.substr(29, 7), "3 od 3 ");
}

TEST_P(MarkedEntries, DialogF1FlipsTheBoxAndEscDeletesNothing) {
  bool sub = true;
  std::string unused;
  // One entry answers one wait. The box starts ticked, so wait 0 shows [x], its F1 makes wait 1
  // show [ ], and the last wait gets a further F1 and then Esc in one go.
  screen.Script({{"", {keys::kF1}}, {"", {keys::kF1}}, {"", {keys::kF1, keys::kEsc}}});
  EXPECT_FALSE(fileops::AskMarked(fileops::Operation::kDelete, sub, unused));
  EXPECT_TRUE(screen.Shows(0, "[x] Brisanje poddirektorija (F1)"));
  EXPECT_TRUE(screen.Shows(1, "[ ] Brisanje poddirektorija (F1)"));
  EXPECT_TRUE(screen.Shows(0, "     ENTER -Brisanje datoteka/direktorija        ESC -Izlaz"));
  screen.Script({{"", {keys::kEnter}}});
  EXPECT_TRUE(fileops::AskMarked(fileops::Operation::kDelete, sub, unused));
}

TEST_P(MarkedEntries, CopyTakesTreesAndDescriptionsAlong) {
  ASSERT_EQ(dos::MkDir(disk->Dos("DEST")), dos::kOk);
  // KEEP.TXT already has a line here though no such file exists, and OTHER.TXT belongs to nothing
  // that is copied. The copy must replace the first and keep the second, so the target's file is
  // merged, not overwritten.
  disk->Put("DEST\\DESCRIPT.ION", "KEEP.TXT stari opis\r\nOTHER.TXT drugi\r\n", dos::kHidden);
  fileops::CopyMarked(Marked({"KEEP.TXT", "GONE.TXT", "L1"}), disk->Dos("DEST"),
                      {.withSubdirectories = true, .withDescriptions = true});
  EXPECT_EQ(screen.Waits(), 0u);
  std::string dest = disk->Dos("DEST");
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(dest), "KEEP.TXT"),
            "ostaje");  // replaced, not added
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(dest), "GONE.TXT"), "ide");
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(dest), "OTHER.TXT"), "drugi");
  // Compared for equality, not masked: the copy has to carry read-only and no further attribute.
  EXPECT_EQ(disk->Attr("DEST\\GONE.TXT"), dos::kReadOnly);
  std::string dir = "DEST";
  for (const char* level : {"L1", "L2", "L3"}) {
    dir += std::string("\\") + level;
    EXPECT_EQ(disk->Attr(dir + "\\F.DAT"), dos::kHidden | dos::kReadOnly) << dir;
    EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(disk->Dos(dir)), "F.DAT"), "opis") << dir;
  }
  EXPECT_TRUE(disk->Has("TOP\\L1\\L2\\L3\\F.DAT"));  // a copy leaves the source
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

// Empty options ask for neither subdirectories nor descriptions, so the marked L1 is passed over
// silently and no DESCRIPT.ION appears in DEST.
TEST_P(MarkedEntries, CopyWithoutDescriptionsOrSubdirectories) {
  ASSERT_EQ(dos::MkDir(disk->Dos("DEST")), dos::kOk);
  fileops::CopyMarked(Marked({"KEEP.TXT", "L1"}), disk->Dos("DEST"), {});
  EXPECT_TRUE(disk->Has("DEST\\KEEP.TXT"));
  EXPECT_FALSE(disk->Has("DEST\\DESCRIPT.ION"));
  EXPECT_FALSE(dos::DirExists(disk->Dos("DEST\\L1")));
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

TEST_P(MarkedEntries, CopyIntoItsOwnSubdirectoryIsRefused) {
  screen.Script({{"", {keys::kEnter}}});
  // The target lies two levels inside the marked tree. A copy that began would create L1 within
  // the very directories it is still walking, so the refusal has to come before anything is made,
  // which the check for L2\L1 confirms.
  fileops::CopyMarked(Marked({"L1"}), disk->Dos("TOP\\L1\\L2"),
                      {.withSubdirectories = true, .withDescriptions = true});
  EXPECT_TRUE(screen.Shows(0, "GRESKA!!! Ne mozes kopirati direktorij u samog sebe!!!"));
  EXPECT_FALSE(dos::DirExists(disk->Dos("TOP\\L1\\L2\\L1")));
  // A new script starts the count of waits again, so the second message is at wait 0 too.
  screen.Script({{"", {keys::kEnter}}});
  // The trailing backslash spells the source directory differently from the panel's TOP; the
  // comparison must still see them as one.
  fileops::CopyMarked(Marked({"KEEP.TXT"}), disk->Dos("TOP\\"),
                      {.withSubdirectories = true, .withDescriptions = true});
  EXPECT_TRUE(screen.Shows(0, "GRESKA!!! Ne mozes kopirati datoteku samu u sebe!!!"));
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

// Source and target are on one drive here. The read-only attribute of GONE.TXT must neither hold
// back the move nor get lost, and the unmarked KEEP.TXT keeps its line.
TEST_P(MarkedEntries, MoveTakesFilesTreesAndLinesAcross) {
  ASSERT_EQ(dos::MkDir(disk->Dos("DEST")), dos::kOk);
  fileops::CopyMarked(Marked({"GONE.TXT", "L1"}), disk->Dos("DEST"),
                      {.withSubdirectories = true, .withDescriptions = true, .move = true});
  EXPECT_EQ(screen.Waits(), 0u);
  EXPECT_FALSE(disk->Has("TOP\\GONE.TXT"));
  EXPECT_FALSE(dos::DirExists(disk->Dos("TOP\\L1")));
  EXPECT_EQ(disk->Attr("DEST\\GONE.TXT"), dos::kReadOnly);
  EXPECT_EQ(disk->Attr("DEST\\L1\\L2\\L3\\F.DAT"), dos::kHidden | dos::kReadOnly);
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(disk->Dos("DEST\\L1\\L2")), "F.DAT"),
            "opis");
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(disk->Dos("DEST")), "GONE.TXT"), "ide");
  EXPECT_EQ(TopDescription("GONE.TXT"), "");
  EXPECT_EQ(TopDescription("KEEP.TXT"), "ostaje");
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

// To another drive: "N" to the overwrite of one of three entries keeps that file's source
// and line; the others move.
TEST_P(MarkedEntries, MoveToAnotherDriveSkipsTheFileAnsweredNo) {
  TempDrive other('S');
  dos::RecordFile f(1);
  ASSERT_EQ(f.Create("S:\\GONE.TXT"), dos::kOk);
  f.Write("other", 5);
  f.Close();
  // A single answer is enough, because GONE.TXT is the one marked name that S: already holds; a
  // second question would raise the count checked below.
  screen.Script({{"N", {}}});
  fileops::CopyMarked(Marked({"GONE.TXT", "KEEP.TXT", "L1"}), "S:\\",
                      {.withSubdirectories = true, .withDescriptions = true, .move = true});
  EXPECT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(screen.Shows(0, "OPREZ!!! GONE.TXT vec postoji... Da presnimim? (D/N)"));
  EXPECT_TRUE(disk->Has("TOP\\GONE.TXT"));
  EXPECT_EQ(TopDescription("GONE.TXT"), "ide");
  EXPECT_FALSE(disk->Has("TOP\\KEEP.TXT"));
  EXPECT_EQ(TopDescription("KEEP.TXT"), "");
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath("S:\\"), "KEEP.TXT"), "ostaje");
  EXPECT_TRUE(dos::FileExists("S:\\L1\\L2\\L3\\F.DAT"));
  EXPECT_FALSE(dos::DirExists(disk->Dos("TOP\\L1")));
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

// A marked DESCRIPT.ION goes first, as a copy, and leaves the source only once every other
// marked entry has, so that each file has its line beside it all the while. A file
// answered "N" keeps the source's file, which loses only the lines of those that left.
TEST_P(MarkedEntries, MoveTakesAMarkedDescriptionFileFirstAndRemovesItLast) {
  TempDrive other('S');
  dos::RecordFile f(1);
  ASSERT_EQ(f.Create("S:\\GONE.TXT"), dos::kOk);
  f.Close();
  screen.Script({{"N", {}}});
  fileops::CopyMarked(Marked({"DESCRIPT.ION", "GONE.TXT", "KEEP.TXT"}), "S:\\",
                      {.withSubdirectories = true, .withDescriptions = true, .move = true});
  EXPECT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(disk->Has("TOP\\GONE.TXT"));
  EXPECT_EQ(TopDescription("GONE.TXT"), "ide");
  EXPECT_EQ(TopDescription("KEEP.TXT"), "");
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath("S:\\"), "KEEP.TXT"), "ostaje");
  // The source's description must not end up beside the file S: held before, since the described
  // GONE.TXT never came.
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath("S:\\"), "GONE.TXT"), "");

  // The second move meets nothing in DEST, so no entry is declined and DESCRIPT.ION leaves TOP as
  // well, even though it still has a line for the unmarked L1.
  ASSERT_EQ(dos::MkDir(disk->Dos("DEST")), dos::kOk);
  fileops::CopyMarked(Marked({"DESCRIPT.ION", "GONE.TXT"}), disk->Dos("DEST"),
                      {.withSubdirectories = true, .withDescriptions = true, .move = true});
  EXPECT_FALSE(disk->Has("TOP\\DESCRIPT.ION"));
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(disk->Dos("DEST")), "GONE.TXT"), "ide");
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

// "D" to the overwrite question: the progress box comes back whole, in its own colours,
// with the entry, its count and the copy's progress.
TEST_P(MarkedEntries, ProgressBoxIsRedrawnAfterTheOverwriteQuestion) {
  ASSERT_EQ(dos::MkDir(disk->Dos("DEST")), dos::kOk);
  // Three bytes against the source's one, so the size read afterwards tells which of the two files
  // is there.
  disk->Put("DEST\\KEEP.TXT", "old");
  screen.Script({{"D", {}}});
  fileops::CopyMarked(Marked({"KEEP.TXT"}), disk->Dos("DEST"),
                      {.withSubdirectories = true, .withDescriptions = true});
  ASSERT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(screen.Shows(0, "OPREZ!!! KEEP.TXT vec postoji... Da presnimim? (D/N)"));
  uint32_t size = 0;
  EXPECT_EQ(dos::GetSize(disk->Dos("DEST\\KEEP.TXT"), size), dos::kOk);
  EXPECT_EQ(size, 1u);  // the new one
  std::string row = screen.RowText(10).substr(14, 50);
  // Offsets in the box: the name at 1, the count at 15, the size at 29, which makes 35 characters
  // with the six of "(1 By)".
  EXPECT_EQ(row.substr(0, 35), " KEEP.TXT      1 od 1        (1 By)") << row;
  // 0xDB is the solid block of the DOS character set; 48 of them fill the bar, as one byte of one
  // has been copied.
  EXPECT_EQ(screen.RowText(11).substr(15, 48), std::string(48, '\xDB'));
  // The attribute under the first letter of the name is the reference. Column 45 lies within the
  // size and columns 16 to 63 are the bar, so colours left over from the question would show up as
  // a difference.
  uint8_t box = screen.AttrAt(16, 10);
  EXPECT_EQ(screen.AttrAt(45, 10), box);  // the size
  for (int x = 16; x < 16 + 48; ++x) EXPECT_EQ(screen.AttrAt(x, 11), box) << "column " << x;
  EXPECT_TRUE(disk->UnmappedImageClean()) << "fsck.fat finds faults in the image";
}

TEST_P(MarkedEntries, CopyDialogTakesTheTargetInUpperCase) {
  bool sub = true;
  std::string target = "A:\\OLD";
  // Up leads to the target field, where typing replaces the old A:\OLD instead of adding to it.
  // "a:\dest x" becomes A:\DESTX, as the blank is refused, and Backspace leaves A:\DEST.
  screen.Script({{"", {keys::kUp}}, {"a:\\dest x", {keys::kBackspace, keys::kEnter}}});
  EXPECT_TRUE(fileops::AskMarked(fileops::Operation::kCopy, sub, target));
  EXPECT_TRUE(screen.Shows(0, "CILJNI DIREKTORIJ: A:\\OLD"));
  EXPECT_TRUE(screen.Shows(0, "[x] Kopiranje poddirektorija (F1)"));
  EXPECT_EQ(target, "A:\\DEST");  // no blank typed; Backspace took the X
}

INSTANTIATE_TEST_SUITE_P(Media, MarkedEntries,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kFatImage),
                         testing_support::MediumCaseName());

// A FAT directory holding itself (its SUB entry names TREE's own cluster): a copy with
// subdirectories and a deletion pass over SUB with a message, copy and delete the rest
// once, and leave the loop alone (deleting it would free the clusters TREE still holds).
TEST(LoopedFatTree, CopyAndDeletePassOverTheLoop) {
  if (const char* tool = testing_support::MissingTool(MediumKind::kFatImage)) {
    GTEST_SKIP() << tool << " is not installed";
  }
  TestMedium disk(MediumKind::kFatImage, 'A', "", 1, 2);
  ASSERT_EQ(dos::MkDir(disk.Dos("TREE")), dos::kOk);
  ASSERT_EQ(dos::MkDir(disk.Dos("TREE\\SUB")), dos::kOk);
  disk.Put("TREE\\ONE.TXT", "one");
  // The names are given as a FAT directory entry stores them, 11 characters padded with blanks.
  // The loop is made last, after the ordinary calls have filled TREE.
  testing_support::LoopFatDirectory(disk.Image(), "TREE       ", "SUB        ");
  // Proves the loop before it is relied on: ONE.TXT was put into TREE alone, so it can be found
  // two SUBs down only if SUB leads back to TREE.
  ASSERT_TRUE(disk.Has("TREE\\SUB\\SUB\\ONE.TXT"));
  TempDrive target{'B'};
  ScriptedScreen screen;
  screen.Script({{"", {keys::kEnter}}});
  fileops::CopyMarked(MarkedPanel(disk.Dos(), {"TREE"}), "B:\\", {.withSubdirectories = true});
  ASSERT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(screen.Shows(0, "OPREZ!!! Direktorij se ponavlja, preskocen: A:\\TREE\\SUB"));
  EXPECT_TRUE(fs::is_regular_file(target.Host("TREE/ONE.TXT")));
  // Not even an empty SUB may be made in the target for the directory passed over.
  EXPECT_FALSE(fs::exists(target.Host("TREE/SUB")));

  // Two messages this time: first the loop is skipped, then TREE cannot be removed because it
  // still holds SUB.
  screen.Script({{"", {keys::kEnter}}, {"", {keys::kEnter}}});
  fileops::DeleteMarked(MarkedPanel(disk.Dos(), {"TREE"}), true);
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_TRUE(screen.Shows(0, "OPREZ!!! Direktorij se ponavlja, preskocen: A:\\TREE\\SUB"));
  EXPECT_TRUE(screen.Shows(1, "GRESKA!!! Nisam uspio obrisati dir. A:\\TREE"));
  EXPECT_FALSE(disk.Has("TREE\\ONE.TXT"));
  EXPECT_TRUE(dos::DirExists(disk.Dos("TREE\\SUB\\SUB")));
}

// A link inside the tree, back to its top: the walk neither follows nor deletes it, so
// the files the link leads to stay and the walk ends.
TEST(DeleteTreeLinks, LinkLoopIsNotFollowed) {
  // A host directory, because FAT has no symbolic links.
  TestMedium disk(MediumKind::kHostDir, 'A', "", 1, 2);
  ASSERT_EQ(dos::MkDir(disk.Dos("T")), dos::kOk);
  ASSERT_EQ(dos::MkDir(disk.Dos("T\\SUB")), dos::kOk);
  disk.Put("T\\SUB\\F.DAT", "f");
  disk.Put("OUTSIDE.DAT", "o");
  // Followed, this link would give T\SUB\LOOP\SUB\LOOP and so on without end.
  std::filesystem::create_directory_symlink(dos::HostPath(disk.Dos("T")),
                                            dos::HostPath(disk.Dos("T\\SUB")) + "/loop");
  // The second link leads to a file outside T; a deletion through it would take OUTSIDE.DAT.
  std::filesystem::create_symlink(dos::HostPath(disk.Dos("OUTSIDE.DAT")),
                                  dos::HostPath(disk.Dos("T")) + "/out.lnk");
  ScriptedScreen screen;
  // More answers than the test insists on: it demands at least two messages, one for each link,
  // and leaves open how many follow for directories that could not be removed.
  screen.Script({{"", {keys::kEnter}},
                 {"", {keys::kEnter}},
                 {"", {keys::kEnter}},
                 {"", {keys::kEnter}},
                 {"", {keys::kEnter}}});
  fileops::DeleteTree(disk.Dos("T"));
  EXPECT_GE(screen.Waits(), 2u);
  // The path is left out of the comparison, so either link may be met first.
  EXPECT_TRUE(screen.Shows(0, "OPREZ!!! Preskocena veza: "));
  EXPECT_TRUE(disk.Has("OUTSIDE.DAT"));
  EXPECT_FALSE(disk.Has("T\\SUB\\F.DAT"));
  EXPECT_TRUE(dos::DirExists(disk.Dos("T")));  // it holds what was skipped
}

// T holds SUB\F.DAT, a link from SUB back to T and a link to a file outside it.
class TreeLinks : public ::testing::TestWithParam<MediumKind> {
 protected:
  void SetUp() override {
    // Checked before the medium is made. The skip returns from SetUp and the test body does not
    // run, so target stays null without being used.
    if (const char* tool = testing_support::MissingTool(GetParam())) {
      GTEST_SKIP() << tool << " is not installed";
    }
    target = std::make_unique<TestMedium>(GetParam(), 'A', "", 1, 2);
    ASSERT_EQ(dos::MkDir("S:\\T"), dos::kOk);
    ASSERT_EQ(dos::MkDir("S:\\T\\SUB"), dos::kOk);
    ASSERT_EQ(dos::MkDir(target->Dos("DEST")), dos::kOk);
    source.File("T/SUB/F.DAT", "f");
    source.File("OUTSIDE.DAT", "o");
    // One link has an absolute text and the other, below, a relative one, so a copy that resolved
    // or rewrote link texts would be noticed.
    fs::create_directory_symlink(source.Host("T"), source.Host("T/SUB/loop"));
    fs::create_symlink("../OUTSIDE.DAT", source.Host("T/out.lnk"));
  }
  // Picks the expected outcome: a host directory can hold links, a FAT image cannot.
  bool OnImage() const { return GetParam() == MediumKind::kFatImage; }
  void CopyT(bool move) {
    fileops::CopyMarked(MarkedPanel("S:\\", {"T"}), target->Dos("DEST"),
                        {.withSubdirectories = true, .withDescriptions = true, .move = move});
  }
  // The link the copy made, or "" when there is none.
  std::string LinkText(const std::string& dos) {
    std::string host = dos::HostPath(target->Dos(dos));
    // Looks at the link itself, so one whose target is gone still counts. The test comes first
    // because read_symlink throws on anything that is not a link.
    return !host.empty() && fs::is_symlink(host) ? fs::read_symlink(host).string() : "";
  }
  TempDrive source{'S'};
  std::unique_ptr<TestMedium> target;
  ScriptedScreen screen;
};

TEST_P(TreeLinks, CopyTakesLinksAsLinksWhereTheDriveHoldsThem) {
  // One answer for each of the two links, needed on the image alone; on a host directory they
  // remain unused.
  screen.Script({{"", {keys::kEnter}}, {"", {keys::kEnter}}});
  CopyT(false);
  EXPECT_TRUE(target->Has("DEST\\T\\SUB\\F.DAT"));
  if (OnImage()) {
    ASSERT_EQ(screen.Waits(), 2u);
    EXPECT_TRUE(screen.Shows(0, "OPREZ!!! Preskocena veza: S:\\T\\"));
    EXPECT_FALSE(dos::DirExists(target->Dos("DEST\\T\\SUB\\LOOP")));
    EXPECT_FALSE(target->Has("DEST\\T\\OUT.LNK"));
    EXPECT_TRUE(target->UnmappedImageClean()) << "fsck.fat finds faults in the image";
  } else {
    EXPECT_EQ(screen.Waits(), 0u);
    // The text is copied unchanged, so the copied link still leads to the source's T and not to
    // the new one.
    EXPECT_EQ(LinkText("DEST\\T\\SUB\\LOOP"), source.Host("T"));
    EXPECT_EQ(LinkText("DEST\\T\\OUT.LNK"), "../OUTSIDE.DAT");
  }
  EXPECT_TRUE(fs::is_symlink(source.Host("T/SUB/loop")));
}

TEST_P(TreeLinks, MoveTakesLinksAlongOrLeavesThemWithTheirDirectory) {
  screen.Script({{"", {keys::kEnter}},
                 {"", {keys::kEnter}},
                 {"", {keys::kEnter}},
                 {"", {keys::kEnter}},
                 {"", {keys::kEnter}}});
  CopyT(true);
  EXPECT_TRUE(target->Has("DEST\\T\\SUB\\F.DAT"));
  // A link that cannot go along must not hold back the ordinary file beside it.
  EXPECT_FALSE(fs::exists(source.Host("T/SUB/F.DAT")));
  EXPECT_TRUE(fs::exists(source.Host("OUTSIDE.DAT")));
  if (OnImage()) {
    // The links stay where they were, and so do the directories that hold them.
    EXPECT_TRUE(fs::is_symlink(source.Host("T/SUB/loop")));
    EXPECT_TRUE(fs::is_symlink(source.Host("T/out.lnk")));
    EXPECT_TRUE(screen.Shows(0, "OPREZ!!! Preskocena veza: "));
    EXPECT_TRUE(target->UnmappedImageClean()) << "fsck.fat finds faults in the image";
  } else {
    EXPECT_EQ(screen.Waits(), 0u);
    // By now the source's T is gone, so this link leads nowhere; its text is what has to survive
    // the move.
    EXPECT_EQ(LinkText("DEST\\T\\SUB\\LOOP"), source.Host("T"));
    EXPECT_EQ(LinkText("DEST\\T\\OUT.LNK"), "../OUTSIDE.DAT");
    EXPECT_FALSE(fs::exists(source.Host("T")));
  }
}

INSTANTIATE_TEST_SUITE_P(Media, TreeLinks,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kFatImage),
                         testing_support::MediumCaseName());

// A marked link on the same drive moves by a rename of the link itself.
TEST(MarkedLink, MovedOnOneDriveByRenamingTheLink) {
  TestMedium disk(MediumKind::kHostDir, 'A', "", 1, 2);
  ASSERT_EQ(dos::MkDir(disk.Dos("DEST")), dos::kOk);
  disk.Put("FILE.DAT", "data");
  std::string root = dos::HostPath(disk.Dos());
  // A relative text, which from inside DEST would no longer reach the file. It must stay as it is,
  // since the link is renamed and not made anew.
  fs::create_symlink("FILE.DAT", root + "/LINK.DAT");
  ScriptedScreen screen;
  fileops::CopyMarked(MarkedPanel("A:\\", {"LINK.DAT"}), "A:\\DEST",
                      {.withSubdirectories = true, .withDescriptions = true, .move = true});
  EXPECT_EQ(screen.Waits(), 0u);
  EXPECT_FALSE(fs::is_symlink(root + "/LINK.DAT"));
  ASSERT_TRUE(fs::is_symlink(dos::HostPath("A:\\DEST\\LINK.DAT")));
  EXPECT_EQ(fs::read_symlink(dos::HostPath("A:\\DEST\\LINK.DAT")).string(), "FILE.DAT");
  // The file behind the link stays in the root with its 4 bytes; a move that followed the link
  // would have taken it.
  EXPECT_EQ(fs::file_size(root + "/FILE.DAT"), 4u);
}

TEST(CopyMarkedOntoItself, ThroughASecondDriveLetterIsRefused) {
  TestMedium disk(MediumKind::kHostDir, 'A', "", 1, 2);
  disk.Put("A.TXT", "keep");
  dos::DriveMapping same;
  // Both letters now stand for one host directory, so A:\A.TXT and B:\A.TXT are the same file
  // although their DOS paths differ. Comparing the paths as text would let the copy through.
  same.hostRoot = dos::HostPath(disk.Dos());
  dos::MapDrive('B', same);
  panel::DirectoryPanel p = MarkedPanel("A:\\", {"A.TXT"});
  ScriptedScreen screen;
  screen.Script({{"", {keys::kEnter}}});
  fileops::CopyMarked(p, "B:\\", {.withSubdirectories = true, .withDescriptions = true});
  EXPECT_TRUE(screen.Shows(0, "GRESKA!!! Ne mozes kopirati datoteku samu u sebe!!!"));
  // Mapped by hand, so it has to be unmapped by hand, or B: would stay mapped for later tests in
  // this process. The check above is an EXPECT, which does not return early and skip this.
  dos::UnmapDrive('B');
  uint32_t size = 0;
  EXPECT_EQ(dos::GetSize(disk.Dos("A.TXT"), size), dos::kOk);
  // The 4 bytes of "keep": opening the file as its own target would have emptied it before it was
  // read.
  EXPECT_EQ(size, 4u);
}

}  // namespace
