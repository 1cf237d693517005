#include "platform/dos/dircache.h"

#include <dirent.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <unordered_set>
#include <vector>

#include "platform/dos/aliases.h"
#include "platform/dos/path.h"

namespace dos {
namespace {

// Enough for the directories a session walks; beyond it the cache starts afresh.
constexpr size_t kMaxDirs = 256;
// File systems stamp changes from a clock that runs in ticks: a change in the same tick as
// the reading of a listing keeps the modification time. A listing read this soon after
// the last change is read again at its next use.
constexpr int64_t kSettleNanos = 50'000'000;
// A clock tick: how long a look at a directory passed through serves (see ListHostDir).
constexpr int64_t kPassingNanos = 55'000'000;

struct Cached {
  std::shared_ptr<Listing> listing;
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime {};
  struct timespec ctime {};
  bool settled = false;
  bool current = false;
  int64_t lookedAt = 0;  // monotonic nanoseconds of the last look at the directory's times
  // The listing was brought up to date by this layer's own changes since it was read. Such
  // a listing is trusted while the directory's times are those seen right after the last
  // change, and read once more when they settle: what another program did in the tick of
  // an own change, or between this layer's look-up and its change, is seen then.
  bool ownChanges = false;
  // Own changes of a batch since the directory's times were last seen (see
  // BeginChangeBatch).
  bool stampDue = false;
  std::unordered_set<std::string> retired;  // aliases whose entries went in this run
};

std::unordered_map<std::string, Cached>& Cache() {
  static std::unordered_map<std::string, Cached> cache;
  return cache;
}

int64_t (*testClock)() = nullptr;

int64_t NowNanos() {
  if (testClock) return testClock();
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool Settled(const struct timespec& stamp) {
  int64_t age = NowNanos() - (static_cast<int64_t>(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec);
  return age >= kSettleNanos;
}

int64_t MonotonicNanos() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The status change time moves with every change of the directory, even one whose
// modification time was set back afterwards.
bool SameVersion(const Cached& c, const struct stat& st) {
  return c.dev == st.st_dev && c.ino == st.st_ino && SameTime(c.mtime, st.st_mtim) &&
         SameTime(c.ctime, st.st_ctim);
}

void Remember(Cached& c, const struct stat& st) {
  c.dev = st.st_dev;
  c.ino = st.st_ino;
  c.mtime = st.st_mtim;
  c.ctime = st.st_ctim;
  c.settled = Settled(st.st_mtim) && Settled(st.st_ctim);
}

// Devices, pipes and sockets have no place in a DOS directory.
bool Listable(unsigned char type) {
  return type == DT_REG || type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN;
}

// The aliases of the earlier listing, for the names still there.
AliasMemory MemoryOf(const Cached* earlier) {
  AliasMemory memory;
  if (!earlier) return memory;
  const Listing* old = earlier->listing.get();
  memory.earlier = [old](const std::string& host) -> std::string_view {
    auto it = old->byHost.find(host);
    return it != old->byHost.end() && it->second->second.aliased ? it->second->first
                                                                 : std::string_view{};
  };
  // An earlier alias whose entry is still there is taken by it before new aliases are made.
  memory.retired = [earlier, old](const std::string& dos) {
    auto it = old->byDos.find(dos);
    return earlier->retired.count(dos) > 0 || (it != old->byDos.end() && it->second.aliased);
  };
  return memory;
}

std::shared_ptr<Listing> ReadListing(const std::string& hostDir, const Cached* earlier) {
  // Without search permission the names could be read but no entry reached.
  if (access(hostDir.c_str(), R_OK | X_OK) != 0) return nullptr;
  DIR* dir = opendir(hostDir.c_str());
  if (!dir) return nullptr;
  std::vector<std::string> names;
  while (struct dirent* e = readdir(dir)) {
    std::string_view name = e->d_name;
    if (name == "." || name == ".." || !Listable(e->d_type)) continue;
    names.emplace_back(name);
  }
  closedir(dir);
  std::vector<std::string> dos = DosNamesFor(names, MemoryOf(earlier));
  auto listing = std::make_shared<Listing>();
  listing->byHost.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    bool aliased = dos[i] != Upper(names[i]) || !IsValid83(names[i]);
    auto [it, added] =
        listing->byDos.emplace(std::move(dos[i]), ListedName{std::move(names[i]), aliased, {}});
    if (added) listing->byHost.emplace(it->second.host, it);
  }
  struct statfs fs {};
  if (statfs(hostDir.c_str(), &fs) == 0) listing->fat = fs.f_type == MSDOS_SUPER_MAGIC;
  struct statvfs vfs {};
  if (statvfs(hostDir.c_str(), &vfs) == 0) listing->readOnlyMount = (vfs.f_flag & ST_RDONLY) != 0;
  return listing;
}

// Aliases of the earlier listing whose entries are gone are never given again.
void RetireGone(Cached& c, const Listing& now) {
  if (!c.listing) return;
  for (const auto& [dos, listed] : c.listing->byDos) {
    if (listed.aliased && !now.byHost.count(listed.host)) c.retired.insert(dos);
  }
}

// The name as a reading of the directory now would give it: the other entries keep their
// names, so a valid 8.3 name stands for itself unless an entry holds it already (then the
// order of the host names decides, and the directory is read again), and any other name
// gets the first alias that is neither taken nor retired.
// The DOS name a new entry of the host name gets in the listing; "" for a valid 8.3 name
// that an entry holds already.
std::string NameFor(const Cached& c, const std::string& host) {
  const Listing& l = *c.listing;
  if (IsValid83(host)) return l.byDos.count(Upper(host)) ? std::string() : Upper(host);
  return NewAlias(host, [&](const std::string& name) {
    return l.byDos.count(name) > 0 || c.retired.count(name) > 0;
  });
}

bool AddName(Cached& c, const std::string& host) {
  Listing& l = *c.listing;
  if (l.byHost.count(host)) return true;
  std::string dos = NameFor(c, host);
  if (dos.empty()) return false;
  bool aliased = !IsValid83(host);
  auto it = l.byDos.emplace(std::move(dos), ListedName{host, aliased, {}}).first;
  l.byHost.emplace(it->second.host, it);
  ++l.edits;
  return true;
}

void RemoveName(Cached& c, const std::string& host) {
  Listing& l = *c.listing;
  auto it = l.byHost.find(host);
  if (it == l.byHost.end()) return;
  auto entry = it->second;
  if (entry->second.aliased) c.retired.insert(entry->first);
  l.byHost.erase(it);
  l.byDos.erase(entry);
  ++l.edits;
}

// The listing of a directory that a change of this layer may follow; nullptr when it is
// read again anyway at its next use.
Cached* Following(const std::string& hostDir) {
  auto it = Cache().find(hostDir);
  return it == Cache().end() || !it->second.current ? nullptr : &it->second;
}

bool Apply(Cached& c, const std::string& hostName, bool added) {
  if (added) return AddName(c, hostName);
  RemoveName(c, hostName);
  return true;
}

int batches = 0;  // the change batches begun and not ended

// The directory's times after the own changes, which the listing now answers for.
void StampNow(Cached& c, const std::string& hostDir) {
  struct stat dir {};
  c.stampDue = false;
  c.current = c.current && stat(hostDir.c_str(), &dir) == 0;
  if (!c.current) return;
  Remember(c, dir);
  c.ownChanges = true;
}

// Within a batch the times are taken at the next look, or at its end.
void Stamp(Cached& c, const std::string& hostDir) {
  if (batches == 0) return StampNow(c, hostDir);
  c.stampDue = c.current;
}

// Whether the times st gives are taken as those after the batch's own changes since the
// last look: the same directory, changed no longer ago than a tick. Another program's
// change in the batch is seen when the times settle, as the listing is read again then.
bool TakeStamp(Cached& c, const struct stat& st) {
  if (!c.stampDue || c.dev != st.st_dev || c.ino != st.st_ino) return false;
  if (Settled(st.st_mtim) && Settled(st.st_ctim)) return false;
  Remember(c, st);
  c.ownChanges = true;
  c.stampDue = false;
  return true;
}

void UpdateInPlace(const std::string& hostDir, const std::string& hostName, bool added) {
  Cached* c = Following(hostDir);
  if (!c) return;
  c->current = Apply(*c, hostName, added);
  Stamp(*c, hostDir);
}

}  // namespace

std::shared_ptr<Listing> ListHostDir(const std::string& hostDir, bool passing) {
  auto& cache = Cache();
  auto it = cache.find(hostDir);
  const int64_t now = MonotonicNanos();
  if (passing && it != cache.end() && it->second.current &&
      now - it->second.lookedAt < kPassingNanos) {
    return it->second.listing;
  }
  struct stat st {};
  if (stat(hostDir.c_str(), &st) != 0) return nullptr;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return nullptr;
  }
  if (it != cache.end() && it->second.current && TakeStamp(it->second, st)) {
    it->second.lookedAt = now;
    return it->second.listing;
  }
  if (it != cache.end() && it->second.current && !it->second.stampDue &&
      SameVersion(it->second, st)) {
    Cached& c = it->second;
    bool resting = Settled(st.st_mtim) && Settled(st.st_ctim);
    if (c.settled || (c.ownChanges && !resting)) {
      c.lookedAt = now;
      return c.listing;
    }
  }
  auto listing = ReadListing(hostDir, it == cache.end() ? nullptr : &it->second);
  if (!listing) return nullptr;
  if (it == cache.end()) {
    if (cache.size() >= kMaxDirs) cache.clear();
    it = cache.emplace(hostDir, Cached{}).first;
  }
  Cached& c = it->second;
  RetireGone(c, *listing);
  c.listing = listing;
  Remember(c, st);
  c.lookedAt = now;
  c.current = true;
  c.ownChanges = false;
  c.stampDue = false;
  return listing;
}

std::string NameWouldBe(const std::string& hostDir, const std::string& hostName) {
  std::shared_ptr<Listing> listing = ListHostDir(hostDir);
  if (!listing) return {};
  auto named = listing->byHost.find(hostName);
  if (named != listing->byHost.end()) return named->second->first;
  return NameFor(Cache().at(hostDir), hostName);
}

void NoteAdded(const std::string& hostDir, const std::string& hostName) {
  UpdateInPlace(hostDir, hostName, true);
}

void NoteRemoved(const std::string& hostDir, const std::string& hostName) {
  UpdateInPlace(hostDir, hostName, false);
}

void NoteRenamed(const std::string& fromDir, const std::string& fromName, const std::string& toDir,
                 const std::string& toName) {
  if (fromDir != toDir) {
    NoteRemoved(fromDir, fromName);
    return NoteAdded(toDir, toName);
  }
  Cached* c = Following(fromDir);
  if (!c) return;
  RemoveName(*c, fromName);
  c->current = AddName(*c, toName);
  Stamp(*c, fromDir);
}

void NoteEntry(const std::string& hostDir, const std::string& hostName) {
  std::string path =
      hostDir.empty() || hostDir.back() != '/' ? hostDir + "/" + hostName : hostDir + hostName;
  struct stat entry {};
  if (lstat(path.c_str(), &entry) != 0) return NoteRemoved(hostDir, hostName);
  if (Listable(IFTODT(entry.st_mode))) return NoteAdded(hostDir, hostName);
  if (Cached* c = Following(hostDir)) c->current = false;
}

void NoteFactsChanged(const std::string& hostDir) {
  auto it = Cache().find(hostDir);
  if (it != Cache().end()) ++it->second.listing->factsGeneration;
}

void BeginChangeBatch() {
  ++batches;
}

void EndChangeBatch() {
  if (--batches > 0) return;
  for (auto& [dir, cached] : Cache()) {
    if (cached.stampDue) StampNow(cached, dir);
  }
}

void ForgetHostDirs() {
  for (auto& [dir, cached] : Cache()) cached.current = false;
}

void ResetHostDirs() {
  Cache().clear();
}

void SetClockForTests(int64_t (*nowNanos)()) {
  testClock = nowNanos;
}

}  // namespace dos
