/*
 * Damages a catalogue in known ways and checks that each damage is reported and mended. A sound
 * catalogue is encoded into the bytes of its five files, a table entry changes those bytes, and
 * they are written to a test directory. Checking must name the damage, repairing must report the
 * same findings, and a second check must find nothing. Records the damage did not touch are then
 * compared with the sound catalogue, apart from fields the entry allows to change.
 */
#include "catalogue/check/check.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "catalogue/records/store.h"
#include "platform/dos/dos.h"
#include "support/catalogue_dir.h"
#include "support/record_bytes.h"

namespace {

using category_tree::CategoryRecord;
using records::DiskRecord;
using records::LinkIndexRecord;
using records::ProgramRecord;
using testcat::Bytes;

// A whole catalogue: four disks, six programs (two on several disks), three categories
// under the root, every total right.
struct Catalogue {
  // Count and length cover a category's own programs, not those of its children: IGRE has QUAKE
  // alone with 2000, while DOOM counts under AKCIJA. SET and README lie directly in the root, 5000
  // + 500 = 5500.
  std::vector<CategoryRecord> categories = {{0, 0, 2, 5500, "<ROOT>"},
                                            {0, 1, 1, 2000, "IGRE"},
                                            {1, 3, 1, 1000, "AKCIJA"},
                                            {0, 2, 2, 3600, "ALATI"}};
  std::vector<DiskRecord> disks = {{"IGRE 1", 1, 1457664, 1000, 2, 0x11112222},
                                   {"IGRE 2", 2, 1457664, 0, 2, 0x33334444},
                                   {"ALATI", 3, 1213952, 5000, 1, 0x55556666},
                                   {"CD", 4, 650000000, 0, 4, 123456}};
  std::vector<ProgramRecord> programs = {
      Program(1, "DOOM", 1, 1, 3, 1000),   Program(2, "QUAKE", 1, 2, 1, 2000),
      Program(3, "NORTON", 3, 1, 2, 3000), Program(4, "SET", 2, 3, 0, 5000),
      Program(5, "README", 4, 1, 0, 500),  Program(6, "LAST", 2, 1, 2, 600)};
  // A program stores its first disk itself; the further ones are links. An index entry gives
  // program number, first link counted from 0, and number of links. SET has {4, 1, 2}, so links 3
  // and 4 join its first disk 2, which makes the disk count 3. The disk count must equal the links
  // plus one.
  std::vector<int32_t> links = {2, 3, 4};
  std::vector<LinkIndexRecord> linkIndex = {{2, 0, 1}, {4, 1, 2}};

