/*
 * Enters marked files, directory trees and members of archives as programs by feeding the entry
 * commands scripted keys, then decodes the .CSP file to see what was stored. EntryFixture gives
 * the catalogue, the scripted screen and the helpers, and the fixtures built on it choose the
 * medium: a host directory or FAT image, plain host files, images whose directories loop, or a CD
 * that is replaced. A typical test catalogues the disk, marks panel lines, sets the script, runs a
 * command and compares the records and the screens seen at its waits. The script has to be set
 * before the command runs, and the configuration and current category are shared by the whole
 * process, so the fixtures set them anew for each test.
 */
#include "entry/program_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "archive_readers/archive.h"
#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry/disk_entry.h"
#include "entry_forms/program_form.h"
#include "platform/core/bytes.h"
#include "platform/dos/aliases.h"
#include "platform/dos/dos.h"
#include "support/catalogue_dir.h"
#include "support/file_bytes.h"
#include "support/host_tools.h"
#include "support/iso_bytes.h"
#include "support/looped_fat.h"
#include "support/program_file.h"
#include "support/swap_medium.h"
#include "support/temp_drive.h"
#include "support/test_medium.h"
#include "support/wait_script.h"
#include "text/text.h"

namespace {

using records::ProgramRecord;
using testing_support::MediumKind;
using testing_support::ScriptedScreen;
using testing_support::Step;
using testing_support::TempDrive;
using testing_support::TestMedium;

// A step is the text typed at one wait and then the keys pressed; the letter D alone answers the
// question, without Enter.
const Step kYes{"D", {}};
const Step kEsc{"", {keys::kEsc}};
const Step kEnter{"", {keys::kEnter}};
const Step kToStore{"", {keys::kEnd, keys::kEnter}};
// The seconds, 6 and 10, are even because DOS file times count in steps of two; an odd second
// would not come back from a FAT image unchanged.
const uint32_t kOld = dos::PackStamp(2001, 2, 3, 4, 5, 6);
const uint32_t kNew = dos::PackStamp(2031, 5, 6, 7, 8, 10);  // newer than any directory made

// What every entry test needs: a catalogue, the screen, and the files of drive A: read into
// a panel with some marked.
template <class Base>
class EntryFixture : public Base {
 protected:
  void Configure() {
    config::Config().IME = 1;
    config::Config().ZAVI = 1;
    config::Config().LABEL = config::CodeOf(config::LabelChoice::kNever);
    config::Config().LABELA = config::CodeOf(config::LabelChoice::kAlways);
    // Reset because a chosen category stays current after its entry, and one left by an earlier
    // test would be stored in this test's records.
    category_tree::CurrentCategory() = 0;
    category_tree::EnsureCategoryFile();
  }
  // The disk in A: into the catalogue, as disk 1.
  void CatalogueTheDisk() {
    // Fills disk, which the tests hand to the entry commands afterwards. Index 1 is required
    // because Expected puts 1 in firstDisk.
    screen.Script({kToStore});
    entry::DiskEntryCommand('A', disk);
    ASSERT_EQ(disk.index, 1);
  }
  // Reads the root of A: afresh and marks by overwriting the first character of each line whose
  // name matches. A name with no line marks nothing, and an empty list gives a panel without
  // marks.
  panel::DirectoryPanel Marked(const std::vector<std::string>& names) {
    panel::DirectoryPanel panel;
    panel.panelDirectory = "A:\\";
    panel::ReadDirectory(panel);
    for (const std::string& name : names) {
      for (panel::PanelLine& line : panel.lines) {
        if (panel::EntryName(line) == name) line[0] = panel::kMarkChar;
      }
    }
    return panel;
  }
  std::vector<ProgramRecord> Stored() const {
    // Decodes the file itself and does not ask the store. A .CSP that was never written counts as
    // no programs, so tests can check for an empty result either way.
    std::optional<testcat::Bytes> csp = catalogue.Read(".CSP");
    return csp ? testcat::ProgramsIn(*csp) : std::vector<ProgramRecord>{};
  }
  // The form's window row r (interior from column 10, row 5) at wait n.
  std::string FormRow(size_t n, int r) const { return screen.Row(n, 4 + r).substr(9, 60); }
  ProgramRecord Expected(std::string name, std::string file, std::string ext, int32_t number,
                         uint32_t stamp, int32_t length, std::string description = "") const {
    // Fields not set below keep the defaults of ProgramRecord.
    ProgramRecord p;
    p.name = std::move(name);
    p.fileName = std::move(file);
    p.extension = std::move(ext);
    p.firstDisk = 1;
    p.description = std::move(description);
    p.stamp = stamp;
    p.length = length;
    p.number = number;
    return p;
  }

