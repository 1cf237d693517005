/*
 * Checks how a disk is entered into the catalogue and removed again, by running the real commands
 * on test media with scripted keys. A test queues its steps with screen.Script, calls a command,
 * then compares the screen kept at a given wait (counted from 0), the stored records, and the
 * label and index file on the medium. The script must be queued before the command, which takes
 * its keys from it. Several tests run more than one round on the same catalogue, so a later round
 * depends on the records and files the earlier ones left.
 */
#include "entry/disk_entry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <fstream>

#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry_forms/disk_form.h"
#include "platform/core/bytes.h"
#include "support/catalogue_dir.h"
#include "support/swap_medium.h"
#include "support/test_medium.h"
#include "support/wait_script.h"
#include "text/text.h"

namespace {

using records::DiskRecord;
using testing_support::MediumKind;
using testing_support::ScriptedScreen;
using testing_support::Step;
using testing_support::TestMedium;

// In decimal this is 11,259,375, which is how the form prints it. Stored() defaults to serial 5,
// so a record made without an explicit serial does not share this one.
constexpr uint32_t kSerial = 0x00ABCDEF;
// A step is text to type followed by keys to press, consumed at one wait of the program. The
// questions are answered with D for yes and N for no.
const Step kEnter{"", {keys::kEnter}};
const Step kEsc{"", {keys::kEsc}};
const Step kYes{"D", {}};
const Step kNo{"N", {}};
// End moves to the form's last row, the one that stores the disk, and Enter runs it, whatever row
// the cursor was on.
const Step kToStore{"", {keys::kEnd, keys::kEnter}};

// The default sizes and serial are made-up figures, not those of the medium in the drive. A record
// that still equals Stored(...) after a command was therefore left alone and not refreshed from
// the disk.
DiskRecord Stored(int32_t index, std::string name, uint32_t serial = 5, uint8_t medium = 2) {
  return {std::move(name), index, 1457664, 1000, medium, serial};
}

class DiskEntry : public testing_support::MediaTest {
 protected:
  // The base SetUp may skip the case, and a skip there only returns from the base. Without the
  // check below, this function would go on to build a medium regardless. The two options start as
  // "no label, index file always", and tests that need another choice set it before calling the
  // command.
  void SetUp() override {
    MediaTest::SetUp();
    if (IsSkipped()) return;
    disk = std::make_unique<TestMedium>(GetParam(), 'A', "NEW.DSK", kSerial, 2);
    config::Config().LABEL = config::CodeOf(config::LabelChoice::kNever);
    config::Config().LABELA = config::CodeOf(config::LabelChoice::kAlways);
  }
  std::string Label() const {
    std::string label;
    dos::GetVolumeLabel('A', label);
    return label;
  }
  // The form's window row r (interior from column 20, row 5) at wait n.
  std::string FormRow(size_t n, int r) const { return screen.Row(n, 4 + r).substr(19, 36); }

