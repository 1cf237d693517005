#include "platform/dos/host_drive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/host_attrs.h"
#include "platform/dos/host_file.h"
#include "platform/dos/host_replace.h"
#include "platform/dos/host_text.h"
#include "platform/dos/path.h"
#include "platform/dos/stamp.h"

namespace dos {
namespace {

// The root "/" already ends in a slash: "/" and "A" give "/A", "/mnt" and "A" give "/mnt/A".
std::string HostJoin(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() != '/' ? dir + "/" + name : dir + name;
}

std::string BaseName(const std::string& hostPath) {
  return hostPath.substr(hostPath.rfind('/') + 1);
}

// The DOS name of a host entry; a missing one keeps its name when that is valid 8.3.
// justNoted: this layer has just noted the entry in the directory's listing, which then
// answers as it is.
std::string DosNameIn(const std::string& hostDir, const std::string& hostName,
                      bool justNoted = false) {
  if (auto listing = ListHostDir(hostDir, justNoted)) {
    auto it = listing->byHost.find(hostName);
    if (it != listing->byHost.end()) return it->second->first;
  }
  return IsValid83(hostName) ? Upper(hostName) : std::string();
}

// Pipes, devices and sockets count as missing; a link counts as what it leads to, since the
// callers use stat.
bool Usable(const struct stat& st) {
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

EntryFacts FactsFrom(const std::string& host, const struct stat& st, const Listing& dir) {
  EntryFacts f;
  f.attr = HostAttr(host, st, BaseName(host), dir.fat, dir.readOnlyMount);
  if (S_ISREG(st.st_mode)) {
    f.size = static_cast<uint64_t>(st.st_size);
  }
  f.stamp = StampFromTime(st.st_mtim.tv_sec);
  return f;
}

// Steps of the wall clock do not move this one, so they cannot stretch or cut the reuse time.
int64_t MonotonicNanos() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// How long after a search the facts it read serve the next one (see Listing).
constexpr int64_t kFactsReuseNanos = 1'000'000'000;

// The facts of a listed entry: those of this read when a search of it already had them.
const ListedFacts& KnownFacts(const std::string& dir, ListedName& listed, const Listing& listing) {
  // A reference into the listing: what is stored here serves later searches that share it.
  ListedFacts& known = listed.known;
  if (known.generation == listing.factsGeneration) return known;
  std::string path = HostJoin(dir, listed.host);
  struct stat st {};
  known = ListedFacts{};
  // Marked before the stat, so that a vanished or unusable entry is remembered too and not asked
  // for again in this generation.
  known.generation = listing.factsGeneration;
  if (stat(path.c_str(), &st) == 0 && Usable(st)) {  // else gone, or no file
    known.usable = true;
    known.directory = S_ISDIR(st.st_mode);
    known.facts = FactsFrom(path, st, listing);
  }
  return known;
}

// Walks the listing as the entries are asked for, so that a search nobody reads costs
// nothing; a name without wildcards is looked up directly. The walk goes on from the last
// name it gave, so entries this layer adds or removes meanwhile never leave it astray.
class HostSearch : public DirSearch {
 public:
  HostSearch(std::string dir, std::shared_ptr<Listing> listing, std::string pattern11)
      : dir_(std::move(dir)), listing_(std::move(listing)), pattern11_(std::move(pattern11)) {
    // A new generation makes the facts of all entries stale at once without touching them;
    // KnownFacts rereads each when it is next needed. With facts last given at 0.4 s, a search
    // begun at 1.2 s reuses them and one begun at 1.5 s does not.
    if (MonotonicNanos() > listing_->factsFreshUntil) ++listing_->factsGeneration;
    if (pattern11_.find('?') == std::string::npos) exact_ = FcbToName(pattern11_);
  }

  bool Next(std::string& name, EntryFacts& facts) override {
    if (done_) return false;
    auto& byDos = listing_->byDos;
    if (!exact_.empty()) {
      done_ = true;
      auto it = byDos.find(exact_);
      return it != byDos.end() && Give(it, name, facts);
    }
    auto it = !started_                       ? byDos.begin()
              : listing_->edits == walkEdits_ ? next_
                                              : byDos.upper_bound(last_);
    for (; it != byDos.end(); ++it) {
      if (FcbMatch(pattern11_, ToFcb(it->first)) && Give(it, name, facts)) return true;
    }
    done_ = true;
    return false;
  }

 private:
  bool Give(Listing::ByDos::iterator it, std::string& name, EntryFacts& facts) {
    const ListedFacts& known = KnownFacts(dir_, it->second, *listing_);
    listing_->factsFreshUntil = MonotonicNanos() + kFactsReuseNanos;
    started_ = true;
    last_ = it->first;
    next_ = std::next(it);
    walkEdits_ = listing_->edits;
    if (!known.usable) return false;
    name = it->first;
    facts = known.facts;
    facts.longName = it->second.host == name ? std::string() : it->second.host;
    return true;
  }

  std::string dir_;
  std::shared_ptr<Listing> listing_;
  std::string pattern11_;
  std::string exact_;              // the one name looked for, when no wildcards
  std::string last_;               // the last name walked over
  Listing::ByDos::iterator next_;  // the entry after it while the listing has walkEdits_
  uint32_t walkEdits_ = 0;
  bool started_ = false;
  bool done_ = false;
};

// Opens a host file without waiting (a pipe or a device named where a file is expected
// would block) and keeps it only when it is a regular file, on which O_NONBLOCK changes
// nothing; a file the open made (O_EXCL) is one.
int OpenRegular(const std::string& host, int flags, int& fd) {
  fd = open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return DosError(errno, kFileNotFound);
  struct stat st {};
  if (!(flags & O_EXCL) && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    fd = -1;
    return kAccessDenied;
  }
  return kOk;
}

bool Taken(const std::string& host) {
  struct stat st {};
  return lstat(host.c_str(), &st) == 0;
}

// Renames a host entry, never over another: kFileExists when the target is taken.
int MoveHostEntry(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return kOk;
  // File systems without the no-replace form: the target is looked at first.
  if (errno == EINVAL) {
    if (Taken(to)) return kFileExists;
    if (rename(from.c_str(), to.c_str()) == 0) return kOk;
  }
  return DosError(errno, kFileNotFound);
}

}  // namespace

HostDrive::HostDrive(const DriveMapping& mapping) : mapping_(mapping) {}

int HostDrive::Find(const std::string& path, Entry& e, bool lookAtLast) {
  return Walk(path, e, lookAtLast, true);
}

// passing: the directories answer from listings looked at within the tick where they name
// the next part; the entry at the end is looked at itself, which no path through a
// directory gone reaches. The entry's own directory is looked at afresh where it does not
// name the entry; where a directory before it does not name the next part, that look
// fails or the entry named is gone, the walk is taken again looking at each directory
// afresh, which tells a drive gone from a path missing.
int HostDrive::Walk(const std::string& path, Entry& e, bool lookAtLast, bool passing) {
  e = Entry{};
  std::vector<std::string> parts = SplitComponents(path);
  std::string host = mapping_.hostRoot;
  if (parts.empty()) {
    e.host = host;
    e.exists = stat(host.c_str(), &e.st) == 0 && S_ISDIR(e.st.st_mode);
    return e.exists ? kOk : kDriveNotReady;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    auto listing = ListHostDir(host, passing);
    auto it = listing ? listing->byDos.find(parts[i]) : Listing::ByDos::iterator{};
    if (passing && (!listing || it == listing->byDos.end())) {
      if (!last || !(listing = ListHostDir(host))) return Walk(path, e, lookAtLast, false);
      it = listing->byDos.find(parts[i]);
    }
    if (!listing) return i == 0 && access(host.c_str(), F_OK) != 0 ? kDriveNotReady : kPathNotFound;
    if (!last) {
      if (it == listing->byDos.end()) return kPathNotFound;
      host = HostJoin(host, it->second.host);
      continue;
    }
    e.dirHost = host;
    e.dir = listing;
    e.dosName = parts[i];
    e.host = HostJoin(host, it == listing->byDos.end() ? HostText(parts[i]) : it->second.host);
    if (it == listing->byDos.end() || !lookAtLast) {
      e.exists = it != listing->byDos.end();
    } else if (stat(e.host.c_str(), &e.st) == 0) {
      e.exists = Usable(e.st);
    } else if (passing) {
      return Walk(path, e, lookAtLast, false);
    }
  }
  return kOk;
}

// The caller chooses the error for a missing last component: a file call passes kFileNotFound, a
// directory call kPathNotFound. Errors on the way there come from Find unchanged.
int HostDrive::FindExisting(const std::string& path, Entry& e, int missing) {
  int rc = Find(path, e);
  if (rc != kOk) return rc;
  return e.exists ? kOk : missing;
}

uint8_t HostDrive::AttrOf(const Entry& e) {
  if (!e.dir) return kDirectory;  // the root
  return HostAttr(e.host, e.st, BaseName(e.host), e.dir->fat, e.dir->readOnlyMount);
}

EntryFacts HostDrive::FactsOf(const Entry& e) {
  if (e.dir) return FactsFrom(e.host, e.st, *e.dir);
  EntryFacts f;
  f.attr = kDirectory;
  f.stamp = StampFromTime(e.st.st_mtim.tv_sec);
  return f;
}

int HostDrive::Stat(const std::string& path, EntryFacts& facts) {
  Entry e;
  int rc = FindExisting(path, e, kFileNotFound);
  if (rc == kOk) facts = FactsOf(e);
  return rc;
}

int HostDrive::Search(const std::string& dir, const std::string& pattern11,
                      std::unique_ptr<DirSearch>& search) {
  Entry e;
  int rc = FindExisting(dir, e, kPathNotFound);
  if (rc != kOk) return rc;
  if (!S_ISDIR(e.st.st_mode)) return kPathNotFound;
  // e.dir lists the parent; the search needs the listing of the directory itself.
  auto listing = ListHostDir(e.host);
  if (!listing) return DosError(errno, kPathNotFound);
  search = std::make_unique<HostSearch>(e.host, std::move(listing), pattern11);
  return kOk;
}

int HostDrive::SetAttr(const std::string& path, uint8_t attr) {
  Entry e;
  int rc = FindExisting(path, e, kFileNotFound);
  if (rc != kOk) return rc;
  bool dir = S_ISDIR(e.st.st_mode);
  // The directory bit is accepted for a directory, then stripped below; it cannot turn a file into
  // one.
  if (!e.dir || (attr & kVolumeId) || ((attr & kDirectory) && !dir)) return kAccessDenied;
  NoteFactsChanged(e.dirHost);
  return SetHostAttr(e.host, e.st, attr & ~kDirectory, e.dir->fat);
}

int HostDrive::SetStamp(const std::string& path, uint32_t stamp) {
  Entry e;
  int rc = FindExisting(path, e, kFileNotFound);
  if (rc != kOk) return rc;
  // The access time is left alone; only the modification time takes the stamp.
  struct timespec times[2] = {{0, UTIME_OMIT}, {TimeFromStamp(stamp), 0}};
  NoteFactsChanged(e.dirHost);
  return utimensat(AT_FDCWD, e.host.c_str(), times, 0) == 0 ? kOk : DosError(errno, kFileNotFound);
}

// A file opened to be read is not looked at before: the open tells whether it is there,
// and what it opened whether it is a regular file.
int HostDrive::Open(const std::string& path, OpenMode mode, std::unique_ptr<DriveFile>& file) {
  Entry e;
  int rc = Find(path, e, mode != OpenMode::kRead);
  if (rc != kOk) return rc;
  if (e.exists && (S_ISDIR(e.st.st_mode) || !e.dir)) return kAccessDenied;
  bool creating = mode == OpenMode::kCreate || mode == OpenMode::kCreateNew;
  int flags = O_CLOEXEC;
  if (creating) {
    if (HasWildcard(e.dosName)) return kPathNotFound;
    if (e.exists && mode == OpenMode::kCreateNew) return kFileExists;
    if (e.exists && (AttrOf(e) & kReadOnly)) return kAccessDenied;
    flags |= O_RDWR | O_CREAT | (e.exists ? O_TRUNC : O_EXCL);
  } else {
    if (!e.exists) return kFileNotFound;
    bool writable = mode == OpenMode::kReadWrite && !(AttrOf(e) & kReadOnly);
    flags |= writable ? O_RDWR : O_RDONLY;
  }
  int fd = -1;
  rc = OpenRegular(e.host, flags, fd);
  if (fd < 0 && mode == OpenMode::kReadWrite && (errno == EACCES || errno == EROFS)) {
    rc = OpenRegular(e.host, O_RDONLY | O_CLOEXEC, fd);
  }
  if (rc != kOk) return rc;
  if (creating && !e.exists) NoteAdded(e.dirHost, BaseName(e.host));
  if (mode != OpenMode::kRead) NoteFactsChanged(e.dirHost);
  if (creating && e.exists && AttrOf(e) != kArchive)
    SetHostAttr(e.host, e.st, kArchive, e.dir->fat);
  file = std::make_unique<HostFile>(fd);
  return kOk;
}

int HostDrive::Rename(const std::string& from, const std::string& to) {
  Entry src, dst;
  int rc = FindExisting(from, src, kFileNotFound);
  if (rc != kOk) return rc;
  if (!src.dir) return kAccessDenied;
  if ((rc = Find(to, dst)) != kOk) return rc;
  if (!dst.dir || HasWildcard(dst.dosName)) return kPathNotFound;
  if (dst.exists) return kAccessDenied;
  if ((rc = MoveHostEntry(src.host, dst.host)) != kOk) return rc;
  NoteRenamed(src.dirHost, BaseName(src.host), dst.dirHost, BaseName(dst.host));
  return kOk;
}

int HostDrive::Replace(const std::string& source, const std::string& target) {
  Entry src, dst;
  int rc = FindExisting(source, src, kFileNotFound);
  if (rc != kOk) return rc;
  if ((rc = Find(target, dst)) != kOk) return rc;
  if (!src.dir || !dst.dir || S_ISDIR(src.st.st_mode)) return kAccessDenied;
  if (dst.exists && S_ISDIR(dst.st.st_mode)) return kAccessDenied;
  if (HasWildcard(dst.dosName)) return kPathNotFound;
  // One file under both names is already in place; going on would rename it onto itself.
  if (src.host == dst.host) return kOk;
  rc = ReplaceHostFile(src.host, dst.host);
  NoteEntry(src.dirHost, BaseName(src.host));  // gone unless the replace failed
  NoteEntry(dst.dirHost, BaseName(dst.host));
  return rc;
}

int HostDrive::Erase(const std::string& path) {
  Entry e;
  int rc = FindExisting(path, e, kFileNotFound);
  if (rc != kOk) return rc;
  // The host's unlink looks at the directory's permissions, not the file's, so the read-only
  // attribute has to be enforced here.
  if (!e.dir || S_ISDIR(e.st.st_mode) || (AttrOf(e) & kReadOnly)) return kAccessDenied;
  if (unlink(e.host.c_str()) != 0) return DosError(errno, kFileNotFound);
  NoteRemoved(e.dirHost, BaseName(e.host));
  return kOk;
}

int HostDrive::MkDir(const std::string& path) {
  Entry e;
  int rc = Find(path, e);
  if (rc != kOk) return rc;
  if (!e.dir || e.exists) return kAccessDenied;
  if (HasWildcard(e.dosName)) return kPathNotFound;
  if (mkdir(e.host.c_str(), 0777) != 0) return DosError(errno, kPathNotFound);
  NoteAdded(e.dirHost, BaseName(e.host));
  return kOk;
}

int HostDrive::RmDir(const std::string& path) {
  Entry e;
  int rc = FindExisting(path, e, kPathNotFound);
  if (rc != kOk) return rc;
  if (!e.dir) return kAccessDenied;
  // A file where a directory is expected counts as a missing path.
  if (!S_ISDIR(e.st.st_mode)) return kPathNotFound;
  if (rmdir(e.host.c_str()) != 0) return DosError(errno, kPathNotFound);
  NoteRemoved(e.dirHost, BaseName(e.host));
  return kOk;
}

// Whether the entry is there matters not: it is not looked at.
std::string HostDrive::HostPathOf(const std::string& path) {
  Entry e;
  return Find(path, e, false) == kOk ? e.host : std::string();
}

// A link is known by what it names, as the host's own walks know it.
int HostDrive::IdentityOf(const std::string& path, EntryId& id) {
  Entry e;
  int rc = FindExisting(path, e, kFileNotFound);
  if (rc != kOk) return rc;
  struct stat st {};
  if (stat(e.host.c_str(), &st) != 0) return kFileNotFound;
  id = EntryId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), std::nullopt};
  return kOk;
}

