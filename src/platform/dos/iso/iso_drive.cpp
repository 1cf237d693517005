/*
 * Serves DOS file calls from an ISO 9660 medium through one descriptor, opened by the first call
 * that needs it. Ready picks the name tree and the root entry; FindPath then walks from that root,
 * reading each directory through ListingOf, which gives the entries DOS names, sorts them and
 * caches them by extent. Lookups, searches and opens all build on these steps. Forget closes the
 * descriptor and drops the cache, after which the next call starts afresh. Searches share
 * ownership of their listing and open files get a duplicate descriptor, so both outlive a Forget.
 */
#include "platform/dos/iso/iso_drive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/core/bytes.h"
#include "platform/dos/aliases.h"
#include "platform/dos/dos.h"
#include "platform/dos/iso/iso_file.h"
#include "platform/dos/iso/records.h"
#include "platform/dos/medium_io.h"
#include "platform/dos/name_order.h"
#include "platform/dos/path.h"
#include "platform/dos/volume_bytes.h"

namespace dos::iso {
namespace {

// Paths deeper than this are taken as damage.
constexpr size_t kMaxDepth = 64;
// The volume descriptors looked at for the primary and the Joliet one.
constexpr int kMaxDescriptors = 32;

// Directories report size 0. The DOS size has 32 bits, so a larger file is clamped: 5 GB shows as
// 4294967295 rather than as the remainder of a wrap.
EntryFacts FactsOf(const IsoEntry& e) {
  EntryFacts f;
  f.attr = e.dir ? kDirectory : kReadOnly;
  f.size = e.dir ? 0 : static_cast<uint32_t>(std::min<uint64_t>(e.size, UINT32_MAX));
  f.stamp = e.stamp;
  return f;
}

// Joliet marks its supplementary descriptor by one of three escape sequences, for UCS-2 levels 1
// to 3. Another supplementary descriptor is not taken for Joliet.
bool IsJoliet(const uint8_t* d) {
  const uint8_t* e = d + kSvdEscapesAt;
  return e[0] == '%' && e[1] == '/' && (e[2] == '@' || e[2] == 'C' || e[2] == 'E');
}

struct Descriptors {
  std::optional<std::vector<uint8_t>> primary, joliet;
};

// Stops at the first sector that cannot be read, lacks the CD001 mark or ends the set. The first
// descriptor of each kind wins; later ones are ignored.
Descriptors ReadDescriptors(const Medium& medium) {
  Descriptors found;
  std::vector<uint8_t> d(kCdSector);
  for (int i = 0; i < kMaxDescriptors; ++i) {
    if (!medium.Read(uint64_t(kFirstDescriptorSector + i) * kCdSector, d.data(), d.size()) ||
        std::memcmp(d.data() + kPvdStandardAt, "CD001", 5) != 0 ||
        d[kPvdTypeAt] == kLastDescriptor) {
      break;
    }
    if (d[kPvdTypeAt] == kPrimaryDescriptor && !found.primary) found.primary = d;
    if (d[kPvdTypeAt] == kSupplementaryDescriptor && IsJoliet(d.data()) && !found.joliet) {
      found.joliet = d;
    }
  }
  return found;
}

// The root's entry from its record in a descriptor.
std::optional<IsoEntry> RootOf(const std::vector<uint8_t>& descriptor, uint64_t mediumBytes) {
  // Extents are turned into byte offsets by kCdSector everywhere, so a volume with another block
  // size would be read at wrong places and is refused.
  if (core::GetU16(descriptor.data() + kPvdBlockSizeAt) != kCdSector) return std::nullopt;
  std::optional<Extent> extent = RootExtent(descriptor.data() + kPvdRootAt, mediumBytes);
  if (!extent) return std::nullopt;
  Record r;
  // The result needs no check: RootExtent has already parsed these same bytes with the same
  // length. It is read again for the stamp, which the extent does not carry.
  ReadRecord(descriptor.data() + kPvdRootAt, kPvdRootBytes, r);
  IsoEntry root;
  root.dir = true;
  root.first = *extent;
  root.stamp = r.stamp;
  return root;
}

// The skip of Rock Ridge's SP field in the root's own record, when the disc has one.
std::optional<uint8_t> RockRidgeSkip(const Medium& medium, const Extent& root) {
  // The first record in a directory's data describes the directory itself, and the root's is where
  // SP is looked for.
  uint8_t sector[kCdSector];
  Record self;
  if (!medium.Read(uint64_t{root.block} * kCdSector, sector, sizeof sector) ||
      !ReadRecord(sector, sizeof sector, self) || !self.Self()) {
    return std::nullopt;
  }
  return SuspSkip(self.systemUse, self.systemUseBytes);
}

// Puts the entries in the order given (order[k]: the entry that goes to place k) within
// their own vector, each moved once along its cycle of places, so that a listing never
// holds its entries twice.
void Arrange(std::vector<IsoEntry>& entries, std::vector<size_t> order) {
  for (size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    // With entries a, b, c and order {2, 0, 1}, a is held, c moves to place 0, b to place 2, and a
    // lands in place 1: c, a, b. Setting order[place] to place marks a place as done, so the outer
    // loop skips it later.
    IsoEntry held = std::move(entries[start]);
    size_t place = start;
    for (size_t from; (from = order[place]) != start; place = from) {
      entries[place] = std::move(entries[from]);
      order[place] = place;
    }
    entries[place] = std::move(held);
    order[place] = place;
  }
}

// Walks a listing as the entries are asked for; the listing stays while the search does,
// even when the drive forgets what it read.
class IsoSearch : public DirSearch {
 public:
  IsoSearch(std::shared_ptr<const IsoListing> listing, std::string pattern11)
      : listing_(std::move(listing)), pattern11_(std::move(pattern11)) {}
  bool Next(std::string& name, EntryFacts& facts) override {
    const std::vector<IsoEntry>& entries = listing_->entries;
    while (next_ < entries.size()) {
      // next_ moves on before the match is tested, so the next call resumes after this entry
      // whether it matched or not.
      const IsoEntry& e = entries[next_++];
      if (!FcbMatch(pattern11_, e.fcb)) continue;
      name = e.dos;
      facts = FactsOf(e);
      if (e.ownName) facts.longName = e.name;
      return true;
    }
    return false;
  }

