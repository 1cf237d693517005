/*
 * Checks how the disk in a drive is probed into a disk record, and how such a record is then
 * compared with the stored ones. The probe tests put a medium on a drive letter, let ProbeDisk
 * read it and look at the label, index, figures, medium and serial it gives. The Check tests need
 * no drive: they store hand-made records with InsertDiskRecord and pass others to CheckDisk. The
 * ISO image test joins the two halves, storing a probed record and checking a second probe of the
 * same image against it. An index of 0 stands throughout for a disk that carries no index of its
 * own.
 */
#include "catalogue/probe/probe.h"

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/records/store.h"
#include "support/catalogue_dir.h"
#include "support/test_medium.h"

namespace {

using probe::DiskCheck;
using records::DiskRecord;
using testing_support::MediumKind;
using testing_support::TestMedium;

constexpr uint32_t kSerial = 0x1A2B3C4D;

// Each test of this fixture runs once for every medium kind in the instantiation below, so an
// expectation here must hold on a host directory and on a FAT image alike.
class Probe : public testing_support::MediaTest {
 protected:
  // The medium sits in drive A with type 2, which the first test expects back as kMedium35. The
  // caller holds the pointer for as long as it probes the disk.
  std::unique_ptr<TestMedium> Medium(const std::string& label = "DISK") {
    return std::make_unique<TestMedium>(GetParam(), 'A', label, kSerial, 2);
  }
  testcat::CatalogueDir catalogue;
};

TEST_P(Probe, ReadsLabelFiguresMediumAndSerial) {
  auto disk = Medium("MYDISK01.ABC");
  // The medium is in 'A' but is asked for as 'a': the drive letter counts in either case.
  probe::DiskProbe p = probe::ProbeDisk('a');
  ASSERT_TRUE(p.ready);
  EXPECT_EQ(p.label, "MYDISK01.ABC");
  EXPECT_EQ(p.disk.name, "MYDISK01ABC");
  EXPECT_EQ(p.disk.index, 0);
  EXPECT_TRUE(p.indexFile.empty());
  EXPECT_EQ(p.disk.totalBytes, dos::DiskSize('A'));
  EXPECT_EQ(p.disk.freeBytes, dos::DiskFree('A'));
  // Without this, the two comparisons above would also pass if the drive and the probe both
  // answered zero.
  EXPECT_GT(p.disk.totalBytes, 0);
  EXPECT_EQ(p.disk.medium, probe::kMedium35);
  EXPECT_EQ(p.disk.serial, kSerial);
}

TEST_P(Probe, NoLabelGivesAnEmptyName) {
  auto disk = Medium("");
  probe::DiskProbe p = probe::ProbeDisk('A');
  ASSERT_TRUE(p.ready);
  EXPECT_EQ(p.label, "");
  EXPECT_EQ(p.disk.name, "");
}

struct Placed {
  const char* name;
  uint8_t attr;
};
struct IndexCase {
  const char* what;
  std::vector<Placed> files;
  int32_t index;
  const char* indexFile;
};

TEST_P(Probe, IndexComesFromTheIndexFile) {
  // A hidden index file goes before a normal one: 000042.CAT stands between 000007.CAT and
  // 000009.CAT, so neither the first nor the last place explains the 42. The name must be exactly
  // six digits, so the hidden 1234567.CAT is passed over and the normal 000005.CAT gives 5.
  const std::vector<IndexCase> cases = {
      {"hidden", {{"000042.CAT", dos::kHidden}}, 42, "A:\\000042.CAT"},
      {"normal", {{"000042.CAT", dos::kArchive}}, 42, "A:\\000042.CAT"},
      {"none", {{"README.TXT", dos::kArchive}}, 0, ""},
      {"the hidden one among several",
       {{"000007.CAT", dos::kArchive}, {"000042.CAT", dos::kHidden}, {"000009.CAT", dos::kArchive}},
       42,
       "A:\\000042.CAT"},
      {"only names of six digits",
       {{"README.CAT", dos::kHidden}, {"1234567.CAT", dos::kHidden}, {"000005.CAT", dos::kArchive}},
       5,
       "A:\\000005.CAT"},
      {"no six-digit name", {{"00042.CAT", dos::kHidden}, {"NOTES.CAT", dos::kHidden}}, 0, ""},
  };
  for (const IndexCase& c : cases) {
    // A new medium for each case, so that no index file of the case before is found.
    auto disk = Medium();
    for (const Placed& f : c.files) disk->Put(f.name, "", f.attr);
    probe::DiskProbe p = probe::ProbeDisk('A');
    EXPECT_EQ(p.disk.index, c.index) << c.what;
    EXPECT_EQ(p.indexFile, c.indexFile) << c.what;
  }
}

TEST_P(Probe, DeletesOneStaleMarkerOfEachOlderKindAndLeavesUserFiles) {
  auto disk = Medium();
  // Of the five files, those that are empty and named with six digits are markers. NOTES.CSK fails
  // by its name and 000003.NCT by its 200 bytes, so both stay. The read-only attribute here does
  // not keep a marker from being deleted.
  disk->Put("000001.CSK", "", dos::kHidden | dos::kReadOnly);
  disk->Put("000002.NCT", "", dos::kHidden);
  disk->Put("NOTES.CSK", "mine");
  disk->Put("000003.NCT", std::string(200, 'x'));
  disk->Put("000004.CSK");
  probe::ProbeDisk('A');
  EXPECT_FALSE(disk->Has("000002.NCT"));
  EXPECT_TRUE(disk->Has("NOTES.CSK"));
  EXPECT_TRUE(disk->Has("000003.NCT"));
  // Two markers of one kind: the second goes with the next probe.
  EXPECT_NE(disk->Has("000001.CSK"), disk->Has("000004.CSK"));
  probe::ProbeDisk('A');
  EXPECT_FALSE(disk->Has("000001.CSK") || disk->Has("000004.CSK"));
  EXPECT_TRUE(disk->Has("NOTES.CSK"));
}

TEST_P(Probe, SetVolumeLabelWritesElevenCharactersWithoutTheDot) {
  struct Case {
    const char* name;
    const char* listed;
  };
  // One disk takes all the labels in turn, so the short GAMES also shows that nothing of the
  // longer label before it remains.
  auto disk = Medium();
  // The dot is taken out, the rest is cut to eleven characters, and the listing puts a dot after
  // the eighth. DOC.S01 becomes DOCS01, too short for a dot; the fourteen letters of the last case
  // lose LMN and are listed as ABCDEFGH.IJK.
  for (Case c : {Case{"MYDISK01ABC", "MYDISK01.ABC"}, Case{"GAMES", "GAMES"},
                 Case{"DOC.S01", "DOCS01"}, Case{"ABCDEFGHIJKLMN", "ABCDEFGH.IJK"}}) {
    ASSERT_EQ(probe::SetVolumeLabel('A', c.name), dos::kOk) << c.name;
    std::string label;
    dos::GetVolumeLabel('A', label);
    EXPECT_EQ(label, c.listed) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Media, Probe,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kFatImage),
                         testing_support::MediumCaseName());

TEST(ProbeReady, DriveWithoutMediumIsNotReadAndGivesNoRecord) {
  dos::UnmapDrive('Q');
  probe::DiskProbe p = probe::ProbeDisk('Q');
  EXPECT_FALSE(p.ready);
  EXPECT_EQ(p.disk, DiskRecord{});

  auto gone = std::make_unique<testing_support::TempDrive>('Q');
  // Here the letter is still mapped but its directory is gone, unlike the unmapped letter above;
  // both must count as not ready.
  std::filesystem::remove_all(gone->Host());
  EXPECT_FALSE(probe::ProbeDisk('Q').ready);
}

// An image that is neither FAT nor ISO 9660: a drive without a readable medium.
TEST(ProbeReady, BlankImageIsNotReady) {
  testing_support::TempDrive images('Y');
  // The size is that of a 1.44M diskette, so only the missing file system can make the probe
  // refuse it.
  images.File("BLANK.IMG", std::string(1474560, '\0'));
  dos::DriveMapping facts;
  facts.hostRoot = images.Host("BLANK.IMG");
  dos::MapDrive('Q', facts);
  EXPECT_FALSE(probe::ProbeDisk('Q').ready);
  dos::UnmapDrive('Q');
}

TEST(DetectMedium, FromTheDriveFacts) {
  struct Case {
    int mapped;
    uint8_t detected;
  };
  // A drive mapped with type 0 is detected as 3, the same value as a hard disk; the other types
  // come back as they were given.
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{0, 3}}) {
    TestMedium disk(MediumKind::kHostDir, 'B', "", 1, c.mapped);
    EXPECT_EQ(probe::DetectMedium('b'), c.detected) << c.mapped;
  }
}

