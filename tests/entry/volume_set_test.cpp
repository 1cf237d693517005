/*
 * Puts archive volumes on FAT floppy images in drive A:, has the volume-set entry code follow them
 * from disk to disk, and checks the catalogue records it leaves behind. The tests share an order:
 * fill the floppies, stamp the first volume, enter the disk in the catalogue, script the keys,
 * then run the entry and decode the stored files. A scripted screen stands in for the user, and
 * its wait hook changes the floppy when a message asks for one. The first fixture takes ready-made
 * or synthetic sets; the one derived from it makes its own four-volume ARJ set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive_readers/volumes.h"
#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry/disk_set.h"
#include "entry/program_entry.h"
#include "entry/set_support.h"
#include "entry_forms/program_form.h"
#include "panel/panel.h"
#include "support/catalogue_dir.h"
#include "support/file_bytes.h"
#include "support/host_tools.h"
#include "support/run_tool.h"
#include "support/shared_fixtures.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileBytes;
using testing_support::Step;
using testset::Floppies;
using testset::PutFile;
using testset::SetScreen;
using testset::StoredLinkIndexes;
using testset::StoredLinks;
using testset::StoredPrograms;

// Set on the first volume only, and different from Floppies::kStamp, so ExpectStored can tell that
// the program took its stamp from that file.
constexpr uint32_t kFirstStamp = 0x3A214C20;
const Step kEnter{"", {keys::kEnter}};
const Step kToStore{"", {keys::kEnd, keys::kEnter}};

// Leaves floppy 1 in the drive after SetUp, because the Floppies constructor inserts each image as
// it fills it. Tests therefore insert the floppy they need before writing to A:.
class VolumeSet : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from this method only and leaves floppies null, so a derived SetUp has to
    // test IsSkipped() before it goes on.
    if (!testing_support::HaveTool("mkfs.fat")) GTEST_SKIP() << "mkfs.fat is not installed";
    config::Config().LABEL = config::CodeOf(config::LabelChoice::kNever);
    config::Config().LABELA = config::CodeOf(config::LabelChoice::kAlways);
    // The category is global state that the stored program takes over; ExpectStored looks for this
    // 3, and TearDown puts back 0.
    category_tree::CurrentCategory() = 3;
    floppies = std::make_unique<Floppies>(2);
  }
  void TearDown() override { category_tree::CurrentCategory() = 0; }

  // Ctrl+F9 on name.extension in directory, with a form that stores and counts its calls.
  void Enter(const std::string& name, const std::string& extension, const std::string& directory,
             std::vector<Step> steps = {}) {
    screen.Script(std::move(steps));
    entry::EnterVolumeSet(
        name, extension, directory, "dijelovi arhive",
        [&](records::ProgramRecord& p, const std::vector<records::DiskLinkRecord>* l) {
          // The count shows whether the entry got as far as the form: 1 for a set that is stored,
          // 0 for one given up or refused. The links pointer must be set even when the set has a
          // single volume.
          ++formCalls;
          EXPECT_TRUE(l);
          return testset::StoreLikeTheForm(p, l);
        });
  }

  SetScreen screen;
  std::unique_ptr<Floppies> floppies;
  int formCalls = 0;
};

// The stored program and its links: one program of count volumes on the disks given.
void ExpectStored(const testcat::CatalogueDir& catalogue, const std::string& name,
                  const std::string& extension, int64_t length, const std::vector<int32_t>& disks) {
  // Needs a fresh catalogue, since it expects exactly one program with number 1 and links from
  // position 0. disks has one entry per volume, in volume order, and must not be empty.
  std::vector<records::ProgramRecord> programs = StoredPrograms(catalogue);
  ASSERT_EQ(programs.size(), 1u) << name;
  const records::ProgramRecord& p = programs[0];
  EXPECT_EQ(p.name, name);  // the form starts it as the file name
  EXPECT_EQ(p.fileName, name);
  EXPECT_EQ(p.extension, extension);
  EXPECT_EQ(p.firstDisk, disks[0]);
  // Counts volumes, not different disks: {1, 1, 2, 2} gives firstDisk 1, diskCount 4 and the links
  // 1, 2, 2.
  EXPECT_EQ(p.diskCount, disks.size());
  EXPECT_EQ(p.description, "dijelovi arhive");
  EXPECT_EQ(p.category, 3);
  EXPECT_EQ(p.stamp, kFirstStamp);
  EXPECT_EQ(p.length, length);
  EXPECT_EQ(p.number, 1);
  EXPECT_EQ(p.archive, 0);
  EXPECT_EQ(StoredLinks(catalogue), std::vector<int32_t>(disks.begin() + 1, disks.end()));
  // The index record holds program number, position of the first link and number of links. Four
  // volumes give {1, 0, 3}; a set of one volume still gets a record, {1, 0, 0}, with no links
  // behind it.
  EXPECT_EQ(
      StoredLinkIndexes(catalogue),
      (std::vector<records::LinkIndexRecord>{{1, 0, static_cast<uint8_t>(disks.size() - 1)}}));
}

// Name and extension stay empty where the test looks up the DOS alias on the floppy instead.
struct RealSet {
  const char* folder;
  const char* first;  // as the fixture names it
  int volumes;
  const char* name;  // as it is put on the floppy
  const char* extension;
};

TEST_F(VolumeSet, RealSetsInOneDirectoryAreOneProgramLinkedToTheirDisk) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(root, "archives");
  const RealSet sets[] = {
      {"sharpcompress", "Arj.store.split.arj", 6, "SPLIT", "ARJ"},
      {"sharpcompress", "Rar2.multi.rar", 7, "RAR2", "RAR"},  // no end blocks
      {"rarfile", "rar3-old.rar", 3, "RAR3OLD", "RAR"},
      {"oldrar", "MULTIVOL.RAR", 4, "MULTIVOL", "RAR"},  // RAR 1.4
      {"oldrar", "CMULTIV.RAR", 8, "CMULTIV", "RAR"},
  };
  for (const RealSet& set : sets) {
    // A new catalogue for each set starts the numbering again, while the floppy keeps the earlier
    // sets in their own directories.
    testcat::CatalogueDir catalogue;
    floppies->Insert(0);
    std::string dir = std::string("A:\\") + set.name;
    ASSERT_EQ(dos::MkDir(dir), dos::kOk);
    std::string dosFirst = std::string(set.name) + "." + set.extension;
    int64_t total = 0;
    for (int n = 0; n < set.volumes; ++n) {
      // Source and target names come from the same n, so the volumes keep their order although the
      // fixture and the floppy name them differently. Volume 0 is the first name itself;
      // VolumeName supplies the names from 1 on, as SET.A01 for SET.ARJ.
      std::string bytes =
          FileBytes(root / set.folder /
                    (n ? *archive_readers::VolumeName(set.first, n) : std::string(set.first)));
      PutFile(dir + "\\" + (n ? *archive_readers::VolumeName(dosFirst, n) : dosFirst), bytes);
      total += static_cast<int64_t>(bytes.size());
    }
    // One more name of the form that is not part of the set: the last volume ends it.
    PutFile(dir + "\\" + *archive_readers::VolumeName(dosFirst, set.volumes), "stray");
    // Has to follow the writing of the file, which would otherwise leave its own time there.
    dos::SetStamp(dir + "\\" + dosFirst, kFirstStamp);
    floppies->Catalogue(0, 1, "PRVI");  // as the disk is now
    formCalls = 0;
    Enter(set.name, set.extension, dir);
    EXPECT_EQ(screen.Waits(), 0u) << set.name;  // nothing to ask
    EXPECT_EQ(formCalls, 1);
    // The total leaves out the stray file, so a set followed one name too far fails on length as
    // well as on the number of volumes.
    ExpectStored(catalogue, set.name, set.extension, total, std::vector<int32_t>(set.volumes, 1));
  }
}

// Sets copied onto a floppy by mtools under their own names, which DOS sees as aliases:
// the further volumes are found by the long names of the set's form.
TEST_F(VolumeSet, SetsUnderLongNamesAreFollowedByThem) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(root, "archives");
  if (!testing_support::HaveTool("mcopy")) GTEST_SKIP() << "mtools is not installed";
  setenv("MTOOLS_SKIP_CHECK", "1", 1);
  const RealSet sets[] = {
      {"sharpcompress", "Rar4.multi.part01.rar", 7, "", ""},
      {"libarchive", "test_rar_multivolume_multiple_files.part1.rar", 6, "", ""},
      {"libarchive", "test_rar_multivolume_uncompressed_files.part01.rar", 10, "", ""},
      {"sharpcompress", "Arj.store.split.arj", 6, "", ""},  // the old form, in lower case
  };
  for (const RealSet& set : sets) {
    testcat::CatalogueDir catalogue;
    // The old floppies must go first: their destructor unmaps A:, and assigning directly would run
    // it after the new ones had mapped the drive.
    floppies.reset();
    floppies = std::make_unique<Floppies>(1);
    // mcopy writes to the image file itself, so the image is taken out of the drive first and
    // mapped afresh by Insert afterwards.
    dos::UnmapDrive('A');
    std::vector<std::string> copy = {"mcopy", "-i", floppies->Image(0)};
    int64_t total = 0;
    for (int n = 0; n < set.volumes; ++n) {
      fs::path file =
          root / set.folder / (n ? *archive_readers::VolumeName(set.first, n) : set.first);
      copy.push_back(file.string());
      total += static_cast<int64_t>(fs::file_size(file));
    }
    copy.push_back("::");
    testing_support::RunTool(copy);
    floppies->Insert(0);
    std::string alias;
    dos::SearchRec rec;
    // The alias is chosen when the file is copied, so it is found by comparing long names rather
    // than written into the test.
    for (int rc = dos::FindFirst("A:\\*.*", 0, rec); rc == dos::kOk; rc = dos::FindNext(rec)) {
      if (dos::LongName("A:\\" + rec.name) == set.first) alias = rec.name;
    }
    ASSERT_FALSE(alias.empty()) << set.first << " not copied";
    dos::SetStamp("A:\\" + alias, kFirstStamp);
    floppies->Catalogue(0, 1, "PRVI");
    formCalls = 0;
    // The entry takes name and extension apart. The split relies on a dot in the alias, which the
    // .rar and .arj names here provide.
    size_t dot = alias.find('.');
    Enter(alias.substr(0, dot), alias.substr(dot + 1), "A:\\");
    EXPECT_EQ(screen.Waits(), 0u) << set.first;
    EXPECT_EQ(formCalls, 1);
    ExpectStored(catalogue, alias.substr(0, dot), alias.substr(dot + 1), total,
                 std::vector<int32_t>(set.volumes, 1));
  }
}

// Adds a catalogue and the bytes of a four-volume ARJ set, which each test spreads over the
// floppies as it likes.
class MadeSet : public VolumeSet {
 protected:
  void SetUp() override {
    VolumeSet::SetUp();
    // A skip in the base SetUp does not stop this one; without the return it would go on making
    // the set for a test that will not run.
    if (IsSkipped()) return;
    if (!testing_support::HaveTool("arj")) GTEST_SKIP() << "arj is not installed";
    // SET.ARJ and SET.A01 .. SET.A03 from 150,000 bytes in volumes of 50K.
    std::string data;
    // A fixed pseudo-random sequence; the unsigned product wraps by design. Such bytes hardly
    // pack, so the archive really needs several volumes, and the data are the same on every run.
    for (uint32_t x = 1; data.size() < 150000; x = x * 1103515245 + 12345) {
      data += static_cast<char>(x >> 16);
    }
    host.File("DATA.BIN", data);
    testing_support::RunTool(
        {"arj", "a", "-v50K", "-y", "-e", host.Host("SET.ARJ"), host.Host("DATA.BIN")});
    for (const char* name : {"SET.ARJ", "SET.A01", "SET.A02", "SET.A03"}) {
      volumes.push_back(host.Read(name));
      ASSERT_FALSE(volumes.back().empty()) << name << " not made by arj";
    }
    // Together with the loop above this fixes the set at exactly four volumes, which the ranges in
    // Put and Size count on.
    ASSERT_FALSE(fs::exists(host.Host("SET.A04")));
  }
  // Volumes from..to-1 onto floppy k, which is then in the drive.
  void Put(int k, int from, int to) {
    floppies->Insert(k);
    for (int n = from; n < to; ++n) {
      PutFile("A:\\" + (n ? *archive_readers::VolumeName("SET.ARJ", n) : std::string("SET.ARJ")),
              volumes[static_cast<size_t>(n)]);
    }
    // Only the floppy that receives volume 0 has SET.ARJ to stamp.
    if (from == 0) dos::SetStamp("A:\\SET.ARJ", kFirstStamp);
  }
  // The range is half open, as in Put: Size(0, 4) is the whole set and Size(0, 1) the first volume
  // alone.
  int64_t Size(int from, int to) const {
    int64_t total = 0;
    for (int n = from; n < to; ++n)
      total += static_cast<int64_t>(volumes[static_cast<size_t>(n)].size());
    return total;
  }

  testcat::CatalogueDir catalogue;
  testing_support::TempDrive host{'H'};
  std::vector<std::string> volumes;
};

TEST_F(MadeSet, VolumesOnANewSecondFloppyAreFoundAfterItIsEntered) {
  // Floppy 1 is filled first so that floppy 0, with the start of the set, ends up in the drive.
  // Only floppy 0 is put in the catalogue.
  Put(1, 2, 4);
  Put(0, 0, 2);
  floppies->Catalogue(0, 1, "PRVI");
  screen.onWait = [&](const std::string& row12) {
    // The hook runs at each wait with no keys pending, so the text decides when to change the
    // disk.
    if (row12.find("Ubaci sljedecu disketu u drajv A. (Trazim SET.A02...)") != std::string::npos) {
      floppies->Insert(1);
    }
  };
  // One step per wait: confirm the request for SET.A02, store the form of the new disk, confirm
  // the request to put the first disk back.
  Enter("SET", "ARJ", "A:\\", {kEnter, kToStore, kEnter});
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(1, "Upis diska u katalog..."));
  EXPECT_TRUE(screen.Shows(2, "Vrati 1. disketu u drajv... (PRVI)."));
  ExpectStored(catalogue, "SET", "ARJ", Size(0, 4), {1, 1, 2, 2});
  // The hook does not react to the last message, so floppy 1 is still in the drive here.
  EXPECT_EQ(probe::ProbeDisk('A').disk.index, 2);  // the second floppy was entered on the way
}

TEST_F(MadeSet, AVolumeNotFoundAndNotRetriedEndsTheSet) {
  Put(0, 0, 1);
  floppies->Catalogue(0, 1, "PRVI");
  // N declines another try for SET.A01, and what was found so far is stored as a set of one
  // volume.
  Enter("SET", "ARJ", "A:\\", {kEnter, {"N", {}}, kEnter});
  ASSERT_EQ(screen.Waits(), 3u);
  EXPECT_TRUE(screen.Shows(0, "Ubaci sljedecu disketu u drajv A. (Trazim SET.A01...)"));
  EXPECT_TRUE(screen.Shows(1, "Nisam nasao fajl A:\\SET.A01. Da probam ponovo? (D/N)?"));
  EXPECT_TRUE(screen.Shows(2, "Vrati 1. disketu u drajv... (PRVI)."));
  ExpectStored(catalogue, "SET", "ARJ", Size(0, 1), {1});
}

TEST_F(MadeSet, ADiskLeftOutOfTheCatalogueStoresNothing) {
  Put(1, 1, 4);
  Put(0, 0, 1);
  floppies->Catalogue(0, 1, "PRVI");
  screen.onWait = [&](const std::string& row12) {
    if (row12.find("Ubaci sljedecu") != std::string::npos) floppies->Insert(1);
  };
  // Enter confirms the change of disk, Esc leaves the form of the new disk, and the last two keys
  // acknowledge the messages that follow.
  Enter("SET", "ARJ", "A:\\", {kEnter, {"", {keys::kEsc}}, kEnter, kEnter});
  ASSERT_EQ(screen.Waits(), 4u);
  EXPECT_TRUE(screen.Shows(2, "Disk nije upisan u katalog!!!"));
  EXPECT_TRUE(screen.Shows(3, "Vrati 1. disketu u drajv... (PRVI)."));
  EXPECT_EQ(formCalls, 0);
  // Read gives no value at all, which is stricter than finding empty files.
  EXPECT_FALSE(catalogue.Read(".CSP"));
  EXPECT_FALSE(catalogue.Read(".CSL"));
  EXPECT_FALSE(catalogue.Read(".CSI"));
}

// The program form of ZAVI: it opens with the file name as the program's name and stores
// the program with its links and link index.
TEST_F(MadeSet, TheProgramFormStoresTheSetWithItsLinks) {
  Put(0, 0, 4);
  floppies->Catalogue(0, 1, "PRVI");
  // All four volumes are on floppy 0, so the program form is the only wait.
  screen.Script({kToStore});
  entry::EnterVolumeSet(
      "SET", "ARJ", "A:\\", "dijelovi arhive",
      [](records::ProgramRecord& p, const std::vector<records::DiskLinkRecord>* l) {
        return entry_forms::ProgramEntryForm(p, {.save = true}, l);
      });
  ASSERT_EQ(screen.Waits(), 1u);
  EXPECT_TRUE(screen.Shows(0, " Ime programa: SET "));
  EXPECT_TRUE(screen.Shows(0, " Broj disketa: 4"));
  ExpectStored(catalogue, "SET", "ARJ", Size(0, 4), {1, 1, 1, 1});
}

// Ctrl+F9 as ZAVI wires it, in a batch stored without the form (ZAVI = 1): the plain file
// goes in at once, the set opens the form and is stored with its links in the same batch.
TEST_F(MadeSet, MarkedSetAmongMarkedFilesIsEnteredAsOneProgram) {
  Put(0, 0, 4);
  PutFile("A:\\README", std::string(700, 'r'));
  floppies->Catalogue(0, 1, "PRVI");
  config::Config().ZAVI = 1;
  config::Config().IME = 1;
  panel::DirectoryPanel panel;
  panel.panelDirectory = "A:\\";
  panel::ReadDirectory(panel);
  // Marks are set straight in the first character of the panel lines, as the batch reads them from
  // there.
  for (panel::PanelLine& line : panel.lines) {
    std::string name = panel::EntryName(line);
    if (name == "README" || name == "SET.ARJ") line[0] = panel::kMarkChar;
  }
  records::DiskRecord current;
  screen.Script({{"D", {}}, kToStore});
  entry::EnterEachMarked(
      panel, current,
      [](const std::string& name, const std::string& extension, const std::string& directory,
         const std::string& description) {
        entry::EnterVolumeSet(
            name, extension, directory, description,
            [](records::ProgramRecord& p, const std::vector<records::DiskLinkRecord>* l) {
              return entry_forms::ProgramEntryForm(p, {.save = true}, l);
            });
      });
  // The configuration is shared by all tests, so it is set back before the assertions that could
  // end this one early.
  config::Config().ZAVI = 2;
  ASSERT_EQ(screen.Waits(), 2u);
  EXPECT_TRUE(screen.Shows(1, " Broj disketa: 4"));
  std::vector<records::ProgramRecord> programs = StoredPrograms(catalogue);
  ASSERT_EQ(programs.size(), 2u);
  // The order in which the two programs are stored is not part of the test.
  if (programs[0].fileName != "README") std::swap(programs[0], programs[1]);
  EXPECT_EQ(programs[0].fileName, "README");
  EXPECT_EQ(programs[0].diskCount, 1);
  EXPECT_EQ(programs[0].length, 700);
  EXPECT_EQ(programs[1].fileName, "SET");
  EXPECT_EQ(programs[1].extension, "ARJ");
  EXPECT_EQ(programs[1].diskCount, 4);
  EXPECT_EQ(programs[1].length, Size(0, 4));
  EXPECT_EQ(StoredLinks(catalogue), (std::vector<int32_t>{1, 1, 1}));
  // Uses the stored number because it depends on that order. README adds neither links nor an
  // index record.
  EXPECT_EQ(StoredLinkIndexes(catalogue),
            (std::vector<records::LinkIndexRecord>{{programs[1].number, 0, 3}}));
}

// RAR 1.5 volumes of a main header (volume flag) and an end block that says whether
// another volume follows.
std::string RarVolume(bool next) {
  // The explicit lengths keep the zero bytes, at which a plain literal would end. Either value of
  // next gives 27 bytes, so one size serves for all volumes.
  return std::string("Rar!\x1a\x07\x00", 7) + std::string("\0\0\x73\x01\x00\x0d\x00", 7) +
         std::string(6, '\0') + std::string("\0\0\x7b", 3) + static_cast<char>(next ? 1 : 0) +
         std::string("\x00\x07\x00", 3);
}

TEST_F(VolumeSet, ASetOfMoreVolumesThanADiskCountHoldsIsRefused) {
  // 255 is the largest count that is accepted, stored as a first disk and 254 links; 256 is the
  // first one refused.
  for (int volumes : {255, 256}) {
    testcat::CatalogueDir catalogue;
    floppies->Insert(0);
    std::string dir = "A:\\BIG" + std::to_string(volumes);
    ASSERT_EQ(dos::MkDir(dir), dos::kOk);
    for (int n = 0; n < volumes; ++n) {
      PutFile(
          dir + "\\" + (n ? *archive_readers::VolumeName("BIG.RAR", n) : std::string("BIG.RAR")),
          RarVolume(n + 1 < volumes));
    }
    dos::SetStamp(dir + "\\BIG.RAR", kFirstStamp);
    floppies->Catalogue(0, 1, "PRVI");
    formCalls = 0;
    // The Enter is needed only by the refusal message at 256 volumes; at 255 it stays unused.
    Enter("BIG", "RAR", dir, {kEnter});
    if (volumes == 255) {
      EXPECT_EQ(screen.Waits(), 0u);
      ExpectStored(catalogue, "BIG", "RAR", 255 * static_cast<int64_t>(RarVolume(true).size()),
                   std::vector<int32_t>(255, 1));
    } else {
      ASSERT_EQ(screen.Waits(), 1u);
      EXPECT_TRUE(screen.Shows(0, "GRESKA!!! Arhiva ima vise od 255 dijelova"));
      EXPECT_EQ(formCalls, 0);
      EXPECT_FALSE(catalogue.Read(".CSL"));
    }
  }
}

}  // namespace
