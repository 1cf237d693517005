// Loading the program list: the programs that pass the selection, in list order, with
// their count and total length. Data only; the list draws the progress it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "catalogue/records/records.h"
#include "lister/filters.h"

namespace lister {

struct LoadedPrograms {
  std::vector<records::ProgramRecord> entries;  // in list order (load_order.h)
  int64_t totalLength = 0;                      // summed in 64 bits
};

// The further disks of every program, from the link files read once per load.
struct DiskLinks {
  std::unordered_map<int32_t, records::LinkIndexRecord> index;  // the first one per program
  std::vector<records::DiskLinkRecord> links;

  static DiskLinks Read();
  // The further disks of the program, in link order (fewer when ".CSL" ends early).
  std::vector<int32_t> FurtherDisks(int32_t program) const;
};

// The program lies on the disk: its first disk, or one of its links when it has several.
bool ProgramOnDisk(const records::ProgramRecord& program, int32_t disk, const DiskLinks& links);

// How many passing programs go by between two calls of the progress callback.
inline constexpr int32_t kProgressStep = 512;

// The programs that pass as they are stored, and their list order: what a load keeps
// before it decodes them, and all that the written pages need.
struct SelectedPrograms {
  std::vector<uint8_t> stored;  // each one's record as stored, in list order (load_order.h)
  int64_t totalLength = 0;      // summed in 64 bits

  size_t Count() const { return stored.size() / records::kProgramRecordSize; }
  // The i-th program, decoded into program.
  void Decode(size_t i, records::ProgramRecord& program) const;
};

// Reads ".CSP" a block at a time (and, for a disk's programs, the link files) under one
// shared hold of the catalogue; progress gets the running count every kProgressStep
// programs and at the end.
SelectedPrograms SelectStoredPrograms(const ProgramFilter& filter,
                                      const std::function<void(int32_t)>& progress = {});
// The same, every program decoded.
LoadedPrograms LoadPrograms(const ProgramFilter& filter,
                            const std::function<void(int32_t)>& progress = {});
// The same over programs already read (in file order); links serve the disk's selection.
LoadedPrograms SelectPrograms(const ProgramFilter& filter,
                              const std::vector<records::ProgramRecord>& records,
                              const DiskLinks& links,
                              const std::function<void(int32_t)>& progress = {});

}  // namespace lister
