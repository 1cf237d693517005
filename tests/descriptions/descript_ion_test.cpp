/*
 * Checks how DESCRIPT.ION is read, matched to file names, shown and rewritten. The reading tests
 * go from raw bytes through LineReader to single lines, then through BelongsTo and DescriptionText
 * to the text of one file. The writing tests put a file on a temporary drive, make one change and
 * compare all the bytes and often the attributes, since a rewrite normalizes line ends and leaves
 * the file hidden. The last tests break the medium or the directory and expect an error code with
 * the old contents kept.
 */
#include "descriptions/descript_ion.h"

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "support/case_names.h"
#include "support/faulty_place.h"
#include "support/overstated_fat.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"
#include "support/test_medium.h"

namespace {

using testing_support::TempDrive;

// ---- Reading -------------------------------------------------------------------------

std::vector<std::string> LinesOf(const TempDrive& drive, const std::string& bytes) {
  // Each call replaces the file of the call before, so one drive serves several inputs in a test.
  drive.File("DESCRIPT.ION", bytes);
  descriptions::LineReader reader;
  EXPECT_EQ(reader.Open(descriptions::FilePath(drive.Dos())), dos::kOk);
  std::vector<std::string> lines;
  for (std::string line; reader.Next(line);) lines.push_back(line);
  return lines;
}

TEST(DescriptionLines, EndsCarriageReturnsAndCtrlZ) {
  TempDrive drive;
  using Lines = std::vector<std::string>;
  // A line feed alone ends a line, and carriage returns are dropped wherever they stand: "E\r\rF"
  // reads as "EF".
  EXPECT_EQ(LinesOf(drive, "A.B x\r\nC.D y\nE\r\rF\r\n"), (Lines{"A.B x", "C.D y", "EF"}));
  // A last line without a line end still counts.
  EXPECT_EQ(LinesOf(drive, "A.B x\r\nlast"), (Lines{"A.B x", "last"}));
  // Ctrl-Z ends the file even with bytes behind it, and adds no empty line of its own. The literal
  // is split because the C of C.D would otherwise be read as a further hex digit of \x1A.
  EXPECT_EQ(LinesOf(drive,
                    "A.B x\r\n\x1A"
                    "C.D after the end\r\n"),
            (Lines{"A.B x"}));
  // Empty lines are reported, whereas an empty file has no line at all.
  EXPECT_EQ(LinesOf(drive, "\r\n\r\n"), (Lines{"", ""}));
  EXPECT_EQ(LinesOf(drive, ""), Lines{});
}

TEST(DescriptionLines, LongLinesAreCutAndReadPastTheBuffer) {
  TempDrive drive;
  std::string longLine(40000, 'x');  // longer than the 32,768-byte buffer
  // The long line starts at byte 7 and so runs across the buffer's end at 32,768. Its surplus must
  // be consumed as well as cut, or the rest would turn up as a line of its own before "C.D c".
  std::vector<std::string> lines = LinesOf(drive, "A.B a\r\n" + longLine + "\r\nC.D c\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], std::string(descriptions::kLineCapacity, 'x'));
  EXPECT_EQ(lines[2], "C.D c");
  // A line end split between two buffers, and Ctrl-Z in the second one.
  std::string first = "A.B " + std::string(32768 - 5, 'y') + "\r";
  // The first part is 4 + 32,763 + 1 = 32,768 bytes, so the carriage return is the last byte of
  // one buffer and the line feed the first of the next. The pair must still end just one line.
  lines = LinesOf(drive, first + "\ntail\x1A" + "gone\r\n");
  EXPECT_EQ(lines,
            (std::vector<std::string>{first.substr(0, descriptions::kLineCapacity), "tail"}));
}

TEST(DescriptionLines, MissingFileCannotBeOpened) {
  TempDrive drive;
  descriptions::LineReader reader;
  EXPECT_NE(reader.Open(descriptions::FilePath(drive.Dos())), dos::kOk);
  std::string line;
  // After a failed open Next gives false, so a reading loop simply ends.
  EXPECT_FALSE(reader.Next(line));
}

TEST(DescriptionFilePath, AddsTheBackslashOnce) {
  EXPECT_EQ(descriptions::FilePath("A:\\GAMES"), "A:\\GAMES\\descript.ion");
  EXPECT_EQ(descriptions::FilePath("A:\\"), "A:\\descript.ion");
  // An empty directory gets no backslash, which would point to the root instead of the current
  // directory.
  EXPECT_EQ(descriptions::FilePath(""), "descript.ion");
}

// ---- Matching ------------------------------------------------------------------------

struct MatchCase {
  const char* name;
  const char* line;
  const char* entry;
  bool belongs;
};

class DescriptionMatch : public testing::TestWithParam<MatchCase> {};

// The name may begin at the second character only if the first cannot belong to a name, such as a
// space or a quote. After it must come the end of the line, a space, a tab or a quote; the X in
// README.TXTX therefore rules the line out.
TEST_P(DescriptionMatch, NameAtTheFirstOrSecondCharacter) {
  EXPECT_EQ(descriptions::BelongsTo(GetParam().line, GetParam().entry), GetParam().belongs);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DescriptionMatch,
    testing::Values(MatchCase{"Exact", "README.TXT Uputstvo", "README.TXT", true},
                    MatchCase{"AnyCase", "readme.txt   Uputstvo", "ReadMe.Txt", true},
                    MatchCase{"SecondCharacter", " README.TXT x", "README.TXT", true},
                    MatchCase{"AfterAQuote", "\"README.TXT\" x", "README.TXT", true},
                    // Another file's line, never this one's: it would lose it on a rewrite.
                    MatchCase{"AfterANameCharacter", "XREADME.TXT x", "README.TXT", false},
                    MatchCase{"ThirdCharacter", "  README.TXT x", "README.TXT", false},
                    MatchCase{"NameOnly", "README.TXT", "README.TXT", true},
                    MatchCase{"Tab", "README.TXT\tx", "README.TXT", true},
                    MatchCase{"Quote", "README.TXT\"x", "README.TXT", true},
                    MatchCase{"LongerName", "README.TXTX foo", "README.TXT", false},
                    MatchCase{"ShorterLine", "README", "README.TXT", false},
                    MatchCase{"NoExtension", "README x", "README", true},
                    MatchCase{"EmptyLine", "", "README.TXT", false}),
    testing_support::NamedCase{});

TEST(DescriptionText, Utf8LinesShowAndCutByCharacters) {
  // The literals are split where a following letter would be read as part of the hex escape.
  std::string line =
      "A.TXT \xC4\x8C"
      "a\xC5\xA1"
      "a vode \xE2\x80\x93 opis \xC3\xBC"
      "nd \xC3\x9F";
  // The second argument is the length of the name, 5 for A.TXT. Letters CP437 lacks lose their
  // accent and the long dash becomes a hyphen, while \x81 and \xE1 are the CP437 codes of ü and ß.
  EXPECT_EQ(descriptions::DescriptionText(line, 5), "Casa vode - opis \x81nd \xE1");
  // Forty characters of two bytes each are forty characters.
  std::string wide;
  // A cut at 40 bytes would leave only 20 of these characters, so the limit has to be applied
  // after conversion.
  for (int i = 0; i < 50; ++i) wide += "\xC3\xA9";  // é, CP437 0x82
  EXPECT_EQ(descriptions::DescriptionText("A.TXT " + wide, 5), std::string(40, '\x82'));
  // Text that is no UTF-8 (a DOS program's CP437) stays byte for byte.
  EXPECT_EQ(descriptions::DescriptionText("A.TXT \x81"
                                          "ber \x9B",
                                          5),
            "\x81"
            "ber \x9B");
}

// A description DOS wrote in CP852 (DORVEX_CODEPAGE=852) shows readably; its bytes are
// what a copy takes along.
TEST(DescriptionText, Cp852LinesShowInCp437GlyphsAndKeepTheirBytes) {
  testing_support::ScopedEnv cp852("DORVEX_CODEPAGE", "852");
  // In CP852 \x9F is č and \xA6 is Ž. CP437 has neither and shows c and Z, while ü is \x81 in both
  // code pages and passes unchanged.
  std::string line =
      "IGRE.ZIP  \x9F"
      "arobnjak i \xA6"
      "aba \x81";
  EXPECT_EQ(descriptions::DescriptionText(line, 8), "carobnjak i Zaba \x81");
  EXPECT_EQ(descriptions::DescriptionBytes(line, 8),
            "\x9F"
            "arobnjak i \xA6"
            "aba \x81");
  std::string utf8 =
      "A.TXT \xC4\x8D"
      "a\xC5\xA1"
      "a";  // čaša
  // Valid UTF-8 is recognized even with the code page set to 852; taken as CP852, its bytes would
  // show as other characters.
  EXPECT_EQ(descriptions::DescriptionText(utf8, 5), "casa");
  EXPECT_EQ(descriptions::DescriptionBytes(utf8, 5),
            "\xC4\x8D"
            "a\xC5\xA1"
            "a");
  TempDrive drive;
  drive.File("DESCRIPT.ION", line + "\r\n" + utf8 + "\r\n");
  // LookupAll gives the stored bytes, fit for copying, whereas Lookup below gives the converted
  // text for display. The two agree only where conversion changes nothing.
  auto all = descriptions::LookupAll(descriptions::FilePath(drive.Dos()));
  EXPECT_EQ(all["IGRE.ZIP"],
            "\x9F"
            "arobnjak i \xA6"
            "aba \x81");
  EXPECT_EQ(all["A.TXT"],
            "\xC4\x8D"
            "a\xC5\xA1"
            "a");
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(drive.Dos()), "IGRE.ZIP"),
            "carobnjak i Zaba \x81");
}

