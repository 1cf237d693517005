#include "platform/dos/host_drive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/host_attrs.h"
#include "platform/dos/host_file.h"
#include "platform/dos/path.h"
#include "platform/dos/stamp.h"

namespace dos {
namespace {

std::string HostJoin(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() != '/' ? dir + "/" + name : dir + name;
}

std::string BaseName(const std::string& hostPath) {
  return hostPath.substr(hostPath.rfind('/') + 1);
}

// The DOS name of a host entry; a missing one keeps its name when that is valid 8.3.
std::string DosNameIn(const std::string& hostDir, const std::string& hostName) {
  if (auto listing = ListHostDir(hostDir)) {
    auto it = listing->dosOfHost.find(hostName);
    if (it != listing->dosOfHost.end()) return it->second;
  }
  return IsValid83(hostName) ? Upper(hostName) : std::string();
}

bool Usable(const struct stat& st) {
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

EntryFacts FactsFrom(const std::string& host, const struct stat& st, const Listing& dir) {
  EntryFacts f;
  f.attr = HostAttr(host, st, BaseName(host), dir.fat, dir.readOnlyMount);
  if (S_ISREG(st.st_mode)) {
    f.size = st.st_size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(st.st_size);
  }
  f.stamp = StampFromTime(st.st_mtim.tv_sec);
  return f;
}

class HostSearch : public DirSearch {
 public:
  HostSearch(std::string dir, std::shared_ptr<const Listing> listing,
             std::vector<std::pair<std::string, std::string>> items)
      : dir_(std::move(dir)), listing_(std::move(listing)), items_(std::move(items)) {}

  bool Next(std::string& name, EntryFacts& facts) override {
    while (next_ < items_.size()) {
      const auto& [dos, host] = items_[next_++];
      std::string path = HostJoin(dir_, host);
      struct stat st {};
      if (stat(path.c_str(), &st) != 0 || !Usable(st)) continue;  // gone, or no file
      name = dos;
      facts = FactsFrom(path, st, *listing_);
      return true;
    }
    return false;
  }

 private:
  std::string dir_;
  std::shared_ptr<const Listing> listing_;                  // for its file-system flags
  std::vector<std::pair<std::string, std::string>> items_;  // DOS name, host name
  size_t next_ = 0;
};

}  // namespace

HostDrive::HostDrive(const DriveSpec& mapping) : spec_(mapping) {}

int HostDrive::Find(const std::string& path, Entry& e) {
  e = Entry{};
  std::vector<std::string> parts = SplitComponents(path);
  std::string host = spec_.hostRoot;
  if (parts.empty()) {
    e.host = host;
    e.exists = stat(host.c_str(), &e.st) == 0 && S_ISDIR(e.st.st_mode);
    return e.exists ? kOk : kDriveNotReady;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    auto listing = ListHostDir(host);
    if (!listing) return i == 0 && access(host.c_str(), F_OK) != 0 ? kDriveNotReady : kPathNotFound;
    auto it = listing->byDos.find(parts[i]);
    if (i + 1 < parts.size()) {
      if (it == listing->byDos.end()) return kPathNotFound;
      host = HostJoin(host, it->second.host);
      continue;
    }
    e.dirHost = host;
    e.dir = listing;
    e.dosName = parts[i];
    e.host = HostJoin(host, it == listing->byDos.end() ? parts[i] : it->second.host);
    e.exists = it != listing->byDos.end() && stat(e.host.c_str(), &e.st) == 0 && Usable(e.st);
  }
  return kOk;
}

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
  auto listing = ListHostDir(e.host);
  if (!listing) return kPathNotFound;
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& [dos, listed] : listing->byDos) {
    if (FcbMatch(pattern11, listed.fcb)) items.emplace_back(dos, listed.host);
  }
  search = std::make_unique<HostSearch>(e.host, listing, std::move(items));
  return kOk;
}

int HostDrive::SetAttr(const std::string& path, uint8_t attr) {
  Entry e;
  int rc = FindExisting(path, e, kFileNotFound);
  if (rc != kOk) return rc;
  bool dir = S_ISDIR(e.st.st_mode);
  if (!e.dir || (attr & kVolumeId) || ((attr & kDirectory) && !dir)) return kAccessDenied;
  return SetHostAttr(e.host, e.st, attr & ~kDirectory, e.dir->fat);
}

int HostDrive::SetStamp(const std::string& path, uint32_t stamp) {
  Entry e;
  int rc = FindExisting(path, e, kFileNotFound);
  if (rc != kOk) return rc;
  struct timespec times[2] = {{0, UTIME_OMIT}, {TimeFromStamp(stamp), 0}};
  return utimensat(AT_FDCWD, e.host.c_str(), times, 0) == 0 ? kOk : DosError(errno, kFileNotFound);
}