// Diskette images by their geometry (1.2M: 15 sectors per track), a partition image as a
// hard disk.
TEST(DetectMedium, FromTheGeometryOfFatImages) {
  if (!testing_support::HaveTool("mkfs.fat")) GTEST_SKIP() << "mkfs.fat is not installed";
  testing_support::TempDrive work('Y');
  struct Case {
    const char* blocks;
    uint8_t detected;
  };
  // The sizes are in blocks of 1024 bytes, as mkfs.fat takes them. 720 and 1440 give the same
  // type, since both are 3.5 inch formats.
  for (Case c : {Case{"1200", 1}, Case{"720", 2}, Case{"1440", 2}, Case{"32768", 3}}) {
    std::string image = work.Host(std::string("F") + c.blocks + ".IMG");
    ASSERT_EQ(std::system(("mkfs.fat -C " + image + " " + c.blocks + " >/dev/null").c_str()), 0);
    dos::DriveMapping facts;
    facts.hostRoot = image;
    dos::MapDrive('B', facts);
    EXPECT_EQ(probe::DetectMedium('B'), c.detected) << c.blocks;
    EXPECT_EQ(probe::ProbeDisk('B').disk.medium, c.detected) << c.blocks;
    dos::UnmapDrive('B');
  }
}

// ---- The check against ".CSD" ------------------------------------------------------

