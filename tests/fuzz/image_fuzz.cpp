// libFuzzer target: arbitrary bytes as a FAT or ISO 9660 medium. The drive lists every
// directory it reaches (a bounded walk), tells each entry's identity and long name, reads
// every file, and on a FAT medium also writes: a new file, a directory, a rename and an
// erase. It must answer with DOS errors, never crash, hang or read out of bounds (the
// fuzz build carries AddressSanitizer).
//
// Byte 0 chooses the reader (even: FAT, odd: ISO); the rest is the medium. Seed the corpus
// with tests/fuzz/seed-images.sh (FAT12 diskettes, Rock Ridge, Joliet, zisofs, relocated
// directories, a file of several extents).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/fat/fat_drive.h"
#include "platform/dos/iso/iso_drive.h"
#include "platform/dos/path.h"

namespace {

constexpr int kMaxDepth = 4;
constexpr int kMaxEntries = 200;

void Walk(dos::Drive& drive, const std::string& dir, int depth, int& budget) {
  std::unique_ptr<dos::DirSearch> search;
  if (drive.Search(dir, "???????????", search) != dos::kOk) return;
  std::string name;
  dos::EntryFacts facts;
  std::vector<std::string> subdirs;
  while (budget-- > 0 && search->Next(name, facts)) {
    std::string path = dos::JoinPath(dir, name);
    dos::EntryFacts again;
    drive.Stat(path, again);
    dos::EntryId id;
    drive.IdentityOf(path, id);
    drive.LongNameOf(path);
    if (facts.attr & dos::kDirectory) {
      subdirs.push_back(path);
      continue;
    }
    std::unique_ptr<dos::DriveFile> file;
    if (drive.Open(path, dos::OpenMode::kRead, file) != dos::kOk) continue;
    char buffer[4096];
    size_t done = 0;
    for (int i = 0; i < 64 && file->Read(buffer, sizeof buffer, done) == dos::kOk && done > 0; ++i) {
    }
    file->Close();
  }
  if (depth < kMaxDepth) {
    for (const auto& sub : subdirs) Walk(drive, sub, depth + 1, budget);
  }
}

void Write(dos::Drive& drive) {
  std::unique_ptr<dos::DriveFile> file;
  if (drive.Open("\\FUZZ.TXT", dos::OpenMode::kCreate, file) == dos::kOk) {
    std::string bytes(3000, 'z');
    size_t done = 0;
    file->Write(bytes.data(), bytes.size(), done);
    file->Close();
  }
  drive.MkDir("\\FUZZDIR");
  drive.Rename("\\FUZZ.TXT", "\\FUZZDIR\\MOVED.TXT");
  drive.Erase("\\FUZZDIR\\MOVED.TXT");
  drive.RmDir("\\FUZZDIR");
  drive.SetLabel("FUZZED     ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int fd = memfd_create("medium", 0);
  if (fd < 0) return 0;
  if (write(fd, data + 1, size - 1) != static_cast<ssize_t>(size - 1)) {
    close(fd);
    return 0;
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  int budget = kMaxEntries;
  if (data[0] & 1) {
    dos::iso::IsoDrive drive(path);
    Walk(drive, "\\", 0, budget);
    int64_t total = 0, free = 0;
    drive.Space(total, free);
    drive.Label();
  } else {
    dos::fat::FatDrive drive(path);
    Walk(drive, "\\", 0, budget);
    Write(drive);
    budget = kMaxEntries;
    Walk(drive, "\\", 0, budget);
    int64_t total = 0, free = 0;
    drive.Space(total, free);
    uint32_t serial = 0;
    drive.Serial(serial);
    drive.Label();
  }
  close(fd);
  return 0;
}