  // Members are destroyed in reverse order, so the medium goes before the screen and the catalogue
  // directory. The current record is kept between the rounds of one test.
  testcat::CatalogueDir catalogue;
  ScriptedScreen screen;
  std::unique_ptr<TestMedium> disk;
  DiskRecord current;
};

// With 1 and 3 taken, the lowest free index is 2, so the new record has to land between the two
// that exist. The form proposes the label NEW.DSK as the name NEWDSK, without the dot.
TEST_P(DiskEntry, NewDiskGetsTheLowestFreeIndexAndItsHiddenIndexFile) {
  records::InsertDiskRecord(Stored(1, "ONE"));
  records::InsertDiskRecord(Stored(3, "THREE"));
  screen.Script({kToStore});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(screen.Waits(), 1u);
  // Both figures are read after the entry but compared with what the form showed before it, so
  // writing the index file must not change the free space.
  int64_t total = dos::DiskSize('A'), free = dos::DiskFree('A');
  EXPECT_EQ(screen.Row(0, 5).substr(19, 36),
            std::string(" Upis diska u katalog...  ") + std::string(10, ' '));
  EXPECT_EQ(FormRow(0, 3), text::SpacePaddedRight(" Opis diska  : NEWDSK", 36));
  EXPECT_EQ(FormRow(0, 5),
            text::SpacePaddedRight(" Duzina      : " + text::GroupedNumberText(total) + " By", 36));
  EXPECT_EQ(FormRow(0, 6),
            text::SpacePaddedRight(" Slobodno    : " + text::GroupedNumberText(free) + " By", 36));
  EXPECT_EQ(FormRow(0, 9), text::SpacePaddedRight(" Serijski br.: 11,259,375", 36));
  EXPECT_EQ(FormRow(0, 10), text::SpacePaddedRight(" Indeks      : 2", 36));
  EXPECT_EQ(FormRow(0, 12), text::SpacePaddedRight("   TRAZENJE PREMA SERIJSKOM BROJU ", 36));
  EXPECT_EQ(FormRow(0, 14), text::SpacePaddedRight("        ZAVI DISKA U KATALOG ", 36));

  // Stored in index order, field by field as the bytes of ".CSD" give them.
  std::optional<testcat::Bytes> csd = catalogue.Read(".CSD");
  ASSERT_TRUE(csd);
  ASSERT_EQ(csd->size(), 3u * 48u);
  // Records are 48 bytes long, so the second one starts at byte 48. Its fields follow each other:
  // a count byte and 30 bytes of name (0 to 30), index at 31, total at 35, free at 39, medium at
  // 43 and serial at 44, which ends at 48.
  const uint8_t* r = csd->data() + 48;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 1), r[0]), "NEWDSK");
  EXPECT_EQ(core::GetI32(r + 31), 2);
  EXPECT_EQ(core::GetI32(r + 35), total);
  EXPECT_EQ(core::GetI32(r + 39), free);
  EXPECT_EQ(r[43], 2);
  EXPECT_EQ(core::GetU32(r + 44), kSerial);
  EXPECT_EQ(current.index, 2);

  EXPECT_EQ(disk->Attr("000002.CAT"), dos::kHidden);
  EXPECT_EQ(Label(), "NEW.DSK");  // LABEL 1: never
  // The probe has to find the file by itself. The six digits of the file name are the disk's index
  // padded with zeros.
  EXPECT_EQ(probe::ProbeDisk('A').indexFile, "A:\\000002.CAT");
}

// The typed text replaces the proposed NEWDSK both in the record and on the medium. The catalogue
// starts empty, hence index 1.
TEST_P(DiskEntry, TypedNameBecomesTheLabelOnOrdinaryEntry) {
  config::Config().LABEL = config::CodeOf(config::LabelChoice::kOrdinaryEntryOnly);
  screen.Script({kEnter, {"", {keys::kUp}}, {"IGRE 7", {keys::kEnter}}, kToStore});
  entry::DiskEntryCommand('A', current);
  EXPECT_EQ(records::FindDiskByIndex(1)->name, "IGRE 7");
  EXPECT_EQ(Label(), "IGRE 7");
}

TEST_P(DiskEntry, LabelOptionsForSeveralDisks) {
  config::Config().LABEL = config::CodeOf(config::LabelChoice::kOrdinaryEntryOnly);
  screen.Script({kToStore});
  // The second argument says that several disks are being entered. Under the "ordinary entry only"
  // choice this must leave the label alone, unlike the same choice in the test above.
  entry::EnterDisk('A', true, current);
  EXPECT_EQ(Label(), "NEW.DSK");

  // LABEL 3 asks; no leaves the label.
  config::Config().LABEL = config::CodeOf(config::LabelChoice::kAlwaysAskingForSeveralDisks);
  config::Config().LABELA = config::CodeOf(config::LabelChoice::kAlwaysAskingForSeveralDisks);
  // A second medium takes over the same drive letter. The first disk already holds index 1, so
  // this one gets 2, and its index file is looked for on the second medium, not on the first.
  auto second = std::make_unique<TestMedium>(GetParam(), 'A', "OTHER", kSerial + 1, 2);
  // The label question comes before the index file question. Answering no to one and yes to the
  // other shows that the two are decided separately.
  screen.Script({kToStore, kNo, kYes});
  entry::EnterDisk('A', true, current);
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(1, "Da li da promjenim ime diskete (LABEL) u OTHER? (D/N)"));
  EXPECT_TRUE(screen.Shows(2, "Da li da stavim indeks datoteku na disk? (D/N)"));
  EXPECT_EQ(Label(), "OTHER");
  EXPECT_EQ(second->Attr("000002.CAT"), dos::kHidden);
}

