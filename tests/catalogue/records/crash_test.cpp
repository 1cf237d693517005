// A child process runs store operations on a catalogue and is killed at random moments.
// The first test replays a deterministic stream on a reference catalogue: after each kill
// every file holds whole records and is as before or after the running operation. The
// second kills changes that span files and checks the catalogue as a whole. The third
// kills one change at each step of its commit in turn (core::Step), on a host directory
// and on a FAT image.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "platform/dos/files.h"
#include "support/catalogue_dir.h"
#include "support/fsck_damage.h"
#include "support/step_kill.h"

namespace {

using testcat::Bytes;
using testcat::CatalogueDir;

struct CatalogueFile {
  const char* extension;
  uint32_t recordSize;
};
constexpr CatalogueFile kFiles[] = {
    {".CSD", 48}, {".CSP", 108}, {".CSI", 9}, {".CSL", 4}, {".CSV", 42}};

using Snapshot = std::map<std::string, std::optional<Bytes>>;

Snapshot Take(const CatalogueDir& dir) {
  Snapshot files;
  for (const CatalogueFile& f : kFiles) files[f.extension] = dir.Read(f.extension);
  return files;
}

// Sets the files as given; a commit record the kill left belongs to the state replaced.
void Restore(const CatalogueDir& dir, const Snapshot& files) {
  dir.Remove(".CSC");
  for (const auto& [extension, bytes] : files) {
    if (bytes) {
      dir.Write(extension, *bytes);
    } else {
      dir.Remove(extension);
    }
  }
}

int32_t Records(const CatalogueDir& dir, const CatalogueFile& file) {
  std::optional<Bytes> bytes = dir.Read(file.extension);
  return bytes ? static_cast<int32_t>(bytes->size() / file.recordSize) : 0;
}

// Operation k of the stream: one store call chosen and filled from k and the catalogue's
// state, so that the same state gives the same call. Each call writes a file at most once.
void RunOperation(const CatalogueDir& dir, int64_t k) {
  std::mt19937 rng(static_cast<uint32_t>(k * 7919 + 17));
  std::vector<records::ProgramRecord> programs = records::ReadProgramRecords();
  auto someProgram = [&] {
    return programs.empty() ? 1 : programs[rng() % programs.size()].number;
  };
  int choice = static_cast<int>(rng() % 100);
  if (programs.size() > 300 && choice >= 28 && choice < 53) choice += 25;  // keep it small
  if (choice < 15) {
    records::DiskRecord disk{"DISK",  records::NextDiskIndex(),
                             1457664, static_cast<int32_t>(rng()),
                             2,       static_cast<uint32_t>(rng())};
    records::InsertDiskRecord(disk);
  } else if (choice < 23) {
    records::DeleteDiskRecord(static_cast<int32_t>(rng() % (Records(dir, kFiles[0]) + 2)));
  } else if (choice < 28) {
    records::DiskRecord disk{"NEW NAME", static_cast<int32_t>(rng() % 20), 720, 5,
                             1,          static_cast<uint32_t>(rng())};
    records::StoreDiskUpdate(disk);
  } else if (choice < 53) {
    records::ProgramRecord program;
    program.name = "PROGRAM " + std::to_string(k);
    program.number = records::NextProgramNumber();
    program.category = static_cast<int16_t>(rng() % 4);
    program.length = static_cast<int32_t>(rng() % 100000);
    records::InsertProgramRecord(program);
  } else if (choice < 71) {
    records::DeleteProgram(someProgram());
  } else if (choice < 81) {
    records::AppendDiskLink({static_cast<int32_t>(rng() % 50)});
  } else if (choice < 89) {
    int32_t links = records::DiskLinkCount();
    records::InsertLinkIndex({someProgram(), static_cast<int32_t>(rng() % (links + 1)),
                              static_cast<uint8_t>(rng() % 3)});
  } else if (choice < 93) {
    records::TruncateDiskLinks(records::DiskLinkCount() - static_cast<int32_t>(rng() % 3));
  } else if (choice < 97) {
    int categories = Records(dir, kFiles[4]);
    category_tree::AddCategory("K" + std::to_string(k), static_cast<int>(rng() % (categories + 1)));
  } else {
    int categories = Records(dir, kFiles[4]);
    if (categories > 1)
      category_tree::DeleteCategoryRecord(1 + static_cast<int>(rng() % (categories - 1)));
  }
}

void Prepare(const CatalogueDir& dir) {
  dir.Select();
  category_tree::EnsureCategoryFile();
  category_tree::AddCategory("IGRE", 0);
  category_tree::AddCategory("ALATI", 0);
}

TEST(CatalogueCrash, KilledOperationsLeaveEachFileOldOrNew) {
  CatalogueDir work('K');
  CatalogueDir reference('R');
  Prepare(work);
  Prepare(reference);

  void* shared = mmap(nullptr, sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* started = new (shared) std::atomic<int64_t>(-1);

  std::mt19937 timing(20240611);
  int64_t next = 0;  // the first operation the work catalogue has not had
  int interrupted = 0;
  for (int kill = 0; kill < 30; ++kill) {
    work.Select();
    started->store(next - 1);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        for (int64_t k = next; k < next + 1000000; ++k) {
          started->store(k);
          RunOperation(work, k);
        }
      } catch (...) {
        _exit(3);
      }
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + timing() % 6000));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

