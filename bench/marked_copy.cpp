// Copying 2,000 marked small files with their descriptions (F10) against `cp -a` of the
// same files, side by side in one run. Each iteration copies into an empty directory,
// emptied again outside the timing.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fileops/marked.h"
#include "platform/console/headless.h"
#include "platform/dos/dircache.h"
#include "platform/dos/dos.h"
#include "support/temp_drive.h"

// POSIX leaves this declaration to the program; BM_CpA passes it on so that cp runs with the same
// environment as this process.
extern char** environ;

namespace {

constexpr int kFiles = 2000;

// The constructor's stream closes when it ends, so the descriptions are fully written before a
// panel reads the drive.
struct Source {
  Source() : drive('S'), target('T') {
    std::ofstream descriptions(drive.Host("descript.ion"), std::ios::binary);
    for (int i = 0; i < kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%07d.TXT", i);
      std::ofstream(drive.Host(name), std::ios::binary) << std::string(500, 'x');
      descriptions << name << " Opis datoteke broj " << i << "\r\n";
    }
  }
  testing_support::TempDrive drive;
  testing_support::TempDrive target;
};

// Built on the first call and kept until exit. Both benchmarks call it ahead of their loops, which
// keeps the file creation out of the timing.
Source& TheSource() {
  static Source source;
  return source;
}

void Empty(const std::string& hostDir) {
  std::filesystem::remove_all(hostDir);
  std::filesystem::create_directory(hostDir);
}

void BM_CopyMarked(benchmark::State& state) {
  Source& s = TheSource();
  console::HeadlessBackend screen;
  panel::DirectoryPanel panel;
  panel.panelDirectory = s.drive.Dos();
  panel::ReadDirectory(panel);
  for (panel::PanelLine& line : panel.lines) {
    // DESCRIPT.ION stays unmarked because withDescriptions carries the descriptions over; marking
    // it as well would make the count 2,001 and fail the check against kFiles.
    if (panel::EntryName(line) == "DESCRIPT.ION" || panel::IsParentLine(line)) continue;
    line[0] = panel::kMarkChar;
    // The count is kept in step with the mark characters by hand, since writing line[0] changes
    // only the text.
    ++panel.markedCount;
  }
  if (panel.markedCount != kFiles) state.SkipWithError("files not listed");
  for (auto _ : state) {
    state.PauseTiming();
    Empty(s.target.Host("COPY"));
    // Empty works on the host directly, so directories remembered from the previous iteration no
    // longer match what is there.
    dos::ForgetHostDirs();
    state.ResumeTiming();
    fileops::CopyMarked(panel, s.target.Dos("COPY"),
                        {.withSubdirectories = true, .withDescriptions = true});
  }
  if (!dos::FileExists(s.target.Dos("COPY\\DESCRIPT.ION"))) state.SkipWithError("no copy");
}

void BM_CpA(benchmark::State& state) {
  Source& s = TheSource();
  std::string from = s.drive.Host(), to = s.target.Host("COPY");
  for (auto _ : state) {
    state.PauseTiming();
    Empty(to);
    state.ResumeTiming();
    // The same files: the directory's contents, DESCRIPT.ION among them.
    std::string src = from + "/.";
    // The casts only satisfy the char* const[] parameter; posix_spawnp does not modify the
    // strings.
    char* argv[] = {const_cast<char*>("cp"), const_cast<char*>("-a"), src.data(), to.data(),
                    nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    // The raw wait status is 0 only for a normal exit with code 0, so a death by signal is caught
    // too.
    if (status != 0) state.SkipWithError("cp failed");
  }
}

BENCHMARK(BM_CopyMarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpA)->Unit(benchmark::kMillisecond);

}  // namespace