TEST_P(DiskEntry, EscInTheFormStoresNothingAndWritesNothing) {
  screen.Script({kEsc});
  entry::DiskEntryCommand('A', current);
  EXPECT_TRUE(records::ReadDiskRecords().empty());
  EXPECT_FALSE(disk->Has("000001.CAT"));
  // Index 0 from the probe means that the disk is not in the catalogue.
  EXPECT_EQ(probe::ProbeDisk('A').disk.index, 0);
}

TEST_P(DiskEntry, SecondEntryShowsTheDiskAsCatalogued) {
  screen.Script({kToStore});
  entry::DiskEntryCommand('A', current);
  // Only Esc is needed here: the first round left an index file and a record that agree with the
  // disk, so a message appears in place of the form.
  screen.Script({kEsc});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(screen.Shows(0, "Disk je vec upisan!!!"));
  EXPECT_EQ(records::ReadDiskRecords().size(), 1u);
}

TEST_P(DiskEntry, SameNameScreenSpaceEscAndEnter) {
  // The stored name NEW* is expected to count as the same as NEWDSK although the texts differ. The
  // serials differ too (5 against kSerial), so it is the name that brings up the warning.
  records::InsertDiskRecord(Stored(1, "NEW*"));
  // Space: back to the form, nothing stored; then Esc leaves the form.
  screen.Script({kToStore, {" ", {}}, kEsc});
  // Three waits: the form, the warning screen, and the form again after Space. Esc at the third
  // one leaves with the single old record still in place.
  entry::EnterDisk('A', false, current);
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_EQ(screen.Row(1, 2).substr(0, 48), " GRESKA!!! Ovaj disk je vec upisan od prije...  ");
  EXPECT_EQ(screen.Row(1, 6).substr(0, 19), " OPIS        : NEW*");
  EXPECT_EQ(screen.Row(1, 12).substr(0, 35), " disk koji se upisuje              ");
  EXPECT_EQ(screen.Row(1, 14).substr(0, 21), " OPIS        : NEWDSK");
  EXPECT_EQ(screen.Row(1, 20).substr(0, 20), "  ENTER-Upis      ES");
  EXPECT_EQ(records::ReadDiskRecords().size(), 1u);

  // Esc on the screen ends the entry with nothing stored.
  screen.Script({kToStore, kEsc});
  entry::EnterDisk('A', false, current);
  EXPECT_EQ(screen.Waits(), 2u);
  EXPECT_EQ(records::ReadDiskRecords().size(), 1u);
  EXPECT_FALSE(disk->Has("000002.CAT"));

  // Enter stores the second disk as well.
  screen.Script({kToStore, kEnter});
  entry::EnterDisk('A', false, current);
  // The same name is a warning and not a ban: after Enter both records exist, the new one under
  // index 2.
  EXPECT_EQ(records::ReadDiskRecords().size(), 2u);
  EXPECT_EQ(disk->Attr("000002.CAT"), dos::kHidden);
}