TEST(DescriptionText, TwoAfterTheNameInAWindowThenForty) {
  // All the blanks after the name are skipped, not just one.
  EXPECT_EQ(descriptions::DescriptionText("A.B   opis", 3), "opis");
  EXPECT_EQ(descriptions::DescriptionText("A.B", 3), "");
  EXPECT_EQ(descriptions::DescriptionText("A.B ", 3), "");
  EXPECT_EQ(descriptions::DescriptionText("A.B " + std::string(50, 'd'), 3), std::string(40, 'd'));
  // The text starts at index 62, behind the name, one space and sixty more. A window of 60 ends
  // before it and gives nothing; the default window reaches it.
  std::string late = "A " + std::string(60, ' ') + "late";
  EXPECT_EQ(descriptions::DescriptionText(late, 1, 60), "");
  EXPECT_EQ(descriptions::DescriptionText(late, 1), "late");
}

TEST(DescriptionLookup, FirstLineOfTheNameAndNameWithPoint) {
  TempDrive drive;
  drive.File("DESCRIPT.ION", "OTHER x\r\nreadme.txt prva\r\nREADME.TXT druga\r\nREADME bez\r\n");
  std::string path = descriptions::FilePath(drive.Dos());
  // Two lines carry this name in different case; the first one wins.
  EXPECT_EQ(descriptions::Lookup(path, "README.TXT"), "prva");
  // A trailing point stands for a name without an extension, so this finds the line of README and
  // not that of README.TXT.
  EXPECT_EQ(descriptions::Lookup(path, "README."), "bez");
  EXPECT_EQ(descriptions::Lookup(path, "NONE.TXT"), "");
  // A missing directory looks the same as a missing description: an empty string, no error.
  EXPECT_EQ(descriptions::Lookup(descriptions::FilePath(drive.Dos("NODIR")), "README.TXT"), "");
}

