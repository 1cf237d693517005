// Reading a directory into the panel against `ls -la` of the same directory, side by side
// in one run, for 20,000 and 200,000 files (half valid 8.3 names, half long names that need
// an alias). The time of each is the benchmark's own; the memory per entry is the peak
// resident size of a process doing one read (this program run again to read alone, or
// ls), less that of the same read of an empty directory, over the number of entries.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panel/panel.h"
#include "platform/dos/dircache.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "support/temp_drive.h"

extern char** environ;

namespace {

std::string FileName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, i % 2 ? "Long name %07d.text" : "f%07d.txt", i);
  return name;
}

class Tree {
 public:
  explicit Tree(int files) : drive_('B' + static_cast<char>(Index(files))) {
    for (int i = 0; i < files; ++i) {
      int fd = open(drive_.Host(FileName(i)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd < 0 || write(fd, "x", 1) != 1) std::abort();
      close(fd);
    }
  }
  std::string Dos() const { return drive_.Dos(); }
  std::string Host() const { return drive_.Host(); }

 private:
  static int Index(int files) { return files == 0 ? 0 : files < 100000 ? 1 : 2; }
  testing_support::TempDrive drive_;
};

const Tree& TreeOf(int files) {
  static std::map<int, std::unique_ptr<Tree>> trees;
  auto& tree = trees[files];
  if (!tree) tree = std::make_unique<Tree>(files);
  return *tree;
}

// One read as the browser makes it, with nothing remembered of earlier reads.
size_t PanelRead(const Tree& tree) {
  dos::ForgetHostDirs();
  panel::DirectoryPanel panel;
  panel.panelDirectory = tree.Dos();
  panel::ReadDirectory(panel);
  return panel.lines.size();
}

// Runs a program with its argument vector; with peakKb, under /usr/bin/time, which gives
// the peak resident size of that program alone.
int Run(std::vector<std::string> args, long* peakKb = nullptr) {
  std::string peakFile = "/tmp/dvpeak-" + std::to_string(getpid());
  if (peakKb) args.insert(args.begin(), {"/usr/bin/time", "-f", "%M", "-o", peakFile});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (peakKb) {
    std::ifstream(peakFile) >> *peakKb;
    unlink(peakFile.c_str());
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> LsLa(const Tree& tree) {
  return {"ls", "-la", tree.Host()};
}
// This program, reading one host directory into a panel and nothing else (see main).
std::vector<std::string> PanelReadAlone(const Tree& tree) {
  return {std::filesystem::read_symlink("/proc/self/exe").string(), "--read-alone", tree.Host()};
}

// Bytes of peak resident size per entry that a command needs beyond its empty read.
double BytesPerEntry(std::vector<std::string> (*command)(const Tree&), int files) {
  long base = 0, peak = 0;
  Run(command(TreeOf(0)), &base);
  Run(command(TreeOf(files)), &peak);
  return 1024.0 * static_cast<double>(peak - base) / files;
}

void BM_PanelRead(benchmark::State& state) {
  int files = static_cast<int>(state.range(0));
  const Tree& tree = TreeOf(files);
  for (auto _ : state) {
    if (PanelRead(tree) != static_cast<size_t>(files)) state.SkipWithError("entries missing");
  }
  state.counters["bytes_per_entry"] = BytesPerEntry(PanelReadAlone, files);
}

void BM_LsLa(benchmark::State& state) {
  int files = static_cast<int>(state.range(0));
  const Tree& tree = TreeOf(files);
  for (auto _ : state) {
    if (Run(LsLa(tree)) != 0) state.SkipWithError("ls failed");
  }
  state.counters["bytes_per_entry"] = BytesPerEntry(LsLa, files);
}

BENCHMARK(BM_PanelRead)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsLa)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelRead)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsLa)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--read-alone") {
    dos::DriveMapping mapping;
    mapping.hostRoot = argv[2];
    dos::MapDrive('R', mapping);
    panel::DirectoryPanel panel;
    panel.panelDirectory = "R:\\";
    panel::ReadDirectory(panel);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