TEST_P(DiskEntry, StaleIndexFileIsDeletedAndTheDiskEnteredAsNew) {
  // No record has index 9, which makes this file stale. It is read-only as well as hidden, so the
  // deletion has to get past that attribute. The disk is then numbered afresh from the lowest free
  // index, 1, and does not inherit 9.
  disk->Put("000009.CAT", "", dos::kHidden | dos::kReadOnly);
  screen.Script({kYes, kToStore});
  entry::DiskEntryCommand('A', current);
  EXPECT_TRUE(screen.Shows(0, "Nasao sam indeks nepostojeceg diska. Da ga obrisem (D/N)?"));
  EXPECT_FALSE(disk->Has("000009.CAT"));
  EXPECT_EQ(disk->Attr("000001.CAT"), dos::kHidden);
  EXPECT_EQ(records::FindDiskByIndex(1)->name, "NEWDSK");
}

TEST_P(DiskEntry, ChangedDiskIsRewrittenWithItsOldName) {
  disk->Put("000004.CAT", "", dos::kHidden);
  // The index file ties the disk to record 4, while serial 77 and the made-up sizes disagree with
  // the medium. That is the case of a known disk whose data changed.
  records::InsertDiskRecord(Stored(4, "IGRE", 77));
  screen.Script({kYes});
  entry::DiskEntryCommand('A', current);
  EXPECT_TRUE(screen.Shows(0, "Disk je upisan, ali se podaci razlikuju."));
  // After a yes, the name and index come from the old record, and sizes, medium and serial from
  // the drive. The sizes are cast because the record keeps them in 32 bits.
  DiskRecord expected{"IGRE",
                      4,
                      static_cast<int32_t>(dos::DiskSize('A')),
                      static_cast<int32_t>(dos::DiskFree('A')),
                      2,
                      kSerial};
  EXPECT_EQ(records::FindDiskByIndex(4), expected);
  EXPECT_EQ(current, expected);
}

TEST_P(DiskEntry, SerialSearchTakesOverTheStoredDisk) {
  // This record has the same serial but medium 1 and not 2, so the search must pass over it: the
  // first question is already about FIRST.
  records::InsertDiskRecord(Stored(1, "OTHER MEDIUM", kSerial, 1));
  records::InsertDiskRecord(Stored(2, "FIRST", kSerial));
  records::InsertDiskRecord(Stored(3, "SECOND", kSerial));
  // One Down from the form's starting row reaches the search by serial number. No to FIRST moves
  // on to SECOND, and yes takes that one.
  screen.Script({{"", {keys::kDown, keys::kEnter}}, kNo, kYes});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(1, "Da li je to: \"FIRST\""));
  EXPECT_TRUE(screen.Shows(2, "Da li je to: \"SECOND\""));
  // The stored record is taken over as it is, with its own sizes, and no fourth record is added.
  EXPECT_EQ(current, Stored(3, "SECOND", kSerial));
  EXPECT_EQ(records::ReadDiskRecords().size(), 3u);
  // Marked with its index, the disk is known at once by the next entry: no form again.
  EXPECT_EQ(disk->Attr("000003.CAT"), dos::kHidden);
  records::DiskRecord again = probe::ProbeDisk('A').disk;
  EXPECT_EQ(again.index, 3);
  // The stored sizes are made up, so the check may well report a difference. What matters is that
  // the disk no longer counts as new.
  EXPECT_NE(probe::CheckDisk(again).result, probe::DiskCheck::kNew);
}

// The help files the build made, in the catalogue directory where the viewer looks first.
TEST_P(DiskEntry, HelpFromTheForm) {
  for (const char* name : {"KATALOG.NDX", "KATALOG.HLW"}) {
    std::filesystem::copy_file(std::string(DORVEX_BINARY_DIR) + "/bin/" + name,
                               catalogue.HostDir() + "/" + name);
  }
  // F1 opens the help, the first Esc closes it and the second leaves the form. The last wait must
  // show the form again with its proposed index intact.
  screen.Script({{"", {keys::kF1}}, kEsc, kEsc});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(1, "UPIS DISKA U KATALOG"));
  EXPECT_EQ(FormRow(2, 10), text::SpacePaddedRight(" Indeks      : 1", 36));
}

