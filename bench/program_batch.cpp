// Ctrl+F9 on 500 marked files stored without the form (ZAVI = 1) into a catalogue of
// 30,000 programs, against `cp` of the same files, side by side in one run. Each iteration
// starts from the same catalogue, put back outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/records.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "entry/program_entry.h"
#include "platform/console/headless.h"
#include "platform/dos/dircache.h"
#include "platform/dos/dos.h"
#include "support/catalogue_dir.h"
#include "support/run_tool.h"
#include "support/temp_drive.h"

namespace {

constexpr int kFiles = 500;
constexpr int kStored = 30000;

// The steps build on each other: the files exist before the panel is read, and the catalogue is
// complete before its bytes are saved. The disk record repeats the name PROGS and the value 0x1234
// given to drive A.
struct Setup {
  Setup() : drive('A', dos::DriveSpec{{}, "PROGS", 0x1234u, 2}), target('T') {
    for (int i = 0; i < kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "P%07d.ZIP", i);
      std::ofstream(drive.Host(name), std::ios::binary) << std::string(2000, 'x');
    }
    std::ofstream(drive.Host("000001.CAT"));
    // The line above creates the file empty and closes it at once, so it exists by the time its
    // attribute is set.
    dos::SetAttr("A:\\000001.CAT", dos::kHidden);
    config::Config().ZAVI = 1;
    config::Config().IME = 1;
    records::DiskRecord disk{"PROGS",
                             1,
                             static_cast<int32_t>(dos::DiskSize('A')),
                             static_cast<int32_t>(dos::DiskFree('A')),
                             2,
                             0x1234u};
    records::InsertDiskRecord(disk);
    category_tree::EnsureCategoryFile();
    // The records are encoded in memory and written in one go, because inserting them singly would
    // replace the whole program file 30,000 times. Numbers run from 1 to 30,000 without a gap,
    // record i getting number i + 1.
    std::vector<records::ProgramRecord> programs(kStored);
    for (int i = 0; i < kStored; ++i) {
      records::ProgramRecord& p = programs[static_cast<size_t>(i)];
      p.name = "Program broj " + std::to_string(i);
      p.fileName = "S" + std::to_string(i);
      p.extension = "ARJ";
      p.firstDisk = 1;
      p.length = 1000 + i;
      p.number = i + 1;
    }
    catalogue.Write(".CSP", testcat::FileOf(programs, records::kProgramRecordSize,
                                            [](const records::ProgramRecord& p, uint8_t* out) {
                                              // Encode is overloaded by record type, so the lambda
                                              // picks the one for programs.
                                              records::Encode(p, out);
                                            }));
    // Taken after the last write of the set-up, so these bytes are the starting state of each
    // iteration. Both files must exist here, as the results are dereferenced unchecked.
    csp = *catalogue.Read(".CSP");
    csv = *catalogue.Read(".CSV");
    panel.panelDirectory = "A:\\";
    panel::ReadDirectory(panel);
    for (panel::PanelLine& line : panel.lines) {
      // Choosing by archive kind marks the ZIP files and passes over 000001.CAT.
      if (panel::ArchiveKindOf(panel::EntryName(line)) == panel::ArchiveKind::kZip)
        line[0] = panel::kMarkChar;
    }
  }
  // Overwrites both files whole, which drops the programs the previous iteration added.
  void PutBack() const {
    catalogue.Write(".CSP", csp);
    catalogue.Write(".CSV", csv);
  }
  testcat::CatalogueDir catalogue;
  testing_support::TempDrive drive;
  testing_support::TempDrive target;
  testcat::Bytes csp, csv;
  panel::DirectoryPanel panel;
};

// One instance serves both benchmarks, so they share the panel and its marks.
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void BM_EnterEachMarked(benchmark::State& state) {
  Setup& s = TheSetup();
  console::HeadlessBackend screen;
  records::DiskRecord current;
  for (auto _ : state) {
    state.PauseTiming();
    s.PutBack();
    dos::ForgetHostDirs();
    // The input is queued before the call, once per iteration, as nobody sits at a headless screen
    // to type it.
    screen.PushText("D");
    state.ResumeTiming();
    entry::EnterEachMarked(s.panel, current, nullptr);
  }
  // PutBack runs before each entry, so the total does not grow with the iterations: after the last
  // one it is 30,000 + 500 = 30,500.
  if (records::ReadProgramRecords().size() != kStored + kFiles) state.SkipWithError("not stored");
}

void BM_Cp(benchmark::State& state) {
  Setup& s = TheSetup();
  std::string to = s.target.Host("COPY");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(to);
    std::filesystem::create_directory(to);
    // Rebuilt in each iteration because RunTool is given the vector by move; the timing is paused
    // meanwhile.
    std::vector<std::string> args{"cp"};
    for (const panel::PanelLine& line : s.panel.lines) {
      if (panel::IsMarked(line)) args.push_back(s.drive.Host(panel::EntryName(line)));
    }
    // With several sources cp takes its last argument as the target directory, so this must follow
    // the file names.
    args.push_back(to);
    state.ResumeTiming();
    testing_support::RunTool(std::move(args));
  }
  // The last file made has i = 499, which "P%07d.ZIP" turns into P0000499.ZIP; finding it shows
  // that the copy reached the target.
  if (!std::filesystem::exists(to + "/P0000499.ZIP")) state.SkipWithError("cp failed");
}

BENCHMARK(BM_EnterEachMarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond);

}  // namespace
