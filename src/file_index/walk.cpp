// Reading a disk for the index: its tree through the DOS services, the descriptions of
// each directory, and the members of its archives.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "archive_readers/archive.h"
#include "catalogue/probe/probe.h"
#include "descriptions/descript_ion.h"
#include "file_index/file_index.h"
#include "platform/dos/host_text.h"
#include "platform/dos/walk.h"
#include "text/text.h"

namespace file_index {
namespace {

// A damaged medium whose directories hold themselves would give entries without end.
constexpr int64_t kEntryLimit = 10'000'000;
constexpr int64_t kProgressStep = 256;
constexpr uint8_t kEveryEntry =
    dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kDirectory | dos::kArchive;

// Text a medium holds (names, descriptions, comments) as UTF-8: UTF-8 as it is (as Linux
// tools write it), anything else in the media's code page.
std::string MediumText(const std::string& bytes) {
  return dos::ForEachUtf8(bytes, [](char32_t) {}) ? bytes : dos::HostText(bytes);
}

// The parts of a path between its backslashes, empty ones left out.
std::vector<std::string> PathLevels(std::string_view path) {
  std::vector<std::string> parts;
  for (size_t at = 0; at < path.size();) {
    size_t end = std::min(path.find('\\', at), path.size());
    if (end > at) parts.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, size_t count) {
  std::string joined;
  for (size_t i = 0; i < count; ++i) joined += (i ? "\\" : "") + parts[i];
  return joined;
}

// The real names of a member's levels: its stored path as text, cut as the shown path is
// (shown: "\"-separated in the panel's code page).
std::vector<std::string> RealLevels(const archive_readers::Member& member,
                                    const std::vector<std::string>& shown) {
  std::string stored = member.stored;
  std::replace(stored.begin(), stored.end(), '/', '\\');
  while (!stored.empty() && stored.back() == '\\') stored.pop_back();
  std::vector<std::string> real = PathLevels(MediumText(stored));
  if (real.size() == shown.size()) return real;
  real.clear();
  for (const std::string& part : shown) real.push_back(MediumText(part));
  return real;
}

using Descriptions = std::unordered_map<std::string, std::string>;

// The entry of the directory's search record at path (its DOS path).
Entry EntryOf(const std::string& path, const std::string& realDir, const dos::SearchRec& rec,
              const Descriptions& described) {
  Entry entry;
  entry.dir = realDir;
  entry.name = MediumText(dos::RealName(rec));
  entry.dosPath = path.substr(2);
  entry.stamp = rec.stamp;
  entry.attr = rec.attr;
  entry.size = (rec.attr & dos::kDirectory)
                   ? 0
                   : static_cast<int64_t>(std::min<uint64_t>(rec.fullSize, INT64_MAX));
  auto line = described.find(text::UpperText(rec.name));
  if (line != described.end()) entry.description = MediumText(line->second);
  return entry;
}

class Walker {
 public:
  Walker(char drive, const Progress& progress, const EachEntry& each)
      : drive_(drive),
        changes_(dos::DiskChanges(drive)),
        progress_(progress),
        each_(each),
        tree_(std::string(1, drive) + ":\\"),
        hostFiles_(!dos::HostPath(std::string(1, drive) + ":\\").empty()) {}

  WalkEnd Run() {
    Directory(std::string(1, drive_) + ":\\", "\\", 0);
    if (end_ != WalkEnd::kNotReady) SameDisk();
    return end_;
  }

 private:
  // A directory that could not be read cuts the walk short of it, and the walk goes on.
  bool Going() const { return end_ == WalkEnd::kWhole || (end_ == WalkEnd::kCut && !full_); }

  // Whether the disk is still the one the walk began on. Every operation on the drive looks
  // at its medium first and counts another one, so that a look at each directory and at the
  // end tells of a change at any moment (what was read meanwhile is not stored).
  bool SameDisk() {
    if (dos::DiskChanges(drive_) != changes_) end_ = WalkEnd::kDiskChanged;
    return end_ != WalkEnd::kDiskChanged;
  }

  void Tell(const std::string& where) {
    if (progress_ && !progress_({count_, where})) end_ = WalkEnd::kStopped;
  }

  void Emit(Entry&& entry) {
    if (++count_ > kEntryLimit) {
      end_ = WalkEnd::kCut;
      full_ = true;
      return;
    }
    each_(std::move(entry));
    if (count_ % kProgressStep == 0) Tell(where_);
  }

  // dir: its DOS path with the backslash; realDir: its real path from the root, the same.
  void Directory(const std::string& dir, const std::string& realDir, int depth) {
    const std::string shown = dir.size() > 3 ? dir.substr(0, dir.size() - 1) : dir;  // "A:\"
    where_ = shown;
    if (SameDisk()) Tell(where_);
    if (!Going()) return;
    std::vector<dos::SearchRec> found;
    dos::SearchRec rec;
    int rc = dos::FindFirst(dir + "*.*", kEveryEntry, rec);
    for (; rc == dos::kOk; rc = dos::FindNext(rec)) found.push_back(rec);
    if (rc != dos::kFileNotFound && rc != dos::kNoMoreFiles) {
      end_ = depth == 0 ? WalkEnd::kNotReady : WalkEnd::kCut;
      return;
    }
    const Descriptions described = descriptions::LookupAll(descriptions::FilePath(dir));
    for (const dos::SearchRec& r : found) {
      if (!Going()) return;
      if (r.name == "." || r.name == "..") continue;
      if (depth == 0 && probe::IsIndexFileName(r.name)) continue;  // the catalogue's own mark
      const std::string path = dir + r.name;
      if (hostFiles_ && dos::IsLinkOrSpecial(path)) continue;
      Entry entry = EntryOf(path, realDir, r, described);
      const std::string realPath = entry.Path();
      Emit(std::move(entry));
      if (r.attr & dos::kDirectory) {
        SubDirectory(path, realPath, depth);
      } else if (panel::ArchiveKind kind = archive_readers::ArchiveKindOf(r.name);
                 kind != panel::ArchiveKind::kNone) {
        Archive(path, realPath, kind);
      }
      where_ = shown;
    }
  }

  // Each directory once, known by its identity (a mount or a damaged medium may name one
  // twice), and no deeper than the walks go: what lies deeper leaves the list incomplete.
  void SubDirectory(const std::string& path, const std::string& realPath, int depth) {
    switch (tree_.Enter(path)) {
      case dos::Descent::kEnter:
        Directory(path + "\\", realPath + "\\", depth + 1);
        tree_.Leave();
        return;
      case dos::Descent::kTooDeep:
        end_ = WalkEnd::kCut;
        return;
      case dos::Descent::kRepeated:
        return;
    }
  }

  // Every member under the archive's real path; directories the members imply are entries
  // of their own, as the archive's levels show them.
  void Archive(const std::string& path, const std::string& realPath, panel::ArchiveKind kind) {
    where_ = path;
    Tell(where_);
    if (!Going()) return;
    std::vector<Entry> entries;
    std::map<std::string, size_t> directories;  // by the shown path: place in entries
    const std::string dosPath = path.substr(2);
    auto add = [&](const std::vector<std::string>& shown, const std::vector<std::string>& real,
                   size_t level, const archive_readers::Member& m, bool own) {
      const std::string key = Joined(shown, level + 1);
      const bool directory = m.directory || level + 1 < shown.size();
      if (directory) {
        auto [at, added] = directories.emplace(key, entries.size());
        if (!added) {
          // Its own entry gives its stamp and comment; else the newest member below it.
          Entry& known = entries[at->second];
          known.stamp = own ? m.stamp : std::max(known.stamp, m.stamp);
          if (own) known.description = MediumText(m.comment);
          return;
        }
      }
      Entry e;
      e.dir = realPath + "\\" + Joined(real, level) + (level ? "\\" : "");
      e.name = real[level];
      e.dosPath = dosPath;
      e.member = key;
      e.attr = directory ? dos::kDirectory : 0;
      e.size = directory ? 0 : static_cast<int64_t>(std::min<uint64_t>(m.size, INT64_MAX));
      e.stamp = m.stamp;
      if (own) e.description = MediumText(m.comment);
      entries.push_back(std::move(e));
    };
    archive_readers::ListMembersFile(path, kind, [&](const archive_readers::Member& m) {
      const std::vector<std::string> shown = PathLevels(m.path);
      const std::vector<std::string> real = RealLevels(m, shown);
      for (size_t level = 0; level < shown.size(); ++level) {
        add(shown, real, level, m, level + 1 == shown.size());
      }
    });
    for (Entry& e : entries) {
      if (!Going()) return;
      Emit(std::move(e));
    }
  }

  char drive_;
  uint32_t changes_;
  const Progress& progress_;
  const EachEntry& each_;
  WalkEnd end_ = WalkEnd::kWhole;
  bool full_ = false;  // the entry limit reached
  int64_t count_ = 0;
  std::string where_;
  dos::TreeWalk tree_;
  // Only a host directory holds links and devices: an image's walk asks nothing of them
  // (each question of a drive looks at its medium first).
  bool hostFiles_;
};

}  // namespace

WalkEnd WalkDisk(char drive, const Progress& progress, const EachEntry& each) {
  return Walker(drive, progress, each).Run();
}

}  // namespace file_index
