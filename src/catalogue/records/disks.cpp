// The disk file (".CSD"), the numbering of disks and programs, and the changes that span
// several calls.
#include <algorithm>

#include "catalogue/records/recordfiles.h"
#include "catalogue/records/store.h"
#include "text/text.h"

namespace records {

using namespace detail;

CatalogueChange::CatalogueChange() : session_(session::CatalogueBase(), session::Access::kChange) {}

dos::Fault CatalogueChange::Commit() {
  return session_.Commit();
}

void WhileCatalogueFree(const std::function<void()>& wait) {
  session::Session::LetGoWhile(wait);
}

int16_t NextDiskIndex() {
  return Reading([]() -> int16_t {
    std::vector<bool> named(kMaxKey + 1, false);
    auto name = [&named](int32_t index) {
      if (index >= 1 && index <= kMaxKey) named[static_cast<size_t>(index)] = true;
    };
    for (const DiskRecord& disk : ReadDiskRecords()) name(disk.index);
    for (const ProgramRecord& program : ReadProgramRecords()) name(program.firstDisk);
    if (std::optional<session::RecordImage> links = Load<DiskLinkRecord>()) {
      for (size_t i = 0; i < links->Count(); ++i)
        name(RecordAt<DiskLinkRecord>(*links, i).diskIndex);
    }
    for (int32_t index = 1; index <= kMaxKey; ++index) {
      if (!named[static_cast<size_t>(index)]) return static_cast<int16_t>(index);
    }
    return 0;
  });
}

int16_t NextProgramNumber() {
  return LowestFreeKey<ProgramRecord>();
}

dos::Fault InsertDiskRecord(const DiskRecord& disk) {
  return Changing([&disk] {
    InsertInKeyOrder(disk);
    ForgetWaitingDisk(disk.index);
  });
}

StoreResult StoreDiskUpdate(DiskRecord& disk) {
  return RewriteByKey<DiskRecord>(disk.index, [&disk](DiskRecord& stored) {
    // The stored name wins and is also handed back in the caller's record. It must be copied
    // before the next line overwrites it.
    disk.name = stored.name;
    stored = disk;
  });
}

dos::Fault DeleteDiskRecord(int32_t index) {
  return Changing([index] { RemoveByKey<DiskRecord>(index); });
}

std::vector<int32_t> ProgramsNamingDisk(int32_t index) {
  return Reading([index] {
    std::vector<int32_t> numbers;
    for (const ProgramRecord& program : ReadProgramRecords()) {
      if (program.firstDisk == index) numbers.push_back(program.number);
    }
    std::optional<session::RecordImage> links = Load<DiskLinkRecord>();
    std::optional<session::RecordImage> blocks = Load<LinkIndexRecord>();
    for (size_t b = 0; links && blocks && b < blocks->Count(); ++b) {
      const LinkIndexRecord block = RecordAt<LinkIndexRecord>(*blocks, b);
      for (int64_t i = block.firstLink; i >= 0 && i < int64_t{block.firstLink} + block.linkCount &&
                                        static_cast<size_t>(i) < links->Count();
           ++i) {
        if (RecordAt<DiskLinkRecord>(*links, static_cast<size_t>(i)).diskIndex != index) continue;
        if (std::find(numbers.begin(), numbers.end(), block.program) == numbers.end())
          numbers.push_back(block.program);
        break;
      }
    }
    return numbers;
  });
}

ChosenOutcome ReplaceChosenDisk(const DiskRecord& chosen, const DiskRecord& changed) {
  ChosenOutcome out;
  out.fault = Changing([&] { out.found = ReplaceChosen(chosen, changed).has_value(); });
  return out;
}

std::vector<int32_t> ProgramsLeftWithoutDisk(const DiskRecord& chosen) {
  return Reading([&chosen] {
    if (KeyCount<DiskRecord>(chosen.index) > 1) return std::vector<int32_t>{};
    return ProgramsNamingDisk(chosen.index);
  });
}

ChosenOutcome DeleteChosenDisk(const DiskRecord& chosen, bool withPrograms) {
  ChosenOutcome out;
  out.fault = Changing([&] {
    const std::vector<int32_t> programs =
        withPrograms ? ProgramsLeftWithoutDisk(chosen) : std::vector<int32_t>{};
    if (!(out.found = RemoveChosen(chosen).has_value())) return;
    for (int32_t number : programs) DeleteProgram(number);
  });
  return out;
}

std::optional<DiskRecord> FindDiskByName(const DiskRecord& disk) {
  return FindFirst<DiskRecord>([&disk](const DiskRecord& stored) {
    return text::StarPatternCompare(stored.name, disk.name) == 0;
  });
}

std::optional<DiskRecord> FindDiskByIndex(int32_t index) {
  return FindFirst<DiskRecord>([index](const DiskRecord& stored) { return stored.index == index; });
}

std::string DiskNameOf(int32_t index, std::string_view placeholder) {
  std::optional<DiskRecord> disk = FindDiskByIndex(index);
  // The placeholder stands only for a missing disk; a stored disk with an empty name gives the
  // empty name.
  return disk ? disk->name : std::string(placeholder);
}

std::vector<DiskRecord> ReadDiskRecords() {
  return ReadAll<DiskRecord>();
}

DiskSums SumDisks() {
  DiskSums sums;
  ForEachRecordBytes<DiskRecord>([&sums](const uint8_t* stored) {
    ++sums.count;
    sums.capacity += ShownSize(session::GetI32(stored + kDiskTotalBytesAt));
    sums.free += ShownSize(session::GetI32(stored + kDiskFreeBytesAt));
  });
  return sums;
}

}  // namespace records
