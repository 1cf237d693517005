#include "platform/dos/iso/iso_drive.h"

#include <cdio/iso9660.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/bytes.h"
#include "platform/dos/aliases.h"
#include "platform/dos/dos.h"
#include "platform/dos/list_search.h"
#include "platform/dos/medium_io.h"
#include "platform/dos/path.h"
#include "platform/dos/volume_bytes.h"

namespace dos::iso {
namespace {

// Directories deeper than this, or holding more entries, are taken as damage.
constexpr size_t kMaxDepth = 64;
constexpr size_t kMaxEntries = 1 << 20;

iso9660_t* Handle(void* iso) {
  return static_cast<iso9660_t*>(iso);
}

uint32_t StampOf(const struct tm& t) {
  int year = t.tm_year + 1900;
  if (year < 1980) return PackStamp(1980, 1, 1, 0, 0, 0);
  if (year > 2107) return PackStamp(2107, 12, 31, 23, 59, 58);
  return PackStamp(year, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

std::string HostNameOf(const iso9660_stat_t& st, uint8_t joliet) {
  if (joliet != 0 || st.rr.b3_rock == yep) return st.filename;
  std::string out(std::string(st.filename).size() + 1, '\0');
  int n = iso9660_name_translate_ext(st.filename, out.data(), 0);
  out.resize(static_cast<size_t>(std::max(n, 0)));
  return out;
}

// The library reads a directory whole into memory, as long as its record says: a record
// larger than this or than the medium is damage.
constexpr uint64_t kMaxDirBytes = 64u << 20;

bool DirFits(uint32_t lsn, uint32_t size, uint64_t mediumBytes) {
  return size <= kMaxDirBytes && uint64_t{lsn} * kCdSector + size <= mediumBytes;
}

// The root directory's record, when the medium can hold it.
bool RootOf(iso9660_t* iso, uint64_t mediumBytes, IsoEntry& root) {
  iso9660_stat_t* st = iso9660_ifs_stat(iso, "/");
  if (!st) return false;
  root.dir = true;
  root.lsn = static_cast<uint32_t>(st->lsn);
  root.size = st->size;
  root.stamp = StampOf(st->tm);
  iso9660_stat_free(st);
  return DirFits(root.lsn, root.size, mediumBytes);
}

// Whether the entries of the root carry Rock Ridge names.
bool HasRockRidge(iso9660_t* iso) {
  CdioList_t* list = iso9660_ifs_readdir(iso, "/");
  if (!list) return false;
  bool rock = false;
  for (CdioListNode_t* node = _cdio_list_begin(list); node && !rock;
       node = _cdio_list_node_next(node)) {
    rock = static_cast<iso9660_stat_t*>(_cdio_list_node_data(node))->rr.b3_rock == yep;
  }
  iso9660_filelist_free(list);
  return rock;
}

class IsoFile : public DriveFile {
 public:
  // Takes fd.
  IsoFile(int fd, const IsoEntry& e)
      : fd_(fd), start_(uint64_t{e.lsn} * kCdSector), size_(e.size) {}
  ~IsoFile() override { Close(); }
  IsoFile(const IsoFile&) = delete;
  IsoFile& operator=(const IsoFile&) = delete;
  int Read(void* buffer, size_t bytes, size_t& done) override {
    done = 0;
    if (fd_ < 0) return kInvalidHandle;
    if (pos_ >= size_) return kOk;
    size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(bytes), size_ - pos_));
    if (!ReadFully(fd_, start_ + static_cast<uint64_t>(pos_), buffer, n)) return kDriveNotReady;
    done = n;
    pos_ += static_cast<int64_t>(n);
    return kOk;
  }
  int Write(const void*, size_t, size_t& done) override {
    done = 0;
    return kWriteProtected;
  }
  int Seek(int64_t offset) override {
    if (offset < 0) return kInvalidFunction;
    pos_ = offset;
    return kOk;
  }
  int64_t Tell() override { return pos_; }
  int Size(int64_t& bytes) override {
    bytes = size_;
    return kOk;
  }
  int Truncate() override { return kWriteProtected; }
  int Sync() override { return kOk; }
  int Close() override {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return kOk;
  }

 private:
  int fd_;
  uint64_t start_;
  int64_t size_;
  int64_t pos_ = 0;
};

EntryFacts FactsOf(const IsoEntry& e) {
  EntryFacts f;
  f.attr = e.dir ? kDirectory : kReadOnly;
  f.size = e.dir ? 0 : e.size;
  f.stamp = e.stamp;
  return f;
}

}  // namespace

IsoDrive::IsoDrive(std::string hostPath) : hostPath_(std::move(hostPath)) {}

IsoDrive::~IsoDrive() {
  Forget();
}

void IsoDrive::Forget() {
  if (iso_) iso9660_close(Handle(iso_));
  iso_ = nullptr;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  listings_.clear();
}

int IsoDrive::ReadOnly() {
  int rc = Ready();
  return rc == kOk ? kWriteProtected : rc;
}

int IsoDrive::Ready() {
  if (iso_) return kOk;
  fd_ = open(hostPath_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return kDriveNotReady;
  // Rock Ridge names come with the primary tree at no extra cost; the Joliet tree is read
  // (names converted from UCS-2, each path looked up again) only for discs without them.
  off_t end = lseek(fd_, 0, SEEK_END);
  mediumBytes_ = end > 0 ? static_cast<uint64_t>(end) : 0;
  iso_ = iso9660_open_ext(hostPath_.c_str(), ISO_EXTENSION_ROCK_RIDGE);
  bool fits = iso_ && RootOf(Handle(iso_), mediumBytes_, root_);
  if (fits && !HasRockRidge(Handle(iso_))) {
    iso9660_close(Handle(iso_));
    iso_ = iso9660_open_ext(hostPath_.c_str(), ISO_EXTENSION_ALL);
    fits = iso_ && RootOf(Handle(iso_), mediumBytes_, root_);
  }
  if (!fits) {
    Forget();
    return kDriveNotReady;
  }
  return kOk;
}

const IsoListing* IsoDrive::ListingOf(const std::string& hostDir, const IsoEntry& dir) {
  auto it = listings_.find(hostDir);
  if (it != listings_.end()) return &it->second;
  if (!DirFits(dir.lsn, dir.size, mediumBytes_)) return nullptr;
  CdioList_t* list = iso9660_ifs_readdir(Handle(iso_), hostDir.c_str());
  if (!list) return nullptr;
  uint8_t joliet = iso9660_ifs_get_joliet_level(Handle(iso_));
  std::vector<IsoEntry> entries;
  for (CdioListNode_t* node = _cdio_list_begin(list); node && entries.size() < kMaxEntries;
       node = _cdio_list_node_next(node)) {
    auto* st = static_cast<iso9660_stat_t*>(_cdio_list_node_data(node));
    std::string name = HostNameOf(*st, joliet);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
      continue;
    }
    IsoEntry e;
    e.name = name;
    e.ownName = joliet != 0 || st->rr.b3_rock == yep;
    e.dir = st->type == iso9660_stat_s::_STAT_DIR;
    e.lsn = static_cast<uint32_t>(st->lsn);
    e.size = st->size;
    e.stamp = StampOf(st->tm);
    entries.push_back(std::move(e));
  }
  iso9660_filelist_free(list);
  std::vector<std::string> names;
  for (const IsoEntry& e : entries) names.push_back(e.name);
  std::vector<std::string> dos = DosNamesFor(names);
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].fcb = ToFcb(dos[i]);
    entries[i].dos = std::move(dos[i]);
  }
  std::sort(entries.begin(), entries.end(),
            [](const IsoEntry& a, const IsoEntry& b) { return a.dos < b.dos; });
  IsoListing listing{std::move(entries)};
  return &listings_.emplace(hostDir, std::move(listing)).first->second;
}

