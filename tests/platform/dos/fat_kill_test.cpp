// Programs writing to an image are killed, at random moments and at each named step of
// their writes (core::Step): the image must stay consistent up to what the write under
// way had claimed and not yet named (clusters fsck.fat reclaims), every file but the one
// being written whole, and a file being replaced whole, old or new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

#include "image_fixture.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "support/fsck_damage.h"
#include "support/step_kill.h"

namespace {

class FatKill : public dostest::ImageTest {};

std::string Content(int n) {
  return std::string(static_cast<size_t>(3000 + 7919 * (n % 9)), static_cast<char>('a' + n % 26));
}

// The child: files F<first>.DAT, F<first+1>.DAT, ... until killed or the disk is full.
[[noreturn]] void WriteUntilKilled(const std::string& image, int first) {
  dos::MapDrive('K', dostest::Dir(image));
  for (int n = first;; ++n) {
    if (dostest::ImageTest::WriteFile("K:\\F" + std::to_string(n) + ".DAT", Content(n)) !=
        dos::kOk) {
      _exit(0);
    }
  }
}

TEST_F(FatKill, KilledWriterLeavesACleanImage) {
  std::string img = MakeFat("kill.img", "", "1440");
  std::mt19937 random(20261223);
  int next = 0;
  std::set<int> cut;  // files under way at an earlier kill
  for (int round = 0; round < 12; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteUntilKilled(img, next);
    usleep(static_cast<useconds_t>(2000 + random() % 40000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(testing_support::FsckDamage(img), "") << "round " << round;
    // Every file but the one under way is whole.
    std::string names = dostest::Run("mdir -b -i " + img + " :: 2>/dev/null");
    std::istringstream in(names);
    std::vector<int> numbers;
    for (std::string line; std::getline(in, line);) {
      size_t f = line.find("::/F");
      if (f != std::string::npos && isdigit(static_cast<unsigned char>(line[f + 4]))) {
        numbers.push_back(std::atoi(line.c_str() + f + 4));
      }
    }
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i + 1 < numbers.size(); ++i) {
      if (cut.count(numbers[i])) continue;
      std::string file = "::/F" + std::to_string(numbers[i]) + ".DAT";
      EXPECT_TRUE(dostest::Run("mtype -i " + img + " " + file) == Content(numbers[i]))
          << file << " round " << round;
    }
    if (!numbers.empty()) {
      cut.insert(numbers.back());
      next = numbers.back() + 1;
    }
    // The next round goes on from a repaired image, as a user would.
    Sh("fsck.fat -a " + img + " >/dev/null 2>&1");
    if (numbers.size() > 40) {
      Sh("mdel -i " + img + " '::F*.DAT' >/dev/null 2>&1");
    }
  }
}

// ---- Replacements -------------------------------------------------------------------

// R0.DAT ... R5.DAT in versions that tell themselves: a first line with the file and the
// version, then a length and a letter of the version's own.
constexpr int kReplaced = 6;

std::string Version(int file, int version) {
  std::string head = "R" + std::to_string(file) + " v" + std::to_string(version) + "\n";
  return head + std::string(static_cast<size_t>(1500 + 3001 * ((file + version) % 5)),
                            static_cast<char>('a' + version % 26));
}

// The version whose whole bytes these are; -1 for none.
int VersionOf(int file, const std::string& bytes) {
  std::string head = "R" + std::to_string(file) + " v";
  if (bytes.rfind(head, 0) != 0) return -1;
  int version = std::atoi(bytes.c_str() + head.size());
  return bytes == Version(file, version) ? version : -1;
}

// As DESCRIPT.ION, a copy over a file of the same name and the catalogue's files are
// rewritten: a replacement written, flushed and put over the old file.
int Replace(int file, int version) {
  std::string bytes = Version(file, version);
  dos::RecordFile out(1);
  int rc = out.CreateReplacement("K:\\R" + std::to_string(file) + ".DAT");
  if (rc == dos::kOk) rc = out.WriteSome(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return rc == dos::kOk ? out.CommitReplacement() : rc;
}

// The versions of the replaced files on the image (read with mtools), each expected whole.
std::vector<int> ExpectWholeFiles(const std::string& image, const std::string& when) {
  std::vector<int> versions;
  for (int file = 0; file < kReplaced; ++file) {
    std::string path = "::R" + std::to_string(file) + ".DAT";
    versions.push_back(VersionOf(file, dostest::Run("mtype -i " + image + " " + path)));
    EXPECT_GE(versions.back(), 0) << path << " is no whole version " << when;
  }
  return versions;
}

class FatReplaceKill : public dostest::ImageTest {
 protected:
  // A diskette holding the first version of every file.
  std::string MakeImage() {
    std::string image = MakeFat("replace.img", "", "1440");
    dos::MapDrive('K', dostest::Dir(image));
    for (int file = 0; file < kReplaced; ++file) EXPECT_EQ(Replace(file, 0), dos::kOk);
    dos::UnmapDrive('K');  // a child maps it afresh
    return image;
  }
};

TEST_F(FatReplaceKill, KilledAtRandomMomentsLeavesTheOldOrTheNewFile) {
  std::string img = MakeImage();
  std::mt19937 random(20261225);
  int next = 1;
  for (int round = 0; round < 12; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dos::MapDrive('K', dostest::Dir(img));
      for (int version = next;; ++version) {
        for (int file = 0; file < kReplaced; ++file) {
          if (Replace(file, version) != dos::kOk) _exit(0);
        }
      }
    }
    usleep(static_cast<useconds_t>(2000 + random() % 30000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::string when = "after the kill of round " + std::to_string(round);
    EXPECT_EQ(testing_support::FsckDamage(img), "") << when;
    std::vector<int> versions = ExpectWholeFiles(img, when);
    next = *std::max_element(versions.begin(), versions.end()) + 1;
    // The next round goes on from a mended image, the kill's replacement file removed.
    Sh("mdel -i " + img + " '::*.$$$' >/dev/null 2>&1; fsck.fat -a " + img + " >/dev/null 2>&1");
  }
}

TEST_F(FatReplaceKill, KilledAtEachStepLeavesTheOldOrTheNewFile) {
  std::string img = MakeImage(), kept = tree.Host("kept.img");
  std::filesystem::copy_file(img, kept);
  // The steps of one replacement, from a run of its own.
  dos::MapDrive('K', dostest::Dir(img));
  const std::vector<std::string> steps =
      testing_support::StepsOf([] { EXPECT_EQ(Replace(0, 1), dos::kOk); });
  dos::UnmapDrive('K');
  // The new file's data and FATs, then the old file's clusters freed, then the rename.
  ASSERT_GE(std::count(steps.begin(), steps.end(), "fat-copy"), 4);
  ASSERT_EQ(steps.back(), "renamed");
  for (size_t step = 1; step <= steps.size(); ++step) {
    std::filesystem::copy_file(kept, img, std::filesystem::copy_options::overwrite_existing);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dos::MapDrive('K', dostest::Dir(img));
      testing_support::KillAtStep(static_cast<int>(step));
      Replace(0, 1);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::string when = "killed at step " + std::to_string(step) + " (" + steps[step - 1] + ")";
    ASSERT_TRUE(WIFSIGNALED(status)) << "not " << when;
    EXPECT_EQ(testing_support::FsckDamage(img), "") << when;
    ExpectWholeFiles(img, when);
  }
}

}  // namespace