  testcat::CatalogueDir catalogue;
  ScriptedScreen screen;
  records::DiskRecord disk;
};

// Files placed through DOS on a host directory and on a FAT image.
class ProgramEntry : public EntryFixture<testing_support::MediaTest> {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // A skip in the base's SetUp returns from that function only, so it has to be asked about here
    // before a medium is made.
    if (IsSkipped()) return;
    Configure();
    drive = std::make_unique<TestMedium>(GetParam(), 'A', "PROGS", 0x1234u, 2);
    // Made in the order a host directory lists them, as a FAT directory keeps its own.
    ASSERT_EQ(dos::MkDir("A:\\SUB"), dos::kOk);
    Put("GAME.ZIP", std::string(2500, 'g'), kNew);
    Put("README", std::string(1000, 'r'), kOld);
    Put("TOOL.ARJ", std::string(70, 't'), kOld);
    // Only GAME.ZIP has a description, so README and TOOL.ARJ show what each naming code does
    // without one.
    drive->Put("DESCRIPT.ION", "GAME.ZIP Igra za djecu\r\n");
    // Last, so that the disk is recorded with these files already on it.
    CatalogueTheDisk();
  }
  // The stamp is set after the bytes are written, since writing would give the file the current
  // time.
  void Put(const std::string& name, const std::string& bytes, uint32_t stamp) {
    drive->Put(name, bytes);
    ASSERT_EQ(dos::SetStamp(drive->Dos(name), stamp), dos::kOk);
  }
  std::unique_ptr<TestMedium> drive;
};

// Runs each ProgramEntry test twice, once on a host directory and once on a FAT image; both must
// store the same records.
INSTANTIATE_TEST_SUITE_P(Media, ProgramEntry,
                         testing::Values(MediumKind::kHostDir, MediumKind::kFatImage),
                         testing_support::MediumCaseName());

// Links, pipes and archivers, which need the host's own files.
class HostEntry : public EntryFixture<testing::Test> {
 protected:
  void SetUp() override {
    Configure();
    // The disk is catalogued while the drive holds none of a test's files; each test adds its own
    // afterwards.
    CatalogueTheDisk();
  }
  TempDrive drive{'A', dos::DriveMapping{{}, "PROGS", 0x1234u, 2}};
};

// As the cases show, code 1 takes the file name with its extension, 2 the description even when it
// is empty, 3 the description or else the file name, and 4 leaves the name blank. A name is cut at
// 30 characters: a description of 35 keeps its first 30.
TEST(ProgramName, EachNamingCode) {
  struct Case {
    uint8_t ime;
    std::string file, ext, description, name;
  };
  for (const Case& c :
       {Case{1, "README", "", "Upute", "README"}, Case{1, "README", "TXT", "Upute", "README.TXT"},
        Case{2, "README", "TXT", "Upute", "Upute"}, Case{2, "README", "TXT", "", ""},
        Case{3, "README", "TXT", "Upute", "Upute"}, Case{3, "README", "", "", "README"},
        Case{4, "README", "TXT", "Upute", ""},
        Case{3, "X", "", std::string(35, 'd'), std::string(30, 'd')}}) {
    EXPECT_EQ(entry::ProgramNameFor(c.file, c.ext, c.description, c.ime), c.name)
        << int(c.ime) << " " << c.file << "." << c.ext;
  }
}

TEST_P(ProgramEntry, EachMarkedFileStoredWithoutTheFormForEveryNamingCode) {
  struct Case {
    uint8_t ime;
    std::string readme, game, tool;
  };
  for (const Case& c : {Case{1, "README", "GAME.ZIP", "TOOL.ARJ"}, Case{2, "", "Igra za djecu", ""},
                        Case{3, "README", "Igra za djecu", "TOOL.ARJ"}, Case{4, "", "", ""}}) {
    config::Config().IME = c.ime;
    // Without this the next code would meet the previous one's records: the screen for duplicates
    // would wait for a key, and numbering would go on from 4 instead of 1.
    catalogue.Remove(".CSP");
    screen.Script({kYes});
    entry::EnterEachMarked(Marked({"README", "GAME.ZIP", "TOOL.ARJ", "SUB"}), disk, nullptr);
    EXPECT_EQ(screen.Waits(), 1u) << "only the question, no form";
    // In panel order: the directory first (not entered), then the files by name.
    EXPECT_EQ(Stored(), (std::vector<ProgramRecord>{
                            Expected(c.game, "GAME", "ZIP", 1, kNew, 2500, "Igra za djecu"),
                            Expected(c.readme, "README", "", 2, kOld, 1000),
                            Expected(c.tool, "TOOL", "ARJ", 3, kOld, 70)}))
        << int(c.ime);
  }
}

