// Disks whose programs wait for them: the indexes that programs and disk links name and no
// stored disk has, and ".CSW", which remembers the disks Alt+B took out while their
// programs stayed.
#include <algorithm>
#include <map>
#include <set>

#include "catalogue/records/recordfiles.h"
#include "catalogue/records/store.h"

namespace records {

using namespace detail;

void detail::ForgetWaitingDisk(int32_t index) {
  Changing([index] {
    std::optional<session::RecordImage> image = Load<WaitingDiskRecord>();
    if (!image) return;
    const size_t before = image->Count();
    for (size_t i = image->Count(); i-- > 0;) {
      if (RecordAt<WaitingDiskRecord>(*image, i).disk.index == index) image->Erase(i);
    }
    if (image->Count() != before) Store<WaitingDiskRecord>(*image);
  });
}

std::vector<WaitingDiskRecord> ReadWaitingDiskRecords() {
  return ReadAll<WaitingDiskRecord>();
}

std::vector<WaitingDisk> WaitingDisks() {
  return Reading([] {
    const std::vector<ProgramRecord> programs = ReadProgramRecords();
    // Each program's disks: its first one and its links (the first block of its number).
    std::map<int32_t, std::set<int32_t>> disksOf;
    for (const ProgramRecord& program : programs) disksOf[program.number].insert(program.firstDisk);
    const std::vector<DiskLinkRecord> links = ReadDiskLinks(0, INT32_MAX);
    std::set<int32_t> seen;
    for (const LinkIndexRecord& block : ReadLinkIndexRecords()) {
      auto owner = disksOf.find(block.program);
      if (owner == disksOf.end() || block.firstLink < 0 || !seen.insert(block.program).second)
        continue;
      for (size_t i = static_cast<size_t>(block.firstLink);
           i < links.size() && i < static_cast<size_t>(block.firstLink) + block.linkCount; ++i) {
        owner->second.insert(links[i].diskIndex);
      }
    }
    std::map<int32_t, WaitingDisk> waiting;
    std::set<int32_t> counted;  // a number twice (a damaged file) counts once
    for (const ProgramRecord& program : programs) {
      if (!counted.insert(program.number).second) continue;
      for (int32_t index : disksOf[program.number]) {
        if (index < 1 || index > kMaxKey) continue;
        WaitingDisk& disk = waiting[index];
        disk.index = index;
        if (disk.programs++ == 0) disk.firstProgram = program.name;
      }
    }
    for (const DiskRecord& disk : ReadDiskRecords()) waiting.erase(disk.index);
    for (const WaitingDiskRecord& record : ReadWaitingDiskRecords()) {
      auto found = waiting.find(record.disk.index);
      if (found != waiting.end()) found->second.remembered = record;
    }
    std::vector<WaitingDisk> result;
    for (auto& [index, disk] : waiting) result.push_back(std::move(disk));
    return result;
  });
}

std::optional<WaitingDisk> WaitingDiskFor(const DiskRecord& probed) {
  auto same = [&probed](const WaitingDiskRecord& r) {
    return r.disk.serial == probed.serial && r.disk.medium == probed.medium &&
           r.label == probed.name;
  };
  return Reading([&]() -> std::optional<WaitingDisk> {
    // Most entries find no disk remembered: the programs are read only when one matches.
    const std::vector<WaitingDiskRecord> remembered = ReadWaitingDiskRecords();
    if (probed.serial == 0 || std::none_of(remembered.begin(), remembered.end(), same)) {
      return std::nullopt;
    }
    for (WaitingDisk& disk : WaitingDisks()) {
      if (disk.remembered && same(*disk.remembered)) return std::move(disk);
    }
    return std::nullopt;
  });
}

dos::Fault RemoveDiskKeepingPrograms(const DiskRecord& stored, std::string_view label) {
  return Changing([&] {
    if (!RemoveChosen(stored)) return;
    ForgetWaitingDisk(stored.index);
    session::RecordImage image = LoadOrEmptyToStore<WaitingDiskRecord>();
    uint8_t bytes[kWaitingDiskRecordSize];
    Encode(WaitingDiskRecord{stored, std::string(label)}, bytes);
    image.Append(bytes);
    Store<WaitingDiskRecord>(image);
  });
}

}  // namespace records