    // The reference catalogue replays the stream up to the interrupted operation.
    int64_t last = started->load();
    reference.Select();
    for (int64_t k = next; k < last; ++k) RunOperation(reference, k);
    Snapshot before = Take(reference);
    if (last >= next) RunOperation(reference, last);
    Snapshot after = Take(reference);

    Snapshot found = Take(work);
    for (const CatalogueFile& f : kFiles) {
      const std::optional<Bytes>& bytes = found[f.extension];
      SCOPED_TRACE(std::string(f.extension) + " after kill " + std::to_string(kill) +
                   " during operation " + std::to_string(last));
      if (bytes) {
        EXPECT_EQ(bytes->size() % f.recordSize, 0u);
      }
      EXPECT_TRUE(bytes == before[f.extension] || bytes == after[f.extension]);
    }
    if (found != after) ++interrupted;
    // Go on from the state after the operation (a stale temporary file stays behind, until
    // the next change).
    Restore(work, after);
    next = std::max(last + 1, next);
  }
  RecordProperty("operations", static_cast<int>(next));
  RecordProperty("interrupted", interrupted);
  munmap(shared, sizeof(std::atomic<int64_t>));
}

// ---- Changes across files -----------------------------------------------------------

// A program's disks as its description lists them ("3 7 9"): what its first disk and its
// links must say.
std::vector<int32_t> DisksOf(const records::ProgramRecord& p) {
  std::vector<int32_t> disks;
  std::istringstream in(p.description);
  for (int32_t d; in >> d;) disks.push_back(d);
  return disks;
}

// One change of several files, as entry and removal make them.
void RunChange(std::mt19937& rng) {
  records::CatalogueChange change;
  std::vector<records::DiskRecord> disks = records::ReadDiskRecords();
  std::vector<records::ProgramRecord> programs = records::ReadProgramRecords();
  int choice = static_cast<int>(rng() % 100);
  if (programs.size() > 60 && choice < 60) choice += 40;
  if (disks.size() < 3 || choice < 15) {  // a disk
    records::InsertDiskRecord(
        {"DISK", records::NextDiskIndex(), 1457664, 1000, 2, static_cast<uint32_t>(rng())});
  } else if (choice < 60) {  // a program on one to three disks, with its links
    records::ProgramRecord p;
    p.number = records::NextProgramNumber();
    p.name = "PROGRAM " + std::to_string(p.number);
    p.category = static_cast<int16_t>(rng() % 4);
    p.length = static_cast<int32_t>(rng() % 100000);
    p.diskCount = static_cast<uint8_t>(1 + rng() % 3);
    std::vector<int32_t> on;
    for (int i = 0; i < p.diskCount; ++i) on.push_back(disks[rng() % disks.size()].index);
    p.firstDisk = on[0];
    for (int32_t d : on) p.description += std::to_string(d) + " ";
    if (p.diskCount > 1) {
      int32_t first = records::DiskLinkCount();
      for (size_t i = 1; i < on.size(); ++i) records::AppendDiskLink({on[i]});
      records::InsertLinkIndex({p.number, first, static_cast<uint8_t>(p.diskCount - 1)});
    }
    records::InsertProgramRecord(p);
  } else if (choice < 75 && !programs.empty()) {  // a program moved to another category
    const records::ProgramRecord chosen = programs[rng() % programs.size()];
    records::ProgramRecord p = chosen;
    p.category = static_cast<int16_t>((p.category + 1) % 4);
    records::ReplaceChosenProgram(chosen, p);
  } else if (choice < 92 && !programs.empty()) {
    records::DeleteProgram(programs[rng() % programs.size()].number);
  } else {  // a disk with the programs on it
    int32_t gone = disks[rng() % disks.size()].index;
    for (const records::ProgramRecord& p : programs) {
      std::vector<int32_t> on = DisksOf(p);
      if (std::find(on.begin(), on.end(), gone) != on.end()) records::DeleteProgram(p.number);
    }
    records::DeleteDiskRecord(gone);
  }
  if (change.Commit()) _exit(4);  // a child that ends by itself fails the test
}