// The name as its directory's listing has it; the entry is not looked at.
std::string HostDrive::LongNameOf(const std::string& path) {
  Entry e;
  if (Find(path, e, false) != kOk || !e.exists || e.dirHost.empty()) return {};
  std::string host = e.host.substr(e.host.rfind('/') + 1);
  return host == e.dosName ? std::string() : host;
}

int HostDrive::FindDir(const std::string& path, Entry& e) {
  int rc = FindExisting(path, e, kPathNotFound);
  if (rc != kOk) return rc;
  return S_ISDIR(e.st.st_mode) ? kOk : kPathNotFound;
}

int HostDrive::ListedDir(const std::string& path, bool passing, std::string& host,
                         std::shared_ptr<Listing>& listing) {
  Entry e;
  int rc = Find(path, e, false);
  if (rc != kOk) return rc;
  if (e.dir && !e.exists) return kPathNotFound;
  listing = ListHostDir(e.host, passing);
  if (!listing) return kPathNotFound;
  host = e.host;
  return kOk;
}

int HostDrive::FindReal(const std::string& dir, const std::string& realName, std::string& dosName) {
  std::string host;
  std::shared_ptr<Listing> listing;
  int rc = ListedDir(dir, false, host, listing);
  if (rc != kOk) return rc;
  auto it = listing->byHost.find(realName);
  if (it == listing->byHost.end()) return kFileNotFound;
  dosName = it->second->first;
  return kOk;
}