class Check : public ::testing::Test {
 protected:
  testcat::CatalogueDir catalogue;
  // All diskettes made here share name, capacity and serial, so a test that alters one field knows
  // that this field alone decides the result.
  static DiskRecord Floppy(int32_t index, int32_t freeBytes = 1000) {
    return {"GAMES", index, 1457664, freeBytes, 2, 0x11112222};
  }
  // For a CD-ROM the serial field holds the checksum of its descriptor.
  static DiskRecord Cd(int32_t index, uint32_t sum, int32_t freeBytes = 0) {
    return {"CD " + std::to_string(index), index, 650000000, freeBytes, 4, sum};
  }
  void Store(const std::vector<DiskRecord>& disks) {
    for (const DiskRecord& d : disks) records::InsertDiskRecord(d);
  }
};

TEST_F(Check, DisketteResults) {
  struct Case {
    const char* what;
    DiskRecord probed;
    DiskCheck result;
  };
  DiskRecord renamed = Floppy(42);
  renamed.name = "OTHER";
  renamed.serial = 7;
  DiskRecord otherMedium = Floppy(42);
  otherMedium.medium = 1;
  DiskRecord otherSize = Floppy(42);
  otherSize.totalBytes = 737280;
  const std::vector<Case> cases = {
      {"no index file", Floppy(0), DiskCheck::kNew},
      {"index absent from the file", Floppy(43), DiskCheck::kStaleIndex},
      {"other free space", Floppy(42, 999), DiskCheck::kChanged},
      {"other medium", otherMedium, DiskCheck::kChanged},
      {"other capacity", otherSize, DiskCheck::kChanged},
      {"equal, label and serial changed", renamed, DiskCheck::kCatalogued},
  };
  // Disk 41 has the same figures as disk 42, and so has the probed disk 43, which must still be
  // stale: a diskette is looked up by its index, not by its figures.
  Store({Floppy(41), Floppy(42)});
  for (const Case& c : cases) {
    // CheckDisk may write into the record it is given, so it gets a copy; the last comparison
    // shows that a diskette's record comes back unchanged.
    DiskRecord probed = c.probed;
    probe::CheckOutcome out = probe::CheckDisk(probed);
    EXPECT_EQ(out.result, c.result) << c.what;
    EXPECT_EQ(probed, c.probed) << c.what;
  }
}

