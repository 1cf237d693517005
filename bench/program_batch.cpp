// Ctrl+F9 on 500 marked files stored without the form (ZAVI = 1) into a catalogue of
// 30,000 programs, against `cp` of the same files, side by side in one run. Each iteration
// starts from the same catalogue, put back outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/categories/categories.h"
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

// Stores 500 marked archives into a catalogue of 30,000 programs with EnterEachMarked, and times
// cp on the same files. Setup builds the drives, the catalogue and the marked panel once, and both
// benchmarks share them. The marks have to outlast the iterations, since the cp run picks its
// files by them too. Both loops restore their starting state with the timer paused.
constexpr int kFiles = 500;
constexpr int kStored = 30000;

struct Setup {
  Setup() : drive('A', dos::DriveSpec{{}, "PROGS", 0x1234u, 2}), target('T') {
    for (int i = 0; i < kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "P%07d.ZIP", i);
      std::ofstream(drive.Host(name), std::ios::binary) << std::string(2000, 'x');
    }
    std::ofstream(drive.Host("000001.CAT"));
    dos::SetAttr("A:\\000001.CAT", dos::kHidden);
    cfg::Config().ZAVI = 1;
    cfg::Config().IME = 1;
    // The record repeats the PROGS, 2 and 0x1234 given to the drive, and its 1 is the firstDisk of
    // the programs below. Size and free space are taken after the files are written.
    cat::DiskRecord disk{"PROGS",
                         1,
                         static_cast<int32_t>(dos::DiskSize('A')),
                         static_cast<int32_t>(dos::DiskFree('A')),
                         2,
                         0x1234u};
    cat::InsertDiskRecord(disk);
    ctg::EnsureCategoryFile();
    std::vector<cat::ProgramRecord> programs(kStored);
    for (int i = 0; i < kStored; ++i) {
      cat::ProgramRecord& p = programs[static_cast<size_t>(i)];
      p.name = "Program broj " + std::to_string(i);
      p.fileName = "S" + std::to_string(i);
      p.extension = "ARJ";
      p.firstDisk = 1;
      p.length = 1000 + i;
      // Numbers start at 1: i = 0 gives 1 and i = 29999 gives 30000, which leaves room for 500
      // more under the limit of 32,767.
      p.number = i + 1;
    }
    catalogue.Write(".CSP", testcat::FileOf(programs, cat::kProgramRecordSize,
                                            [](const cat::ProgramRecord& p, uint8_t* out) {
                                              cat::Encode(p, out);
                                            }));
    // Both snapshots come after the setup's last write to the catalogue, and the dereference needs
    // both files to exist.
    csp = *catalogue.Read(".CSP");
    csv = *catalogue.Read(".CSV");
    panel.panelDirectory = "A:\\";
    pnl::ReadDirectory(panel);
    for (pnl::PanelLine& line : panel.lines) {
      if (pnl::ArchiveKindOf(pnl::EntryName(line)) == 1) line[0] = pnl::kMarkChar;
    }
  }
  // Without this the second iteration would start from 30,500 programs.
  void PutBack() const {
    catalogue.Write(".CSP", csp);
    catalogue.Write(".CSV", csv);
  }
  testcat::CatalogueDir catalogue;
  testing_support::TempDrive drive;
  testing_support::TempDrive target;
  testcat::Bytes csp, csv;
  pnl::DirectoryPanel panel;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void BM_EnterEachMarked(benchmark::State& state) {
  Setup& s = TheSetup();
  con::HeadlessBackend screen;
  cat::DiskRecord current;
  for (auto _ : state) {
    state.PauseTiming();
    s.PutBack();
    dos::ForgetHostDirs();
    // A key is queued for each call, as nobody sits at the headless screen to press one.
    screen.PushText("D");
    state.ResumeTiming();
    ent::EnterEachMarked(s.panel, current, nullptr);
  }
  // This sees the last iteration only: 30,000 + 500 = 30,500 records.
  if (cat::ReadProgramRecords().size() != kStored + kFiles) state.SkipWithError("not stored");
}

void BM_Cp(benchmark::State& state) {
  Setup& s = TheSetup();
  std::string to = s.target.Host("COPY");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(to);
    std::filesystem::create_directory(to);
    std::vector<std::string> args{"cp"};
    for (const pnl::PanelLine& line : s.panel.lines) {
      if (pnl::IsMarked(line)) args.push_back(s.drive.Host(pnl::EntryName(line)));
    }
    // With several sources, cp needs an existing directory as its last argument.
    args.push_back(to);
    state.ResumeTiming();
    testing_support::RunTool(std::move(args));
  }
  // The names run from 0 to 499, so this is the highest-numbered file.
  if (!std::filesystem::exists(to + "/P0000499.ZIP")) state.SkipWithError("cp failed");
}

BENCHMARK(BM_EnterEachMarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond);

}  // namespace
