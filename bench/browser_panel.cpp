// Reading and drawing a directory of 20,000 files with a 20,000-line DESCRIPT.ION, and
// attaching the descriptions alone: the duplicate check between wildcard patterns and
// the description matching must not grow with the square of the directory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "browser/panel_draw.h"
#include "config/config.h"
#include "panel/panel.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "support/temp_drive.h"

namespace {

constexpr int kFiles = 20000;

std::string FileName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%07d.TXT", i);
  return name;
}

class BigDirectory {
 public:
  BigDirectory() {
    std::ofstream descriptions(drive_.Host("DESCRIPT.ION"), std::ios::binary);
    for (int i = 0; i < kFiles; ++i) {
      std::ofstream(drive_.Host(FileName(i))) << "x";
      // In reverse order, so that a scan from the top of the panel would be at its worst.
      descriptions << FileName(kFiles - 1 - i) << " description of file " << i << "\r\n";
    }
  }

 private:
  testing_support::TempDrive drive_{'K'};
};

BigDirectory& Directory() {
  static BigDirectory directory;
  return directory;
}

panel::DirectoryPanel Panel() {
  panel::DirectoryPanel panel;
  panel.panelDirectory = "K:\\";
  // Two patterns matching every file: each is listed once.
  panel.fileWildcard = "*.TXT;F*.*";
  return panel;
}

void BM_ReadAndDrawDirectory(benchmark::State& state) {
  Directory();
  console::HeadlessBackend screen;
  config::Config().MOD_ISPISA = 1;
  for (auto _ : state) {
    panel::DirectoryPanel panel = Panel();
    panel::ReadDirectory(panel);
    browser::DrawPanelFrame(panel);
    browser::DrawPanelList(panel, browser::InputLine{});
    if (panel.lines.size() != kFiles || panel::LineDescription(panel.lines[0]).empty()) {
      state.SkipWithError("the panel is not what was written");
    }
  }
}
BENCHMARK(BM_ReadAndDrawDirectory)->Unit(benchmark::kMillisecond);

void BM_LoadDescriptions(benchmark::State& state) {
  Directory();
  panel::DirectoryPanel read = Panel();
  read.descriptionWildcard = "*";
  panel::ReadDirectory(read);
  for (panel::PanelLine& line : read.lines) line.resize(39);
  dos::ChangeDir("K:\\");
  for (auto _ : state) {
    panel::DirectoryPanel panel = read;
    panel::LoadDescriptions(panel, {});
    benchmark::DoNotOptimize(panel.lines.back());
  }
}
BENCHMARK(BM_LoadDescriptions)->Unit(benchmark::kMillisecond);

}  // namespace