// The disk's index file in its root is never a program, however it was marked (Gray+
// marks the hidden files the panel lists); a name that only looks like one is.
TEST_P(ProgramEntry, TheIndexFileIsNeverEnteredAsAProgram) {
  config::Config().ATRIBUTI = 0;  // the panel lists hidden files
  // Five digits, where the name of the index file has six, so this is an ordinary file of one
  // byte.
  Put("12345.CAT", "x", kOld);
  screen.Script({kYes});  // the disk's free space as it is now (or: it is catalogued)
  entry::DiskEntryCommand('A', disk);
  ASSERT_TRUE(drive->Has("000001.CAT"));
  screen.Script({kYes});
  entry::EnterEachMarked(Marked({"000001.CAT", "12345.CAT"}), disk, nullptr);
  EXPECT_EQ(Stored(),
            (std::vector<ProgramRecord>{Expected("12345.CAT", "12345", "CAT", 1, kOld, 1)}));
  catalogue.Remove(".CSP");
  screen.Script({kEnter});
  // Once the index file is left out nothing is marked, so the command ends with the same notice as
  // for an empty marking, and the Enter answers it.
  entry::EnterMarkedAsOne(Marked({"000001.CAT"}), disk);
  EXPECT_TRUE(screen.Shows(0, "Nisi oznacio niti jednu datoteku"));
  EXPECT_TRUE(Stored().empty());
}

TEST_P(ProgramEntry, BatchSeesItsOwnProgramsAsDuplicates) {
  // TOOL.ARJ stored already: its screen comes in the batch; Esc leaves it out, and a
  // second Ctrl+F9 finds the batch's own programs.
  records::InsertProgramRecord(Expected("STARI", "TOOL", "ARJ", 1, kOld, 5));
  screen.Script({kYes, kEsc});
  entry::EnterEachMarked(Marked({"README", "TOOL.ARJ"}), disk, nullptr);
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_EQ(screen.Row(1, 1),
            text::SpacePaddedRight(" GRESKA!!! Ovaj program je vec upisan od prije...", 80));
  EXPECT_EQ(screen.Row(1, 4), text::SpacePaddedRight(" IME         : STARI", 80));
  EXPECT_EQ(screen.Row(1, 5), text::SpacePaddedRight(" IME DATOTEKE: TOOL.ARJ", 80));
  EXPECT_EQ(screen.Row(1, 17), text::SpacePaddedRight(" IME FAJLA   : TOOL.ARJ", 80));
  // The marked file is 70 bytes long and the stored record says 5, so the lower half of the screen
  // describes the file being entered and the upper half, from row 4, the program found in the
  // catalogue.
  EXPECT_EQ(screen.Row(1, 18), text::SpacePaddedRight(" DUZINA      : 70", 80));
  EXPECT_EQ(screen.Row(1, 22), text::SpacePaddedRight(" PRVI DISK   : PROGS", 80));
  EXPECT_EQ(screen.Row(1, 25).substr(0, 74),
            "  ENTER-Upis      ESC-Izlaz bez snimanja      SPACE-Modificiranje programa");
  // STARI and README: Esc left out only the duplicate, not the rest of the batch.
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[1].fileName, "README");

  // Now both files are duplicates. Each Enter stores its file all the same, which brings the two
  // records to four.
  screen.Script({kYes, kEnter, kEnter});
  entry::EnterEachMarked(Marked({"README", "TOOL.ARJ"}), disk, nullptr);
  EXPECT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(1, " IME DATOTEKE: README "));
  EXPECT_EQ(Stored().size(), 4u);
}

TEST_P(ProgramEntry, FormEditsNameLengthAndDescriptionAndStores) {
  config::Config().ZAVI = 2;
  // Seven steps for seven waits: the question and six in the form. The length typed as 1.234.56 is
  // stored as 123456, so the dots are dropped wherever they stand.
  screen.Script({kYes,
                 {"", {keys::kEnter, keys::kUp}},
                 {"Citaj me", {keys::kEnter, keys::kDown, keys::kEnter}},
                 {"", {keys::kUp}},
                 {"1.234.56", {keys::kEnter, keys::kDown, keys::kEnter}},
                 {"Upute", {keys::kEnter}},
                 kToStore});
  entry::EnterEachMarked(Marked({"README"}), disk, nullptr);
  ASSERT_EQ(screen.Waits(), 7u);
  // Wait 1 is the form as it opens, before any edit: the length is README's own 1,000 and the name
  // comes from naming code 1.
  EXPECT_EQ(FormRow(1, 1).substr(0, 29), " Upis programa u katalog...  ");
  EXPECT_EQ(FormRow(1, 3), text::SpacePaddedRight(" Ime programa: README", 60));
  EXPECT_EQ(FormRow(1, 4), text::SpacePaddedRight(" Ime datoteke: README", 60));
  EXPECT_EQ(FormRow(1, 5), text::SpacePaddedRight(" Prva disketa: PROGS", 60));
  EXPECT_EQ(FormRow(1, 6), text::SpacePaddedRight(" Broj disketa: 1", 60));
  EXPECT_EQ(FormRow(1, 7), text::SpacePaddedRight(" Duzina      : 1,000", 60));
  EXPECT_EQ(FormRow(1, 9), text::SpacePaddedRight(" Vrsta       : <ROOT>", 60));
  EXPECT_EQ(FormRow(1, 10), text::SpacePaddedRight(" Datum       : " + text::StampText(kOld), 60));
  EXPECT_EQ(FormRow(1, 11),
            text::SpacePaddedRight(" Arhiva      : <datoteka nije arhivirana>", 60));
  EXPECT_EQ(FormRow(1, 13),
            text::SpacePaddedRight(std::string(17, ' ') + " ZAVI PROGRAMA U KATALOG ", 60));
  EXPECT_EQ(
      Stored(),
      (std::vector<ProgramRecord>{Expected("Citaj me", "README", "", 1, kOld, 123456, "Upute")}));
}

