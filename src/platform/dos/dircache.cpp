#include "platform/dos/dircache.h"

#include <dirent.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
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

struct Cached {
  std::shared_ptr<Listing> listing;
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime {};
  bool settled = false;
};

std::unordered_map<std::string, Cached>& Cache() {
  static std::unordered_map<std::string, Cached> cache;
  return cache;
}

bool SameVersion(const Cached& c, const struct stat& st) {
  return c.dev == st.st_dev && c.ino == st.st_ino && c.mtime.tv_sec == st.st_mtim.tv_sec &&
         c.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

void Remember(Cached& c, const struct stat& st) {
  c.dev = st.st_dev;
  c.ino = st.st_ino;
  c.mtime = st.st_mtim;
}

bool Settled(const struct timespec& mtime) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t age = (static_cast<int64_t>(now.tv_sec) - mtime.tv_sec) * 1'000'000'000 +
                (now.tv_nsec - mtime.tv_nsec);
  return age >= kSettleNanos;
}

// Devices, pipes and sockets have no place in a DOS directory.
bool Listable(unsigned char type) {
  return type == DT_REG || type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN;
}

std::shared_ptr<Listing> ReadListing(const std::string& hostDir) {
  DIR* dir = opendir(hostDir.c_str());
  if (!dir) return nullptr;
  std::vector<std::string> names;
  while (struct dirent* e = readdir(dir)) {
    std::string_view name = e->d_name;
    if (name == "." || name == ".." || !Listable(e->d_type)) continue;
    names.emplace_back(name);
  }
  closedir(dir);
  std::vector<std::string> dos = DosNamesFor(names);
  auto listing = std::make_shared<Listing>();
  listing->dosOfHost.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    bool aliased = dos[i] != Upper(names[i]) || !IsValid83(names[i]);
    listing->dosOfHost.emplace(names[i], dos[i]);
    listing->byDos.emplace(dos[i], ListedName{names[i], ToFcb(dos[i]), aliased});
  }
  struct statfs fs {};
  if (statfs(hostDir.c_str(), &fs) == 0) listing->fat = fs.f_type == MSDOS_SUPER_MAGIC;
  struct statvfs vfs {};
  if (statvfs(hostDir.c_str(), &vfs) == 0) listing->readOnlyMount = (vfs.f_flag & ST_RDONLY) != 0;
  return listing;
}

// The cached entry of hostDir when it still describes the directory.
Cached* Current(const std::string& hostDir, struct stat& st) {
  auto& cache = Cache();
  auto it = cache.find(hostDir);
  if (it == cache.end()) return nullptr;
  if (stat(hostDir.c_str(), &st) == 0 && SameVersion(it->second, st) && it->second.settled) {
    return &it->second;
  }
  cache.erase(it);
  return nullptr;
}

}  // namespace

std::shared_ptr<const Listing> ListHostDir(const std::string& hostDir) {
  struct stat st {};
  if (Cached* c = Current(hostDir, st)) return c->listing;
  if (stat(hostDir.c_str(), &st) != 0) return nullptr;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return nullptr;
  }
  auto listing = ReadListing(hostDir);
  if (!listing) return nullptr;
  auto& cache = Cache();
  if (cache.size() >= kMaxDirs) cache.clear();
  Cached& c = cache[hostDir];
  c.listing = listing;
  Remember(c, st);
  c.settled = Settled(st.st_mtim);
  return listing;
}

void NoteAdded(const std::string& hostDir, const std::string& hostName) {
  struct stat st {};
  auto& cache = Cache();
  auto it = cache.find(hostDir);
  if (it == cache.end()) return;
  if (stat(hostDir.c_str(), &st) != 0 || !IsValid83(hostName)) {
    cache.erase(it);
    return;
  }
  Listing& l = *it->second.listing;
  std::string dos = Upper(hostName);
  if (!l.byDos.count(dos)) {
    l.byDos.emplace(dos, ListedName{hostName, ToFcb(dos), false});
    l.dosOfHost.emplace(hostName, dos);
  }
  Remember(it->second, st);
  it->second.settled = true;
}

void NoteRemoved(const std::string& hostDir, const std::string& dosName) {
  struct stat st {};
  auto& cache = Cache();
  auto it = cache.find(hostDir);
  if (it == cache.end()) return;
  Listing& l = *it->second.listing;
  auto entry = l.byDos.find(dosName);
  // Taking away an aliased name, or one an alias had to step around, may renumber the
  // aliases of the directory: read it afresh then.
  bool renumbers =
      entry == l.byDos.end() || entry->second.aliased || dosName.find('~') != std::string::npos;
  if (renumbers || stat(hostDir.c_str(), &st) != 0) {
    cache.erase(it);
    return;
  }
  l.dosOfHost.erase(entry->second.host);
  l.byDos.erase(entry);
  Remember(it->second, st);
  it->second.settled = true;
}

void ForgetHostDirs() {
  Cache().clear();
}

}  // namespace dos
