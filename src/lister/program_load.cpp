#include "lister/program_load.h"

#include <cstring>
#include <string>
#include <string_view>

#include "catalogue/records/store.h"
#include "catalogue/session/session.h"
#include "lister/load_order.h"

namespace lister {

DiskLinks DiskLinks::Read() {
  DiskLinks result;
  for (const records::LinkIndexRecord& link : records::ReadLinkIndexRecords()) {
    result.index.try_emplace(link.program, link);  // the first record of a program counts
  }
  result.links = records::ReadDiskLinks(0, INT32_MAX);
  return result;
}

std::vector<int32_t> DiskLinks::FurtherDisks(int32_t program) const {
  std::vector<int32_t> disks;
  auto found = index.find(program);
  // A program without an index record, or with a negative first link, has no further disks.
  if (found == index.end() || found->second.firstLink < 0) return disks;
  const size_t first = static_cast<size_t>(found->second.firstLink);
  // A first link of 4 and a count of 3 give links 4, 5 and 6; a run that reaches past the end of
  // the links stops there.
  for (size_t i = first; i < links.size() && i < first + found->second.linkCount; ++i) {
    disks.push_back(links[i].diskIndex);
  }
  return disks;
}

bool ProgramOnDisk(const records::ProgramRecord& program, int32_t disk, const DiskLinks& links) {
  if (program.firstDisk == disk) return true;
  if (program.diskCount <= 1) return false;
  for (int32_t further : links.FurtherDisks(program.number)) {
    if (further == disk) return true;
  }
  return false;
}

namespace {

using EachStored = std::function<void(const uint8_t* stored)>;
using Progress = std::function<void(int32_t)>;

// The programs that pass, as stored, in file order, with their names one after another.
struct Passing {
  SelectedPrograms selected;
  std::string names;
  std::vector<size_t> nameAt;  // where each name begins; then where the last one ends
};

// Of the programs that source gives each of (as stored, in file order, at most count of
// them), those that pass.
Passing PassingPrograms(const ProgramFilter& filter, const DiskLinks& links, size_t count,
                        const std::function<void(const EachStored&)>& source,
                        const Progress& progress) {
  Passing passing;
  passing.selected.stored.reserve(count * records::kProgramRecordSize);
  records::ProgramRecord program;  // decoded again and again into the room of its texts
  source([&](const uint8_t* stored) {
    records::Decode(stored, program);
    if (!ProgramPasses(filter, program)) return;
    if (filter.onDisk != 0 && !ProgramOnDisk(program, filter.onDisk, links)) return;
    std::vector<uint8_t>& kept = passing.selected.stored;
    kept.insert(kept.end(), stored, stored + records::kProgramRecordSize);
    passing.nameAt.push_back(passing.names.size());
    passing.names += program.name;
    passing.selected.totalLength += records::ShownSize(program.length);
    if (progress && passing.nameAt.size() % kProgressStep == 0) {
      progress(static_cast<int32_t>(passing.nameAt.size()));
    }
  });
  if (progress) progress(static_cast<int32_t>(passing.nameAt.size()));
  return passing;
}

// Position i takes the record from order[i], in place, a cycle of the permutation at a
// time: tight copies, so that whatever decodes the records afterwards reads them in turn.
void Permute(std::vector<uint8_t>& stored, const std::vector<size_t>& order) {
  constexpr size_t kSize = records::kProgramRecordSize;
  auto at = [&stored](size_t i) { return stored.data() + i * kSize; };
  std::vector<bool> placed(order.size());
  uint8_t held[kSize];
  for (size_t start = 0; start < order.size(); ++start) {
    if (placed[start]) continue;
    std::memcpy(held, at(start), kSize);
    size_t i = start;
    for (; order[i] != start; i = order[i]) {
      std::memcpy(at(i), at(order[i]), kSize);
      placed[i] = true;
    }
    std::memcpy(at(i), held, kSize);
    placed[i] = true;
  }
}

SelectedPrograms InListOrder(Passing passing) {
  const size_t count = passing.nameAt.size();
  passing.nameAt.push_back(passing.names.size());
  const std::string_view names = passing.names;
  Permute(passing.selected.stored, ProgramListOrder(count, [&](size_t i) {
            return names.substr(passing.nameAt[i], passing.nameAt[i + 1] - passing.nameAt[i]);
          }));
  return std::move(passing.selected);
}

// Each program decoded once, in list order.
LoadedPrograms Decoded(const SelectedPrograms& selected) {
  LoadedPrograms loaded;
  loaded.totalLength = selected.totalLength;
  loaded.entries.resize(selected.Count());
  for (size_t i = 0; i < selected.Count(); ++i) selected.Decode(i, loaded.entries[i]);
  return loaded;
}

}  // namespace

void SelectedPrograms::Decode(size_t i, records::ProgramRecord& program) const {
  records::Decode(stored.data() + i * records::kProgramRecordSize, program);
}

SelectedPrograms SelectStoredPrograms(const ProgramFilter& filter, const Progress& progress) {
  Passing passing;
  session::Reading([&] {
    DiskLinks links;
    if (filter.onDisk != 0) links = DiskLinks::Read();
    passing = PassingPrograms(
        filter, links, records::StoredProgramCount(),
        [](const EachStored& each) { records::ForEachProgramBytes(each); }, progress);
  });
  return InListOrder(std::move(passing));
}

LoadedPrograms LoadPrograms(const ProgramFilter& filter, const Progress& progress) {
  return Decoded(SelectStoredPrograms(filter, progress));
}

LoadedPrograms SelectPrograms(const ProgramFilter& filter,
                              const std::vector<records::ProgramRecord>& records,
                              const DiskLinks& links, const Progress& progress) {
  auto source = [&records](const EachStored& each) {
    uint8_t stored[records::kProgramRecordSize];
    for (const records::ProgramRecord& record : records) {
      records::Encode(record, stored);
      each(stored);
    }
  };
  return Decoded(InListOrder(PassingPrograms(filter, links, records.size(), source, progress)));
}

}  // namespace lister