TEST_P(ProgramEntry, ComparisonScreenSpaceKeepsTheEditsEscStoresNothing) {
  config::Config().ZAVI = 2;
  // The same file name on the same disk is what brings up the comparison screen, although name and
  // length differ.
  records::InsertProgramRecord(Expected("STARI", "README", "", 1, kOld, 5));
  // Space goes back to the form with the typed name; Esc on the second screen leaves.
  screen.Script({kYes,
                 {"", {keys::kEnter, keys::kUp}},
                 {"Novo", {keys::kEnter}},
                 kToStore,
                 {" ", {}},
                 kToStore,
                 kEsc});
  entry::EnterEachMarked(Marked({"README"}), disk, nullptr);
  ASSERT_EQ(screen.Waits(), 7u);
  // Wait 4 is the comparison screen reached by storing, wait 5 the form that Space reopened; the
  // typed name has to appear in both.
  EXPECT_TRUE(screen.Shows(4, " IME         : Novo"));
  EXPECT_EQ(FormRow(5, 3), text::SpacePaddedRight(" Ime programa: Novo", 60));
  EXPECT_EQ(Stored().size(), 1u);

  // Enter stores all the same, added to its category's totals.
  screen.Script({kYes, kToStore, kEnter});
  entry::EnterEachMarked(Marked({"README"}), disk, nullptr);
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[1].number, 2);
  std::optional<testcat::Bytes> csv = catalogue.Read(".CSV");
  ASSERT_TRUE(csv);
  EXPECT_EQ((*csv)[3], 2);  // the root's program count, with the one stored first
  // The total length is kept low byte first: 5 for STARI and 1000 for README make 1005, that is 3
  // * 256 + 237, so byte 7 holds 237 and byte 8 holds 3.
  EXPECT_EQ((*csv)[7], 1005 & 0xFF);
  EXPECT_EQ((*csv)[8], 1005 >> 8);
}

TEST_P(ProgramEntry, ChosenCategoryCarriesToTheNextEntry) {
  config::Config().ZAVI = 2;
  // The new category gets number 1 under the root; the form shows its name in capitals.
  category_tree::AddCategory("igre", 0);
  // Item 4, into IGRE, Ctrl+Enter chooses it; stored. The next form starts in it.
  screen.Script({kYes,
                 {"", {keys::kDown, keys::kDown, keys::kDown, keys::kEnter}},
                 {"", {keys::kEnter, keys::kCtrlEnter}},
                 kToStore,
                 kYes,
                 kToStore});
  entry::EnterEachMarked(Marked({"GAME.ZIP"}), disk, nullptr);
  entry::EnterEachMarked(Marked({"TOOL.ARJ"}), disk, nullptr);
  ASSERT_EQ(screen.Waits(), 6u);
  // The first entry took waits 0 to 3 and the second question wait 4, so wait 5 is the form for
  // TOOL.ARJ, which opens in IGRE without a key pressed.
  EXPECT_EQ(FormRow(5, 9), text::SpacePaddedRight(" Vrsta       : IGRE", 60));
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[0].category, 1);
  EXPECT_EQ(Stored()[1].category, 1);
  EXPECT_EQ(category_tree::CurrentCategory(), 1);
}

TEST_P(ProgramEntry, MembersOfAnArchiveTakeTheListedDateAndLength) {
  // Inside an archive's level nothing is opened: the line's length and its date and hour.
  panel::DirectoryPanel panel;
  panel.panelDirectory = "A:\\";
  panel.archiveKind = panel::ArchiveKind::kZip;
  panel.archiveName = "GAME.ZIP";
  panel.lines = {panel::DirectoryLine("..", 0),
                 panel::FileLine("SETUP.EXE", dos::kArchive, 4321, kNew),
                 panel::FileLine("NOTES", dos::kArchive, 12, kOld)};
  // The parent line is marked as well; the two records expected below show that it is passed over.
  for (panel::PanelLine& line : panel.lines) line[0] = panel::kMarkChar;
  screen.Script({kYes});
  entry::EnterEachMarked(panel, disk, nullptr);
  // A panel line gives the hour but not the minutes, and no listing is passed here, so 7:08:10 is
  // stored as 7:00:00. The numbers follow the order of the lines, not the names.
  EXPECT_EQ(Stored(),
            (std::vector<ProgramRecord>{
                Expected("SETUP.EXE", "SETUP", "EXE", 1, dos::PackStamp(2031, 5, 6, 7, 0, 0), 4321),
                Expected("NOTES", "NOTES", "", 2, dos::PackStamp(2001, 2, 3, 4, 0, 0), 12)}));
}