TEST_P(DiskEntry, RemovalDeletesTheRecordAndTheIndexFileTheProbeFound) {
  screen.Script({kToStore});
  entry::DiskEntryCommand('A', current);
  records::InsertDiskRecord(Stored(2, "KEEP"));
  // The index file is put back as read-only, so that removal has to delete a protected file too.
  disk->Put("000001.CAT", "", dos::kHidden | dos::kReadOnly);
  screen.Script({kYes});
  entry::RemoveDisk('A');
  EXPECT_TRUE(screen.Shows(0, "Da li sigurno zelis maknuti ovaj disk iz kataloga? (D/N)? "));
  EXPECT_FALSE(disk->Has("000001.CAT"));
  EXPECT_EQ(records::ReadDiskRecords(), std::vector<DiskRecord>{Stored(2, "KEEP")});

  // With the record and the index file gone, the same command finds nothing to remove and only
  // shows a message. The record of the other disk must survive both rounds.
  screen.Script({kEsc});
  entry::RemoveDisk('A');
  EXPECT_TRUE(screen.Shows(0, "Disk nije upisan u katalog!!!"));
  EXPECT_EQ(records::ReadDiskRecords().size(), 1u);
}

// Alt+B of a disk that programs lie on asks whether they go too; kept, they wait for the
// disk, which entered again (the same serial and label) gets its old index back.
TEST_P(DiskEntry, RemovedDiskKeepsItsProgramsUntilItIsEnteredAgain) {
  // Taking index 1 beforehand makes the disk under test number 2, so getting 2 back later cannot
  // be confused with numbering from the start.
  records::InsertDiskRecord(Stored(1, "ONE"));
  screen.Script({kEnter, {"", {keys::kUp}}, {"MOJE IGRE", {keys::kEnter}}, kToStore});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(current.index, 2);
  records::ProgramRecord program;
  program.name = "DOOM";
  // The program refers to its disk by index alone. If the index were given to some other disk
  // after the removal, the program would seem to lie on that one, so an index still in use by
  // programs has to stay reserved.
  program.firstDisk = 2;
  ASSERT_TRUE(records::InsertNewProgram(program));

  screen.Script({kYes, kNo});
  entry::RemoveDisk('A');
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_TRUE(screen.Shows(1, "Da li da obrisem i programe s tog diska? (D/N)"));
  EXPECT_EQ(records::ReadDiskRecords(), std::vector<DiskRecord>{Stored(1, "ONE")});
  EXPECT_EQ(records::ReadProgramRecords(), std::vector<records::ProgramRecord>{program});
  EXPECT_FALSE(disk->Has("000002.CAT"));
  ASSERT_EQ(records::WaitingDisks().size(), 1u);
  // The old record is remembered along with the waiting index, which is why the later question can
  // name the disk.
  EXPECT_EQ(records::WaitingDisks()[0].remembered->disk.name, "MOJE IGRE");

  // A new disk would take 3; this one is offered as the disk the program waits for.
  screen.Script({kYes, kToStore});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_TRUE(screen.Shows(0, "Programi cekaju disk \"MOJE IGRE\". Da li je to on? (D/N)"));
  EXPECT_EQ(FormRow(1, 10), text::SpacePaddedRight(" Indeks      : 2", 36));
  EXPECT_EQ(current.index, 2);
  EXPECT_EQ(records::FindDiskByIndex(2)->name, "MOJE IGRE");
  EXPECT_EQ(disk->Attr("000002.CAT"), dos::kHidden);
  // Once the disk is back, nothing waits for it, and its remembered record is gone from the store
  // as well.
  EXPECT_TRUE(records::WaitingDisks().empty());
  EXPECT_EQ(records::ReadWaitingDiskRecords().size(), 0u);

  // A yes takes the programs along.
  screen.Script({kYes, kYes});
  // The second yes deletes the programs together with the disk, so no index is left for anything
  // to wait on.
  entry::RemoveDisk('A');
  EXPECT_TRUE(records::ReadProgramRecords().empty());
  EXPECT_TRUE(records::WaitingDisks().empty());
}