int HostDrive::Open(const std::string& path, OpenMode mode, std::unique_ptr<DriveFile>& file) {
  Entry e;
  int rc = Find(path, e);
  if (rc != kOk) return rc;
  if (e.exists && (S_ISDIR(e.st.st_mode) || !e.dir)) return kAccessDenied;
  int flags = O_CLOEXEC;
  if (mode == OpenMode::kCreate) {
    if (HasWildcard(e.dosName)) return kPathNotFound;
    if (e.exists && (AttrOf(e) & kReadOnly)) return kAccessDenied;
    flags |= O_RDWR | O_CREAT | (e.exists ? O_TRUNC : O_EXCL);
  } else {
    if (!e.exists) return kFileNotFound;
    bool writable = mode == OpenMode::kReadWrite && !(AttrOf(e) & kReadOnly);
    flags |= writable ? O_RDWR : O_RDONLY;
  }
  int fd = open(e.host.c_str(), flags, 0666);
  if (fd < 0 && mode == OpenMode::kReadWrite && (errno == EACCES || errno == EROFS)) {
    fd = open(e.host.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return DosError(errno, kFileNotFound);
  if (mode == OpenMode::kCreate) {
    if (!e.exists) {
      NoteAdded(e.dirHost, e.dosName);
    } else if (AttrOf(e) != kArchive) {
      SetHostAttr(e.host, e.st, kArchive, e.dir->fat);
    }
  }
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
  if (renameat2(AT_FDCWD, src.host.c_str(), AT_FDCWD, dst.host.c_str(), RENAME_NOREPLACE) != 0) {
    // File systems without the no-replace form: the target was seen missing above.
    if (errno != EINVAL || rename(src.host.c_str(), dst.host.c_str()) != 0) {
      return DosError(errno, kFileNotFound);
    }
  }
  NoteRemoved(src.dirHost, src.dosName);
  NoteAdded(dst.dirHost, BaseName(dst.host));
  return kOk;
}

// The rename itself must reach the disk too, or a power loss could bring the old file back
// after its replacement was reported done.
static void SyncDirectory(const std::string& dirHost) {
  int fd = open(dirHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

int HostDrive::Replace(const std::string& source, const std::string& target) {
  Entry src, dst;
  int rc = FindExisting(source, src, kFileNotFound);
  if (rc != kOk) return rc;
  if ((rc = Find(target, dst)) != kOk) return rc;
  if (!src.dir || !dst.dir || S_ISDIR(src.st.st_mode)) return kAccessDenied;
  if (dst.exists && S_ISDIR(dst.st.st_mode)) return kAccessDenied;
  if (HasWildcard(dst.dosName)) return kPathNotFound;
  if (src.host == dst.host) return kOk;
  if (rename(src.host.c_str(), dst.host.c_str()) != 0) return DosError(errno, kFileNotFound);
  SyncDirectory(dst.dirHost);
  NoteRemoved(src.dirHost, src.dosName);
  if (!dst.exists) NoteAdded(dst.dirHost, BaseName(dst.host));
  return kOk;
}

int HostDrive::Erase(const std::string& path) {
  Entry e;
  int rc = FindExisting(path, e, kFileNotFound);
  if (rc != kOk) return rc;
  if (!e.dir || S_ISDIR(e.st.st_mode) || (AttrOf(e) & kReadOnly)) return kAccessDenied;
  if (unlink(e.host.c_str()) != 0) return DosError(errno, kFileNotFound);
  NoteRemoved(e.dirHost, e.dosName);
  return kOk;
}

int HostDrive::MkDir(const std::string& path) {
  Entry e;
  int rc = Find(path, e);
  if (rc != kOk) return rc;
  if (!e.dir || e.exists) return kAccessDenied;
  if (HasWildcard(e.dosName)) return kPathNotFound;
  if (mkdir(e.host.c_str(), 0777) != 0) return DosError(errno, kPathNotFound);
  NoteAdded(e.dirHost, e.dosName);
  return kOk;
}

int HostDrive::RmDir(const std::string& path) {
  Entry e;
  int rc = FindExisting(path, e, kPathNotFound);
  if (rc != kOk) return rc;
  if (!e.dir) return kAccessDenied;
  if (!S_ISDIR(e.st.st_mode)) return kPathNotFound;
  if (rmdir(e.host.c_str()) != 0) return DosError(errno, kPathNotFound);
  NoteRemoved(e.dirHost, e.dosName);
  return kOk;
}

std::string HostDrive::HostPathOf(const std::string& path) {
  Entry e;
  return Find(path, e) == kOk ? e.host : std::string();
}

std::string HostDrive::DrivePathOf(const std::string& hostPath) {
  const std::string& root = spec_.hostRoot;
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