// A RAR 1.4 archive of stored members (name, bytes, stamp), as that version wrote it.
std::string Rar14(const std::vector<std::tuple<std::string, std::string, uint32_t>>& members) {
  std::string out = "RE~^";
  // The length is given because the bytes contain zeros; built from the bare literal, the string
  // would end after the first byte.
  out += std::string("\x07\x00\x00", 3);  // main header of 7 bytes, no flags
  for (const auto& [name, bytes, stamp] : members) {
    // The fixed part of a member's header is 21 bytes. It starts as zeros, and the fields not
    // written below stay zero.
    std::string h(21, '\0');
    auto* p = reinterpret_cast<uint8_t*>(h.data());
    // Packed and unpacked size are equal because the members are stored without compression.
    core::PutU32(p + 0, static_cast<uint32_t>(bytes.size()));
    core::PutU32(p + 4, static_cast<uint32_t>(bytes.size()));
    // The header size counts the name too: INNER.TXT gives 21 + 9 = 30, and the member's bytes
    // begin right after that.
    core::PutU16(p + 10, static_cast<uint16_t>(21 + name.size()));
    core::PutU32(p + 12, stamp);
    // One byte holds the length of the name, so a name passed in can have at most 255 characters.
    p[19] = static_cast<uint8_t>(name.size());
    out += h + name + bytes;
  }
  return out;
}

// Inside an archive a member's name, length and date are the listing's own: a long ZIP
// name shifts its line's columns, and RAR 1.4 lays its lines out its own way.
TEST_P(ProgramEntry, MembersTakeTheirFiguresFromTheListing) {
  const uint32_t stamp = dos::PackStamp(2021, 3, 4, 5, 6, 8);
  std::string rar = Rar14({{"INNER.TXT", std::string(1234, 'i'), stamp},
                           {"SUB\\DEEP.DOC", std::string(77, 'd'), kOld}});
  struct Case {
    std::string bytes;
    panel::ArchiveKind kind;
    std::vector<ProgramRecord> expected;
  };
  // The archive holds INNER.TXT first, but the listing is sorted, so DEEP.DOC gets number 1; its
  // SUB directory does not appear in the record.
  std::vector<Case> cases = {{rar,
                              panel::ArchiveKind::kRar,
                              {Expected("DEEP.DOC", "DEEP", "DOC", 1, kOld, 77),  // listed by name
                               Expected("INNER.TXT", "INNER", "TXT", 2, stamp, 1234)}}};
  // Without zip the test still runs, with the RAR case alone.
  if (testing_support::HaveTool("zip")) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("entry-zip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // touch gives the file the very time in stamp, and -X keeps zip from adding its extra time
    // fields, so the DOS time is what the archive has to offer. The text is 12 bytes long, the
    // length expected below.
    testing_support::Run("cd " + dir.string() +
                         " && printf 'twelve bytes' > longmembername.text"
                         " && touch -d '2021-03-04 05:06:08' longmembername.text"
                         " && zip -q -X t.zip longmembername.text");
    // The 8.3 name is asked of the same function that makes such names for DOS, not written out
    // here, and then split at its dot for the two fields of the record.
    const std::string alias = dos::DosNamesFor({"longmembername.text"}).front();
    const size_t dot = alias.find('.');
    cases.push_back({testing_support::FileBytes(dir / "t.zip"),
                     panel::ArchiveKind::kZip,
                     {Expected(alias, alias.substr(0, dot), alias.substr(dot + 1), 1, stamp, 12)}});
    std::filesystem::remove_all(dir);
  }
  for (const Case& c : cases) {
    archive_readers::MemoryBytes source(c.bytes);
    // The listing has to outlive the call below, which gets a pointer to it. With it the stamps
    // are stored to the second, where the test with panel lines alone gets whole hours.
    const archive_readers::Listing level = archive_readers::ListArchive(source, c.kind, "");
    panel::DirectoryPanel panel;
    panel.panelDirectory = "A:\\";
    panel.archiveKind = c.kind;
    panel.archiveName = "T.ARC";
    panel.lines = level.lines;
    for (panel::PanelLine& line : panel.lines) {
      // Anything past column 80 is lost in marking, so a line pushed wide by a long name cannot be
      // relied on for its length and date.
      if (!panel::IsParentLine(line)) line = line.substr(0, 80) + "1";  // marked, as Ins does
      line[0] = panel::kMarkChar;
    }
    screen.Script({kYes});
    entry::EnterEachMarked(panel, disk, nullptr, &level);
    EXPECT_EQ(Stored(), c.expected) << static_cast<int>(c.kind);
    // The next archive's expected records are numbered from 1 again.
    catalogue.Remove(".CSP");
  }
}