// ---- Writing -------------------------------------------------------------------------

class DescriptionWrite : public testing::Test {
 protected:
  std::string Path() const { return descriptions::FilePath(drive_.Dos()); }
  std::string Bytes() const { return drive_.Read("descript.ion"); }
  uint8_t Attr() const {
    uint8_t attr = 0;
    EXPECT_EQ(dos::GetAttr(Path(), attr), dos::kOk);
    return attr;
  }
  // Only the description file is left in the directory: the replacement is gone.
  void ExpectNoLeftovers() const {
    dos::SearchRec rec;
    int found = 0;
    // Hidden entries must be asked for, because the description file is itself hidden after a
    // rewrite and would otherwise be missed. No entry at all is accepted too, for tests that end
    // without a file.
    for (int rc = dos::FindFirst(drive_.Dos("*.*"), dos::kHidden | dos::kArchive, rec);
         rc == dos::kOk; rc = dos::FindNext(rec)) {
      EXPECT_EQ(rec.name, "DESCRIPT.ION");
      ++found;
    }
    EXPECT_LE(found, 1);
  }
  TempDrive drive_;
};

TEST_F(DescriptionWrite, SetCreatesTheFileHidden) {
  ASSERT_EQ(descriptions::SetLine(Path(), "GAME.EXE", "Igra"), dos::kOk);
  EXPECT_EQ(Bytes(), "GAME.EXE Igra\r\n");
  // Compared as a whole value: hidden and nothing else, not even the archive bit.
  EXPECT_EQ(Attr(), dos::kHidden);
  ExpectNoLeftovers();
}