// F2 in the form offers every disk that programs wait for, known or not.
TEST_P(DiskEntry, F2ChoosesTheDiskProgramsWaitFor) {
  // These programs point to disks 4 and 7, which were never in the catalogue. Nothing is
  // remembered of them, so the question can only describe a disk by its index, the number of its
  // programs and the first program's name.
  for (int32_t firstDisk : {4, 7}) {
    records::ProgramRecord program;
    program.name = "ON " + std::to_string(firstDisk);
    program.firstDisk = firstDisk;
    ASSERT_TRUE(records::InsertNewProgram(program));
  }
  // No to disk 4 brings up disk 7, and yes puts that index into the form. The disk is then stored
  // as 7 although 1 is free.
  screen.Script({{"", {keys::kF2}}, kNo, kYes, kToStore});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(screen.Waits(), 4u);
  EXPECT_TRUE(screen.Shows(1, "Da li je to disk s indeksom 4 (programa: 1, prvi \"ON 4\")? (D/N)"));
  EXPECT_EQ(FormRow(3, 10), text::SpacePaddedRight(" Indeks      : 7", 36));
  EXPECT_EQ(records::FindDiskByIndex(7)->name, "NEWDSK");
}

INSTANTIATE_TEST_SUITE_P(Media, DiskEntry,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kFatImage),
                         testing_support::MediumCaseName());

