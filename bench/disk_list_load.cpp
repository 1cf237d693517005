// Loading the disk list from a catalogue of 16,000 disks, against what any load costs:
// reading the disk file and sorting its names as upper-case keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "lister/disk_entries.h"
#include "support/catalogue_dir.h"
#include "text/text.h"

namespace {

constexpr int32_t kDisks = 16000;

class DiskCatalogue {
 public:
  DiskCatalogue() {
    std::mt19937 random(16);
    std::vector<uint8_t> bytes(records::kDiskRecordSize * kDisks);
    for (int32_t i = 1; i <= kDisks; ++i) {
      records::DiskRecord disk{"",      i,
                               1457664, static_cast<int32_t>(random() % 1457664),
                               2,       static_cast<uint32_t>(random())};
      disk.name.resize(4 + random() % 17);
      for (char& ch : disk.name) ch = static_cast<char>('A' + random() % 26);
      records::Encode(disk, bytes.data() + (i - 1) * records::kDiskRecordSize);
    }
    catalogue_.Write(".CSD", bytes);
  }
  std::string HostFile() const { return catalogue_.HostDir() + "/TEST.CSD"; }

 private:
  testcat::CatalogueDir catalogue_{'K'};
};

void BM_LoadDiskList(benchmark::State& state) {
  DiskCatalogue catalogue;
  const lister::DiskFilter all;
  for (auto _ : state) benchmark::DoNotOptimize(lister::LoadDiskEntries(all));
}
BENCHMARK(BM_LoadDiskList)->Unit(benchmark::kMillisecond);

// The peer: the file's bytes read straight from the host, each name made an upper-case
// key, the keys sorted.
void BM_ReadFileAndSortKeys(benchmark::State& state) {
  DiskCatalogue catalogue;
  for (auto _ : state) {
    std::ifstream in(catalogue.HostFile(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> keys;
    for (size_t at = 0; at + records::kDiskRecordSize <= bytes.size();
         at += records::kDiskRecordSize) {
      const size_t length = std::min<size_t>(static_cast<uint8_t>(bytes[at]), 30);
      keys.push_back(text::UpperText(std::string_view(bytes).substr(at + 1, length)));
    }
    std::stable_sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_ReadFileAndSortKeys)->Unit(benchmark::kMillisecond);

}  // namespace