// The entry is not looked at before: the rename tells whether it is there, and it moves a
// link as the link.
int HostDrive::RenameReal(const std::string& from, const std::string& dir,
                          const std::string& realName, std::string& dosName) {
  Entry src;
  int rc = Find(from, src, false);
  if (rc != kOk) return rc;
  if (!src.exists) return kFileNotFound;
  if (!src.dir) return kAccessDenied;
  std::string into;
  std::shared_ptr<Listing> listing;
  if ((rc = ListedDir(dir, true, into, listing)) != kOk) return rc;
  if ((rc = MoveHostEntry(src.host, HostJoin(into, realName))) != kOk) {
    NoteEntry(src.dirHost, BaseName(src.host));  // gone meanwhile, or still there
    return rc;
  }
  NoteRenamed(src.dirHost, BaseName(src.host), into, realName);
  dosName = DosNameIn(into, realName, true);
  return kOk;
}

// The directory is looked at once, by its listing.
int HostDrive::PlannedName(const std::string& dir, const std::string& realName,
                           std::string& dosName) {
  Entry d;
  int rc = Find(dir, d, false);
  if (rc != kOk) return rc;
  if (d.dir && !d.exists) return kPathNotFound;
  dosName = NameWouldBe(d.host, realName);
  return dosName.empty() ? kAccessDenied : kOk;
}