TEST_F(HostEntry, AnArchiveOnSeveralVolumesGoesToTheSetEntry) {
  if (!testing_support::HaveTool("arj")) GTEST_SKIP() << "arj is not installed";
  std::string data;
  // Random bytes hardly compress, so 120000 of them cannot fit in one 50K volume and arj has to go
  // on to SET.A01. The seed is fixed, so the data is the same in each run.
  std::mt19937 rng(3);
  for (int i = 0; i < 120000; ++i) data += static_cast<char>(rng());
  drive.File("DATA.BIN", data);
  drive.File("TOOL.ARJ", "no archive");
  testing_support::Run("cd '" + drive.Host() +
                       "' && arj a -v50K -y SET.ARJ DATA.BIN >/dev/null 2>&1");
  ASSERT_TRUE(dos::FileExists("A:\\SET.A01"));
  std::vector<std::string> handed;
  entry::VolumeSetEntry set = [&handed](const std::string& name, const std::string& extension,
                                        const std::string& directory,
                                        const std::string& description) {
    handed.push_back(name + "|" + extension + "|" + directory + "|" + description);
  };
  // The first volume goes to the set; a one-volume archive and the volumes after the first
  // are files like any other.
  screen.Script({kYes});
  entry::EnterEachMarked(Marked({"SET.ARJ", "TOOL.ARJ"}), disk, set);
  // The last part is empty because this drive has no DESCRIPT.ION. The set entry only notes what
  // it is handed, so SET leaves no record and TOOL is the one program stored.
  EXPECT_EQ(handed, std::vector<std::string>{"SET|ARJ|A:\\|"});
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].fileName, "TOOL");

  // Without a set entry, the first volume is entered as a file.
  screen.Script({kYes});
  entry::EnterEachMarked(Marked({"SET.ARJ"}), disk, nullptr);
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[1].fileName, "SET");
}

TEST_P(ProgramEntry, MarkedAsOneSumsTheLengthsAndTakesTheNewestDate) {
  screen.Script({});
  // 1000 and 2500 bytes make 3500, and of the two stamps the later, that of GAME.ZIP, is kept.
  entry::EnterMarkedAsOne(Marked({"README", "GAME.ZIP"}), disk);
  EXPECT_EQ(Stored(), (std::vector<ProgramRecord>{
                          Expected("GAME.ZIP", "GAME", "ZIP", 1, kNew, 3500, "Igra za djecu")}));
  screen.Script({kEnter});
  entry::EnterMarkedAsOne(Marked({}), disk);
  EXPECT_TRUE(screen.Shows(0, "Nisi oznacio niti jednu datoteku"));
}

TEST_P(ProgramEntry, UncataloguedDiskDeclinedStoresNothing) {
  TempDrive other{'B', dos::DriveMapping{{}, "NOVI", 0x99u, 2}};
  other.File("X.TXT", "x");
  // Filled by hand because Marked reads drive A: only, and this test needs B:, which is not in the
  // catalogue.
  panel::DirectoryPanel panel;
  panel.panelDirectory = "B:\\";
  panel::ReadDirectory(panel);
  for (panel::PanelLine& line : panel.lines) line[0] = panel::kMarkChar;
  // The question is answered yes, Esc leaves the form for the new disk, and Enter answers the
  // notice that the disk was not entered; without a disk no program may be stored.
  screen.Script({kYes, kEsc, {"", {keys::kEnter}}});
  entry::EnterEachMarked(panel, disk, nullptr);
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(2, "Disk nije upisan u katalog!!!"));
  EXPECT_TRUE(Stored().empty());
}