TEST_F(DescriptionWrite, SetReplacesEveryLineOfTheNameAndKeepsTheOthers) {
  drive_.File("DESCRIPT.ION", "game.exe staro\r\nTOOL.EXE alat\nGAME.EXE opet\r\nlast");
  ASSERT_EQ(descriptions::SetLine(Path(), "GAME.EXE", "Nova igra"), dos::kOk);
  // Both old lines go and the new one is put at the end, not in their place. The others keep their
  // order but are written with CR LF, including "last", which had no line end.
  EXPECT_EQ(Bytes(), "TOOL.EXE alat\r\nlast\r\nGAME.EXE Nova igra\r\n");
  EXPECT_EQ(Attr(), dos::kHidden);
  ExpectNoLeftovers();
}

TEST_F(DescriptionWrite, AppendKeepsThePresentLineOfTheName) {
  drive_.File("DESCRIPT.ION", "GAME.EXE prvi\r\n");
  // Nothing is replaced here, so a later look-up of the name still gives the older line, "prvi".
  ASSERT_EQ(descriptions::AppendLine(Path(), "GAME.EXE", "drugi"), dos::kOk);
  EXPECT_EQ(Bytes(), "GAME.EXE prvi\r\nGAME.EXE drugi\r\n");
}

TEST_F(DescriptionWrite, RemovingTheLastLineDeletesTheFile) {
  drive_.File("DESCRIPT.ION", "GAME.EXE igra\r\nTOOL.EXE alat\r\n");
  ASSERT_EQ(descriptions::RemoveLine(Path(), "TOOL.EXE"), dos::kOk);
  EXPECT_EQ(Bytes(), "GAME.EXE igra\r\n");
  // An empty text removes the line, again without regard to case. As no line is left, the file is
  // deleted rather than kept empty.
  ASSERT_EQ(descriptions::SetLine(Path(), "game.exe", ""), dos::kOk);
  EXPECT_FALSE(dos::FileExists(Path()));
  ExpectNoLeftovers();
  // Nothing to remove from a missing file, and nothing is created.
  EXPECT_EQ(descriptions::RemoveLine(Path(), "GAME.EXE"), dos::kOk);
  EXPECT_FALSE(dos::FileExists(Path()));
}

