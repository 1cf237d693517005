#include "lister/program_load.h"

#include <string>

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
  if (found == index.end() || found->second.firstLink < 0) return disks;
  const size_t first = static_cast<size_t>(found->second.firstLink);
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

LoadedPrograms LoadPrograms(const ProgramFilter& filter,
                            const std::function<void(int32_t)>& progress) {
  std::vector<records::ProgramRecord> records;
  DiskLinks links;
  session::Reading([&] {
    records = records::ReadProgramRecords();
    if (filter.onDisk != 0) links = DiskLinks::Read();
  });
  return SelectPrograms(filter, std::move(records), links, progress);
}

LoadedPrograms SelectPrograms(const ProgramFilter& filter,
                              std::vector<records::ProgramRecord> records, const DiskLinks& links,
                              const std::function<void(int32_t)>& progress) {
  std::vector<records::ProgramRecord> passing;
  passing.reserve(records.size());
  for (records::ProgramRecord& record : records) {
    if (!ProgramPasses(filter, record)) continue;
    if (filter.onDisk != 0 && !ProgramOnDisk(record, filter.onDisk, links)) continue;
    passing.push_back(std::move(record));
    if (progress && passing.size() % kProgressStep == 0) {
      progress(static_cast<int32_t>(passing.size()));
    }
  }
  if (progress) progress(static_cast<int32_t>(passing.size()));

  std::vector<std::string> names;
  names.reserve(passing.size());
  for (const records::ProgramRecord& record : passing) names.push_back(record.name);
  LoadedPrograms loaded;
  loaded.entries.reserve(passing.size());
  for (size_t at : ProgramListOrder(names)) {
    loaded.totalLength += records::ShownSize(passing[at].length);
    loaded.entries.push_back(std::move(passing[at]));
  }
  return loaded;
}

}  // namespace lister