TEST_F(HostEntry, TreeTotalsPassOverLinksPipesAndLoops) {
  namespace fs = std::filesystem;
  // Five levels whose path is longer than 120 characters, a link back up, a pipe.
  std::string deep = "TREE";
  for (const char* level :
       {"AAAAAAAA.AAA", "BBBBBBBB.BBB", "CCCCCCCC.CCC", "DDDDDDDD.DDD", "EEEEEEEE.EEE",
        "FFFFFFFF.FFF", "GGGGGGGG.GGG", "HHHHHHHH.HHH", "IIIIIIII.III", "JJJJJJJJ.JJJ"}) {
    deep += std::string("\\") + level;
    drive.Dir(deep);
  }
  // TREE and ten levels of 13 characters, backslash included, are 134, and with the drive 137,
  // past the 120 the test needs.
  ASSERT_GT(("A:\\" + deep).size(), 120u);
  drive.File("TREE\\ONE.TXT", std::string(1000, '1'));
  drive.File(deep + "\\TWO.TXT", std::string(2000, '2'));
  drive.Stamp(deep + "\\TWO.TXT", kNew);
  drive.Stamp("TREE\\ONE.TXT", kOld);
  // The link leads to the directory that holds TREE, so a walk that followed it would come back
  // into TREE again and again.
  fs::create_directory_symlink("..", drive.Host("TREE/LOOP"));
  fs::create_symlink("ONE.TXT", drive.Host("TREE/ALSO.TXT"));
  // Opening a pipe that nobody writes to would block, so the walk must get by without reading it.
  ASSERT_EQ(mkfifo(drive.Host("TREE/PIPE").c_str(), 0600), 0);
  uint32_t latest = 0;
  // 1000 + 2000. Had ALSO.TXT been followed to ONE.TXT, the sum would be 4000. The newest stamp
  // comes from TWO.TXT on the deepest level.
  EXPECT_EQ(entry::TreeTotals("A:\\TREE\\", latest), 3000);
  EXPECT_EQ(latest, kNew);

  screen.Script({});
  entry::EnterDirectoryTree("A:\\TREE\\");
  EXPECT_EQ(Stored(), (std::vector<ProgramRecord>{Expected("", "", "", 1, kNew, 3000)}));
}

// A tree deeper than any walk goes: the walk passes over what lies below its last level.
TEST_F(HostEntry, TreeTotalsStopAtTheDepthOfAWalk) {
  std::string deep = "TREE";
  drive.Dir(deep);
  // One directory more than a walk enters, each with a file of one byte. If the limit were 3,
  // there would be four directories and a sum of 3, so the total equals the limit.
  for (size_t level = 1; level <= dos::kMaxWalkDepth + 1; ++level) {
    deep += "\\D";
    drive.Dir(deep);
    drive.File(deep + "\\F.TXT", "f");
  }
  uint32_t latest = 0;
  std::vector<dos::PassedOver> passed;
  EXPECT_EQ(entry::TreeTotals("A:\\TREE\\", latest, &passed),
            static_cast<int64_t>(dos::kMaxWalkDepth));
  ASSERT_EQ(passed.size(), 1u);
  // Only the last directory made is reported, by its full path; those above it were entered and
  // summed.
  EXPECT_EQ(passed[0].path, "A:\\" + deep);
  EXPECT_EQ(passed[0].why, dos::Descent::kTooDeep);
}

// Directories that lead back up, as damaged or hostile media hold them: a FAT entry naming
// the directory that holds it, an ISO record naming the root. Each directory is summed
// once, and Alt+C says which one the walk passed over.
class LoopedImage : public EntryFixture<testing::Test> {
 protected:
  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "mlabel"}) {
      if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    // The disk is not catalogued here because there is none yet; a test that needs it does so once
    // its image is built.
    Configure();
  }
  TempDrive images{'Y'};
};

TEST_F(LoopedImage, FatDirectoryHoldingItself) {
  TestMedium fat(MediumKind::kFatImage, 'A', "PROGS", 0x1234u, 2);
  ASSERT_EQ(dos::MkDir("A:\\TREE"), dos::kOk);
  ASSERT_EQ(dos::MkDir("A:\\TREE\\SUB"), dos::kOk);
  fat.Put("TREE\\ONE.TXT", std::string(1000, '1'));
  CatalogueTheDisk();
  // The names are given as a FAT directory holds them, 11 characters padded with spaces. The loop
  // is made after the disk is catalogued, so the entry of the disk still sees a sound tree.
  testing_support::LoopFatDirectory(fat.Image(), "TREE       ", "SUB        ");
  uint32_t latest = 0;
  std::vector<dos::PassedOver> passed;
  // ONE.TXT counts once: SUB now leads back to TREE, which the walk has already been in.
  EXPECT_EQ(entry::TreeTotals("A:\\TREE\\", latest, &passed), 1000);
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0].path, "A:\\TREE\\SUB");
  EXPECT_EQ(passed[0].why, dos::Descent::kRepeated);

  screen.Script({kEnter});
  entry::EnterDirectoryTree("A:\\TREE\\");
  EXPECT_TRUE(screen.Shows(0, "OPREZ!!! Direktorij se ponavlja, preskocen: A:\\TREE\\SUB"));
  // The warning does not stop the entry: after Enter the program is stored with the length of what
  // was summed.
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].length, 1000);
}

