#include "platform/dos/fat/directory.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/fat/long_names.h"
#include "platform/dos/host_text.h"
#include "platform/dos/path.h"

namespace dos::fat {

int Directory::Load(Volume& v, uint32_t cluster) {
  const Bpb& b = v.bpb();
  *this = Directory{};
  cluster_ = cluster;
  clusterBytes_ = b.clusterBytes;
  sectorSlots_ = std::max<size_t>(b.bytesPerSector / kEntryBytes, 1);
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
  // Clusters that follow one another on the medium are read in one go.
  for (size_t at = 0; at < bytes_.size();) {
    size_t run = bytes_.size();
    if (!clusters_.empty()) {
      size_t i = at / clusterBytes_, n = 1;
      while (i + n < clusters_.size() && clusters_[i + n] == clusters_[i] + n) ++n;
      run = n * clusterBytes_;
    }
    int rc = v.Read(OffsetOf(at / kEntryBytes), &bytes_[at], run);
    if (rc != kOk) return rc;
    at += run;
  }
  end_ = SlotCount();
  if (end_ > 0) Take(0, end_ - 1);
  return kOk;
}

void Directory::Take(size_t first, size_t last) {
  LongNameReader names;
  size_t partsFrom = first;
  for (size_t i = first; i <= last && i < SlotCount(); ++i) {
    const uint8_t* s = Slot(i);
    SlotKind kind = KindOf(s);
    if (kind == SlotKind::kEnd) {
      end_ = i;
      break;
    }
    deleted_.erase(i);
    if (kind == SlotKind::kLongPart) {
      if (ReadLongPart(s).last) partsFrom = i;
      names.Add(s);
      continue;
    }
    if (kind == SlotKind::kFree) {
      deleted_.insert(i);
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
    const Listed& taken = entries_.insert_or_assign(i, std::move(l)).first->second;
    IndexNames(taken);
  }
}

namespace {

// Keys of an entry in the index of its names: its real name and its short name as text
// (one key where they are the same); "." and ".." have none.
std::vector<std::string> NameKeys(const Listed& l) {
  if (l.entry.name11[0] == '.') return {};
  std::vector<std::string> keys{Upper(RealNameOf(l))};
  std::string shortName = Upper(HostText(FcbToName(l.entry.name11)));
  if (shortName != keys[0]) keys.push_back(std::move(shortName));
  return keys;
}

void Drop(Directory::NameIndex& index, const std::string& key, size_t slot) {
  auto [from, to] = index.equal_range(key);
  for (auto it = from; it != to; ++it) {
    if (it->second == slot) {
      index.erase(it);
      return;
    }
  }
}

// The first in slot order of the entries a key names: more than one only in a damaged
// directory.
const Listed* First(const Directory::NameIndex& index, const std::string& key,
                    const std::map<size_t, Listed>& entries) {
  auto [from, to] = index.equal_range(key);
  if (from == to) return nullptr;
  size_t slot = from->second;
  for (auto it = std::next(from); it != to; ++it) slot = std::min(slot, it->second);
  return &entries.at(slot);
}

}  // namespace

void Directory::IndexNames(const Listed& l) const {
  if (shortIndexed_) byName11_.emplace(Upper(l.entry.name11), l.slot);
  if (namesIndexed_) {
    for (std::string& key : NameKeys(l)) byName_.emplace(std::move(key), l.slot);
  }
}

void Directory::Forget(const Listed& l) {
  if (shortIndexed_) Drop(byName11_, Upper(l.entry.name11), l.slot);
  if (namesIndexed_) {
    for (const std::string& key : NameKeys(l)) Drop(byName_, key, l.slot);
  }
  entries_.erase(l.slot);
}

std::optional<ShortEntry> Directory::Label() const {
  if (!labelSlot_) return std::nullopt;
  return ReadShort(Slot(*labelSlot_));
}

// Each index is made at the first lookup that needs it (a directory only listed needs
// neither, and opening a file by its short name needs only the first).
const Listed* Directory::Find(const std::string& name11) const {
  if (!shortIndexed_) {
    shortIndexed_ = true;
    byName11_.reserve(entries_.size());
    for (const auto& [slot, l] : entries_) byName11_.emplace(Upper(l.entry.name11), slot);
  }
  return First(byName11_, name11, entries_);
}

const Listed* Directory::FindName(const std::string& upperName) const {
  if (!namesIndexed_) {
    namesIndexed_ = true;
    byName_.reserve(entries_.size());
    for (const auto& [slot, l] : entries_) {
      for (std::string& key : NameKeys(l)) byName_.emplace(std::move(key), slot);
    }
  }
  return First(byName_, upperName, entries_);
}

uint64_t Directory::OffsetOf(size_t slot) const {
  uint64_t byte = static_cast<uint64_t>(slot) * kEntryBytes;
  if (clusters_.empty()) return fixedStart_ + byte;
  // With 2048-byte clusters, slot 70 is byte 2240: the chain's second cluster, 192 bytes in.
  return clusterOffsets_[byte / clusterBytes_] + byte % clusterBytes_;
}

// Whole sectors, which this holds, so that the cache need not read them first; slots
// side by side within a cluster in one write.
void Directory::Store(Volume& v, size_t first, size_t count) {
  const size_t perCluster = clusters_.empty() ? SlotCount() : clusterBytes_ / kEntryBytes;
  size_t end =
      std::min(SlotCount(), (first + count + sectorSlots_ - 1) / sectorSlots_ * sectorSlots_);
  for (size_t i = first / sectorSlots_ * sectorSlots_; i < end;) {
    size_t n = std::min(end, (i / perCluster + 1) * perCluster) - i;
    v.Write(OffsetOf(i), Slot(i), n * kEntryBytes, Area::kDirectory);
    i += n;
  }
}

int Directory::Add(Volume& v, const ShortEntry& entry, const std::vector<LongPart>& parts,
                   const Listed** added) {
  size_t count = parts.size() + 1, first = 0;
  int rc = FreeRun(v, count, first);
  if (rc != kOk) return rc;
  for (size_t i = 0; i < parts.size(); ++i) WriteLongPart(parts[i], Slot(first + i));
  uint8_t* s = Slot(first + parts.size());
  std::fill(s, s + kEntryBytes, 0);
  WriteShort(entry, s);
  Store(v, first, count);
  // A run from the end mark on is read on to the next end mark, as a load would read it.
  size_t slot = first + parts.size();
  bool pastEnd = slot >= end_;
  if (pastEnd) end_ = SlotCount();
  Take(first, pastEnd ? SlotCount() - 1 : slot);
  if (added) *added = &entries_.at(slot);
  return kOk;
}

void Directory::Put(Volume& v, size_t slot, const ShortEntry& entry) {
  size_t first = slot;
  if (auto it = entries_.find(slot); it != entries_.end()) {
    first = it->second.firstSlot;
    Forget(it->second);
  }
  WriteShort(entry, Slot(slot));
  Store(v, slot, 1);
  Take(first, slot);
}

void Directory::Remove(Volume& v, const Listed& listed) {
  size_t first = listed.firstSlot, last = listed.slot;
  for (size_t i = first; i <= last; ++i) {
    MarkDeleted(Slot(i));
    deleted_.insert(i);
  }
  Store(v, first, last - first + 1);
  Forget(entries_.at(last));
}

void Directory::RemoveLabel(Volume& v) {
  if (!labelSlot_) return;
  MarkDeleted(Slot(*labelSlot_));
  deleted_.insert(*labelSlot_);
  Store(v, *labelSlot_, 1);
  labelSlot_.reset();
}

int Directory::FreeRun(Volume& v, size_t count, size_t& first) {
  // The first run of deleted slots long enough, before the end mark.
  size_t start = 0, run = 0, previous = 0;
  for (size_t s : deleted_) {
    run = run > 0 && s == previous + 1 ? run + 1 : 1;
    if (run == 1) start = s;
    previous = s;
    if (run == count) {
      first = start;
      return kOk;
    }
  }
  // Else the run that reaches the end: the deleted slots just before the end mark and
  // every slot from it on; only that run grows, by zeroed clusters added to the chain.
  start = end_;
  for (auto it = deleted_.rbegin(); it != deleted_.rend() && *it + 1 == start; ++it) start = *it;
  run = SlotCount() - start;
  if (run < count && clusters_.empty()) return kAccessDenied;
  for (size_t perCluster = clusterBytes_ / kEntryBytes; run < count; run += perCluster) {
    if (SlotCount() + perCluster > kMaxSlots) return kAccessDenied;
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