// B.TXT's removal keeps AB.TXT's line, whose name merely ends in B.TXT.
TEST_F(DescriptionWrite, RemovingANameKeepsTheLineOfALongerName) {
  // B.TXT does stand at the second character of the first line, but the A before it belongs to a
  // name, so the line is not a match.
  drive_.File("DESCRIPT.ION", "AB.TXT prvi\r\nB.TXT drugi\r\n");
  ASSERT_EQ(descriptions::RemoveLine(Path(), "B.TXT"), dos::kOk);
  EXPECT_EQ(Bytes(), "AB.TXT prvi\r\n");
  EXPECT_EQ(descriptions::Lookup(Path(), "B.TXT"), "");
}

TEST_F(DescriptionWrite, RenameGivesTheLinesToTheNewName) {
  drive_.File("DESCRIPT.ION", "OLD.TXT opis\r\nOLD.TXTX drugo\r\n old.txt  opet\r\n");
  ASSERT_EQ(descriptions::RenameLines(Path(), {{"OLD.TXT", "NEW.TXT"}}), dos::kOk);
  // Only the name is exchanged: the two spaces before "opet" stay, while the blank in front of
  // old.txt goes. OLD.TXTX is a longer name and is left alone.
  EXPECT_EQ(Bytes(), "NEW.TXT opis\r\nOLD.TXTX drugo\r\nNEW.TXT  opet\r\n");
  EXPECT_EQ(descriptions::Lookup(Path(), "NEW.TXT"), "opis");
}

// The first step of a rename: the new name's line stands beside the old one, and a line
// the new name had before goes.
TEST_F(DescriptionWrite, CopyKeepsTheOldLinesAndReplacesTheNewNames) {
  drive_.File("DESCRIPT.ION", "NEW.TXT staro\r\nOLD.TXT opis\r\nOTHER.TXT drugo\r\n");
  ASSERT_EQ(descriptions::CopyLines(Path(), {{"OLD.TXT", "NEW.TXT"}}), dos::kOk);
  // The copy comes directly after its source line, not at the end of the file, and "NEW.TXT staro"
  // is gone, so that name has a single description.
  EXPECT_EQ(Bytes(), "OLD.TXT opis\r\nNEW.TXT opis\r\nOTHER.TXT drugo\r\n");
}

// A change that changes no line writes nothing: the file keeps its bytes and attributes
// (a rewrite would end its lines with CR LF and make it hidden).
TEST_F(DescriptionWrite, ChangingNoLineWritesNothing) {
  // The bare line feed and the missing last line end are deliberate, since a rewrite would change
  // both.
  drive_.File("DESCRIPT.ION", "A.B x\nC.D y");
  // A rewrite succeeds on a read-only file too, so it would not give an error here; it would show
  // as hidden in place of read-only.
  ASSERT_EQ(dos::SetAttr(Path(), dos::kReadOnly), dos::kOk);
  EXPECT_EQ(descriptions::RemoveLine(Path(), "E.F"), dos::kOk);
  EXPECT_EQ(descriptions::RenameLines(Path(), {{"E.F", "G.H"}}), dos::kOk);
  EXPECT_EQ(descriptions::CopyLines(Path(), {{"E.F", "G.H"}}), dos::kOk);
  EXPECT_EQ(Bytes(), "A.B x\nC.D y");
  EXPECT_EQ(Attr(), dos::kReadOnly);
}

// What a killed program left while it rewrote the file goes at the next change.
TEST_F(DescriptionWrite, StrayReplacementsGoAtTheNextChange) {
  // This name has the form of a replacement file, eight hex digits and $$$. KEEP.$$$ shares only
  // the extension and must survive.
  drive_.File("0A1B2C3D.$$$", "half");
  drive_.File("KEEP.$$$", "not a replacement");
  ASSERT_EQ(descriptions::SetLine(Path(), "A.B", "x"), dos::kOk);
  EXPECT_FALSE(dos::FileExists(drive_.Dos("0A1B2C3D.$$$")));
  EXPECT_TRUE(dos::FileExists(drive_.Dos("KEEP.$$$")));
}

