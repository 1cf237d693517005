// A child process runs a deterministic stream of store operations on a catalogue and is
// killed at random moments. After each kill every catalogue file must hold whole records
// and equal its state either before or after the operation that was running; the same
// stream replayed on a reference catalogue gives both states.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "catalogue/categories/categories.h"
#include "catalogue/records/store.h"
#include "support/catalogue_dir.h"

namespace {

using testcat::Bytes;
using testcat::CatalogueDir;

struct CatalogueFile {
  const char* extension;
  uint32_t recordSize;
};
constexpr CatalogueFile kFiles[] = {
    {".CSD", 48}, {".CSP", 108}, {".CSI", 9}, {".CSL", 4}, {".CSV", 42}};

using Snapshot = std::map<std::string, std::optional<Bytes>>;

Snapshot Take(const CatalogueDir& dir) {
  Snapshot files;
  for (const CatalogueFile& f : kFiles) files[f.extension] = dir.Read(f.extension);
  return files;
}

void Restore(const CatalogueDir& dir, const Snapshot& files) {
  for (const auto& [extension, bytes] : files) {
    if (bytes) {
      dir.Write(extension, *bytes);
    } else {
      dir.Remove(extension);
    }
  }
}

int32_t Records(const CatalogueDir& dir, const CatalogueFile& file) {
  std::optional<Bytes> bytes = dir.Read(file.extension);
  return bytes ? static_cast<int32_t>(bytes->size() / file.recordSize) : 0;
}

// Operation k of the stream: one store call chosen and filled from k and the catalogue's
// state, so that the same state gives the same call. Each call writes a file at most once.
void RunOperation(const CatalogueDir& dir, int64_t k) {
  std::mt19937 rng(static_cast<uint32_t>(k * 7919 + 17));
  std::vector<cat::ProgramRecord> programs = cat::ReadProgramRecords();
  auto someProgram = [&] {
    return programs.empty() ? 1 : programs[rng() % programs.size()].number;
  };
  int choice = static_cast<int>(rng() % 100);
  if (programs.size() > 300 && choice >= 28 && choice < 53) choice += 25;  // keep it small
  if (choice < 15) {
    cat::DiskRecord disk{"DISK", cat::NextDiskIndex(),        1457664, static_cast<int32_t>(rng()),
                         2,      static_cast<uint32_t>(rng())};
    cat::InsertDiskRecord(disk);
  } else if (choice < 23) {
    cat::DeleteDiskRecord(static_cast<int32_t>(rng() % (Records(dir, kFiles[0]) + 2)));
  } else if (choice < 28) {
    cat::DiskRecord disk{"NEW NAME", static_cast<int32_t>(rng() % 20), 720, 5,
                         1,          static_cast<uint32_t>(rng())};
    cat::StoreDiskUpdate(disk);
  } else if (choice < 53) {
    cat::ProgramRecord program;
    program.name = "PROGRAM " + std::to_string(k);
    program.number = cat::NextProgramNumber();
    program.category = static_cast<int16_t>(rng() % 4);
    program.length = static_cast<int32_t>(rng() % 100000);
    cat::InsertProgramRecord(program);
  } else if (choice < 71) {
    cat::DeleteProgram(someProgram());
  } else if (choice < 81) {
    cat::AppendDiskLink({static_cast<int32_t>(rng() % 50)});
  } else if (choice < 89) {
    int32_t links = cat::DiskLinkCount();
    cat::InsertLinkIndex({someProgram(), static_cast<int32_t>(rng() % (links + 1)),
                          static_cast<uint8_t>(rng() % 3)});
  } else if (choice < 93) {
    cat::TruncateDiskLinks(cat::DiskLinkCount() - static_cast<int32_t>(rng() % 3));
  } else if (choice < 97) {
    int categories = Records(dir, kFiles[4]);
    ctg::AddCategory("K" + std::to_string(k), static_cast<int>(rng() % (categories + 1)));
  } else {
    int categories = Records(dir, kFiles[4]);
    if (categories > 1) ctg::DeleteCategoryRecord(1 + static_cast<int>(rng() % (categories - 1)));
  }
}

void Prepare(const CatalogueDir& dir) {
  dir.Select();
  ctg::EnsureCategoryFile();
  ctg::AddCategory("IGRE", 0);
  ctg::AddCategory("ALATI", 0);
}

TEST(CatalogueCrash, KilledOperationsLeaveEachFileOldOrNew) {
  CatalogueDir work('K');
  CatalogueDir reference('R');
  Prepare(work);
  Prepare(reference);

  void* shared = mmap(nullptr, sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* started = new (shared) std::atomic<int64_t>(-1);

  std::mt19937 timing(20240611);
  int64_t next = 0;  // the first operation the work catalogue has not had
  int interrupted = 0;
  for (int kill = 0; kill < 30; ++kill) {
    work.Select();
    started->store(next - 1);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        for (int64_t k = next; k < next + 1000000; ++k) {
          started->store(k);
          RunOperation(work, k);
        }
      } catch (...) {
        _exit(3);
      }
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + timing() % 6000));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

    // The reference catalogue replays the stream up to the interrupted operation.
    int64_t last = started->load();
    reference.Select();
    for (int64_t k = next; k < last; ++k) RunOperation(reference, k);
    Snapshot before = Take(reference);
    if (last >= next) RunOperation(reference, last);
    Snapshot after = Take(reference);

    Snapshot found = Take(work);
    for (const CatalogueFile& f : kFiles) {
      const std::optional<Bytes>& bytes = found[f.extension];
      SCOPED_TRACE(std::string(f.extension) + " after kill " + std::to_string(kill) +
                   " during operation " + std::to_string(last));
      if (bytes) {
        EXPECT_EQ(bytes->size() % f.recordSize, 0u);
      }
      EXPECT_TRUE(bytes == before[f.extension] || bytes == after[f.extension]);
    }
    if (found != after) ++interrupted;
    // Go on from the state after the operation (a stale temporary file stays behind).
    Restore(work, after);
    next = std::max(last + 1, next);
  }
  RecordProperty("operations", static_cast<int>(next));
  RecordProperty("interrupted", interrupted);
  munmap(shared, sizeof(std::atomic<int64_t>));
}

}  // namespace