 private:
  std::shared_ptr<const IsoListing> listing_;
  std::string pattern11_;
  size_t next_ = 0;
};

}  // namespace

IsoDrive::IsoDrive(std::string hostPath) : hostPath_(std::move(hostPath)) {}

IsoDrive::~IsoDrive() {
  Forget();
}

// Pointers from FindPath die here, as they point into the cached listings. Calling it twice is
// harmless, since fd_ is set to -1.
void IsoDrive::Forget() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  listings_.clear();
}

// A drive that cannot be read reports that error first; write protection is reported for a medium
// that is there.
int IsoDrive::ReadOnly() {
  int rc = Ready();
  return rc == kOk ? kWriteProtected : rc;
}

// Rock Ridge names come with the primary tree at no extra cost; the Joliet tree is read
// only for discs without them.
int IsoDrive::Ready() {
  // An open fd_ means that tree_ and root_ are valid, which is why a failure further down must go
  // through Forget.
  if (fd_ >= 0) return kOk;
  fd_ = open(hostPath_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return kDriveNotReady;
  off_t end = lseek(fd_, 0, SEEK_END);
  // A failed lseek counts as a medium of 0 bytes: every descriptor read then fails and the drive
  // is not ready.
  tree_ = Tree{Medium{fd_, end > 0 ? static_cast<uint64_t>(end) : 0}};
  Descriptors d = ReadDescriptors(tree_.medium);
  std::optional<IsoEntry> root;
  if (d.primary) root = RootOf(*d.primary, tree_.medium.bytes);
  std::optional<uint8_t> skip;
  if (root) skip = RockRidgeSkip(tree_.medium, root->first);
  std::optional<IsoEntry> joliet;
  if (!skip && d.joliet) joliet = RootOf(*d.joliet, tree_.medium.bytes);
  if (skip) {
    tree_.names = NameKind::kRockRidge;
    tree_.suspSkip = *skip;
  } else if (joliet) {
    tree_.names = NameKind::kJoliet;
    // The extents of the Joliet tree differ from the primary's, so the root must change together
    // with the name kind. If the Joliet root is unusable, the primary tree stays, with plain
    // names.
    root = joliet;
  }
  if (!root) {
    Forget();
    return kDriveNotReady;
  }
  root_ = std::move(*root);
  return kOk;
}

std::shared_ptr<const IsoListing> IsoDrive::ListingOf(const IsoEntry& dir) {
  const Extent& x = dir.first;
  auto key = std::make_pair(x.block, x.bytes);
  auto it = listings_.find(key);
  if (it != listings_.end()) return it->second;
  auto listing = std::make_shared<IsoListing>();
  std::vector<IsoEntry>& entries = listing->entries;
  // A failed read is not cached, so a later call tries again. The root is recognised by its block,
  // which tells ReadDirectory to hide the relocation directory.
  if (!ReadDirectory(tree_, x, x.block == root_.first.block, entries)) return nullptr;
  // The names are lent to the naming and given back, not copied.
  std::vector<std::string> names(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) names[i] = std::move(entries[i].name);
  std::vector<std::string> dos = DosNamesFor(names);
  for (size_t i = 0; i < entries.size(); ++i) {
    IsoEntry& e = entries[i];
    e.name = std::move(names[i]);
    e.fcb = ToFcb(dos[i]);
    e.dos = std::move(dos[i]);
  }
  // The DOS names must be in place before this, because the order is made from them.
  // IsoListing::Find depends on it for its binary search.
  Arrange(entries,
          NameOrder(entries.size(), [&](size_t i) { return std::string_view(entries[i].dos); }));
  return listings_.emplace(key, std::move(listing)).first->second;
}

// For "A\B" a missing A gives kPathNotFound, a missing B kFileNotFound. An unreadable root listing
// means the drive is not ready. On success found points into root_ or a cached listing and is good
// until Forget.
int IsoDrive::FindPath(const std::string& path, const IsoEntry*& found) {
  int rc = Ready();
  if (rc != kOk) return rc;
  std::vector<std::string> parts = SplitComponents(path);
  if (parts.size() > kMaxDepth) return kPathNotFound;
  found = &root_;
  for (size_t i = 0; i < parts.size(); ++i) {
    const IsoListing* listing = ListingOf(*found).get();  // the drive keeps it
    if (!listing) return i == 0 ? kDriveNotReady : kPathNotFound;
    const IsoEntry* e = listing->Find(parts[i]);
    bool last = i + 1 == parts.size();
    if (!e) return last ? kFileNotFound : kPathNotFound;
    if (!last && !e->dir) return kPathNotFound;
    found = e;
  }
  return kOk;
}

int IsoDrive::DirectoryAt(const std::string& path, std::shared_ptr<const IsoListing>& listing) {
  const IsoEntry* dir = nullptr;
  int rc = FindPath(path, dir);
  // Here the whole path names a directory, so a missing last part is a path error too.
  if (rc != kOk) return rc == kFileNotFound ? kPathNotFound : rc;
  if (!dir->dir) return kPathNotFound;
  listing = ListingOf(*dir);
  return listing ? kOk : kPathNotFound;
}

const IsoEntry* IsoListing::Find(const std::string& dosName) const {
  // lower_bound gives the first name not less than dosName, which may be a different one, hence
  // the comparison afterwards.
  auto it =
      std::lower_bound(entries.begin(), entries.end(), dosName,
                       [](const IsoEntry& e, const std::string& name) { return e.dos < name; });
  return it != entries.end() && it->dos == dosName ? &*it : nullptr;
}

int IsoDrive::Stat(const std::string& path, EntryFacts& facts) {
  const IsoEntry* e = nullptr;
  int rc = FindPath(path, e);
  if (rc == kOk) facts = FactsOf(*e);
  return rc;
}

int IsoDrive::Search(const std::string& dir, const std::string& pattern11,
                     std::unique_ptr<DirSearch>& search) {
  std::shared_ptr<const IsoListing> listing;
  int rc = DirectoryAt(dir, listing);
  if (rc != kOk) return rc;
  search = std::make_unique<IsoSearch>(std::move(listing), pattern11);
  return kOk;
}

int IsoDrive::Open(const std::string& path, OpenMode mode, std::unique_ptr<DriveFile>& file) {
  const IsoEntry* e = nullptr;
  int rc = FindPath(path, e);
  // Creating fails either way: with the write-protect error if the name exists or just its last
  // part is missing, with the path's own error otherwise.
  if (mode == OpenMode::kCreate) return rc == kOk || rc == kFileNotFound ? ReadOnly() : rc;
  if (rc != kOk) return rc;
  if (e->dir) return kAccessDenied;
  int own = fcntl(fd_, F_DUPFD_CLOEXEC, 0);  // stays open when the drive forgets
  if (own < 0) return kTooManyOpenFiles;
  file = OpenIsoFile(own, tree_.medium.bytes, *e);
  return kOk;
}

int IsoDrive::IdentityOf(const std::string& path, EntryId& id) {
  const IsoEntry* e = nullptr;
  int rc = FindPath(path, e);
  if (rc != kOk) return rc;
  id = EntryId{};
  // An empty file has no data block of its own to be known by, so the offset of its directory
  // record is used, marked with kEntryPlaceBit to tell it from a block number.
  id.place = e->dir || e->size > 0 ? e->first.block : kEntryPlaceBit | e->recordAt;
  return kOk;
}

std::string IsoDrive::LongNameOf(const std::string& path) {
  const IsoEntry* e = nullptr;
  // The root is left out since it has no name.
  return FindPath(path, e) == kOk && e != &root_ && e->ownName ? e->name : std::string();
}

int IsoDrive::FindReal(const std::string& dir, const std::string& realName, std::string& dosName) {
  std::shared_ptr<const IsoListing> listing;
  int rc = DirectoryAt(dir, listing);
  if (rc != kOk) return rc;
  // Goes through every entry because the listing is sorted by DOS name, not by real name. The
  // comparison is exact, case included, and an entry with its own name is also found by its DOS
  // alias.
  for (const IsoEntry& e : listing->entries) {
    if ((e.ownName ? e.name : e.dos) == realName || e.dos == realName) {
      dosName = e.dos;
      return kOk;
    }
  }
  return kFileNotFound;
}

bool IsoDrive::ReadVolumeDescriptor(int index, uint8_t* buffer2048) {
  // The bounds come before Ready, so a bad index does not open the medium.
  if (index < 0 || index > 255 || Ready() != kOk) return false;
  return ReadFully(fd_, static_cast<uint64_t>(kFirstDescriptorSector + index) * kCdSector,
                   buffer2048, kCdSector);
}

bool IsoDrive::Space(int64_t& total, int64_t& free) {
  uint8_t pvd[kCdSector];
  if (!ReadVolumeDescriptor(0, pvd)) return false;
  // The size is the one the volume states, not the length of the image: 1000 blocks give 2048000
  // bytes. Widening before the product keeps volumes beyond 4 GB from wrapping.
  total =
      static_cast<int64_t>(core::GetU32(pvd + kPvdSpaceSizeAt)) * static_cast<int64_t>(kCdSector);
  free = 0;
  return true;
}

std::string IsoDrive::Label() {
  uint8_t pvd[kCdSector];
  // An unreadable descriptor gives an empty label, not an error.
  return ReadVolumeDescriptor(0, pvd) ? CdLabelOf(pvd) : std::string();
}

}  // namespace dos::iso
