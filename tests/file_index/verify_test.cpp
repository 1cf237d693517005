// A disk against its file list: what went, what came and what changed, over a FAT image
// entered into a catalogue and then changed with mtools, as another computer would change
// the diskette; and the files whose bytes can no longer be read.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "file_index/file_index.h"
#include "support/catalogue_dir.h"
#include "support/cut_fat_chain.h"
#include "support/host_tools.h"
#include "support/test_medium.h"

namespace {

namespace fs = std::filesystem;
using file_index::Entry;

// The differences as lines: "missing \PATH", "new \PATH", "changed \PATH 3 -> 5000",
// "unreadable \PATH code".
std::vector<std::string> Lines(const file_index::Differences& d,
                               const std::vector<file_index::Unreadable>& unreadable = {}) {
  std::vector<std::string> lines;
  for (const Entry& e : d.missing) lines.push_back("missing " + e.Path());
  for (const Entry& e : d.added) lines.push_back("new " + e.Path());
  for (const file_index::Changed& c : d.changed) {
    lines.push_back("changed " + c.now.Path() + " " + std::to_string(c.recorded.size) + " -> " +
                    std::to_string(c.now.size) +
                    (c.recorded.stamp == c.now.stamp ? "" : " restamped"));
  }
  for (const file_index::Unreadable& u : unreadable) {
    lines.push_back("unreadable " + u.entry.Path() + " " + std::to_string(u.code));
  }
  return lines;
}

Entry File(const std::string& dir, const std::string& name, int64_t size, uint32_t stamp,
           const std::string& member = "") {
  Entry e;
  e.dir = dir, e.name = name, e.member = member, e.size = size, e.stamp = stamp;
  return e;
}

Entry Dir(const std::string& dir, const std::string& name, uint32_t stamp) {
  Entry e;
  e.dir = dir, e.name = name, e.stamp = stamp, e.attr = dos::kDirectory;
  return e;
}

struct CompareCase {
  const char* name;
  std::vector<Entry> read;  // against kRecorded
  std::vector<std::string> expected;
};

const std::vector<Entry> kRecorded = {
    Dir("\\", "UTILS", 100),
    File("\\UTILS\\", "QEDIT.EXE", 5, 200),
    File("\\UTILS\\", "NC.ZIP", 900, 300),
    File("\\UTILS\\NC.ZIP\\BIN\\", "NCMAIN.EXE", 11, 400, "BIN\\NCMAIN.EXE"),
};

class Comparing : public ::testing::TestWithParam<CompareCase> {};

// Each entry by its real path and its kind; a directory only by being there.
TEST_P(Comparing, ListsWhatWentCameAndChanged) {
  EXPECT_EQ(Lines(file_index::Compare(kRecorded, GetParam().read)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Comparing,
    ::testing::Values(
        CompareCase{"Same", kRecorded, {}},
        CompareCase{"DirectoryRestamped",
                    {Dir("\\", "UTILS", 999), kRecorded[1], kRecorded[2], kRecorded[3]},
                    {}},
        CompareCase{
            "FileGoneAndNewOne",
            {kRecorded[0], File("\\UTILS\\", "QEDIT2.EXE", 5, 200), kRecorded[2], kRecorded[3]},
            {"missing \\UTILS\\QEDIT.EXE", "new \\UTILS\\QEDIT2.EXE"}},
        CompareCase{
            "Resized",
            {kRecorded[0], File("\\UTILS\\", "QEDIT.EXE", 6, 200), kRecorded[2], kRecorded[3]},
            {"changed \\UTILS\\QEDIT.EXE 5 -> 6"}},
        CompareCase{
            "Restamped",
            {kRecorded[0], File("\\UTILS\\", "QEDIT.EXE", 5, 201), kRecorded[2], kRecorded[3]},
            {"changed \\UTILS\\QEDIT.EXE 5 -> 5 restamped"}},
        CompareCase{"MemberChanged",
                    {kRecorded[0], kRecorded[1], kRecorded[2],
                     File("\\UTILS\\NC.ZIP\\BIN\\", "NCMAIN.EXE", 12, 400, "BIN\\NCMAIN.EXE")},
                    {"changed \\UTILS\\NC.ZIP\\BIN\\NCMAIN.EXE 11 -> 12"}},
        CompareCase{"FileBecameDirectory",
                    {kRecorded[0], Dir("\\UTILS\\", "QEDIT.EXE", 200), kRecorded[2], kRecorded[3]},
                    {"missing \\UTILS\\QEDIT.EXE", "new \\UTILS\\QEDIT.EXE"}},
        CompareCase{"NothingRead",
                    {},
                    {"missing \\UTILS", "missing \\UTILS\\QEDIT.EXE", "missing \\UTILS\\NC.ZIP",
                     "missing \\UTILS\\NC.ZIP\\BIN\\NCMAIN.EXE"}}),
    [](const auto& c) { return std::string(c.param.name); });

class VerifyDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "mcopy", "mdel"}) {
      if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    disk = std::make_unique<testing_support::TestMedium>(testing_support::MediumKind::kFatImage,
                                                         'A', "ALATI", 0x0BADCAFE, 2);
    dos::MkDir("A:\\UTILS");
    disk->Put("UTILS\\QEDIT.EXE", "qedit");
    disk->Put("OLD.TXT", "old");
    disk->Put("GROW.TXT", "abc");
    disk->Put("BAD.DAT", std::string(3000, 'b'));  // six clusters of the diskette
    stored = probe::ProbeDisk('A').disk;
    stored.index = 1;
    stored.name = "ALATI";
    records::InsertDiskRecord(stored);
    const file_index::Indexed indexed = file_index::IndexDisk('A', stored, {});
    ASSERT_TRUE(indexed.stored) << indexed.fault.text;
  }
  void TearDown() override { fs::remove_all(hostDir); }