// The replacement files in the catalogue's directory.
std::vector<std::string> Replacements(const CatalogueDir& work) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(work.HostDir())) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".$$$")) names.push_back(name);
  }
  return names;
}

// What must hold of the catalogue as a whole; empty when it does.
std::string Inconsistency(const CatalogueDir& work) {
  std::ostringstream why;
  std::set<int32_t> disks, numbers;
  for (const records::DiskRecord& d : records::ReadDiskRecords()) {
    if (!disks.insert(d.index).second) why << "disk " << d.index << " twice; ";
  }
  std::vector<records::ProgramRecord> programs = records::ReadProgramRecords();
  std::map<int32_t, std::pair<int64_t, int64_t>> sums;
  for (const records::ProgramRecord& p : programs) {
    if (!numbers.insert(p.number).second) why << "program " << p.number << " twice; ";
    sums[p.category].first += 1;
    sums[p.category].second += p.length;
    std::vector<int32_t> on = DisksOf(p);
    std::vector<int32_t> found{p.firstDisk};
    if (p.diskCount > 1) {
      std::optional<records::LinkIndexRecord> link = records::FindLinkIndex(p.number);
      if (!link) {
        why << "program " << p.number << " without its links; ";
        continue;
      }
      for (const records::DiskLinkRecord& l :
           records::ReadDiskLinks(link->firstLink, link->linkCount))
        found.push_back(l.diskIndex);
    }
    if (found != on) why << "program " << p.number << " on the wrong disks; ";
    for (int32_t d : found) {
      if (!disks.count(d)) why << "program " << p.number << " on missing disk " << d << "; ";
    }
  }
  std::optional<Bytes> index = work.Read(".CSI");
  for (size_t at = 0; index && at + records::kLinkIndexRecordSize <= index->size();
       at += records::kLinkIndexRecordSize) {
    records::LinkIndexRecord link;
    records::Decode(index->data() + at, link);
    if (!numbers.count(link.program)) why << "links of missing program " << link.program << "; ";
  }
  for (int16_t id = 1; id <= 3; ++id) {
    category_tree::CategoryList list =
        category_tree::CategoryEntries(category_tree::CategoryRecordNumber(id));
    if (list.current.programCount != sums[id].first || list.current.totalLength != sums[id].second)
      why << "category " << id << " totals " << list.current.programCount << "/"
          << list.current.totalLength << ", programs " << sums[id].first << "/" << sums[id].second
          << "; ";
  }
  return why.str();
}

TEST(CatalogueCrash, KilledChangesAcrossFilesLeaveTheCatalogueConsistent) {
  CatalogueDir work('K');
  Prepare(work);
  category_tree::AddCategory("USLUZNI", 0);
  int recordsLeft = 0, stopped = 0, straysLeft = 0;
  std::mt19937 timing(20261223);
  for (int kill = 0; kill < 300; ++kill) {
    uint32_t seed = timing();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::mt19937 rng(seed);
      for (;;) RunChange(rng);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100 + timing() % 4000));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) ++stopped;
    if (work.Read(".CSC")) ++recordsLeft;
    // The first operation completes or drops what the kill left.
    std::string why = Inconsistency(work);
    ASSERT_EQ(why, "") << "after kill " << kill;
    ASSERT_FALSE(work.Read(".CSC")) << "after kill " << kill;
    // The next change takes away the replacement files the kill left.
    if (!Replacements(work).empty()) ++straysLeft;
    records::CatalogueChange next;
    ASSERT_FALSE(next.Commit());
    ASSERT_EQ(Replacements(work), std::vector<std::string>{}) << "after kill " << kill;
  }
  EXPECT_EQ(stopped, 0);
  RecordProperty("commit records completed", recordsLeft);
  RecordProperty("kills that left replacement files", straysLeft);
}

// ---- Kills at each step of a commit -------------------------------------------------

// The catalogue's files as the drive gives them (a host directory or a FAT image).
Snapshot TakeThroughDrive() {
  Snapshot files;
  for (const CatalogueFile& f : kFiles) {
    std::string path = "K:\\TEST" + std::string(f.extension);
    dos::RecordFile in(1);
    if (!dos::FileExists(path) || in.OpenRead(path) != dos::kOk) {
      files[f.extension] = std::nullopt;
      continue;
    }
    Bytes bytes(static_cast<size_t>(in.Size()));
    if (!bytes.empty()) in.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    files[f.extension] = bytes;
  }
  return files;
}