// What the host's own tools read of a FAT image after entry: the hidden index file only
// in the listing of all files, the label in the root and in the boot sector.
TEST(DiskEntryOnFat, ToolsSeeTheHiddenIndexFileAndTheLabel) {
  // A missing tool skips the test and does not fail it, since the checks below read the image with
  // programs of the host.
  for (const char* tool : {"mkfs.fat", "mdir", "mlabel", "fsck.fat"}) {
    if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  testcat::CatalogueDir catalogue;
  ScriptedScreen screen;
  TestMedium disk(MediumKind::kFatImage, 'A', "OLD", kSerial, 2);
  config::Config().LABEL = config::CodeOf(config::LabelChoice::kAlways);
  config::Config().LABELA = config::CodeOf(config::LabelChoice::kAlways);
  DiskRecord current;
  // The typed name has a dot, and the label written from it does not: IGRE.01 is expected as
  // IGRE01 in the root and in the boot sector.
  screen.Script({kEnter, {"", {keys::kUp}}, {"IGRE.01", {keys::kEnter}}, kToStore});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(current.index, 1);

  std::string mtools = "MTOOLS_SKIP_CHECK=1 ";
  std::string all = testing_support::Run(mtools + "mdir -a -i " + disk.Image() + " :: 2>&1");
  std::string plain = testing_support::Run(mtools + "mdir -i " + disk.Image() + " :: 2>&1");
  // The index file is 0 bytes long; its name and hidden attribute carry the meaning. The plain
  // listing leaves hidden files out, so there it must not appear.
  EXPECT_NE(all.find("000001   CAT         0"), std::string::npos) << all;
  EXPECT_EQ(plain.find("000001"), std::string::npos) << plain;
  EXPECT_NE(all.find("Volume in drive : is IGRE01"), std::string::npos) << all;
  std::string label = testing_support::Run(mtools + "mlabel -s -i " + disk.Image() + " ::");
  EXPECT_EQ(label, " Volume label is IGRE01     \n");
  std::ifstream image(disk.Image(), std::ios::binary);
  char bpbLabel[11];
  // In a FAT12 or FAT16 boot sector the volume label is an 11-byte field at offset 43, padded with
  // spaces and without a closing zero byte, hence the explicit length in the comparison.
  image.seekg(43);
  image.read(bpbLabel, sizeof bpbLabel);
  EXPECT_EQ(std::string(bpbLabel, 11), "IGRE01     ");
  // The -n option makes the check read-only. The exit status is echoed into the output because the
  // output is what the test looks at.
  std::string fsck = testing_support::Run("fsck.fat -n " + disk.Image() + " 2>&1; echo exit=$?");
  EXPECT_NE(fsck.find("exit=0"), std::string::npos) << fsck;

  // Removal takes both away again.
  screen.Script({kYes});
  entry::RemoveDisk('A');
  EXPECT_TRUE(records::ReadDiskRecords().empty());
  all = testing_support::Run(mtools + "mdir -a -i " + disk.Image() + " :: 2>&1");
  EXPECT_EQ(all.find("000001"), std::string::npos) << all;
}

// A catalogue and a screen, with label and index file always written.
struct EntryWorld {
  // A plain struct and not a fixture, so that it can be combined both with an ordinary test class
  // and with the one that takes a medium as parameter.
  EntryWorld() {
    config::Config().LABEL = config::CodeOf(config::LabelChoice::kAlways);
    config::Config().LABELA = config::CodeOf(config::LabelChoice::kAlways);
  }
  testcat::CatalogueDir catalogue;
  ScriptedScreen screen;
  DiskRecord current;
};

class DiskEntryScreens : public ::testing::Test, protected EntryWorld {};

TEST_F(DiskEntryScreens, DriveNotReadyEntersNothing) {
  dos::UnmapDrive('Q');
  // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
  // types, and the braced list needs a single one.
  for (auto command : {+[](char d) {
                         DiskRecord r;
                         entry::DiskEntryCommand(d, r);
                       },
                       +[](char d) { entry::RemoveDisk(d); }}) {
    screen.Script({kEsc});
    command('Q');
    ASSERT_EQ(screen.Waits(), 1u);
    EXPECT_TRUE(screen.Shows(0, "GRESKA!!! - Q: drajv nije spreman... "));
  }
  // The catalogue file is not even created when the drive cannot be read.
  EXPECT_FALSE(catalogue.Read(".CSD"));
}

class CdromEntry : public testing_support::MediaTest, protected EntryWorld {};

TEST_P(CdromEntry, StoredWithoutLabelOrIndexFileAndRemovedByItsMatch) {
  // Medium 4 with both options set to always: a CD-ROM still gets neither a label nor an index
  // file.
  TestMedium cd(GetParam(), 'D', "GAMES", 7, 4);
  records::InsertDiskRecord(Stored(1, "FIRST"));
  screen.Script({kToStore});
  entry::DiskEntryCommand('D', current);
  std::optional<DiskRecord> stored = records::FindDiskByIndex(2);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->medium, 4);
  EXPECT_NE(stored->serial, 0u);
  EXPECT_FALSE(cd.Has("000002.CAT"));
  std::string label;
  dos::GetVolumeLabel('D', label);
  EXPECT_EQ(label, "GAMES");

  screen.Script({kYes});
  // No index file marks this disk, so removal has to recognise it by comparing it with the stored
  // records, and must pick record 2 and not the first one.
  entry::RemoveDisk('D');
  EXPECT_EQ(records::ReadDiskRecords(), std::vector<DiskRecord>{Stored(1, "FIRST")});
}

INSTANTIATE_TEST_SUITE_P(Media, CdromEntry,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kIsoImage),
                         testing_support::MediumCaseName());

