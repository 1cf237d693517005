// Loading the program list of a full catalogue: 32,767 programs (the most the numbering
// allows) on 16,000 disks, every eighth program on two disks. The peer is what a load
// cannot do without: reading the program file and a stable sort of its upper-case names.
// The programs of one disk also read the link files, once per load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "catalogue/records/store.h"
#include "lister/program_load.h"
#include "support/catalogue_dir.h"
#include "text/text.h"

namespace {

constexpr int32_t kDisks = 16000;

template <class R>
void Append(std::vector<uint8_t>& bytes, const R& record, uint32_t size) {
  bytes.resize(bytes.size() + size);
  records::Encode(record, bytes.data() + bytes.size() - size);
}

class FullCatalogue {
 public:
  FullCatalogue() {
    std::mt19937 random(5);
    std::vector<uint8_t> programs, disks, index, links;
    for (int32_t n = 1; n <= records::kMaxKey; ++n) {
      records::ProgramRecord p;
      p.name.resize(4 + random() % 26);
      for (char& ch : p.name) ch = static_cast<char>('A' + random() % 26);
      p.fileName = p.name.substr(0, 8);
      p.extension = "ZIP";
      p.description = "a program of the benchmark catalogue";
      p.length = static_cast<int32_t>(random() % 2000000);
      p.number = n;
      p.firstDisk = 1 + static_cast<int32_t>(random() % kDisks);
      if (n % 8 == 0) {
        p.diskCount = 2;
        Append(index, records::LinkIndexRecord{n, static_cast<int32_t>(links.size() / 4), 1},
               records::kLinkIndexRecordSize);
        Append(links, records::DiskLinkRecord{1 + n % kDisks}, records::kDiskLinkRecordSize);
      }
      Append(programs, p, records::kProgramRecordSize);
    }
    for (int32_t d = 1; d <= kDisks; ++d) {
      Append(disks, records::DiskRecord{"DISK " + std::to_string(d), d, 1457664, 1000, 2, 0},
             records::kDiskRecordSize);
    }
    catalogue_.Write(".CSP", programs);
    catalogue_.Write(".CSD", disks);
    catalogue_.Write(".CSI", index);
    catalogue_.Write(".CSL", links);
  }
  std::string HostFile(const char* extension) const {
    return catalogue_.HostDir() + "/TEST" + extension;
  }

 private:
  testcat::CatalogueDir catalogue_{'K'};
};

const FullCatalogue& Catalogue() {
  static const FullCatalogue catalogue;
  return catalogue;
}

void BM_LoadEveryProgram(benchmark::State& state) {
  Catalogue();
  for (auto _ : state) benchmark::DoNotOptimize(lister::LoadPrograms(lister::ProgramFilter{}));
}
BENCHMARK(BM_LoadEveryProgram)->Unit(benchmark::kMillisecond);

void BM_LoadTheProgramsOfADisk(benchmark::State& state) {
  Catalogue();
  lister::ProgramFilter filter;
  filter.onDisk = 777;
  for (auto _ : state) benchmark::DoNotOptimize(lister::LoadPrograms(filter));
}
BENCHMARK(BM_LoadTheProgramsOfADisk)->Unit(benchmark::kMillisecond);

// The peer: the program file read whole, its names taken out and upper-cased, sorted.
void BM_ReadFileAndSortKeys(benchmark::State& state) {
  const std::string path = Catalogue().HostFile(".CSP");
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> keys;
    for (size_t at = 0; at + records::kProgramRecordSize <= bytes.size();
         at += records::kProgramRecordSize) {
      const size_t length = std::min<size_t>(static_cast<uint8_t>(bytes[at]), 30);
      keys.push_back(text::UpperText(std::string_view(bytes.data() + at + 1, length)));
    }
    std::stable_sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_ReadFileAndSortKeys)->Unit(benchmark::kMillisecond);

}  // namespace