TEST_F(Check, DisketteWithIndexAndNoDiskFileIsStale) {
  // With nothing stored, the index alone decides: 42 is stale and 0 is new.
  DiskRecord probed = Floppy(42);
  EXPECT_EQ(probe::CheckDisk(probed).result, DiskCheck::kStaleIndex);
  probed.index = 0;
  EXPECT_EQ(probe::CheckDisk(probed).result, DiskCheck::kNew);
}

TEST_F(Check, CdromMatchesByChecksumAndFiguresAndTakesTheStoredIndex) {
  // The order of storing matters: disks 5 and 6 share a checksum and differ only in name, index
  // and free space (0 and 10).
  Store({Cd(3, 5000), Cd(5, 777777), Cd(6, 777777, 10)});
  DiskRecord probed = Cd(0, 777777);
  probed.name = "ANY NAME";
  probe::CheckOutcome out = probe::CheckDisk(probed);
  EXPECT_EQ(out.result, DiskCheck::kCatalogued);
  EXPECT_EQ(out.matchedIndex, 5);
  EXPECT_EQ(probed.index, 5);

  // The first stored disk of that checksum decides: its free space differs.
  DiskRecord fuller = Cd(0, 777777, 10);
  // Disk 6 would fit in checksum and free space, but it is not reached, so the index stays 0.
  out = probe::CheckDisk(fuller);
  EXPECT_EQ(out.result, DiskCheck::kNew);
  EXPECT_EQ(fuller.index, 0);

  DiskRecord unknown = Cd(0, 123);
  EXPECT_EQ(probe::CheckDisk(unknown).result, DiskCheck::kNew);
}

TEST_F(Check, UnreadableCdromNeverMatches) {
  // The stored disk has checksum 0 and the same figures as the probed one, so only the rule that a
  // zero checksum matches nothing keeps disk 1 from being found.
  Store({Cd(1, 0)});
  DiskRecord probed = Cd(0, 0);
  probe::CheckOutcome out = probe::CheckDisk(probed);
  EXPECT_EQ(out.result, DiskCheck::kNew);
  EXPECT_EQ(out.matchedIndex, 0);
  EXPECT_EQ(probed.index, 0);
}

// A directory standing for a CD-ROM answers with a descriptor made from its facts: the
// checksum follows them.
TEST(CdromChecksum, FollowsTheDescriptor) {
  auto sum = [](const std::string& label, uint32_t serial) {
    TestMedium cd(MediumKind::kHostDir, 'D', label, serial, 4);
    probe::DiskProbe p = probe::ProbeDisk('D');
    EXPECT_EQ(p.disk.medium, probe::kMediumCdrom);
    return p.disk.serial;
  };
  uint32_t first = sum("GAMES", 1);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(sum("GAMES", 1), first);
  EXPECT_NE(sum("TOOLS", 1), first);
}

