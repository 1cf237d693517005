#include "platform/dos/fat/directory.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/path.h"

namespace dos::fat {

int Directory::Load(Volume& v, uint32_t cluster) {
  const Bpb& b = v.bpb();
  *this = Directory{};
  cluster_ = cluster;
  clusterBytes_ = b.clusterBytes;
  if (cluster == 0 && b.fatBits != 32) {
    fixedStart_ = b.rootStart * b.bytesPerSector;
    bytes_.resize(static_cast<size_t>(b.rootEntries) * kEntryBytes);
  } else {
    int rc = v.Chain(cluster == 0 ? b.rootCluster : cluster, clusters_);
    if (rc != kOk) return rc;
    if (clusters_.empty() || clusters_.size() * clusterBytes_ > kMaxSlots * kEntryBytes) {
      return kAccessDenied;
    }
    bytes_.resize(clusters_.size() * clusterBytes_);
    for (uint32_t c : clusters_) clusterOffsets_.push_back(v.ClusterOffset(c));
  }
  for (size_t at = 0; at < bytes_.size();) {
    size_t run = clusters_.empty() ? bytes_.size() : clusterBytes_;
    int rc = v.Read(OffsetOf(at / kEntryBytes), &bytes_[at], run);
    if (rc != kOk) return rc;
    at += run;
  }
  Index();
  return kOk;
}

void Directory::Index() {
  entries_.clear();
  labelSlot_.reset();
  LongNameReader names;
  size_t count = bytes_.size() / kEntryBytes, partsFrom = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = Slot(i);
    SlotKind kind = KindOf(s);
    if (kind == SlotKind::kEnd) break;
    if (kind == SlotKind::kLongPart) {
      if (ReadLongPart(s).last) partsFrom = i;
      names.Add(s);
      continue;
    }
    if (kind == SlotKind::kFree) {
      names.Reset();
      continue;
    }
    if (kind == SlotKind::kLabel) {
      names.Reset();
      if (cluster_ == 0 && !labelSlot_) labelSlot_ = i;
      continue;
    }
    Listed l;
    l.slot = i;
    l.entry = ReadShort(s);
    l.longName = names.Take(s);
    l.firstSlot = l.longName.empty() ? i : partsFrom;
    entries_.push_back(std::move(l));
  }
}

const Listed* Directory::Find(const std::string& name11) const {
  for (const Listed& l : entries_) {
    if (Upper(l.entry.name11) == name11) return &l;
  }
  return nullptr;
}

uint64_t Directory::OffsetOf(size_t slot) const {
  uint64_t byte = static_cast<uint64_t>(slot) * kEntryBytes;
  if (clusters_.empty()) return fixedStart_ + byte;
  return clusterOffsets_[byte / clusterBytes_] + byte % clusterBytes_;
}

void Directory::Store(Volume& v, size_t first, size_t count) {
  for (size_t i = first; i < first + count; ++i) {
    v.Write(OffsetOf(i), Slot(i), kEntryBytes, Area::kDirectory);
  }
}

void Directory::Remove(Volume& v, const Listed& listed) {
  for (size_t i = listed.firstSlot; i <= listed.slot; ++i) MarkDeleted(Slot(i));
  Store(v, listed.firstSlot, listed.slot - listed.firstSlot + 1);
}

int Directory::FreeSlot(Volume& v, size_t& slot) {
  return FreeRun(v, 1, slot);
}

int Directory::FreeRun(Volume& v, size_t count, size_t& first) {
  size_t slots = bytes_.size() / kEntryBytes, start = slots, run = 0;
  for (size_t i = 0; i < slots && run < count; ++i) {
    SlotKind kind = KindOf(Slot(i));
    if (kind != SlotKind::kEnd && kind != SlotKind::kFree) {
      run = 0;
      continue;
    }
    if (run == 0) start = i;
    run = kind == SlotKind::kEnd ? run + slots - i : run + 1;  // all free after the end mark
    if (kind == SlotKind::kEnd) break;
  }
  if (run == 0) start = slots;
  if (run < count && clusters_.empty()) return kAccessDenied;
  // Only a run that reaches the end grows: by zeroed clusters added to the chain.
  for (size_t perCluster = clusterBytes_ / kEntryBytes; run < count; run += perCluster) {
    if (bytes_.size() / kEntryBytes + perCluster > kMaxSlots) return kAccessDenied;
    std::vector<uint32_t> added;
    int rc = v.Allocate(1, clusters_.back(), added);
    if (rc != kOk) return rc;
    std::vector<uint8_t> zero(clusterBytes_, 0);
    v.Write(v.ClusterOffset(added[0]), zero.data(), zero.size(), Area::kData);
    clusters_.push_back(added[0]);
    clusterOffsets_.push_back(v.ClusterOffset(added[0]));
    bytes_.resize(bytes_.size() + clusterBytes_, 0);
  }
  first = start;
  return kOk;
}

}  // namespace dos::fat
