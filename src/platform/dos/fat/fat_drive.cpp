/*
 * Carries out DOS file operations (open, rename, delete, list, label) on a FAT volume opened from
 * a host path. The volume is opened at first use, and the path operations go through Find, which
 * walks from the root and yields a Place: the directory, the 11-byte name and a copy of the entry
 * when there is one. Directories are shared from the cache dirs_, one object for each cluster, so
 * a change made by one operation is seen by the next. Changes go into the volume's write cache,
 * and Commit flushes them. Where clusters are given up, the directory change is flushed before
 * they are freed.
 */
#include "platform/dos/fat/fat_drive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/fat/fat_file.h"
#include "platform/dos/fat/long_names.h"
#include "platform/dos/list_search.h"
#include "platform/dos/path.h"

namespace dos::fat {
namespace {

// Stands in the boot sector when the volume has no label; the root directory then simply holds no
// label entry.
constexpr char kNoLabel[] = "NO NAME    ";

// A directory is reported with size 0, whatever its entry holds.
EntryFacts FactsOf(const ShortEntry& e) {
  EntryFacts f;
  f.attr = e.attr;
  f.size = (e.attr & kDirectory) ? 0 : e.size;
  f.stamp = e.Stamp();
  return f;
}

// Compares the stored form, padded with blanks to 11 bytes, so a name that merely begins with a
// dot does not match.
bool IsDotEntry(const ShortEntry& e) {
  return e.name11 == ".          " || e.name11 == "..         ";
}

// First cluster and size stay 0, which is right for an empty file; a directory gets its cluster
// from StartDirectory. The stamp holds the date in its high 16 bits and the time in the low 16, as
// ShortEntry::Stamp packs them.
ShortEntry NewEntry(const std::string& name11, uint8_t attr) {
  ShortEntry e;
  e.name11 = name11;
  e.attr = attr;
  uint32_t now = NowStamp();
  e.date = static_cast<uint16_t>(now >> 16);
  e.time = static_cast<uint16_t>(now);
  return e;
}

// The entries matching a pattern, taken from the directory at the first Next (as
// FindFirst does at once): a search made only to see that the directory can be listed, as
// a change of directory makes, takes none.
class FatSearch : public DirSearch {
 public:
  FatSearch(std::shared_ptr<const Directory> dir, std::string pattern11)
      : dir_(std::move(dir)), pattern11_(std::move(pattern11)) {}
  bool Next(std::string& name, EntryFacts& facts) override {
    // Take drops dir_, so this runs once, and taken_ is set from then on.
    if (dir_) Take();
    return taken_->Next(name, facts);
  }

 private:
  // Copies the matches out, so that files created or deleted between two calls of Next do not
  // disturb the search.
  void Take() {
    std::vector<std::pair<std::string, EntryFacts>> items;
    items.reserve(dir_->entries().size());
    for (const auto& [slot, l] : dir_->entries()) {
      if (IsDotEntry(l.entry)) continue;
      std::string fcb = Upper(l.entry.name11);
      if (!FcbMatch(pattern11_, fcb)) continue;
      items.emplace_back(FcbToName(fcb), FactsOf(l.entry));
      items.back().second.longName = StoredLongName(l);
    }
    taken_.emplace(std::move(items));
    // Letting go of the directory allows DirectoryAt to drop it from the cache.
    dir_.reset();
  }

  std::shared_ptr<const Directory> dir_;
  std::string pattern11_;
  std::optional<ListSearch> taken_;
};

// True for dir itself and for what lies under it. The separator test keeps siblings apart:
// "DOS\SUB" is below "DOS", while "DOSX" shares the first three characters but has no backslash
// after them.
bool Below(const std::string& path, const std::string& dir) {
  return path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                         path[dir.size()] == '\\');
}

}  // namespace

