// The disk file (".CSD"), the numbering of disks and programs, and the changes that span
// several calls.
#include "catalogue/records/recordfiles.h"
#include "catalogue/records/store.h"
#include "text/text.h"

namespace cat {

using namespace detail;

CatalogueChange::CatalogueChange() : session_(rec::CatalogueBase(), rec::Access::kChange) {}

void CatalogueChange::Commit() {
  session_.Commit();
}

void WhileCatalogueFree(const std::function<void()>& wait) {
  rec::Session::LetGoWhile(wait);
}

int16_t NextDiskIndex() {
  return LowestFreeKey<DiskRecord>();
}

int16_t NextProgramNumber() {
  return LowestFreeKey<ProgramRecord>();
}

void InsertDiskRecord(const DiskRecord& disk) {
  InsertInKeyOrder(disk);
}

StoreResult StoreDiskUpdate(DiskRecord& disk) {
  return RewriteByKey<DiskRecord>(disk.index, [&disk](DiskRecord& stored) {
    disk.name = stored.name;
    stored = disk;
  });
}

StoreResult ReplaceDiskRecord(const DiskRecord& disk) {
  return RewriteByKey<DiskRecord>(disk.index, [&disk](DiskRecord& stored) { stored = disk; });
}

void DeleteDiskRecord(int32_t index) {
  RemoveByKey<DiskRecord>(index);
}

std::optional<DiskRecord> FindDiskByName(const DiskRecord& disk) {
  return FindFirst<DiskRecord>([&disk](const DiskRecord& stored) {
    return txt::StarPatternCompare(stored.name, disk.name) == 0;
  });
}

std::optional<DiskRecord> FindDiskByIndex(int32_t index) {
  return FindFirst<DiskRecord>([index](const DiskRecord& stored) { return stored.index == index; });
}

std::string DiskNameOf(int32_t index, std::string_view placeholder) {
  std::optional<DiskRecord> disk = FindDiskByIndex(index);
  return disk ? disk->name : std::string(placeholder);
}

std::vector<DiskRecord> ReadDiskRecords() {
  return ReadAll<DiskRecord>();
}

}  // namespace cat