// A diskette image the drive can only read (immutable for root, read-only for others):
// the label failure is reported, the index file asked to be tried again, and the record
// stays stored without it.
// A:, once looked at, gets another diskette (its bytes written over the image, as a device
// changes its medium): the entry stores the diskette now in the drive, with the free space
// the host's own tool reads of it.
TEST_F(DiskEntryScreens, EntryAfterADisketteChangeStoresTheNewDiskette) {
  for (const char* tool : {"mkfs.fat", "mcopy", "mdir"}) {
    if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  testing_support::TempDrive images('Y');
  std::string drive = images.Host("DRV.IMG"), second = images.Host("SECOND.IMG");
  testing_support::MakeDiskette(drive, 0x1111, "FIRST", {{"A.TXT", "a"}});
  // The large file gives the second diskette clearly less free space than the first, so a figure
  // kept from the first one would show up.
  testing_support::MakeDiskette(second, 0x2222, "SECOND",
                                {{"BIG.ARJ", testing_support::NoiseBytes(699400)}});
  // mdir ends with "  1 212 416 bytes free".
  std::string listing = testing_support::Run("MTOOLS_SKIP_CHECK=1 mdir -i " + second + " ::");
  std::string digits;
  // Digits are collected across the spaces between groups, and a newline starts over, so just the
  // last line counts: "  1 212 416" becomes 1212416.
  for (char c : listing.substr(0, listing.rfind(" bytes free"))) {
    digits = c == '\n' ? "" : std::isdigit(static_cast<unsigned char>(c)) ? digits + c : digits;
  }
  int64_t secondFree = std::stoll(digits);
  dos::DriveMapping facts;
  facts.hostRoot = drive;
  dos::MapDrive('A', facts);
  // This look at the first diskette is needed before the change: it gives the program a chance to
  // keep old facts, which the entry below must not use.
  EXPECT_EQ(probe::ProbeDisk('A').disk.serial, 0x1111u);

  // The new bytes go into the same image file, so the mapping of the drive stays as it was and
  // nothing announces the change.
  testing_support::SwapMedium(drive, second, testing_support::SwapWay::kWrittenInPlace);
  screen.Script({kToStore});
  entry::DiskEntryCommand('A', current);
  std::optional<DiskRecord> stored = records::FindDiskByIndex(1);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->serial, 0x2222u);
  EXPECT_EQ(stored->freeBytes, secondFree);
  EXPECT_EQ(stored->name, "SECOND");
  // The drive was mapped by hand here and not through a TestMedium, so it is unmapped by hand too.
  dos::UnmapDrive('A');
}

TEST_F(DiskEntryScreens, WriteProtectedDiskReportsTheLabelAndAsksToRetryTheIndexFile) {
  if (!testing_support::HaveTool("mkfs.fat")) GTEST_SKIP() << "mkfs.fat is not installed";
  TestMedium disk(MediumKind::kFatImage, 'A', "RO", 3, 2);
  // Both ways are tried because root ignores the mode bits, while chattr usually needs root. The
  // object is declared after the medium and so destroyed before it, which makes the image writable
  // again by the time the medium is cleaned up.
  struct Protect {
    std::string image;
    explicit Protect(std::string path) : image(std::move(path)) {
      testing_support::Run("chattr +i " + image + " 2>/dev/null; chmod a-w " + image);
    }
    ~Protect() { testing_support::Run("chattr -i " + image + " 2>/dev/null; chmod u+w " + image); }
  } protect(disk.Image());
  // On some hosts neither way takes effect. The writes would then succeed and the expected
  // messages never come, so the test is skipped.
  if (access(disk.Image().c_str(), W_OK) == 0) GTEST_SKIP() << "the image stays writable";
  // Esc dismisses the report about the label. Yes then tries the index file once more, which fails
  // again and repeats the question, and no gives up.
  screen.Script({{"", {keys::kEnd, keys::kEnter}}, kEsc, kYes, kNo});
  entry::DiskEntryCommand('A', current);
  ASSERT_EQ(screen.Waits(), 4u);
  EXPECT_TRUE(screen.Shows(1, "GRESKA!!! Nisam uspio zapisati ime diska (LABEL)... "));
  EXPECT_TRUE(screen.Shows(2, "GRESKA!!! Da probam ponovo? (D/N): "));
  EXPECT_TRUE(screen.Shows(3, "GRESKA!!! Da probam ponovo? (D/N): "));
  EXPECT_EQ(records::ReadDiskRecords().size(), 1u);
  EXPECT_FALSE(disk.Has("000001.CAT"));
}

}  // namespace
