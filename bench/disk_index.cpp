// A disk's file list read and stored, through the drive as Alt+D reads it: an ISO 9660
// image with Rock Ridge names of 20,000 files in 400 directories (made with xorriso),
// walked alone (WalkDisk), and walked and stored into the catalogue's index (IndexDisk).
// The whole entry against its peer, as the user runs it, is bench/file_index_entry.sh;
// these cases say which part of it costs what.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "file_index/file_index.h"
#include "platform/dos/drives.h"
#include "support/catalogue_dir.h"

namespace {

constexpr int kDirs = 400, kFilesPerDir = 50;

struct Disc {
  std::string dir, iso;
  Disc() {
    char pattern[] = "/tmp/dvindexXXXXXX";
    dir = mkdtemp(pattern);
    iso = dir + "/disc.iso";
    for (int d = 0; d < kDirs; ++d) {
      const std::string sub =
          dir + "/tree/Direktorij " + std::to_string(d / 20) + "/Podaci " + std::to_string(d);
      std::filesystem::create_directories(sub);
      for (int f = 0; f < kFilesPerDir; ++f) {
        std::ofstream(sub + "/Izvjestaj broj " + std::to_string(d * kFilesPerDir + f) + ".txt")
            << f;
      }
    }
    const std::string make =
        "xorriso -as mkisofs -R -quiet -o " + iso + " " + dir + "/tree 2>/dev/null";
    if (std::system(make.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", make.c_str());
    std::filesystem::remove_all(dir + "/tree");
    dos::DriveMapping mapping;
    mapping.hostRoot = iso;
    dos::MapDrive('D', mapping);
  }
  ~Disc() {
    dos::UnmapDrive('D');
    std::filesystem::remove_all(dir);
  }
};

Disc& Media() {
  static Disc disc;
  return disc;
}

void BM_WalkIsoDisc(benchmark::State& state) {
  Media();
  for (auto _ : state) {
    int64_t entries = 0;
    file_index::WalkDisk('D', {}, [&](file_index::Entry&&) { ++entries; });
    if (entries < kDirs * kFilesPerDir) state.SkipWithError("wrong entry count");
  }
}
BENCHMARK(BM_WalkIsoDisc)->Unit(benchmark::kMillisecond);

void BM_IndexIsoDisc(benchmark::State& state) {
  Media();
  testcat::CatalogueDir catalogue;
  records::DiskRecord disk = probe::ProbeDisk('D').disk;
  disk.index = 1;
  disk.name = "DISC";
  records::InsertDiskRecord(disk);
  for (auto _ : state) {
    if (!file_index::IndexDisk('D', disk, {}).stored) state.SkipWithError("not stored");
  }
}
BENCHMARK(BM_IndexIsoDisc)->Unit(benchmark::kMillisecond);

}  // namespace
