// A disk against its records: what went, what came, what changed, and what can no longer
// be read (old diskettes rot).
#include <unordered_map>

#include "file_index/stored.h"
#include "platform/dos/files.h"

namespace file_index {
namespace {

constexpr uint32_t kChunk = 64 * 1024;
constexpr int64_t kProgressBytes = 4 * 1024 * 1024;

bool IsDirectory(const Entry& e) {
  return (e.attr & dos::kDirectory) != 0;
}

// A directory and a file of one path are two things: one went, the other came.
std::string Key(const Entry& e) {
  return e.Path() + (IsDirectory(e) ? "\\" : "");
}

struct Recorded {
  State state = State::kMissing;
  std::vector<Entry> entries;
};

Recorded RecordsOf(const records::DiskRecord& disk, Fault& fault) {
  Recorded recorded;
  const Read read = ReadIndex([&](Database& db, const Agreeing& agreeing) {
    auto stored = agreeing.find(disk.index);
    if (stored == agreeing.end() || !SameMedium(stored->second.disk, disk)) return;
    recorded.state = stored->second.complete ? State::kComplete : State::kIncomplete;
    Statement rows(db.Handle(), std::string("SELECT ") + kEntryColumns +
                                    " FROM entries e WHERE e.disk = ?1 ORDER BY e.id");
    rows.Bind(1, disk.index);
    while (rows.Step()) recorded.entries.push_back(EntryOfRow(rows));
  });
  fault = read.fault;
  return recorded;
}

// Reads the whole file the entry names on the drive; the DOS error of the first read that
// failed, kReadFailed for one that ends before its size. goOn: after every few megabytes,
// false to stop reading (the file then counts as read).
int ReadWhole(char drive, const Entry& e, const std::function<bool()>& goOn) {
  dos::RecordFile file(1);
  const int opened = file.OpenRead(std::string(1, drive) + ":" + e.dosPath);
  if (opened != dos::kOk) return opened;
  std::vector<char> buffer(kChunk);
  int64_t total = 0, told = 0;
  for (;;) {
    uint32_t got = 0;
    const int rc = file.ReadSome(buffer.data(), kChunk, got);
    if (rc != dos::kOk) return rc;
    total += got;
    if (got < kChunk) break;
    if (total - told >= kProgressBytes) {
      told = total;
      if (!goOn()) return dos::kOk;
    }
  }
  return total < e.size ? dos::kReadFailed : dos::kOk;
}

}  // namespace

Differences Compare(const std::vector<Entry>& recorded, const std::vector<Entry>& read) {
  std::unordered_multimap<std::string, size_t> unmatched;  // an archive may repeat a path
  for (size_t i = 0; i < recorded.size(); ++i) unmatched.emplace(Key(recorded[i]), i);
  std::vector<bool> found(recorded.size());
  Differences differences;
  for (const Entry& now : read) {
    auto at = unmatched.find(Key(now));
    if (at == unmatched.end()) {
      differences.added.push_back(now);
      continue;
    }
    const Entry& was = recorded[at->second];
    found[at->second] = true;
    unmatched.erase(at);
    if (!IsDirectory(now) && (was.size != now.size || was.stamp != now.stamp)) {
      differences.changed.push_back({was, now});
    }
  }
  for (size_t i = 0; i < recorded.size(); ++i) {
    if (!found[i]) differences.missing.push_back(recorded[i]);
  }
  return differences;
}

Verified VerifyDisk(char drive, const records::DiskRecord& disk, bool readEvery,
                    const Progress& progress) {
  Verified verified;
  const Recorded recorded = RecordsOf(disk, verified.fault);
  verified.state = recorded.state;
  if (verified.fault || recorded.state == State::kMissing) return verified;
  // A stop asked for during a long read ends the walk at its next turn.
  bool stopped = false;
  WalkProgress last;
  auto going = [&](const WalkProgress& p) {
    last = p;
    stopped = stopped || (progress && !progress(p));
    return !stopped;
  };
  std::vector<Entry> read;
  verified.end = WalkDisk(drive, going, [&](Entry&& e) {
    if (readEvery && !e.InArchive() && !IsDirectory(e) && !stopped) {
      WalkProgress here{last.entries, std::string(1, drive) + ":" + e.dosPath};
      const int rc = ReadWhole(drive, e, [&] { return going(here); });
      if (rc != dos::kOk && !stopped) verified.unreadable.push_back({e, rc});
    }
    read.push_back(std::move(e));
  });
  verified.entries = static_cast<int64_t>(read.size());
  verified.differences = Compare(recorded.entries, read);
  if (verified.end != WalkEnd::kWhole) verified.differences.missing.clear();
  return verified;
}

}  // namespace file_index
