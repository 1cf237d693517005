// A program writing to an image is killed at random moments: the image must stay
// consistent up to the file under way, whose clusters may at most be left unclaimed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "image_fixture.h"
#include "platform/dos/dos.h"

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

// Lines of fsck's report that tell of damage other than clusters left unclaimed.
std::string Damage(const std::string& report) {
  std::istringstream in(report);
  std::string line, damage;
  while (std::getline(in, line)) {
    bool benign = line.rfind("fsck.fat ", 0) == 0 || line.find("Checking") == 0 ||
                  line.find("Leaving filesystem unchanged") != std::string::npos ||
                  line.find("exit=") == 0 || line.find("files,") != std::string::npos ||
                  line.find("unused clusters") != std::string::npos ||
                  line.find("Free cluster summary") != std::string::npos || line.empty() ||
                  line.find("Reclaim") != std::string::npos ||
                  // stopped between the FAT copies: the first, already whole, is used
                  line.find("FATs differ but appear to be intact") != std::string::npos ||
                  line.find("Using first FAT") != std::string::npos;
    if (!benign) damage += line + "\n";
  }
  return damage;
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
    int fsckStatus = 0;
    std::string report = Fsck(img, fsckStatus);
    EXPECT_EQ(Damage(report), "") << "round " << round << ":\n" << report;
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

}  // namespace
