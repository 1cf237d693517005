// Inserting and deleting programs in a catalogue holding 32,767 programs, the most its
// 16-bit numbering allows. Each operation reads the program file whole and replaces it in
// one step (temporary file, flush, rename), and adjusts the category totals the same way.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "support/catalogue_dir.h"

namespace {

class FullCatalogue {
 public:
  FullCatalogue() {
    category_tree::EnsureCategoryFile();
    category_tree::AddCategory("IGRE", 0);
    category_tree::AddCategory("ALATI", 0);

    std::vector<uint8_t> bytes(records::kProgramRecordSize * records::kMaxKey);
    for (int32_t n = 1; n <= records::kMaxKey; ++n) {
      records::Encode(Program(n), bytes.data() + (n - 1) * records::kProgramRecordSize);
    }
    catalogue_.Write(".CSP", bytes);
  }

  static records::ProgramRecord Program(int32_t number) {
    records::ProgramRecord p;
    p.name = "PROGRAM " + std::to_string(number);
    p.fileName = "PRG" + std::to_string(number);
    p.extension = "ZIP";
    p.description = "a program of the benchmark catalogue";
    p.category = static_cast<int16_t>(number % 3);
    p.length = 1000 + number;
    p.number = number;
    return p;
  }

 private:
  testcat::CatalogueDir catalogue_{'K'};
};

// Numbers spread over the file so that every part of it is moved in turn.
int32_t Victim(int64_t iteration) {
  return static_cast<int32_t>(1 + (iteration * 7919) % records::kMaxKey);
}

void BM_DeleteProgram(benchmark::State& state) {
  FullCatalogue catalogue;
  int64_t i = 0;
  for (auto _ : state) {
    int32_t number = Victim(i++);
    records::DeleteProgram(number);
    state.PauseTiming();
    records::InsertProgramRecord(FullCatalogue::Program(number));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The entry of a program into a full catalogue less one: find the free number, insert.
void BM_InsertProgram(benchmark::State& state) {
  FullCatalogue catalogue;
  int64_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    records::DeleteProgram(Victim(i++));
    state.ResumeTiming();
    records::InsertProgramRecord(FullCatalogue::Program(records::NextProgramNumber()));
  }
}
BENCHMARK(BM_InsertProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
