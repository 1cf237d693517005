// Listing the top level of a ZIP of 100,000 members in 50 directories, against zipinfo -1
// of the same file. The archive is written here (stored, empty members) as zip would
// write it: local headers, the central directory, the end record.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_readers/archive.h"
#include "platform/core/bytes.h"
#include "support/run_tool.h"
#include "support/temp_drive.h"

namespace {

constexpr int kDirectories = 50, kMembers = 100000;

std::string Header(uint32_t signature, size_t size) {
  std::string h(size, '\0');
  core::PutU32(reinterpret_cast<uint8_t*>(h.data()), signature);
  return h;
}

std::string BigZip() {
  std::string local, central;
  for (int i = 0; i < kMembers; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "D%02d/F%06d.TXT", i % kDirectories, i);
    std::string n(name);
    auto offset = static_cast<uint32_t>(local.size());
    std::string l = Header(0x04034b50, 30);
    core::PutU16(reinterpret_cast<uint8_t*>(l.data()) + 26, static_cast<uint16_t>(n.size()));
    local += l + n;
    std::string c = Header(0x02014b50, 46);
    auto p = reinterpret_cast<uint8_t*>(c.data());
    core::PutU16(p + 28, static_cast<uint16_t>(n.size()));
    core::PutU32(p + 42, offset);
    central += c + n;
  }
  std::string end = Header(0x06054b50, 22);
  auto p = reinterpret_cast<uint8_t*>(end.data());
  core::PutU16(p + 8, 0xFFFF);  // more entries than 16 bits hold: zip writes the largest
  core::PutU16(p + 10, 0xFFFF);
  core::PutU32(p + 12, static_cast<uint32_t>(central.size()));
  core::PutU32(p + 16, static_cast<uint32_t>(local.size()));
  // The ZIP64 end record and its locator, which hold the true count.
  std::string z64 = Header(0x06064b50, 56);
  auto q = reinterpret_cast<uint8_t*>(z64.data());
  core::PutU64(q + 4, 44);
  core::PutU64(q + 24, kMembers);
  core::PutU64(q + 32, kMembers);
  core::PutU64(q + 40, central.size());
  core::PutU64(q + 48, local.size());
  std::string locator = Header(0x07064b50, 20);
  core::PutU64(reinterpret_cast<uint8_t*>(locator.data()) + 8, local.size() + central.size());
  return local + central + z64 + locator + end;
}

struct Archive {
  Archive() { std::ofstream(drive.Host("BIG.ZIP"), std::ios::binary) << BigZip(); }
  testing_support::TempDrive drive;
};

Archive& Big() {
  static Archive archive;
  return archive;
}

void BM_ZipTopLevel(benchmark::State& state) {
  for (auto _ : state) {
    archive_readers::Listing top = archive_readers::ListArchiveFile(
        Big().drive.Dos("BIG.ZIP"), archive_readers::ArchiveKind::kZip, "");
    if (top.lines.size() != kDirectories + 1) state.SkipWithError("wrong line count");
  }
}
BENCHMARK(BM_ZipTopLevel)->Unit(benchmark::kMillisecond);

void BM_ZipTopLevel_zipinfo_1(benchmark::State& state) {
  for (auto _ : state) testing_support::RunTool({"zipinfo", "-1", Big().drive.Host("BIG.ZIP")});
}
BENCHMARK(BM_ZipTopLevel_zipinfo_1)->Unit(benchmark::kMillisecond);

}  // namespace