// Two discs of one size with other files and names: the checksum of the primary
// descriptor tells them apart, and the same disc checks as catalogued again. (The sum
// does not see the files' bytes, only the descriptor: its volume name, sizes, places and
// dates.)
TEST(CdromChecksum, TellsDiscsOfOneSizeApart) {
  if (!testing_support::HaveTool("xorriso")) GTEST_SKIP() << "xorriso is not installed";
  testing_support::TempDrive work('Y');
  testcat::CatalogueDir catalogue;
  auto makeIso = [&](const std::string& name, const std::string& content) {
    work.Dir(name + "\\DOCS");
    work.File(name + "\\README.TXT", content);
    std::string iso = work.Host(name + ".ISO");
    // Every date pinned, so that only the names tell the descriptors apart.
    std::string cmd = "find " + work.Host(name) + " -exec touch -d '2026-12-23 12:00' {} + && " +
                      "xorriso -as mkisofs -quiet --modification-date=2026122312000000 -V " + name +
                      "_DISC -o " + iso + " " + work.Host(name) + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return iso;
  };
  // The names are equally long and each text fits in one 2048-byte sector, which lets the two
  // images come out the same size.
  std::string first = makeIso("GAMES", "first disc"), second = makeIso("TOOLS", "the other");
  ASSERT_EQ(std::filesystem::file_size(first), std::filesystem::file_size(second));
  // Although the lambda is called probe, probe::ProbeDisk inside it still means the namespace,
  // because a name before :: is sought only among namespaces and types.
  auto probe = [](const std::string& iso) {
    dos::DriveMapping facts;
    facts.hostRoot = iso;
    dos::MapDrive('D', facts);
    probe::DiskProbe p = probe::ProbeDisk('D');
    dos::UnmapDrive('D');
    return p.disk;
  };
  DiskRecord one = probe(first), two = probe(second);
  EXPECT_EQ(one.medium, probe::kMediumCdrom);
  EXPECT_NE(one.serial, 0u);
  EXPECT_NE(one.serial, two.serial);
  EXPECT_EQ(one.totalBytes, two.totalBytes);
  // An ISO image has no index file, so the index is set by hand before storing. The later probe
  // starts again from 0, and its 7 can only come from the stored record.
  one.index = 7;
  records::InsertDiskRecord(one);

  DiskRecord again = probe(first);
  probe::CheckOutcome out = probe::CheckDisk(again);
  EXPECT_EQ(out.result, DiskCheck::kCatalogued);
  EXPECT_EQ(out.matchedIndex, 7);
  EXPECT_EQ(probe::CheckDisk(two).result, DiskCheck::kNew);
}

// A directory standing for a CD-ROM and an ISO image: read as CD-ROMs, without an index
// file, refusing a new label.
class CdromMedia : public testing_support::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it must be asked for here
    // before a medium is made.
    if (IsSkipped()) return;
    cd = std::make_unique<TestMedium>(GetParam(), 'D', "GAMES", 7, 4);
  }
  std::unique_ptr<TestMedium> cd;
};

TEST_P(CdromMedia, ProbesAsCdromAndRefusesANewLabel) {
  probe::DiskProbe p = probe::ProbeDisk('D');
  ASSERT_TRUE(p.ready);
  EXPECT_EQ(p.disk.medium, probe::kMediumCdrom);
  EXPECT_EQ(p.label, "GAMES");
  EXPECT_NE(p.disk.serial, 0u);
  EXPECT_EQ(p.disk.index, 0);
  EXPECT_NE(probe::SetVolumeLabel('D', "TOOLS"), dos::kOk);
  // Probed again, since a refused label must also leave the old one in place.
  EXPECT_EQ(probe::ProbeDisk('D').label, "GAMES");
}

INSTANTIATE_TEST_SUITE_P(Media, CdromMedia,
                         ::testing::Values(MediumKind::kHostDir, MediumKind::kIsoImage),
                         testing_support::MediumCaseName());

TEST(Labels, WithoutDot) {
  EXPECT_EQ(probe::WithoutDot("MYDISK01.ABC"), "MYDISK01ABC");
  EXPECT_EQ(probe::WithoutDot("DOC.S01"), "DOCS01");
  // At most three characters after the dot are kept, so the E is lost.
  EXPECT_EQ(probe::WithoutDot("A.BCDE"), "ABCD");
  EXPECT_EQ(probe::WithoutDot("GAMES"), "GAMES");
  EXPECT_EQ(probe::WithoutDot(""), "");
}

}  // namespace