// Opens the volume unless it is open already. A failure leaves volume_ empty, so the next
// operation tries again.
int FatDrive::Ready() {
  if (volume_) return kOk;
  bool writable = true;
  // A host file that cannot be opened for writing is tried read-only; CanWrite then reports
  // kWriteProtected for changes.
  int fd = open(hostPath_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    writable = false;
    fd = open(hostPath_.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return kDriveNotReady;
  if (!watch_) watch_ = std::make_shared<MediumWatch>(hostPath_, fd);  // before anything is read
  std::unique_ptr<Volume> v;
  int rc = Volume::Open(fd, writable, watch_, v);
  if (rc == kOk) volume_ = std::move(v);
  return rc;
}

// Does nothing while another owner shares the volume, as closing it here would leave two volumes,
// each with its own cache, over one medium after the next Ready.
void FatDrive::Forget() {
  if (!volume_ || volume_.use_count() > 1) return;
  dirs_.clear();
  volume_.reset();  // flushes
}

// Callers ask this after their checks of the path, so a missing file is reported as missing even
// on a write-protected medium.
int FatDrive::CanWrite() {
  int rc = Ready();
  if (rc != kOk) return rc;
  return volume_->writable() ? kOk : kWriteProtected;
}

// After a failed write the cache is gone: the directories are read again from the medium.
int FatDrive::Commit(bool durable) {
  // A durable flush is asked for where clusters are freed next: the entry that named them must be
  // gone from the medium first.
  int rc = volume_->Flush(durable);
  if (rc != kOk) dirs_.clear();
  return rc;
}

// Gives the one shared object for a directory. Rename and RenameReal compare these pointers to
// tell whether two paths lie in the same directory.
int FatDrive::DirectoryAt(uint32_t cluster, std::shared_ptr<Directory>& dir) {
  const Bpb& b = volume_->bpb();
  // The FAT32 root can be reached by its real cluster or by 0; one key for both prevents a second
  // copy that would miss the changes made to the first.
  if (b.fatBits == 32 && cluster == b.rootCluster) cluster = 0;
  if (auto it = dirs_.find(cluster); it != dirs_.end()) {
    dir = it->second;
    return kOk;
  }
  auto loaded = std::make_shared<Directory>();
  int rc = loaded->Load(*volume_, cluster);
  if (rc != kOk) return rc;
  size_t held = loaded->entries().size();
  for (const auto& [c, d] : dirs_) held += d->entries().size();
  // Only directories that nobody but the cache holds are dropped. Dropping one still held by a
  // file or a search would let a second copy be loaded beside it. The new one is stored
  // afterwards, so it stays.
  if (held > kHeldEntries)
    std::erase_if(dirs_, [](const auto& d) { return d.second.use_count() == 1; });
  dirs_[cluster] = loaded;
  dir = std::move(loaded);
  return kOk;
}

// Rewrites the ".." entry of a directory that has moved to another parent. It expects ".." second
// in slot order and leaves the directory alone when it is not there or cannot be loaded; the move
// itself still stands.
void FatDrive::PointParentAt(uint32_t moved, uint32_t parent) {
  std::shared_ptr<Directory> self;
  if (DirectoryAt(moved, self) != kOk || self->entries().size() < 2) return;
  const Listed& up = std::next(self->entries().begin())->second;
  if (up.entry.name11 != "..         ") return;
  ShortEntry changed = up.entry;
  changed.firstCluster = parent;
  self->Put(*volume_, up.slot, changed);
}

// A missing last component is no error: found stays empty while dir and name11 say where it could
// be created. A missing component before it gives kPathNotFound. For "A\B\C" the loop descends
// through A and B, then only looks C up.
int FatDrive::Find(const std::string& path, Place& place) {
  int rc = Ready();
  if (rc != kOk) return rc;
  std::vector<std::string> parts = SplitComponents(path);
  place = Place{};
  rc = DirectoryAt(0, place.dir);
  if (rc != kOk) return rc;
  if (parts.empty()) {
    place.root = true;
    return kOk;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string name11 = ToFcb(parts[i]);
    const Listed* l = place.dir->Find(name11);
    if (i + 1 == parts.size()) {
      place.name11 = name11;
      // A copy, so that callers can still read the first cluster after Remove has taken the entry
      // out of the listing.
      if (l) place.found = *l;
      return kOk;
    }
    if (!l || !(l->entry.attr & kDirectory) || IsDotEntry(l->entry)) return kPathNotFound;
    uint32_t next = l->entry.firstCluster;
    // Cluster 0 would make DirectoryAt return the root, so an entry without a cluster must be
    // turned away here.
    if (next == 0 || !volume_->InRange(next)) return kPathNotFound;
    if ((rc = DirectoryAt(next, place.dir)) != kOk) return rc;
  }
  return kOk;
}

// The caller chooses the error for a missing entry. The root passes with found empty, so
// place.root has to be checked before found is used.
int FatDrive::FindExisting(const std::string& path, Place& place, int missing) {
  int rc = Find(path, place);
  if (rc != kOk) return rc;
  return place.root || place.found ? kOk : missing;
}

int FatDrive::Stat(const std::string& path, EntryFacts& facts) {
  Place p;
  int rc = FindExisting(path, p, kFileNotFound);
  if (rc != kOk) return rc;
  // The root has no entry of its own, hence no size or stamp to report.
  if (p.root) {
    facts = EntryFacts{};
    facts.attr = kDirectory;
  } else {
    facts = FactsOf(p.found->entry);
  }
  return kOk;
}

int FatDrive::Search(const std::string& dir, const std::string& pattern11,
                     std::unique_ptr<DirSearch>& search) {
  Place p;
  int rc = FindExisting(dir, p, kPathNotFound);
  if (rc != kOk) return rc;
  // For the root, Find has already put the right directory in p.dir; otherwise p.dir is the parent
  // and is replaced by the directory named.
  if (!p.root) {
    if (!(p.found->entry.attr & kDirectory)) return kPathNotFound;
    uint32_t c = p.found->entry.firstCluster;
    if (c == 0 || !volume_->InRange(c)) return kPathNotFound;
    if ((rc = DirectoryAt(c, p.dir)) != kOk) return rc;
  }
  search = std::make_unique<FatSearch>(p.dir, pattern11);
  return kOk;
}

// The first cluster identifies an entry that has one. An empty file has none, so the byte offset
// of its slot is used, with kEntryPlaceBit marking it as a place rather than a cluster number.
int FatDrive::IdentityOf(const std::string& path, EntryId& id) {
  Place p;
  int rc = FindExisting(path, p, kFileNotFound);
  if (rc != kOk) return rc;
  const Bpb& b = volume_->bpb();
  uint32_t root = b.fatBits == 32 ? b.rootCluster : 0;
  id = EntryId{};
  if (p.root) {
    id.place = root;
  } else if (p.found->entry.firstCluster != 0) {
    id.place = p.found->entry.firstCluster;
  } else {
    // ".." names the root by cluster 0: so may a damaged entry of a directory.
    bool dir = p.found->entry.attr & kDirectory;
    id.place = dir ? root : kEntryPlaceBit | p.dir->OffsetOf(p.found->slot);
  }
  return kOk;
}

// Errors are not told apart from a missing long name: the result is empty for both, and for the
// root.
std::string FatDrive::LongNameOf(const std::string& path) {
  Place p;
  return FindExisting(path, p, kFileNotFound) == kOk && p.found ? StoredLongName(*p.found) : "";
}

int FatDrive::SetAttr(const std::string& path, uint8_t attr) {
  Place p;
  int rc = FindExisting(path, p, kFileNotFound);
  if (rc != kOk) return rc;
  if (p.root || (attr & kVolumeId)) return kAccessDenied;
  ShortEntry e = p.found->entry;
  // The directory bit may be repeated for a directory but not given to a file, whose data would
  // then be read as entries.
  if ((attr & kDirectory) && !(e.attr & kDirectory)) return kAccessDenied;
  if ((rc = CanWrite()) != kOk) return rc;
  // The directory bit comes from the entry, not the caller: setting 0x01 on a directory (0x10)
  // stores 0x11.
  e.attr = static_cast<uint8_t>((attr & ~kDirectory) | (e.attr & kDirectory));
  p.dir->Put(*volume_, p.found->slot, e);
  return Commit();
}

int FatDrive::SetStamp(const std::string& path, uint32_t stamp) {
  Place p;
  int rc = FindExisting(path, p, kFileNotFound);
  if (rc != kOk) return rc;
  if (p.root) return kAccessDenied;
  if ((rc = CanWrite()) != kOk) return rc;
  ShortEntry e = p.found->entry;
  e.date = static_cast<uint16_t>(stamp >> 16);
  e.time = static_cast<uint16_t>(stamp);
  p.dir->Put(*volume_, p.found->slot, e);
  return Commit();
}

int FatDrive::Open(const std::string& path, OpenMode mode, std::unique_ptr<DriveFile>& file) {
  Place p;
  int rc = Find(path, p);
  if (rc != kOk) return rc;
  if (p.root || (p.found && (p.found->entry.attr & kDirectory))) return kAccessDenied;
  std::vector<uint32_t> chain;
  // Once the name is known to be free, creating a new file is the same as creating one.
  if (mode == OpenMode::kCreateNew) {
    if (p.found) return kFileExists;
    mode = OpenMode::kCreate;
  }
  if (mode != OpenMode::kCreate) {
    if (!p.found) return kFileNotFound;
    // The whole chain is read before the file is handed out, so a damaged one fails the open
    // rather than a later read.
    if ((rc = volume_->Chain(p.found->entry.firstCluster, chain)) != kOk) return rc;
    // Asking to write to a read-only file or medium does not fail the open; the file is just not
    // writable.
    bool writable =
        mode == OpenMode::kReadWrite && volume_->writable() && !(p.found->entry.attr & kReadOnly);
    file = std::make_unique<FatFile>(volume_, p.dir, p.found->slot, p.found->entry,
                                     std::move(chain), writable);
    return kOk;
  }
  if (HasWildcard(p.name11)) return kPathNotFound;
  if ((rc = CanWrite()) != kOk) return rc;
  if (p.found) {
    if (p.found->entry.attr & kReadOnly) return kAccessDenied;
    volume_->Chain(p.found->entry.firstCluster, chain);  // freed as far as it goes
    ShortEntry entry = p.found->entry;
    entry.attr = kArchive;
    // A passing FatFile does the truncation, with the attributes reset to archive alone. The file
    // is then opened again by path, so that it starts from the entry as it now stands; that call
    // asks for kReadWrite and cannot come back here.
    FatFile emptied(volume_, p.dir, p.found->slot, entry, std::move(chain), true);
    if ((rc = emptied.Truncate()) != kOk) return rc;
    emptied.Close();
    return Open(path, OpenMode::kReadWrite, file);
  }
  // The new entry reaches the medium with the file's first flush, after its data.
  const Listed* made = nullptr;
  if ((rc = p.dir->Add(*volume_, NewEntry(p.name11, kArchive), {}, &made)) != kOk) return rc;
  file = std::make_unique<FatFile>(volume_, p.dir, made->slot, made->entry, std::vector<uint32_t>{},
                                   true);
  return kOk;
}

// Moves an entry to another name or directory. Its long name does not fit the new short
// name (its checksum would not match), so it goes with the old slots.
int FatDrive::Rename(const std::string& from, const std::string& to) {
  Place src, dst;
  int rc = FindExisting(from, src, kFileNotFound);
  if (rc != kOk) return rc;
  if (src.root) return kAccessDenied;
  if ((rc = Find(to, dst)) != kOk) return rc;
  if (dst.root || HasWildcard(dst.name11)) return kPathNotFound;
  if (dst.found) return kAccessDenied;
  bool isDir = src.found->entry.attr & kDirectory;
  // Moving "A" to "A\B" would cut the directory off from the root and leave it reachable only
  // through itself.
  if (isDir && to.size() > from.size() && to.compare(0, from.size(), from) == 0 &&
      to[from.size()] == '\\') {
    return kAccessDenied;  // into itself
  }
  if ((rc = CanWrite()) != kOk) return rc;
  ShortEntry moved = src.found->entry;
  moved.name11 = dst.name11;
  // Within one directory the old slots are released first, so even a full fixed root has room for
  // the one slot needed. Between directories the new entry goes in first, so a full target leaves
  // the source as it was.
  if (src.dir == dst.dir) {
    src.dir->Remove(*volume_, *src.found);
    if ((rc = dst.dir->Add(*volume_, moved, {})) != kOk) return rc;
  } else {
    if ((rc = dst.dir->Add(*volume_, moved, {})) != kOk) return rc;
    src.dir->Remove(*volume_, *src.found);
    if (isDir) PointParentAt(moved.firstCluster, dst.dir->cluster());
  }
  return Commit();
}

int FatDrive::Replace(const std::string& source, const std::string& target) {
  Place src, dst;
  int rc = FindExisting(source, src, kFileNotFound);
  if (rc != kOk) return rc;
  if ((rc = Find(target, dst)) != kOk) return rc;
  if (src.root || dst.root || (src.found->entry.attr & kDirectory)) return kAccessDenied;
  if (HasWildcard(dst.name11)) return kPathNotFound;
  if (!dst.found) return Rename(source, target);
  if (dst.found->entry.attr & kDirectory) return kAccessDenied;
  // Source and target are the same entry. Going on would write the slot, delete it and then free
  // the clusters of the file itself.
  if (src.dir == dst.dir && src.found->slot == dst.found->slot) return kOk;
  if ((rc = CanWrite()) != kOk) return rc;
  // The target's entry takes the source's file in one directory write; the old file's
  // clusters are freed only once no entry names them.
  uint32_t oldFirst = dst.found->entry.firstCluster;
  ShortEntry moved = src.found->entry;
  // Keeping the target's short name also keeps its long-name parts valid, since their checksum is
  // made from that name.
  moved.name11 = dst.found->entry.name11;
  dst.dir->Put(*volume_, dst.found->slot, moved);
  src.dir->Remove(*volume_, *src.found);
  // An empty old file has no clusters to free, so a single flush finishes the job.
  if ((rc = Commit(oldFirst != 0)) != kOk || oldFirst == 0) return rc;
  volume_->Free(oldFirst);
  return Commit();
}

int FatDrive::Erase(const std::string& path) {
  Place p;
  int rc = FindExisting(path, p, kFileNotFound);
  if (rc != kOk) return rc;
  if (p.root || (p.found->entry.attr & (kDirectory | kReadOnly))) return kAccessDenied;
  if ((rc = CanWrite()) != kOk) return rc;
  // The entry goes first and its chain after: an interruption in between leaves clusters marked as
  // used without an owner, not an entry naming clusters that another file may take.
  p.dir->Remove(*volume_, *p.found);
  uint32_t first = p.found->entry.firstCluster;
  if ((rc = Commit(first != 0)) != kOk || first == 0) return rc;
  volume_->Free(first);
  return Commit();
}

int FatDrive::MkDir(const std::string& path) {
  Place p;
  int rc = Find(path, p);
  if (rc != kOk) return rc;
  if (p.root || p.found) return kAccessDenied;
  if (HasWildcard(p.name11)) return kPathNotFound;
  if ((rc = CanWrite()) != kOk) return rc;
  ShortEntry made = NewEntry(p.name11, kDirectory);
  // The cluster is filled before an entry names it, and is given back when the parent has no room
  // for that entry.
  if ((rc = StartDirectory(made, p.dir->cluster())) != kOk) return rc;
  if ((rc = p.dir->Add(*volume_, made, {})) != kOk) {
    volume_->Free(made.firstCluster);
    return rc;
  }
  return Commit();
}

// Gives made its first cluster and writes "." and ".." into it. The caller adds the entry to the
// parent, and frees the cluster if that fails.
int FatDrive::StartDirectory(ShortEntry& made, uint32_t parent) {
  std::vector<uint32_t> added;
  int rc = volume_->Allocate(1, 0, added);
  if (rc != kOk) return rc;
  made.firstCluster = added[0];
  // The zero bytes after the two entries matter: a slot starting with 0x00 marks the end of the
  // directory.
  std::vector<uint8_t> cluster(volume_->bpb().clusterBytes, 0);
  ShortEntry self = made, up = made;
  self.name11 = ".          ";
  up.name11 = "..         ";
  up.firstCluster = parent;  // 0 for the root, FAT32 too
  WriteShort(self, cluster.data());
  WriteShort(up, cluster.data() + kEntryBytes);
  volume_->Write(volume_->ClusterOffset(added[0]), cluster.data(), cluster.size(), Area::kData);
  return kOk;
}

int FatDrive::RmDir(const std::string& path) {
  Place p;
  int rc = FindExisting(path, p, kPathNotFound);
  if (rc != kOk) return rc;
  if (p.root) return kAccessDenied;
  if (!(p.found->entry.attr & kDirectory)) return kPathNotFound;
  uint32_t first = p.found->entry.firstCluster;
  std::shared_ptr<Directory> inside;
  // An entry with cluster 0 yields the root here. That holds at least the first component of this
  // path, so the loop below refuses it.
  if ((rc = DirectoryAt(first, inside)) != kOk) return rc;
  for (const auto& [slot, l] : inside->entries()) {
    if (!IsDotEntry(l.entry)) return kAccessDenied;
  }
  if ((rc = CanWrite()) != kOk) return rc;
  p.dir->Remove(*volume_, *p.found);
  if ((rc = Commit(true)) != kOk) return rc;
  dirs_.erase(first);  // its clusters may hold anything from now on
  volume_->Free(first);
  return Commit();
}

bool FatDrive::Space(int64_t& total, int64_t& free) {
  if (Ready() != kOk) return false;
  const Bpb& b = volume_->bpb();
  // Widened before multiplying: 200,000 clusters of 32,768 bytes make 6,553,600,000, too much for
  // 32 bits.
  total = static_cast<int64_t>(b.clusterCount) * b.clusterBytes;
  free = static_cast<int64_t>(volume_->FreeClusters()) * b.clusterBytes;
  return true;
}

// Empty when there is no label or the root cannot be read; otherwise the 11 characters with their
// padding blanks.
std::string FatDrive::Label() {
  std::shared_ptr<Directory> root;
  if (Ready() != kOk || DirectoryAt(0, root) != kOk) return {};
  std::optional<ShortEntry> label = root->Label();
  return label ? Upper(label->name11) : std::string();
}

int FatDrive::SetLabel(std::string_view label11) {
  int rc = CanWrite();
  if (rc != kOk) return rc;
  std::shared_ptr<Directory> root;
  if ((rc = DirectoryAt(0, root)) != kOk) return rc;
  // The old label goes first, so that the root does not end up with two. An empty label11 stops at
  // the removal and adds no entry.
  root->RemoveLabel(*volume_);
  std::string text = label11.empty() ? std::string(kNoLabel) : std::string(label11);
  // The boot sector write below takes 11 bytes from text whatever the length of the label given.
  text.resize(11, ' ');
  if (!label11.empty() && (rc = root->Add(*volume_, NewEntry(text, kVolumeId), {})) != kOk) {
    return rc;
  }
  // The boot sector's copy, where the extended signature says it has one.
  uint8_t sector[kBootSectorBytes];
  Bpb parsed;
  if (volume_->Read(0, sector, sizeof sector) == kOk &&
      ParseBootSector(sector, UINT64_MAX, parsed) && !parsed.label11.empty()) {
    volume_->Write(LabelFieldOffset(parsed), text.data(), 11, Area::kDirectory);
  }
  return Commit();
}

bool FatDrive::Serial(uint32_t& serial) {
  if (Ready() != kOk || !volume_->bpb().hasSerial) return false;
  serial = volume_->bpb().serial;
  return true;
}

int FatDrive::SectorsPerTrack() {
  return Ready() == kOk ? DisketteSectorsPerTrack(volume_->bpb()) : 0;
}

// ---- Real names ----------------------------------------------------------------------

int FatDrive::LoadDirectory(const std::string& path, std::shared_ptr<Directory>& dir) {
  Place p;
  int rc = FindExisting(path, p, kPathNotFound);
  if (rc != kOk) return rc;
  if (p.root) {
    dir = std::move(p.dir);
    return kOk;
  }
  uint32_t c = p.found->entry.firstCluster;
  if (!(p.found->entry.attr & kDirectory) || c == 0 || !volume_->InRange(c)) return kPathNotFound;
  return DirectoryAt(c, dir);
}

// Picks a short name and long-name parts for realName and adds the entry under them. The entry is
// taken by value, so the caller's keeps its old name. Nothing is flushed here: callers still have
// to Commit.
int FatDrive::AddNamedEntry(Directory& dir, ShortEntry entry, const std::string& realName,
                            std::string& dosName) {
  NameSlots names;
  if (!NameSlotsFor(dir, realName, names)) return kAccessDenied;
  entry.name11 = names.name11;
  int rc = dir.Add(*volume_, entry, names.parts);
  if (rc != kOk) return rc;
  dosName = FcbToName(entry.name11);
  return kOk;
}

int FatDrive::FindReal(const std::string& dir, const std::string& realName, std::string& dosName) {
  std::shared_ptr<Directory> d;
  int rc = LoadDirectory(dir, d);
  if (rc != kOk) return rc;
  const Listed* l = FindByRealName(*d, realName);
  if (!l) return kFileNotFound;
  dosName = FcbToName(Upper(l->entry.name11));
  return kOk;
}

// The entry goes under its new name first and leaves its old slots after, so that a
// directory too full for the new name's parts loses nothing.
int FatDrive::RenameReal(const std::string& from, const std::string& dir,
                         const std::string& realName, std::string& dosName) {
  Place src;
  int rc = FindExisting(from, src, kFileNotFound);
  if (rc != kOk) return rc;
  if (src.root) return kAccessDenied;
  std::shared_ptr<Directory> target;
  if ((rc = LoadDirectory(dir, target)) != kOk) return rc;
  // This also refuses a realName that finds the very entry being renamed.
  if (FindByRealName(*target, realName)) return kFileExists;
  bool isDir = src.found->entry.attr & kDirectory;
  if (isDir && Below(dir, from)) return kAccessDenied;  // into itself
  if ((rc = CanWrite()) != kOk) return rc;
  if ((rc = AddNamedEntry(*target, src.found->entry, realName, dosName)) != kOk) return rc;
  src.dir->Remove(*volume_, *src.found);
  // Within the same directory the parent does not change, so ".." is left alone.
  if (isDir && src.dir != target) PointParentAt(src.found->entry.firstCluster, target->cluster());
  return Commit();
}

// Tells which DOS name realName has, or would be given if added to the directory as it stands now;
// nothing is written.
int FatDrive::PlannedName(const std::string& dir, const std::string& realName,
                          std::string& dosName) {
  std::shared_ptr<Directory> d;
  int rc = LoadDirectory(dir, d);
  if (rc != kOk) return rc;
  if (const Listed* l = FindByRealName(*d, realName)) {
    dosName = FcbToName(Upper(l->entry.name11));
    return kOk;
  }
  NameSlots names;
  if (!NameSlotsFor(*d, realName, names)) return kAccessDenied;
  dosName = FcbToName(names.name11);
  return kOk;
}

int FatDrive::MkDirReal(const std::string& dir, const std::string& realName, std::string& dosName) {
  std::shared_ptr<Directory> parent;
  int rc = LoadDirectory(dir, parent);
  if (rc != kOk) return rc;
  if (FindByRealName(*parent, realName)) return kAccessDenied;
  if ((rc = CanWrite()) != kOk) return rc;
  // The name stays empty until AddNamedEntry has chosen one; StartDirectory does not need it, as
  // "." and ".." carry their own.
  ShortEntry made = NewEntry("", kDirectory);
  if ((rc = StartDirectory(made, parent->cluster())) != kOk) return rc;
  if ((rc = AddNamedEntry(*parent, made, realName, dosName)) != kOk) {
    volume_->Free(made.firstCluster);
    return rc;
  }
  return Commit();
}

}  // namespace dos::fat
