// Find first / find next. The drive gives the entries whose names match; the "." and ".."
// entries, the volume label and the attribute mask are DOS's own rules, applied here.
#include <memory>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/machine.h"
#include "platform/dos/path.h"

namespace dos {

// The position of one search, held by its SearchRec between FindFirst and FindNext. Take hands out
// leading up to nextLeading, then draws on entries, which is null for a label-only search and once
// the drive has no more.
struct SearchState {
  std::vector<SearchRec> leading;  // label, ".", "..": handed out first
  size_t nextLeading = 0;
  std::unique_ptr<DirSearch> entries;
  uint8_t attr = 0;
};

namespace {

// Hidden, system and directory entries only when the mask asks for them.
bool MaskAdmits(uint8_t mask, uint8_t attr) {
  // Keeps the special bits the mask lacks: a hidden system file under a mask of kHidden alone
  // still has kSystem left and is refused. Other attribute bits exclude nothing.
  return (attr & (kHidden | kSystem | kDirectory) & ~mask) == 0;
}

void AddLeading(SearchState& s, const std::string& name, const EntryFacts& f) {
  SearchRec rec;
  rec.name = name;
  rec.attr = f.attr;
  rec.size = Saturated32(f.size);
  rec.fullSize = f.size;
  rec.stamp = f.stamp;
  s.leading.push_back(std::move(rec));
}

void AddDotEntries(SearchState& s, Drive& drive, const std::string& dir,
                   const std::string& pattern11) {
  EntryFacts self, parent;
  std::string parentDir, unused;
  SplitLast(dir, parentDir, unused);
  // "." takes its facts from dir and ".." from its parent ("\A" for "\A\B"). If either cannot be
  // read, neither entry is listed.
  if (drive.Stat(dir, self) != kOk || drive.Stat(parentDir, parent) != kOk) return;
  if (FcbMatch(pattern11, ToFcb("."))) AddLeading(s, ".", self);
  if (FcbMatch(pattern11, ToFcb(".."))) AddLeading(s, "..", parent);
}

void AddLabel(SearchState& s, Drive& drive, const std::string& pattern11) {
  std::string label = drive.Label();
  // The label is matched in its padded 11-character form, so FcbToName is applied only afterwards.
  if (label.empty() || !FcbMatch(pattern11, label)) return;
  EntryFacts root;
  drive.Stat("\\", root);
  root.attr = kVolumeId;
  AddLeading(s, FcbToName(label), root);
}

int Take(SearchRec& rec) {
  SearchState& s = *rec.state;
  if (s.nextLeading < s.leading.size()) {
    // The assignment below overwrites rec.state with the empty one of the stored record. Without
    // this second owner the state, and s with it, could be destroyed in the middle of the copy.
    std::shared_ptr<SearchState> keep = rec.state;
    rec = s.leading[s.nextLeading++];
    rec.state = std::move(keep);
    return kOk;
  }
  if (!s.entries) return kNoMoreFiles;
  std::string name;
  EntryFacts f;
  while (s.entries->Next(name, f)) {
    // Only the drive's entries are masked here; FindFirst decided on the leading ones when it
    // added them.
    if (!MaskAdmits(s.attr, f.attr)) continue;
    rec.name = name;
    rec.attr = f.attr;
    rec.size = Saturated32(f.size);
    rec.fullSize = f.size;
    rec.stamp = f.stamp;
    rec.longName = std::move(f.longName);
    return kOk;
  }
  s.entries.reset();
  return kNoMoreFiles;
}

}  // namespace

int FindFirst(std::string_view pattern, uint8_t attr, SearchRec& rec) {
  rec = SearchRec{};
  Located where;
  if (Locate(pattern, where) != kOk) return kPathNotFound;
  std::string dir, name;
  SplitLast(where.path, dir, name);
  // A path that ends at a root, such as "C:\", has no name to match.
  if (name.empty()) return kNoMoreFiles;
  std::string pattern11 = ToFcb(name);
  auto state = std::make_shared<SearchState>();
  state->attr = attr;
  bool root = dir == "\\";
  if ((attr & kVolumeId) && root) AddLabel(*state, *where.drive, pattern11);
  // The volume bit alone asks for the label and nothing else.
  if (attr != kVolumeId) {
    int rc = where.drive->Search(dir, pattern11, state->entries);
    if (rc != kOk) return rc;
    // The root has no dot entries. They are directories, so they too need kDirectory in the mask.
    if (!root && (attr & kDirectory)) AddDotEntries(*state, *where.drive, dir, pattern11);
  }
  rec.state = std::move(state);
  int rc = Take(rec);
  if (rc != kOk) {
    rec.state.reset();
    // A missing "A.TXT" is kFileNotFound, while "*.TXT" without a match is kNoMoreFiles.
    return HasWildcard(name) ? kNoMoreFiles : kFileNotFound;
  }
  return kOk;
}

int FindNext(SearchRec& rec) {
  if (!rec.state) return kNoMoreFiles;
  int rc = Take(rec);
  // Dropping the state ends the search: further calls stop at the check above and give
  // kNoMoreFiles again.
  if (rc != kOk) rec.state.reset();
  return rc;
}

}  // namespace dos
