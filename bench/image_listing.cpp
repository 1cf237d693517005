// Listing disk images through the drives against the host's own tools on the same image,
// in one run: a 1.44 MB diskette with a full root (224 entries) against `mdir -a`, and a
// 650 MB ISO 9660 tree of 20,000 files against `isoinfo -l` and `xorriso -find`. Each of
// our iterations opens the medium afresh, as each tool run does.
//
// The ThroughDrive cases list as the program does, through a drive letter and so with the
// look at the medium that every operation makes first (is it still the disk read?): the
// diskette's root read into a panel, and the whole ISO tree searched directory by
// directory. Arg 1 maps the drive anew each time (the first listing after a disk is put
// in), arg 0 lists again on a drive that keeps what it read (the panel read again). Run
// with --benchmark_repetitions=N and compare the medians against the same cases built
// from the sources before the look.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "panel/panel.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/dos/fat/fat_drive.h"
#include "platform/dos/iso/iso_drive.h"
#include "platform/dos/path.h"
#include "support/run_tool.h"

extern char** environ;

namespace {

constexpr int kRootFiles = 223;                       // and the label: 224 root entries
constexpr int kIsoDirs = 100, kIsoFilesPerDir = 200;  // 20,000 files
constexpr off_t kIsoFileBytes = 32500;                // 650 MB in all

struct Images {
  std::string dir, floppy, iso;
  Images() {
    char pattern[] = "/tmp/dvbenchXXXXXX";
    dir = mkdtemp(pattern);
    floppy = dir + "/floppy.img";
    iso = dir + "/tree.iso";
    Shell("mkfs.fat -C -n BENCH " + floppy + " 1440 >/dev/null");
    std::filesystem::create_directory(dir + "/root");
    std::string files;
    for (int i = 0; i < kRootFiles; ++i) {
      std::string name = dir + "/root/F" + std::to_string(i) + ".TXT";
      std::ofstream(name) << i;
    }
    Shell("MTOOLS_SKIP_CHECK=1 mcopy -i " + floppy + " " + dir + "/root/* ::");
    for (int d = 0; d < kIsoDirs; ++d) {
      std::string sub = dir + "/cd/Directory " + std::to_string(d);
      std::filesystem::create_directories(sub);
      for (int f = 0; f < kIsoFilesPerDir; ++f) {
        std::string name = sub + "/file number " + std::to_string(f) + ".dat";
        int fd = open(name.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0 && ftruncate(fd, kIsoFileBytes) == 0) close(fd);
      }
    }
    Shell("xorriso -as mkisofs -quiet -J -R -o " + iso + " " + dir + "/cd 2>/dev/null");
    std::filesystem::remove_all(dir + "/cd");
  }
  ~Images() { std::filesystem::remove_all(dir); }
  static void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  }
};

Images& Media() {
  static Images images;
  return images;
}

using testing_support::RunTool;

// Every entry below dir: name and facts, as a listing prints them.
int64_t Walk(dos::Drive& drive, const std::string& dir) {
  std::unique_ptr<dos::DirSearch> search;
  if (drive.Search(dir, "???????????", search) != dos::kOk) return 0;
  std::string name;
  dos::EntryFacts facts;
  std::vector<std::string> subdirs;
  int64_t count = 0;
  while (search->Next(name, facts)) {
    ++count;
    benchmark::DoNotOptimize(facts);
    if (facts.attr & dos::kDirectory) subdirs.push_back(dos::JoinPath(dir, name));
  }
  for (const auto& sub : subdirs) count += Walk(drive, sub);
  return count;
}

void BM_DisketteImageListing(benchmark::State& state) {
  const std::string& image = Media().floppy;
  for (auto _ : state) {
    dos::fat::FatDrive drive(image);
    if (Walk(drive, "\\") != kRootFiles) state.SkipWithError("wrong entry count");
  }
}
BENCHMARK(BM_DisketteImageListing)->Unit(benchmark::kMillisecond);

// Maps the image as the drive map does, afresh when asked or when not mapped yet.
void MapImage(char letter, const std::string& image, bool afresh) {
  if (!afresh && dos::DriveValid(letter)) return;
  dos::DriveMapping mapping;
  mapping.hostRoot = image;
  dos::MapDrive(letter, mapping);
}

void BM_DisketteThroughDrive(benchmark::State& state) {
  const std::string& image = Media().floppy;
  dos::UnmapDrive('A');
  for (auto _ : state) {
    MapImage('A', image, state.range(0) != 0);
    panel::DirectoryPanel panel;
    panel.panelDirectory = "A:\\";
    panel::ReadDirectory(panel);
    if (panel.listedCount != kRootFiles) state.SkipWithError("wrong entry count");
  }
  dos::UnmapDrive('A');
}
BENCHMARK(BM_DisketteThroughDrive)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every entry below dir through the DOS services, directory by directory.
int64_t WalkDos(const std::string& dir) {
  dos::SearchRec rec;
  std::vector<std::string> subdirs;
  int64_t count = 0;
  for (int rc = dos::FindFirst(dir + "\\*.*", dos::kAnyFile & ~dos::kVolumeId, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    if (rec.name == "." || rec.name == "..") continue;
    ++count;
    if (rec.attr & dos::kDirectory) subdirs.push_back(dir + "\\" + rec.name);
  }
  for (const auto& sub : subdirs) count += WalkDos(sub);
  return count;
}

void BM_IsoTreeThroughDrive(benchmark::State& state) {
  const std::string& image = Media().iso;
  dos::UnmapDrive('D');
  for (auto _ : state) {
    MapImage('D', image, state.range(0) != 0);
    if (WalkDos("D:") != kIsoDirs * (kIsoFilesPerDir + 1)) state.SkipWithError("wrong entry count");
  }
  dos::UnmapDrive('D');
}
BENCHMARK(BM_IsoTreeThroughDrive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DisketteImage_mdir_a(benchmark::State& state) {
  setenv("MTOOLS_SKIP_CHECK", "1", 1);
  for (auto _ : state) RunTool({"mdir", "-a", "-i", Media().floppy, "::"});
}
BENCHMARK(BM_DisketteImage_mdir_a)->Unit(benchmark::kMillisecond);

void BM_IsoTreeListing(benchmark::State& state) {
  const std::string& image = Media().iso;
  for (auto _ : state) {
    dos::iso::IsoDrive drive(image);
    if (Walk(drive, "\\") != kIsoDirs * (kIsoFilesPerDir + 1)) {
      state.SkipWithError("wrong entry count");
    }
  }
}
BENCHMARK(BM_IsoTreeListing)->Unit(benchmark::kMillisecond);

void BM_IsoTree_isoinfo_l(benchmark::State& state) {
  for (auto _ : state) RunTool({"isoinfo", "-l", "-i", Media().iso});
}
BENCHMARK(BM_IsoTree_isoinfo_l)->Unit(benchmark::kMillisecond);

void BM_IsoTree_xorriso_find(benchmark::State& state) {
  for (auto _ : state) RunTool({"xorriso", "-indev", Media().iso, "-find", "/"});
}
BENCHMARK(BM_IsoTree_xorriso_find)->Unit(benchmark::kMillisecond);

}  // namespace
