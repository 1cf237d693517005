// The order of a program list load at 32,767 programs, the most the numbering allows,
// against a stable sort of the same upper-case keys (the peer: what a sort costs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "lister/load_order.h"
#include "text/text.h"

namespace {

std::vector<std::string> RandomNames() {
  std::mt19937 random(12);
  std::vector<std::string> names(32767);
  for (std::string& name : names) {
    name.resize(4 + random() % 26);
    for (char& ch : name) ch = static_cast<char>('A' + random() % 26);
  }
  return names;
}

void BM_ProgramListOrder(benchmark::State& state) {
  const std::vector<std::string> names = RandomNames();
  for (auto _ : state) benchmark::DoNotOptimize(lister::ProgramListOrder(names));
}
BENCHMARK(BM_ProgramListOrder)->Unit(benchmark::kMillisecond);

void BM_StableSortOfKeys(benchmark::State& state) {
  const std::vector<std::string> names = RandomNames();
  for (auto _ : state) {
    std::vector<std::string> keys;
    for (const std::string& name : names) keys.push_back(text::UpperText(name));
    std::stable_sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_StableSortOfKeys)->Unit(benchmark::kMillisecond);

}  // namespace