int IsoDrive::FindPath(const std::string& path, Found& found) {
  int rc = Ready();
  if (rc != kOk) return rc;
  std::vector<std::string> parts = SplitComponents(path);
  if (parts.size() > kMaxDepth) return kPathNotFound;
  found = Found{std::string(1, '/'), nullptr, false};
  if (parts.empty()) {
    found.root = true;
    return kOk;
  }
  const IsoEntry* dir = &root_;
  for (size_t i = 0; i < parts.size(); ++i) {
    const IsoListing* listing = ListingOf(found.hostPath, *dir);
    if (!listing) return i == 0 ? kDriveNotReady : kPathNotFound;
    const IsoEntry* e = listing->Find(parts[i]);
    bool last = i + 1 == parts.size();
    if (!e) return last ? kFileNotFound : kPathNotFound;
    if (!last && !e->dir) return kPathNotFound;
    found.hostPath += (found.hostPath.size() > 1 ? "/" : "") + e->name;
    found.entry = dir = e;
  }
  return kOk;
}

const IsoEntry* IsoListing::Find(const std::string& dosName) const {
  auto it =
      std::lower_bound(entries.begin(), entries.end(), dosName,
                       [](const IsoEntry& e, const std::string& name) { return e.dos < name; });
  return it != entries.end() && it->dos == dosName ? &*it : nullptr;
}