  // Fills in a program whose fields are valid as long as the arguments are, so that a finding
  // comes from the damage and not from the setup.
  static ProgramRecord Program(int32_t number, std::string name, int32_t disk, uint8_t disks,
                               int16_t category, int32_t length) {
    ProgramRecord p;
    p.name = name;
    p.fileName = name.substr(0, 8);
    p.extension = "ZIP";
    p.firstDisk = disk;
    p.diskCount = disks;
    p.description = "opis " + name;
    p.category = category;
    p.stamp = dos::PackStamp(1996, 3, 5, 10, 15, 0);
    p.length = length;
    p.number = number;
    return p;
  }
};

// The raw contents of the files, kept apart from the records so that a case can make damage no
// record could express, such as half a record.
struct Files {
  Bytes csd, csp, csl, csi, csv;
};

// The values must stand in the order in which Files declares its members, since they are assigned
// by place and share one type.
Files FilesOf(const Catalogue& c) {
  return {testcat::DiskBytes(c.disks), testcat::ProgramBytes(c.programs),
          testcat::LinkBytes(c.links), testcat::LinkIndexBytes(c.linkIndex),
          testcat::CategoryBytes(c.categories)};
}

void Write(const testcat::CatalogueDir& dir, const Files& f) {
  dir.Write(".CSD", f.csd);
  dir.Write(".CSP", f.csp);
  dir.Write(".CSL", f.csl);
  dir.Write(".CSI", f.csi);
  dir.Write(".CSV", f.csv);
}

// n must not exceed the size, or the unsigned subtraction would wrap round to a huge length.
void Cut(Bytes& bytes, size_t n) {
  bytes.resize(bytes.size() - n);
}

// 40 bytes of a fixed random run from the offset on.
void Scramble(Bytes& bytes, size_t at, unsigned seed) {
  // The standard fixes the output of mt19937 for a given seed, so the same bytes are hit on every
  // platform and the findings stay the same. A run that reaches the end of the file stops there,
  // as with the 12 bytes of links.
  std::mt19937 rng(seed);
  for (size_t i = at; i < at + 40 && i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(rng());
}

// One line per finding, problem and repair joined by an arrow. An empty string stands for no
// findings, and a failing test prints the whole text.
std::string Texts(const std::vector<check::Finding>& findings) {
  std::string all;
  for (const check::Finding& f : findings) all += f.text + " -> " + f.repair + "\n";
  return all;
}

// What a damage may change in a program that was whole: its disk count when its links
// were hit, its category when the category was.
enum Loose : unsigned { kExact = 0, kDiskCount = 1, kCategory = 2 };

// One damage. The function gets the sound catalogue as well as its files, and a case may either
// edit the bytes or encode a changed copy. The named texts are parts of findings, so further
// findings do not fail the test. Disks are listed as lost by index, programs by number.
struct Case {
  const char* name;
  std::function<void(Catalogue&, Files&)> damage;
  std::vector<std::string> named;                 // each in a finding
  std::set<int32_t> lostDisks{}, lostPrograms{};  // records the damage hit (index, number)
  unsigned loose = kExact;
};

// Takes the loosened fields from the repaired program, so that the comparison ignores them and
// still covers the rest.
ProgramRecord WithLoose(ProgramRecord p, const ProgramRecord& after, unsigned loose) {
  if (loose & kDiskCount) p.diskCount = after.diskCount;
  if (loose & kCategory) p.category = after.category;
  return p;
}

// The cuts leave a part of the last record: a program takes 108 bytes, so cutting 7 leaves 101,
// and a category takes 42, so cutting 41 leaves 1. The findings include what follows from the
// loss. Without ALATI its programs NORTON and LAST move to the root, whose totals become 2 + 2 = 4
// programs and 5500 + 3600 = 9100 bytes. With one link gone, SET keeps one and its disk count
// drops from 3 to 2.
const Case kCases[] = {
    {"CutProgramFile",
     [](Catalogue&, Files& f) { Cut(f.csp, 7); },
     {"TEST.CSP: nepotpun zapis od 101 By na kraju datoteke -> spremljen u TEST.~SP",
      "TEST.CSV, zapis 4 (vrsta \"ALATI\"): 2 programa i 3,600 By, a programi daju 1 i 3,000 By"},
     {},
     {6}},
    {"CutDiskFile",
     [](Catalogue&, Files& f) { Cut(f.csd, 20); },
     {"TEST.CSD: nepotpun zapis od 28 By",
      "Disk 4 nije u katalogu, a na njemu je programa: 2 (prvi \"SET\") -> programi cekaju"},
     {4}},
    {"CutLinkFile",
     [](Catalogue&, Files& f) { Cut(f.csl, 2); },
     {"TEST.CSL: nepotpun zapis od 2 By",
      "TEST.CSI, zapis 2 (veze programa 4): veze 2 do 3 nisu u TEST.CSL (2 zapisa) -> skracene na "
      "1",
      "TEST.CSP, zapis 4 (program \"SET\"): broj diskova je 3, a veza 1 -> broj diskova postavljen "
      "na 2"},
     {},
     {},
     kDiskCount},
    {"CutLinkIndexFile",
     [](Catalogue&, Files& f) { Cut(f.csi, 5); },
     {"TEST.CSI: nepotpun zapis od 4 By",
      "TEST.CSL, zapisi 2 do 3: ne pripadaju nijednom programu -> obrisani",
      "(program \"SET\"): broj diskova je 3, a veza 0"},
     {},
     {},
     kDiskCount},
    {"CutCategoryFile",
     [](Catalogue&, Files& f) { Cut(f.csv, 41); },
     {"TEST.CSV: nepotpun zapis od 1 By",
      "TEST.CSP, zapis 3 (program \"NORTON\"): vrsta 2 ne postoji -> program premjesten u <ROOT>",
      "TEST.CSV, zapis 1 (vrsta \"<ROOT>\"): 2 programa i 5,500 By, a programi daju 4 i 9,100 By"},
     {},
     {},
     kCategory},
    {"RandomBytesInADisk",
     [](Catalogue&, Files& f) { Scramble(f.csd, 48 + 5, 1); },
     {"TEST.CSD, zapis 2", "-> novi indeks 2"},
     {2}},
    {"RandomBytesInAProgram",
     [](Catalogue&, Files& f) { Scramble(f.csp, 2 * 108 + 60, 2); },
     {"TEST.CSP, zapis 3"},
     {},
     {3}},
    {"RandomBytesInTheLinks",
     [](Catalogue&, Files& f) { Scramble(f.csl, 0, 3); },
     {"TEST.CSL, zapis 1: indeks diska"},
     {},
     {},
     kDiskCount},
    {"RandomBytesInTheLinkIndex",
     [](Catalogue&, Files& f) { Scramble(f.csi, 0, 4); },
     {"TEST.CSI, zapis 1"},
     {},
     {},
     kDiskCount},
    {"RandomBytesInACategory",
     [](Catalogue&, Files& f) { Scramble(f.csv, 42 + 1, 5); },
     {"TEST.CSV, zapis 2"},
     {},
     {},
     kCategory},
    {"KeysUsedTwice",
     [](Catalogue& c, Files& f) {
       // Works on a copy, because the test later compares the survivors with c itself.
       Catalogue twice = c;
       // Placed right behind the disk that has index 2 already. The first holder keeps the key and
       // the later one gets a new index, 5, as 1 to 4 are in use.
       twice.disks.insert(twice.disks.begin() + 2, {"DRUGI 2", 2, 1000, 10, 2, 9});
       ProgramRecord again = Catalogue::Program(2, "QUAKE II", 3, 2, 1, 0);
       twice.programs.insert(twice.programs.begin() + 2, again);
       twice.links.push_back(1);
       twice.linkIndex.push_back({2, 3, 1});  // its own links, after the first's
       twice.categories.push_back({0, 1, 0, 0, "DRUGA IGRE"});
       // QUAKE II is the second program in IGRE. Its length is 0, so the stored total of 2000
       // still holds and only the count has to change.
       twice.categories[1].programCount = 2;
       f = FilesOf(twice);
     },
     {"TEST.CSD, zapis 3 (disk \"DRUGI 2\"): indeks 2 ima i zapis 2 -> novi indeks 5; na disku "
      "preimenuj 000002.CAT u 000005.CAT",
      "TEST.CSP, zapis 3 (program \"QUAKE II\"): broj 2 ima i zapis 2 -> novi broj 7",
      "TEST.CSV, zapis 5 (vrsta \"DRUGA IGRE\"): id 1 ima i zapis 2 -> novi id 4"}},
    {"OrphanLinks",
     [](Catalogue& c, Files& f) {
       Catalogue orphans = c;
       // The entry for program 99 claims two of these three links, and the last has no owner from
       // the start. Once that entry is dropped all three are ownerless, hence the finding for
       // records 4 to 6.
       orphans.links.insert(orphans.links.end(), {1, 2, 9});
       orphans.linkIndex.push_back({99, 3, 2});
       f = FilesOf(orphans);
     },
     {"TEST.CSI, zapis 3 (veze programa 99): nema programa 99 -> veze obrisane",
      "TEST.CSL, zapisi 4 do 6: ne pripadaju nijednom programu -> obrisani"}},
    {"WrongTotals",
     [](Catalogue& c, Files& f) {
       Catalogue wrong = c;
       // Two separate faults, a wrong count in one category and a wrong length in another, so that
       // both halves of the totals are tested.
       wrong.categories[2].programCount = -4;
       wrong.categories[3].totalLength = 7;
       f = FilesOf(wrong);
     },
     {"TEST.CSV, zapis 3 (vrsta \"AKCIJA\"): -4 programa i 1,000 By, a programi daju 1 i 1,000 "
      "By -> ispravljeno",
      "TEST.CSV, zapis 4 (vrsta \"ALATI\"): 2 programa i 7 By"}},
    {"FieldsOutOfRange",
     [](Catalogue& c, Files& f) {
       Catalogue wild = c;
       // The capacity is mended before the free space is compared with it, which is why the 12
       // free bytes are reported against a capacity of 0.
       wild.disks.push_back({"ZLO\x07", 5, -399625396, 12, 9, 1});
       ProgramRecord p = Catalogue::Program(7, "DIVLJI", -3, 0, 200, -5);
       // All bits set gives month 15, which no DOS date has.
       p.stamp = 0xFFFFFFFF;
       // There is no program 77 for this to refer to.
       p.archive = 77;
       wild.programs.push_back(p);
       f = FilesOf(wild);
       // The count is the first byte of the fifth 48-byte record. Cut to 30, the name is ZLO and
       // 27 more bytes, the control character and the zeros after it, and each of those becomes a
       // question mark.
       f.csd[4 * 48] = 40;  // a name count past its capacity
     },
     {"TEST.CSD, zapis 5 (disk \"ZLO" + std::string(27, '?') +
          "\"): ime ima 40 znakova, a najvise 30",
      "ime sadrzi kontrolne znakove -> zamijenjeni znakom ?",
      "kapacitet je manje od 0 (-399,625,396) -> postavljeno na 0",
      "slobodno 12 By je vise od kapaciteta 0 By", "medij 9 nije od 1 do 4 -> postavljen na 4",
      "TEST.CSP, zapis 7 (program \"DIVLJI\"): prvi disk -3 nije od 0 do 32767",
      "broj diskova je 0 -> postavljen na 1", "vrsta 200 ne postoji",
      "datum FFFFFFFFh nije DOS datum", "duzina je manje od 0 (-5)",
      "arhiva 77 nije upisani program -> postavljena na 0"}},
    {"OutOfOrder",
     [](Catalogue& c, Files& f) {
       Catalogue shuffled = c;
       std::swap(shuffled.programs[0], shuffled.programs[4]);
       std::swap(shuffled.disks[1], shuffled.disks[3]);
       // Index entries hold the place of their links, so they can change order without the links
       // moving.
       std::swap(shuffled.linkIndex[0], shuffled.linkIndex[1]);
       f = FilesOf(shuffled);
     },
     {"TEST.CSD: diskovi nisu poredani po indeksu -> poredani",
      "TEST.CSP: programi nisu poredani po broju -> poredani",
      "TEST.CSI: veze nisu poredane po broju programa -> poredane"}},
};

class Damaged : public ::testing::TestWithParam<Case> {
 protected:
  testcat::CatalogueDir dir;
};

TEST(Check, AWholeCatalogueIsWell) {
  testcat::CatalogueDir dir;
  Write(dir, FilesOf(Catalogue{}));
  EXPECT_EQ(Texts(check::CheckCatalogue()), "");
  EXPECT_EQ(Texts(check::RepairCatalogue().findings), "");
  // Compares bytes, because a repair that rewrote a sound file differently would still report no
  // findings.
  EXPECT_EQ(*dir.Read(".CSP"), FilesOf(Catalogue{}).csp);  // nothing was written
}

// The state before anything is entered: the test writes no file, and that must not count as
// damage.
TEST(Check, AFreshCatalogueIsWell) {
  testcat::CatalogueDir dir;
  EXPECT_TRUE(check::CheckCatalogue().empty());
}

// Programs of a disk Alt+B took out wait for it: no fault. Programs on a disk nobody
// knows of are one, mended by noting that they wait; the disk form then offers it.
TEST(Check, ProgramsWaitingForTheirDiskAreNoFault) {
  testcat::CatalogueDir dir;
  Catalogue whole;
  Write(dir, FilesOf(whole));
  // Disk 4 holds README as its first disk and SET through a link, so two programs are left
  // waiting.
  records::RemoveDiskKeepingPrograms(whole.disks[3], "CD");
  EXPECT_EQ(Texts(check::CheckCatalogue()), "");

  // The note of the waiting disks is in this file. Without it the same two programs point to an
  // unknown disk, which makes one finding for the disk, not one for each program.
  dir.Remove(".CSW");
  EXPECT_EQ(check::CheckCatalogue().size(), 1u);
  check::RepairCatalogue();
  EXPECT_EQ(Texts(check::CheckCatalogue()), "");
  const std::vector<records::WaitingDisk> waiting = records::WaitingDisks();
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0].index, 4);
  EXPECT_EQ(waiting[0].programs, 2);
  // SET is named first because it comes before README in the program file, although it has the
  // disk only through a link.
  EXPECT_EQ(waiting[0].firstProgram, "SET");
}