// A catalogue TEST in K:\, on a host directory or on a 1.44M diskette image, that can be
// put back as it was kept.
class CommitPlace {
 public:
  explicit CommitPlace(bool image) {
    if (!image) {
      dir_.emplace('K');
      return;
    }
    holder_.emplace('H');
    image_ = holder_->Host("CAT.IMG");
    EXPECT_EQ(std::system(("mkfs.fat -C " + image_ + " 1440 >/dev/null").c_str()), 0);
    Map();
  }
  ~CommitPlace() {
    if (!image_.empty()) dos::UnmapDrive('K');
  }
  const std::string& Image() const { return image_; }
  void Keep() {
    kept_ = TakeThroughDrive();
    if (image_.empty()) return;
    dos::UnmapDrive('K');
    std::filesystem::copy_file(image_, image_ + ".kept");
    Map();
  }
  void PutBack() {
    if (image_.empty()) return Restore(*dir_, kept_);
    dos::UnmapDrive('K');  // a drive that read the image trusts what it read
    std::filesystem::copy_file(image_ + ".kept", image_,
                               std::filesystem::copy_options::overwrite_existing);
    Map();
  }

 private:
  void Map() {
    dos::DriveMapping mapping;
    mapping.hostRoot = image_;
    dos::MapDrive('K', mapping);
    config::Config().PATH_KATALOGA = "K:\\";
    config::Config().IME_KATALOGA = "TEST";
  }
  std::optional<CatalogueDir> dir_;
  std::optional<testing_support::TempDrive> holder_;
  std::string image_;
  Snapshot kept_;
};

// A program on two disks: the program, its category's totals, its link and the link's
// index, in one commit of four files.
dos::Fault AddProgramOnTwoDisks() {
  records::CatalogueChange change;
  records::ProgramRecord p;
  p.number = records::NextProgramNumber();
  p.name = "PROGRAM " + std::to_string(p.number);
  p.category = 1;
  p.length = 4321;
  p.firstDisk = 1;
  p.diskCount = 2;
  records::InsertProgramWithLinks(p, {{2}});
  return change.Commit();
}

struct Place {
  const char* name;
  bool image;
};

class CommitKilled : public ::testing::TestWithParam<Place> {};

// Before the commit record is in place nothing has changed; from the moment it is, the
// change is made whole by the next program that opens the catalogue.
TEST_P(CommitKilled, AtEachStepTheCatalogueIsAsBeforeOrAfterTheChange) {
  if (GetParam().image && !testing_support::HaveTool("fsck.fat")) {
    GTEST_SKIP() << "mkfs.fat and fsck.fat are not installed";
  }
  CommitPlace place(GetParam().image);
  category_tree::EnsureCategoryFile();
  category_tree::AddCategory("IGRE", 0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(
        records::InsertDiskRecord({"DISK", records::NextDiskIndex(), 1457664, 1000, 2, 7}));
  }
  ASSERT_FALSE(AddProgramOnTwoDisks());
  place.Keep();
  const Snapshot before = TakeThroughDrive();
  // The steps of the change, from a run of its own.
  const std::vector<std::string> steps =
      testing_support::StepsOf([] { EXPECT_FALSE(AddProgramOnTwoDisks()); });
  const Snapshot after = TakeThroughDrive();
  // The commit record goes in place by the change's first rename, each file by one more.
  auto recordPlaced = std::find(steps.begin(), steps.end(), "renamed");
  ASSERT_GE(std::count(steps.begin(), steps.end(), "renamed"), 5);
  // Before it the four files and then the record are written, each a step of its own.
  ASSERT_EQ(std::count(steps.begin(), recordPlaced, "written"), 5);
  for (size_t step = 1; step <= steps.size(); ++step) {
    place.PutBack();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      testing_support::KillAtStep(static_cast<int>(step));
      AddProgramOnTwoDisks();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::string when = "killed at step " + std::to_string(step) + " (" + steps[step - 1] + ")";
    ASSERT_TRUE(WIFSIGNALED(status)) << "not " << when;
    if (GetParam().image) {
      EXPECT_EQ(testing_support::FsckDamage(place.Image()), "") << when;
    }
    records::ReadProgramRecords();  // a read completes what a commit record names
    bool placed = static_cast<ptrdiff_t>(step) > recordPlaced - steps.begin();
    EXPECT_TRUE(TakeThroughDrive() == (placed ? after : before))
        << when << ": not as " << (placed ? "after" : "before") << " the change";
    EXPECT_FALSE(dos::FileExists("K:\\TEST.CSC")) << when;
  }
}

INSTANTIATE_TEST_SUITE_P(CommitPlaces, CommitKilled,
                         ::testing::Values(Place{"HostDirectory", false}, Place{"FatImage", true}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