int IsoDrive::Stat(const std::string& path, EntryFacts& facts) {
  Found f;
  int rc = FindPath(path, f);
  if (rc != kOk) return rc;
  facts = FactsOf(f.root ? root_ : *f.entry);
  return kOk;
}

int IsoDrive::Search(const std::string& dir, const std::string& pattern11,
                     std::unique_ptr<DirSearch>& search) {
  Found f;
  int rc = FindPath(dir, f);
  if (rc == kFileNotFound) rc = kPathNotFound;
  if (rc != kOk) return rc;
  if (!f.root && !f.entry->dir) return kPathNotFound;
  const IsoListing* listing = ListingOf(f.hostPath, f.root ? root_ : *f.entry);
  if (!listing) return kPathNotFound;
  std::vector<std::pair<std::string, EntryFacts>> items;
  for (const IsoEntry& e : listing->entries) {
    if (FcbMatch(pattern11, e.fcb)) items.emplace_back(e.dos, FactsOf(e));
  }
  search = std::make_unique<ListSearch>(std::move(items));
  return kOk;
}

int IsoDrive::Open(const std::string& path, OpenMode mode, std::unique_ptr<DriveFile>& file) {
  Found f;
  int rc = FindPath(path, f);
  if (mode == OpenMode::kCreate) return rc == kOk || rc == kFileNotFound ? ReadOnly() : rc;
  if (rc != kOk) return rc;
  if (f.root || f.entry->dir) return kAccessDenied;
  int own = fcntl(fd_, F_DUPFD_CLOEXEC, 0);  // stays open when the drive forgets
  if (own < 0) return kTooManyOpenFiles;
  file = std::make_unique<IsoFile>(own, *f.entry);
  return kOk;
}

std::string IsoDrive::LongNameOf(const std::string& path) {
  Found f;
  return FindPath(path, f) == kOk && !f.root && f.entry->ownName ? f.entry->name : std::string();
}

int IsoDrive::FindReal(const std::string& dir, const std::string& realName, std::string& dosName) {
  Found f;
  int rc = FindPath(dir, f);
  if (rc != kOk) return rc == kFileNotFound ? kPathNotFound : rc;
  if (!f.root && !f.entry->dir) return kPathNotFound;
  const IsoListing* listing = ListingOf(f.hostPath, f.root ? root_ : *f.entry);
  if (!listing) return kPathNotFound;
  for (const IsoEntry& e : listing->entries) {
    if ((e.ownName ? e.name : e.dos) == realName || e.dos == realName) {
      dosName = e.dos;
      return kOk;
    }
  }
  return kFileNotFound;
}

bool IsoDrive::ReadVolumeDescriptor(int index, uint8_t* buffer2048) {
  if (index < 0 || index > 255 || Ready() != kOk) return false;
  return ReadFully(fd_, static_cast<uint64_t>(kFirstDescriptorSector + index) * kCdSector,
                   buffer2048, kCdSector);
}

bool IsoDrive::Space(int64_t& total, int64_t& free) {
  uint8_t pvd[kCdSector];
  if (!ReadVolumeDescriptor(0, pvd)) return false;
  total =
      static_cast<int64_t>(core::GetU32(pvd + kPvdSpaceSizeAt)) * static_cast<int64_t>(kCdSector);
  free = 0;
  return true;
}

std::string IsoDrive::Label() {
  uint8_t pvd[kCdSector];
  return ReadVolumeDescriptor(0, pvd) ? CdLabelOf(pvd) : std::string();
}

}  // namespace dos::iso