int HostDrive::MkDirReal(const std::string& dir, const std::string& realName,
                         std::string& dosName) {
  Entry d;
  int rc = FindDir(dir, d);
  if (rc != kOk) return rc;
  std::string target = HostJoin(d.host, realName);
  if (Taken(target)) return kAccessDenied;
  if (mkdir(target.c_str(), 0777) != 0) return DosError(errno, kPathNotFound);
  NoteAdded(d.host, realName);
  dosName = DosNameIn(d.host, realName, true);
  return kOk;
}

std::string HostDrive::DrivePathOf(const std::string& hostPath) {
  const std::string& root = mapping_.hostRoot;
  std::string rest;
  if (hostPath == root) {
    rest.clear();
  } else if (root == "/" && hostPath.size() > 1 && hostPath[0] == '/') {
    rest = hostPath.substr(1);
  } else if (hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 &&
             hostPath[root.size()] == '/') {
    rest = hostPath.substr(root.size() + 1);
  } else {
    return {};
  }
  std::string dos, host = root;
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t end = rest.find('/', pos);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    std::string name = DosNameIn(host, part);
    if (name.empty()) return {};
    dos += "\\" + name;
    host = HostJoin(host, part);
  }
  return dos.empty() ? "\\" : dos;
}

void HostDrive::Forget() {
  ForgetHostDirs();
}

}  // namespace dos