// Each damage is named; the repair leaves a catalogue that checks clean, with every disk
// and program the damage did not hit still there as it was.
TEST_P(Damaged, IsNamedAndMendedWithoutLosingWholeRecords) {
  const Case& c = GetParam();
  Catalogue whole;
  Files files = FilesOf(whole);
  // Changes the files and leaves whole as it was, since the loops below use it as the reference.
  c.damage(whole, files);
  Write(dir, files);

  const std::vector<check::Finding> found = check::CheckCatalogue();
  const std::string text = Texts(found);
  for (const std::string& named : c.named)
    EXPECT_NE(text.find(named), std::string::npos) << named << "\n" << text;
  // Checking and repairing must agree word for word, so what a user was shown is what gets mended.
  EXPECT_EQ(Texts(check::RepairCatalogue().findings), text);
  EXPECT_EQ(Texts(check::CheckCatalogue()), "");

  const std::vector<DiskRecord> disks = testcat::DisksIn(*dir.Read(".CSD"));
  for (const DiskRecord& d : whole.disks) {
    if (c.lostDisks.contains(d.index)) continue;
    // Looks for an equal record anywhere in the file, since repairs may add or reorder disks.
    EXPECT_NE(std::find(disks.begin(), disks.end(), d), disks.end()) << d.name;
  }
  const std::vector<ProgramRecord> programs = testcat::ProgramsIn(*dir.Read(".CSP"));
  for (const ProgramRecord& p : whole.programs) {
    if (c.lostPrograms.contains(p.number)) continue;
    // Found by number, as places shift when records are dropped or sorted. A sound program must
    // therefore keep its number, even where a duplicate was given a new one.
    auto kept = std::find_if(programs.begin(), programs.end(),
                             [&](const ProgramRecord& q) { return q.number == p.number; });
    // Has to stop the test here, because the next line dereferences the iterator.
    ASSERT_NE(kept, programs.end()) << p.name;
    EXPECT_EQ(WithLoose(p, *kept, c.loose), *kept) << p.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Damaged, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           // gtest accepts only letters, digits and underscores here and needs
                           // each name once, which the names in the table have to respect.
                           return std::string(param.param.name);
                         });

}  // namespace