  // The image changed by mtools while no drive holds it: a file removed, one added, one
  // grown and of an older date; then put in again.
  void ChangeWithMtools() {
    fs::create_directories(hostDir);
    std::ofstream(hostDir + "/NEW.TXT") << "new";
    std::ofstream(hostDir + "/GROW.TXT") << std::string(5000, 'g');
    fs::last_write_time(hostDir + "/GROW.TXT",
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    dos::UnmapDrive('A');
    const std::string img = " -i '" + disk->Image() + "' ";
    testing_support::Run("MTOOLS_SKIP_CHECK=1 mdel" + img + "::/OLD.TXT 2>&1");
    testing_support::Run("MTOOLS_SKIP_CHECK=1 mcopy" + img + hostDir + "/NEW.TXT ::/UTILS/ 2>&1");
    testing_support::Run("MTOOLS_SKIP_CHECK=1 mcopy -o -m" + img + hostDir + "/GROW.TXT :: 2>&1");
    dos::DriveMapping mapping;
    mapping.hostRoot = disk->Image();
    dos::MapDrive('A', mapping);
  }

  testcat::CatalogueDir catalogue;
  std::unique_ptr<testing_support::TestMedium> disk;
  records::DiskRecord stored;
  std::string hostDir = fs::temp_directory_path() / ("verify-" + std::to_string(::getpid()));
};

TEST_F(VerifyDisk, ListsExactlyTheFilesRemovedAddedAndResized) {
  EXPECT_EQ(Lines(file_index::VerifyDisk('A', stored, false, {}).differences),
            std::vector<std::string>{});
  ChangeWithMtools();
  const file_index::Verified verified = file_index::VerifyDisk('A', stored, false, {});
  EXPECT_FALSE(verified.fault) << verified.fault.text;
  EXPECT_EQ(verified.state, file_index::State::kComplete);
  EXPECT_EQ(verified.end, file_index::WalkEnd::kWhole);
  EXPECT_EQ(Lines(verified.differences, verified.unreadable),
            (std::vector<std::string>{"missing \\OLD.TXT", "new \\UTILS\\NEW.TXT",
                                      "changed \\GROW.TXT 3 -> 5000 restamped"}));
}

// A walk stopped short cannot tell what went: only what it read is compared (the root's
// directory UTILS comes first, and the walk stops as it enters it).
TEST_F(VerifyDisk, AStoppedWalkListsNothingAsMissing) {
  ChangeWithMtools();
  const file_index::Verified verified = file_index::VerifyDisk(
      'A', stored, false, [](const file_index::WalkProgress& p) { return p.directory == "A:\\"; });
  EXPECT_EQ(verified.end, file_index::WalkEnd::kStopped);
  EXPECT_EQ(verified.entries, 1);
  EXPECT_EQ(Lines(verified.differences), std::vector<std::string>{});
}

// Its directory entry whole, its chain cut: only reading every byte finds it.
TEST_F(VerifyDisk, ReadingEveryFileFindsTheOneThatCannotBeRead) {
  testing_support::CutFatChain('A', disk->Image(), "BAD     DAT");
  EXPECT_EQ(Lines(file_index::VerifyDisk('A', stored, false, {}).differences),
            std::vector<std::string>{});
  const file_index::Verified verified = file_index::VerifyDisk('A', stored, true, {});
  EXPECT_EQ(Lines(verified.differences, verified.unreadable),
            std::vector<std::string>{"unreadable \\BAD.DAT " + std::to_string(dos::kReadFailed)});
}

// A disk without a file list compares nothing.
TEST_F(VerifyDisk, ADiskWithoutRecordsIsMissing) {
  records::DiskRecord other = stored;
  other.index = 2;
  records::InsertDiskRecord(other);
  const file_index::Verified verified = file_index::VerifyDisk('A', other, false, {});
  EXPECT_EQ(verified.state, file_index::State::kMissing);
  EXPECT_EQ(verified.entries, 0);
}

}  // namespace
