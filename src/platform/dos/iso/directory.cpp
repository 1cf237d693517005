#include "platform/dos/iso/directory.h"

#include <algorithm>

#include "platform/dos/iso/records.h"
#include "platform/dos/medium_io.h"
#include "platform/dos/path.h"
#include "platform/dos/volume_bytes.h"

namespace dos::iso {
namespace {

// Directories holding more entries are taken as damage: the rest is left out.
constexpr size_t kMaxEntries = 1 << 20;
// A directory is read this many sectors at a time.
constexpr size_t kChunkSectors = 32;
// What a record with a Rock Ridge or Joliet name takes at least, roughly.
constexpr uint64_t kRoughRecordBytes = 64;

// The names mkisofs and xorriso give the directory Rock Ridge moves deep directories into
// (xorriso's -hide-rr-moved the last).
bool IsRelocationDir(const std::string& name) {
  return name == "rr_moved" || name == "RR_MOVED" || name == ".rr_moved";
}

// A file whose records so far each said that another follows.
struct Pending {
  IsoEntry entry;
  std::string id;
};

class Lister {
 public:
  Lister(const Tree& tree, bool root, std::vector<IsoEntry>& out)
      : tree_(tree), root_(root), out_(out) {}

  void Add(const Record& r, uint64_t recordAt) {
    if (pending_ && pending_->id == r.id && !(r.flags & kFlagDirectory)) {
      Continue(r);
      return;
    }
    Finish();  // a file whose last extent never came keeps what it has
    if (r.flags & kFlagAssociated) return;
    IsoEntry e;
    if (!Fill(r, recordAt, e)) return;
    if (!e.dir && (r.flags & kFlagMoreExtents)) {
      pending_ = Pending{std::move(e), std::string(r.id)};
    } else {
      out_.push_back(std::move(e));
    }
  }
  void Finish() {
    if (pending_) out_.push_back(std::move(pending_->entry));
    pending_.reset();
  }

 private:
  void Continue(const Record& r) {
    IsoEntry& e = pending_->entry;
    e.more.push_back({r.extent + r.attrBlocks, r.size});
    if (!e.zisofs) e.size += r.size;
    if (!(r.flags & kFlagMoreExtents)) Finish();
  }

  // The entry of a record; false for one the listing leaves out.
  bool Fill(const Record& r, uint64_t recordAt, IsoEntry& e) {
    RockFields rock;
    if (tree_.names == NameKind::kRockRidge) {
      rock = ReadFields(
          r.systemUse, r.systemUseBytes, tree_.suspSkip,
          [this](uint64_t at, uint8_t* out, size_t n) { return tree_.medium.Read(at, out, n); });
    }
    if (rock.relocated) return false;  // listed where its child link puts it
    e.dir = r.flags & kFlagDirectory;
    e.first = {r.extent + r.attrBlocks, r.size};
    e.size = r.size;
    e.stamp = r.stamp;
    e.recordAt = recordAt;
    if (rock.childLink && !MovedHere(*rock.childLink, e)) return false;
    if (tree_.names == NameKind::kJoliet) {
      e.name = JolietName(r.id);
      e.ownName = true;
    } else if (!rock.name.empty() && CanBeRealName(rock.name)) {
      e.name = std::move(rock.name);
      e.ownName = true;
    } else {
      e.name = PlainName(r.id);
    }
    if (!CanBeRealName(e.name)) return false;
    if (root_ && tree_.names == NameKind::kRockRidge && e.dir &&
        (IsRelocationDir(e.name) || IsRelocationDir(PlainName(r.id)))) {
      return false;
    }
    if (!e.dir && rock.zisofs) {
      e.zisofs = rock.zisofs;
      e.size = rock.zisofs->size;
    }
    return true;
  }

  // A directory moved away: its own record (".", the first of its data) tells its length.
  bool MovedHere(uint32_t block, IsoEntry& e) const {
    uint8_t sector[kCdSector];
    Record self;
    if (!tree_.medium.Read(uint64_t{block} * kCdSector, sector, sizeof sector) ||
        !ReadRecord(sector, sizeof sector, self) || !self.Self()) {
      return false;
    }
    e.dir = true;
    e.first = {block, self.size};
    e.size = self.size;
    return DirFits(e.first, tree_.medium.bytes);
  }

  const Tree& tree_;
  bool root_;
  std::vector<IsoEntry>& out_;
  std::optional<Pending> pending_;
};

}  // namespace

bool Medium::Read(uint64_t at, uint8_t* out, size_t count) const {
  return at <= bytes && count <= bytes - at && ReadFully(fd, at, out, count);
}

uint64_t IsoEntry::StoredBytes() const {
  uint64_t total = first.bytes;
  for (const Extent& x : more) total += x.bytes;
  return total;
}

std::vector<Extent> IsoEntry::Extents() const {
  std::vector<Extent> all{first};
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

bool DirFits(const Extent& dir, uint64_t mediumBytes) {
  return dir.bytes <= kMaxDirBytes && uint64_t{dir.block} * kCdSector + dir.bytes <= mediumBytes;
}

bool ReadDirectory(const Tree& tree, const Extent& dir, bool root, std::vector<IsoEntry>& out) {
  if (!DirFits(dir, tree.medium.bytes)) return false;
  // Room for the entries of short records (a long directory would move them all the more
  // often); only the room they take is touched.
  out.reserve(out.size() + std::min<uint64_t>(dir.bytes / kRoughRecordBytes, kMaxEntries));
  Lister lister(tree, root, out);
  std::vector<uint8_t> chunk(kChunkSectors * kCdSector);
  for (uint64_t off = 0; off < dir.bytes && out.size() < kMaxEntries; off += chunk.size()) {
    size_t got = static_cast<size_t>(std::min<uint64_t>(chunk.size(), dir.bytes - off));
    uint64_t at = uint64_t{dir.block} * kCdSector + off;
    if (!tree.medium.Read(at, chunk.data(), got)) return false;
    for (size_t start = 0; start < got && out.size() < kMaxEntries; start += kCdSector) {
      // A record never crosses into the next sector: what does not fit is padding or damage.
      size_t n = std::min(kCdSector, got - start);
      const uint8_t* sector = chunk.data() + start;
      for (size_t pos = 0; pos < n;) {
        Record r;
        if (!ReadRecord(sector + pos, n - pos, r)) break;
        if (!r.Self() && !r.Parent()) lister.Add(r, at + start + pos);
        pos += r.length;
      }
    }
  }
  lister.Finish();
  return true;
}

std::optional<Extent> RootExtent(const uint8_t* record, uint64_t mediumBytes) {
  Record r;
  if (!ReadRecord(record, kPvdRootBytes, r)) return std::nullopt;
  Extent root{r.extent + r.attrBlocks, r.size};
  if (!DirFits(root, mediumBytes)) return std::nullopt;
  return root;
}

}  // namespace dos::iso