TEST_F(DescriptionWrite, ManyNamesInOneRewriteMatchWithoutRegardToCase) {
  drive_.File("DESCRIPT.ION", "a.txt staro\r\nKEEP.ME ostaje\r\nB.TXT staro\r\nC.TX ostaje\r\n");
  ASSERT_EQ(
      descriptions::SetLines(Path(), {{"A.TXT", "novi a"}, {"B.TXT", ""}, {"C.TXT", "novi c"}}),
      dos::kOk);
  // Lines removed and replaced drop out, the rest keep their order, and new lines follow in the
  // order given. C.TX is not C.TXT, so it stays and C.TXT is simply added; B.TXT has an empty text
  // and gets no new line.
  EXPECT_EQ(Bytes(), "KEEP.ME ostaje\r\nC.TX ostaje\r\nA.TXT novi a\r\nC.TXT novi c\r\n");
  EXPECT_EQ(Attr(), dos::kHidden);
  ExpectNoLeftovers();
}

TEST_F(DescriptionWrite, AllDescriptionsAreWhatEachLookUpGives) {
  drive_.File("DESCRIPT.ION", "a.txt Prvi\r\nA.TXT drugi\r\n\"B C.TXT\" navodnici\r\nD.TXT\r\n");
  auto all = descriptions::LookupAll(Path());
  // A name ends at the first space even after an opening quote, so "B C.TXT" is found under B.
  // D.TXT has a line but no text.
  for (const char* name : {"A.TXT", "B", "D.TXT", "NONE.TXT"}) {
    auto it = all.find(name);
    // A name absent from the map counts as an empty description, which is what Lookup gives for
    // it.
    EXPECT_EQ(it == all.end() ? "" : it->second, descriptions::Lookup(Path(), name)) << name;
  }
  EXPECT_EQ(all.at("A.TXT"), "Prvi");
}

TEST_F(DescriptionWrite, LongLinesOfOtherFilesAreWrittenBackCut) {
  // 8 + 300 characters, longer than the reader keeps of a line.
  std::string longLine = "BIG.DAT " + std::string(300, 'b');
  drive_.File("DESCRIPT.ION", longLine + "\r\n");
  ASSERT_EQ(descriptions::SetLine(Path(), "A.B", "x"), dos::kOk);
  // The rewrite passes through the same reader, so a change for A.B also shortens the line of
  // BIG.DAT for good.
  EXPECT_EQ(Bytes(), longLine.substr(0, descriptions::kLineCapacity) + "\r\nA.B x\r\n");
}

TEST_F(DescriptionWrite, MissingDirectoryIsAnErrorAndWritesNothing) {
  std::string path = descriptions::FilePath(drive_.Dos("NODIR"));
  EXPECT_NE(descriptions::SetLine(path, "A.B", "x"), dos::kOk);
  // Writing a description does not create the directory it belongs in.
  EXPECT_FALSE(dos::DirExists(drive_.Dos("NODIR")));
  ExpectNoLeftovers();
}

TEST_F(DescriptionWrite, ReadOnlyFileIsRewrittenToo) {
  drive_.File("DESCRIPT.ION", "A.B stari\r\n");
  ASSERT_EQ(dos::SetAttr(Path(), dos::kReadOnly | dos::kHidden), dos::kOk);
  ASSERT_EQ(descriptions::SetLine(Path(), "A.B", "novi"), dos::kOk);
  EXPECT_EQ(Bytes(), "A.B novi\r\n");
  // The read-only bit does not carry over to the new file.
  EXPECT_EQ(Attr(), dos::kHidden);
}

