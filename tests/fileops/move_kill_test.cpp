// A move of a marked tree killed at random moments: every file is whole in the source or
// whole in the target, and under its own name never partial; every description is in
// its source's or its target's DESCRIPT.ION. On another drive (copied, then deleted) and
// on the same drive (renamed).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "descriptions/descript_ion.h"
#include "fileops/marked.h"
#include "platform/console/headless.h"
#include "platform/dos/dircache.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

// Sizes around the copy's 64 KiB buffer, so that kills fall inside files too.
std::string Content(int n) {
  static constexpr size_t kSizes[] = {0, 1, 700, 65535, 65536, 150'000};
  std::string text(kSizes[n % std::size(kSizes)], static_cast<char>('a' + n % 26));
  return text + "#" + std::to_string(n);
}

struct Original {
  std::string content;
  std::string description;
};
using Tree = std::map<std::string, Original>;  // path below TOP ("L1/F3.DAT") -> file

// TOP: files and a tree of three levels, a DESCRIPT.ION in each directory.
Tree MakeTree(const std::string& top) {
  Tree tree;
  std::string dir;
  int n = 0;
  for (const char* level : {"", "L1", "L2", "L3"}) {
    if (*level) dir += std::string(dir.empty() ? "" : "/") + level;
    fs::create_directories(top + "/" + dir);
    std::ofstream lines(top + "/" + dir + "/DESCRIPT.ION", std::ios::binary);
    for (int i = 0; i < 12; ++i, ++n) {
      std::string name = "F" + std::to_string(n) + ".DAT";
      std::string path = dir.empty() ? name : dir + "/" + name;
      Original file{Content(n), "opis datoteke " + std::to_string(n)};
      std::ofstream(top + "/" + path, std::ios::binary) << file.content;
      lines << name << " " << file.description << "\r\n";
      tree[path] = file;
    }
  }
  return tree;
}

std::string Read(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("\x01missing");
}

std::string Describe(const std::string& hostDir, const std::string& name) {
  std::string lines = Read(hostDir + "/DESCRIPT.ION");
  return lines.find(name + " ") == 0 || lines.find("\n" + name + " ") != std::string::npos ? name
                                                                                           : "";
}

// The child: the panel of S:\TOP with every file and L1 marked, moved into target.
[[noreturn]] void MoveMarked(const std::string& source, const std::string& target) {
  con::HeadlessBackend screen;
  screen.onEmptyPoll = [] {};
  pnl::DirectoryPanel panel;
  panel.panelDirectory = source;
  pnl::ReadDirectory(panel);
  for (pnl::PanelLine& line : panel.lines) {
    if (pnl::IsParentLine(line) || pnl::EntryName(line) == "DESCRIPT.ION") continue;
    line[0] = pnl::kMarkChar;
    ++panel.markedCount;
  }
  try {
    fop::CopyMarked(panel, target, true, true, true);
  } catch (...) {
    _exit(2);  // a question or a message: nothing here should ask
  }
  _exit(0);
}

struct Outcome {
  bool finished = false;
  int status = 0;
};

Outcome MoveKilledAfter(const std::string& source, const std::string& target,
                        std::chrono::microseconds delay) {
  pid_t child = fork();
  if (child == 0) MoveMarked(source, target);
  Outcome run;
  if (child < 0) return run;
  if (delay.count() > 0) {
    usleep(static_cast<useconds_t>(delay.count()));
    kill(child, SIGKILL);
  }
  waitpid(child, &run.status, 0);
  run.finished = WIFEXITED(run.status);
  return run;
}

struct Case {
  const char* name;
  bool otherDrive;
};

class MoveKilled : public ::testing::TestWithParam<Case> {};

TEST_P(MoveKilled, NeverLosesAFileOrADescription) {
  testing_support::TempDrive from('S');
  std::optional<testing_support::TempDrive> other;
  if (GetParam().otherDrive) other.emplace('T');
  const testing_support::TempDrive& to = other ? *other : from;
  std::string top = from.Host("TOP"), dest = to.Host("DEST");
  std::string target = to.Dos("DEST");
  // One whole move first: how long it takes, and that it asks nothing.
  MakeTree(top);
  fs::create_directory(dest);
  auto start = std::chrono::steady_clock::now();
  Outcome whole = MoveKilledAfter(from.Dos("TOP"), target, {});
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(whole.finished && WEXITSTATUS(whole.status) == 0) << "the move stopped";
  std::mt19937 random(20261224);
  int killedInside = 0;
  for (int round = 0; round < 16; ++round) {
    fs::remove_all(top);
    fs::remove_all(dest);
    fs::create_directory(dest);
    Tree tree = MakeTree(top);
    dos::ForgetHostDirs();
    auto delay = std::chrono::microseconds(1 + random() % (took.count() + 1));
    Outcome run = MoveKilledAfter(from.Dos("TOP"), target, delay);
    killedInside += !run.finished;
    if (run.finished) {
      EXPECT_EQ(WEXITSTATUS(run.status), 0) << "round " << round;
    }
    for (const auto& [path, file] : tree) {
      std::string inSource = Read(top + "/" + path), inTarget = Read(dest + "/" + path);
      EXPECT_TRUE(inSource == file.content || inTarget == file.content)
          << path << " lost in round " << round << " after " << delay.count() << " us";
      if (inTarget != "\x01missing") {
        EXPECT_EQ(inTarget, file.content) << path << " partial";
      }
      std::string dir = fs::path(path).parent_path().string();
      std::string name = fs::path(path).filename().string();
      std::string sub = dir.empty() ? "" : "/" + dir;
      EXPECT_TRUE(!Describe(top + sub, name).empty() || !Describe(dest + sub, name).empty())
          << path << "'s description lost in round " << round;
    }
  }
  EXPECT_GT(killedInside, 0) << "no kill fell inside a move";
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveKilled,
                         ::testing::Values(Case{"ToAnotherDrive", true},
                                           Case{"OnTheSameDrive", false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
