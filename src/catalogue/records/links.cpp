// The disk links of programs on several disks: ".CSL" holds one contiguous block of
// DiskLinkRecords per program, ".CSI" a LinkIndexRecord per program pointing at its block.
#include <algorithm>

#include "catalogue/records/recordfiles.h"
#include "catalogue/records/store.h"

namespace records {

using namespace detail;

dos::Fault InsertLinkIndex(const LinkIndexRecord& link) {
  return InsertInKeyOrder(link);
}

std::optional<LinkIndexRecord> FindLinkIndex(int32_t program) {
  return FindFirst<LinkIndexRecord>(
      [program](const LinkIndexRecord& stored) { return stored.program == program; });
}

std::vector<LinkIndexRecord> ReadLinkIndexRecords() {
  return ReadAll<LinkIndexRecord>();
}

dos::Fault DeleteProgramLinks(int32_t number) {
  return Changing([number] {
    std::optional<session::RecordImage> index = Load<LinkIndexRecord>();
    if (!index) return;
    size_t at = PositionOfKey<LinkIndexRecord>(*index, number);
    if (at == index->Count()) return;
    LinkIndexRecord removed = RecordAt<LinkIndexRecord>(*index, at);
    index->Erase(at);
    // The later blocks move down over the removed one; both files go back together.
    for (size_t i = 0; i < index->Count(); ++i) {
      LinkIndexRecord link = RecordAt<LinkIndexRecord>(*index, i);
      if (link.firstLink <= removed.firstLink) continue;
      link.firstLink -= removed.linkCount;
      Encode(link, index->At(i));
    }
    Store<LinkIndexRecord>(*index);

    if (removed.linkCount == 0 || removed.firstLink < 0) return;
    std::optional<session::RecordImage> links = Load<DiskLinkRecord>();
    if (!links || static_cast<size_t>(removed.firstLink) >= links->Count()) return;
    links->Erase(static_cast<size_t>(removed.firstLink), removed.linkCount);
    Store<DiskLinkRecord>(*links);
  });
}

int32_t DiskLinkCount() {
  return Reading([] {
    std::optional<session::RecordImage> links = Load<DiskLinkRecord>();
    return links ? static_cast<int32_t>(links->Count()) : 0;
  });
}

dos::Fault AppendDiskLink(const DiskLinkRecord& link) {
  return Changing([&link] {
    session::RecordImage links = LoadOrEmpty<DiskLinkRecord>();
    uint8_t bytes[kDiskLinkRecordSize];
    Encode(link, bytes);
    links.Append(bytes);
    Store<DiskLinkRecord>(links);
  });
}

dos::Fault TruncateDiskLinks(int32_t count) {
  return Changing([count] {
    std::optional<session::RecordImage> links = Load<DiskLinkRecord>();
    if (!links || static_cast<size_t>(std::max(count, 0)) >= links->Count()) return;
    links->Truncate(static_cast<size_t>(std::max(count, 0)));
    Store<DiskLinkRecord>(*links);
  });
}

dos::Fault InsertProgramWithLinks(const ProgramRecord& program,
                                  const std::vector<DiskLinkRecord>& links) {
  return Changing([&] {
    session::RecordImage block = LoadOrEmpty<DiskLinkRecord>();
    LinkIndexRecord index{program.number, static_cast<int32_t>(block.Count()),
                          static_cast<uint8_t>(std::min<size_t>(links.size(), 254))};
    uint8_t bytes[kDiskLinkRecordSize];
    for (size_t i = 0; i < index.linkCount; ++i) {
      Encode(links[i], bytes);
      block.Append(bytes);
    }
    if (!links.empty()) Store<DiskLinkRecord>(block);
    InsertLinkIndex(index);
    InsertProgramRecord(program);
  });
}

std::vector<DiskLinkRecord> ReadDiskLinks(int32_t firstLink, int32_t count) {
  return Reading([firstLink, count] {
    std::vector<DiskLinkRecord> result;
    std::optional<session::RecordImage> links = Load<DiskLinkRecord>();
    if (!links || firstLink < 0) return result;
    for (size_t i = static_cast<size_t>(firstLink);
         i < links->Count() && result.size() < static_cast<size_t>(std::max(count, 0)); ++i) {
      result.push_back(RecordAt<DiskLinkRecord>(*links, i));
    }
    return result;
  });
}

}  // namespace records
