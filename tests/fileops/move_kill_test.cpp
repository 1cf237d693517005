// A move of a marked tree killed at a step of its writes chosen at random (core::Step:
// every rename, every FAT copy) and at random moments: every file is whole in the source
// or whole in the target, and under its own name never partial; wherever a file is, its
// description is in that directory's DESCRIPT.ION; an image is sound. On another drive (copied,
// then deleted) and on the same drive (renamed), and onto a FAT image.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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
#include "support/fsck_damage.h"
#include "support/host_tools.h"
#include "support/killed_child.h"
#include "support/step_kill.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

// Sizes around the copy's 64 KiB buffer, so that kills fall inside files too; the whole
// tree fits a 1.44M diskette.
std::string Content(int n) {
  static constexpr size_t kSizes[] = {0, 1, 700, 65536, 20'000, 3000};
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
  console::HeadlessBackend screen;
  screen.onEmptyPoll = [] {};
  panel::DirectoryPanel panel;
  panel.panelDirectory = source;
  panel::ReadDirectory(panel);
  for (panel::PanelLine& line : panel.lines) {
    if (panel::IsParentLine(line) || panel::EntryName(line) == "DESCRIPT.ION") continue;
    line[0] = panel::kMarkChar;
    ++panel.markedCount;
  }
  try {
    fileops::CopyMarked(panel, target,
                        {.withSubdirectories = true, .withDescriptions = true, .move = true});
  } catch (...) {
    _exit(2);  // a question or a message: nothing here should ask
  }
  _exit(0);
}

// When the move is killed: at its step-th step, or so long after it started; never when
// both are 0.
struct Kill {
  int step = 0;
  std::chrono::microseconds delay{0};
};

std::atomic<int>* stepsCounted = nullptr;  // shared with the child that counts them

testing_support::ChildOutcome RunMove(const std::string& source, const std::string& target,
                                      Kill at) {
  return testing_support::KilledAfter(at.delay, [&] {
    if (at.step > 0) testing_support::KillAtStep(at.step);
    if (stepsCounted) core::SetStepHookForTests([](std::string_view) { ++*stepsCounted; });
    MoveMarked(source, target);
  });
}

enum class Into { kSameDrive, kOtherDrive, kImage };

struct Case {
  const char* name;
  Into into;
};

// The directory DEST the tree moves into: on the source's drive, on another host drive, or
// on a diskette image (mapped afresh before each move, read back with mtools after it).
class Target {
 public:
  Target(Into into, const testing_support::TempDrive& from) : from_(from) {
    if (into == Into::kSameDrive) return;
    other_.emplace('T');
    if (into == Into::kImage) {
      image_ = other_->Host("DISK.IMG");
      Sh("mkfs.fat -C " + image_ + " 1440 >/dev/null");
      Sh(kMtools + "mmd -i " + image_ + " ::/DEST");
    }
  }
  ~Target() {
    if (!image_.empty()) dos::UnmapDrive(kImageDrive);
  }
  std::string Dos() const {
    return image_.empty() ? Drive().Dos("DEST") : std::string(1, kImageDrive) + ":\\DEST";
  }
  // DEST emptied (an image mended of what a kill left unclaimed) and mapped afresh.
  void Empty() {
    if (image_.empty()) {
      fs::remove_all(Drive().Host("DEST"));
      fs::create_directory(Drive().Host("DEST"));
      return;
    }
    dos::UnmapDrive(kImageDrive);
    Sh(kMtools + "mdeltree -i " + image_ + " ::/DEST >/dev/null 2>&1");
    Sh("fsck.fat -a " + image_ + " >/dev/null 2>&1");
    Sh(kMtools + "mmd -i " + image_ + " ::/DEST");
    dos::DriveMapping image;
    image.hostRoot = image_;
    dos::MapDrive(kImageDrive, image);
  }
  // What fsck.fat finds wrong with the image; empty for a host directory.
  std::string Damage() const { return image_.empty() ? "" : testing_support::FsckDamage(image_); }
  // A host directory with what DEST holds now.
  std::string HostView() {
    if (image_.empty()) return Drive().Host("DEST");
    std::string view = other_->Host("VIEW");
    fs::remove_all(view);
    fs::create_directory(view);
    Sh(kMtools + "mcopy -s -n -i " + image_ + " ::/DEST " + view + "/");
    return view + "/DEST";
  }

 private:
  static constexpr char kImageDrive = 'U';
  inline static const std::string kMtools = "MTOOLS_SKIP_CHECK=1 ";
  static void Sh(const std::string& command) {
    [[maybe_unused]] int ignored = std::system(command.c_str());
  }
  const testing_support::TempDrive& Drive() const { return other_ ? *other_ : from_; }
  const testing_support::TempDrive& from_;
  std::optional<testing_support::TempDrive> other_;
  std::string image_;
};

class MoveKilled : public ::testing::TestWithParam<Case> {};

TEST_P(MoveKilled, NeverLosesAFileOrADescription) {
  if (GetParam().into == Into::kImage &&
      (!testing_support::HaveTool("mkfs.fat") || !testing_support::HaveTool("mcopy"))) {
    GTEST_SKIP() << "mkfs.fat and mtools are not installed";
  }
  testing_support::TempDrive from('S');
  Target to(GetParam().into, from);
  std::string top = from.Host("TOP");
  // One whole move first: that it asks nothing, how long it takes and how many steps.
  MakeTree(top);
  to.Empty();
  void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  stepsCounted = new (shared) std::atomic<int>(0);
  auto start = std::chrono::steady_clock::now();
  testing_support::ChildOutcome whole = RunMove(from.Dos("TOP"), to.Dos(), {});
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  const int steps = stepsCounted->load();
  stepsCounted = nullptr;
  munmap(shared, sizeof(std::atomic<int>));
  ASSERT_TRUE(whole.finished && WEXITSTATUS(whole.status) == 0) << "the move stopped";
  ASSERT_FALSE(fs::exists(top + "/L1")) << "the move left the tree";
  ASSERT_GT(steps, 48) << "a rename for every file at least";
  std::mt19937 random(20261224);
  for (int round = 0; round < 16; ++round) {
    fs::remove_all(top);
    to.Empty();
    Tree tree = MakeTree(top);
    dos::ForgetHostDirs();
    // Every other round at a step, where the kill falls inside the move however fast it
    // runs; the others at a moment, which may fall inside a write.
    Kill at;
    if (round % 2 == 0) {
      at.step = 1 + static_cast<int>(random() % static_cast<unsigned>(steps));
    } else {
      at.delay = std::chrono::microseconds(1 + random() % (took.count() + 1));
    }
    std::string when =
        "round " + std::to_string(round) + " (killed at " +
        (at.step ? "step " + std::to_string(at.step) : std::to_string(at.delay.count()) + " us") +
        ")";
    testing_support::ChildOutcome run = RunMove(from.Dos("TOP"), to.Dos(), at);
    if (at.step) {
      EXPECT_FALSE(run.finished) << "the move ended before " << when;
    } else if (run.finished) {
      EXPECT_EQ(WEXITSTATUS(run.status), 0) << when;
    }
    EXPECT_EQ(to.Damage(), "") << when;
    std::string dest = to.HostView();
    for (const auto& [path, file] : tree) {
      std::string inSource = Read(top + "/" + path), inTarget = Read(dest + "/" + path);
      EXPECT_TRUE(inSource == file.content || inTarget == file.content)
          << path << " lost in " << when;
      if (inTarget != "\x01missing") {
        EXPECT_EQ(inTarget, file.content) << path << " partial in " << when;
      }
      std::string dir = fs::path(path).parent_path().string();
      std::string name = fs::path(path).filename().string();
      std::string sub = dir.empty() ? "" : "/" + dir;
      if (inSource != "\x01missing") {
        EXPECT_FALSE(Describe(top + sub, name).empty())
            << path << " left without its description in the source in " << when;
      }
      if (inTarget != "\x01missing") {
        EXPECT_FALSE(Describe(dest + sub, name).empty())
            << path << " without its description in the target in " << when;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveKilled,
                         ::testing::Values(Case{"ToAnotherDrive", Into::kOtherDrive},
                                           Case{"OnTheSameDrive", Into::kSameDrive},
                                           Case{"ToADisketteImage", Into::kImage}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