// A description file an image holds damaged, that cannot be read whole, is not rewritten
// from the part read: the change gives the read fault and the file stays.
TEST(DescriptionWriteDamaged, ReadFaultLeavesTheFile) {
  using testing_support::MediumKind;
  if (const char* tool = testing_support::MissingTool(MediumKind::kFatImage)) {
    GTEST_SKIP() << tool << " is not installed";
  }
  testing_support::TestMedium disk(MediumKind::kFatImage, 'A', "", 1, 2);
  disk.Put("DESCRIPT.ION", "A.B stari\r\nC.D ostaje\r\n");
  // The two lines take 11 + 12 = 23 bytes, but the directory entry now claims 100,000, so reading
  // fails after the real data. The name is given as FAT stores it, 8 + 3 characters without the
  // point.
  testing_support::OverstateFatFileSize('A', disk.Image(), "DESCRIPTION", 100000);
  const std::string path = descriptions::FilePath("A:\\");
  // Writing back what was read would turn a damaged file into a shortened one, so a read fault
  // must stop the change before anything is replaced.
  EXPECT_EQ(descriptions::SetLine(path, "A.B", "novi"), dos::kReadFailed);
  EXPECT_EQ(descriptions::RemoveLine(path, "C.D"), dos::kReadFailed);
  // Looking up is more lenient than writing: a line found before the fault is still given.
  EXPECT_EQ(descriptions::Lookup(path, "C.D"), "ostaje");  // what could be read
  uint32_t size = 0;
  EXPECT_EQ(dos::GetSize(path, size), dos::kOk);
  // The overstated size is still there, which shows that the entry was not replaced.
  EXPECT_EQ(size, 100000u);
}

// A change that cannot be stored gives the reason, and the file and its directory stay
// as they were: nothing half-written, nothing left beside them.
class DescriptionFault : public ::testing::TestWithParam<testing_support::PlaceFault> {};

TEST_P(DescriptionFault, GivesTheReasonAndLeavesTheFileAsItWas) {
  using testing_support::PlaceFault;
  testing_support::FaultyPlace place(GetParam(), 'F');
  if (!place.Skip().empty()) GTEST_SKIP() << place.Skip();
  const std::string lines = "A.B stari\r\nC.D ostaje\r\n";
  // With kMissing there is no directory to put the file in; for the other faults it must be
  // written before Break makes the place unusable.
  if (GetParam() != PlaceFault::kMissing) place.Drive().File("DIR\\DESCRIPT.ION", lines);
  // Taken before the fault, so that a replacement file left behind by a failed change would show
  // as an extra name.
  std::vector<std::string> names = place.Names();
  place.Break();
  // Indexed by the value of PlaceFault, so the order must follow that enumeration. The read-only
  // case depends on the user running the test: root gets write protection reported, others a
  // denied access.
  const int reasons[] = {dos::kPathNotFound,
                         geteuid() == 0 ? dos::kWriteProtected : dos::kAccessDenied, dos::kDiskFull,
                         dos::kDriveNotReady};
  const int reason = reasons[static_cast<int>(GetParam())];
  const std::string path = descriptions::FilePath(place.Dos());
  // All five kinds of change run on the same place, one after another, and each must give the same
  // reason. SetLines mixes an added and a removed name, so neither may be carried out alone.
  EXPECT_EQ(descriptions::SetLine(path, "A.B", "novi"), reason);
  EXPECT_EQ(descriptions::SetLines(path, {{"E.F", "novi"}, {"A.B", ""}}), reason);
  EXPECT_EQ(descriptions::RenameLines(path, {{"A.B", "E.F"}}), reason);
  EXPECT_EQ(descriptions::CopyLines(path, {{"A.B", "E.F"}}), reason);
  EXPECT_EQ(descriptions::RemoveLine(path, "A.B"), reason);
  // A removed place can no longer be listed, so no names are expected there; otherwise the listing
  // must be unchanged.
  EXPECT_EQ(place.Names(), GetParam() == PlaceFault::kRemoved ? std::vector<std::string>{} : names);
  // The contents are compared only for the two faults where the file exists and can still be read.
  if (GetParam() == PlaceFault::kReadOnly || GetParam() == PlaceFault::kFull) {
    EXPECT_EQ(place.Drive().Read(place.Dos("DESCRIPT.ION")), lines);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, DescriptionFault,
                         ::testing::ValuesIn(testing_support::kPlaceFaults),
                         testing_support::PlaceFaultCaseName());

}  // namespace