TEST_F(LoopedImage, IsoDirectoryNamingTheRoot) {
  using testing_support::RecordBytes;
  constexpr uint32_t kData = 24, kBytes = 100 * 1024;
  // DATA.BIN takes 50 blocks of 2048 bytes from block 24 on, so the image has 74.
  testing_support::IsoBytes image(kData + kBytes / 2048);
  image.Put(
      testing_support::kIsoRootBlock, 0,
      testing_support::DotRecords(testing_support::kIsoRootBlock, testing_support::kIsoRootBlock) +
          RecordBytes("DATA.BIN;1", kData, kBytes) +
          RecordBytes("LOOP", testing_support::kIsoRootBlock, 2048, dos::iso::kFlagDirectory));
  image.Write(images.Host("LOOP.ISO"));
  dos::MapDrive('D', dos::DriveMapping{images.Host("LOOP.ISO"), {}, {}, 0});
  uint32_t latest = 0;
  std::vector<dos::PassedOver> passed;
  // The root counts as visited from the start of the walk, so LOOP is passed over and the 102400
  // bytes are not added a second time.
  EXPECT_EQ(entry::TreeTotals("D:\\", latest, &passed), kBytes);
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0].path, "D:\\LOOP");
  // The drive map is shared by the whole process and the image goes with this fixture, so the
  // mapping is taken back here.
  dos::UnmapDrive('D');
}

// The CD in D:, once listed, replaced by another: the listing, the label and what Ctrl+F9
// enters are the new CD's, the disk found by the checksum of its own volume descriptor.
class ChangedCd : public EntryFixture<testing::Test> {
 protected:
  void SetUp() override {
    if (!testing_support::HaveTool("xorriso")) GTEST_SKIP() << "xorriso is not installed";
    Configure();
  }
  // Makes an ISO image with one file of the given size and name as its volume label, and returns
  // the host path of the image.
  std::string Disc(const std::string& name, const std::string& file, size_t bytes) {
    images.Dir(name);
    images.File(name + "/" + file, std::string(bytes, 'x'));
    std::string iso = images.Host(name + ".ISO");
    testing_support::Shell("xorriso -as mkisofs -quiet -V " + name + " -o '" + iso + "' '" +
                           images.Host(name) + "' 2>/dev/null");
    return iso;
  }
  TempDrive images{'Y'};
};

TEST_F(ChangedCd, ListingLabelAndEntryAreTheNewCds) {
  std::string cd = Disc("OLD_CD", "OLD.ZIP", 100), other = Disc("NEW_CD", "NEW.ZIP", 300);
  std::string drive = images.Host("D.ISO");
  // A copy is mapped, so that the file behind D: can be replaced while the mapping and its path
  // stay as they are.
  testing_support::Shell("cp '" + cd + "' '" + drive + "'");
  dos::MapDrive('D', dos::DriveMapping{drive, {}, {}, 0});
  panel::DirectoryPanel looked;
  looked.panelDirectory = "D:\\";
  // The old CD has to be listed first: without that, the second listing could not show that
  // nothing of the old one is kept.
  panel::ReadDirectory(looked);
  ASSERT_EQ(looked.lines.size(), 1u);
  EXPECT_EQ(panel::EntryName(looked.lines[0]), "OLD.ZIP");

  testing_support::SwapMedium(drive, other, testing_support::SwapWay::kRenamedOver);
  panel::DirectoryPanel panel;
  panel.panelDirectory = "D:\\";
  panel::ReadDirectory(panel);
  ASSERT_EQ(panel.lines.size(), 1u);
  EXPECT_EQ(panel::EntryName(panel.lines[0]), "NEW.ZIP");
  std::string label;
  dos::GetVolumeLabel('D', label);
  EXPECT_EQ(label, "NEW_CD");
  panel.lines[0][0] = panel::kMarkChar;
  screen.Script({kYes, kToStore});  // the question, then the form of the new CD
  entry::EnterEachMarked(panel, disk, nullptr);
  dos::UnmapDrive('D');

  std::string bytes = testing_support::FileBytes(other);
  uint32_t checksum = 0;
  // Sector 16 of 2048 bytes holds the volume descriptor. The cast matters where char is signed: a
  // byte of 0xFF has to add 255, not take 1 away.
  for (size_t at = 16 * 2048; at < 17 * 2048; ++at) checksum += static_cast<uint8_t>(bytes[at]);
  std::vector<records::DiskRecord> disks = records::ReadDiskRecords();
  // One disk only, because the old CD was listed but never entered.
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_EQ(disks[0].serial, checksum);
  EXPECT_EQ(disks[0].totalBytes, static_cast<int32_t>(bytes.size()));
  ProgramRecord entered = Expected("NEW.ZIP", "NEW", "ZIP", 1, 0, 300);
  ASSERT_EQ(Stored().size(), 1u);
  // The file was made during the test, so its time is not known beforehand; it is copied from the
  // stored record, and the other fields are what the comparison checks.
  entered.stamp = Stored()[0].stamp;
  EXPECT_EQ(Stored()[0], entered);
}

}  // namespace
