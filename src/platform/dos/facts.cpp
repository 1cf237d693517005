// File facts and the directory changes, each located on its drive first.
#include "platform/core/step.h"
#include "platform/dos/dircache.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_text.h"
#include "platform/dos/machine.h"
#include "platform/dos/path.h"

namespace dos {
namespace {

// The action runs only when the path was located, and gets the drive and the path on it; otherwise
// the code from Locate is returned and the action is never called.
template <class Action>
int OnDrive(std::string_view path, Action action) {
  Located where;
  int rc = Locate(path, where);
  return rc != kOk ? rc : action(*where.drive, where.path);
}

// Two paths on one drive: kNotSameDevice otherwise.
template <class Action>
int OnOneDrive(std::string_view a, std::string_view b, Action action) {
  Located first, second;
  int rc = Locate(a, first);
  // The second path is looked up only if the first was found, so an error in the first is the one
  // reported.
  if (rc == kOk) rc = Locate(b, second);
  if (rc != kOk) return rc;
  // Letters are compared, not host directories. With C: on "/" and D: on "/srv", a move from D: to
  // C:\SRV is refused even though both lie in one host tree.
  if (first.letter != second.letter) return kNotSameDevice;
  return action(*first.drive, first.path, second.path);
}

// A rename done is a step between the writes of a change (see core::Step).
int Renamed(int rc) {
  // A failed rename changes no step count: the step is announced on success alone, and the code
  // passes through unchanged.
  if (rc == kOk) core::Step("renamed");
  return rc;
}

int Facts(std::string_view path, EntryFacts& facts) {
  return OnDrive(path, [&](Drive& d, const std::string& p) { return d.Stat(p, facts); });
}

}  // namespace

// On failure attr keeps what the caller put there, so the return code must be checked first.
// GetStamp and GetSize treat their results the same way.
int GetAttr(std::string_view path, uint8_t& attr) {
  EntryFacts f;
  int rc = Facts(path, f);
  if (rc == kOk) attr = f.attr;
  return rc;
}

int GetStamp(std::string_view path, uint32_t& stamp) {
  EntryFacts f;
  int rc = Facts(path, f);
  if (rc == kOk) stamp = f.stamp;
  return rc;
}

int GetSize(std::string_view path, uint32_t& size) {
  EntryFacts f;
  int rc = Facts(path, f);
  if (rc == kOk) size = Saturated32(f.size);
  return rc;
}

// Any error counts as no file, not just a missing name, and so does a directory. FileExists and
// DirExists can therefore both be false for one path, for instance when its drive cannot be
// located.
bool FileExists(std::string_view path) {
  EntryFacts f;
  return Facts(path, f) == kOk && !(f.attr & kDirectory);
}

bool DirExists(std::string_view path) {
  EntryFacts f;
  return Facts(path, f) == kOk && (f.attr & kDirectory);
}

// The code from OnDrive is dropped: a path that cannot be located gives an empty name, which
// RealName takes as its cue to fall back.
std::string LongName(std::string_view path) {
  std::string name;
  OnDrive(path, [&](Drive& d, const std::string& p) {
    name = d.LongNameOf(p);
    return kOk;
  });
  return name;
}

int SetAttr(std::string_view path, uint8_t attr) {
  return OnDrive(path, [&](Drive& d, const std::string& p) { return d.SetAttr(p, attr); });
}

int SetStamp(std::string_view path, uint32_t stamp) {
  return OnDrive(path, [&](Drive& d, const std::string& p) { return d.SetStamp(p, stamp); });
}

int Erase(std::string_view path) {
  return OnDrive(path, [](Drive& d, const std::string& p) { return d.Erase(p); });
}

int MkDir(std::string_view path) {
  return OnDrive(path, [](Drive& d, const std::string& p) { return d.MkDir(p); });
}

int RmDir(std::string_view path) {
  Located where;
  int rc = Locate(path, where);
  if (rc != kOk) return rc;
  // The check needs the drive letter, which OnDrive does not hand to its action, so the path is
  // located here directly. It comes before the drive is asked, so a current directory is refused
  // without touching the medium.
  if (IsCurrentDir(where.letter, where.path)) return kRemoveCurrentDir;
  return where.drive->RmDir(where.path);
}

int Rename(std::string_view from, std::string_view to) {
  return Renamed(OnOneDrive(from, to, [](Drive& d, const std::string& a, const std::string& b) {
    return d.Rename(a, b);
  }));
}

int Replace(std::string_view source, std::string_view target) {
  return Renamed(OnOneDrive(
      source, target,
      [](Drive& d, const std::string& a, const std::string& b) { return d.Replace(a, b); }));
}

// Without a long name, the last part of the canonical path is used, converted to host text. This
// also gives a name for a path that does not exist.
std::string RealName(std::string_view path) {
  std::string name = LongName(path);
  if (!name.empty()) return name;
  std::string dir;
  SplitLast(Canonical(path), dir, name);
  return HostText(name);
}

// Follows the same rule as the path form, but takes both names from the search record and so needs
// no lookup on the drive.
std::string RealName(const SearchRec& found) {
  return found.longName.empty() ? HostText(found.name) : found.longName;
}

// Errors are folded into an empty result, so a caller cannot tell a missing name from a drive that
// failed.
std::string NameOfReal(std::string_view dir, std::string_view realName) {
  std::string dosName;
  int rc = OnDrive(dir, [&](Drive& d, const std::string& p) {
    return d.FindReal(p, std::string(realName), dosName);
  });
  return rc == kOk ? dosName : std::string();
}

std::string PlannedNameOfReal(std::string_view dir, std::string_view realName) {
  std::string dosName;
  int rc = OnDrive(dir, [&](Drive& d, const std::string& p) {
    return d.PlannedName(p, std::string(realName), dosName);
  });
  return rc == kOk ? dosName : std::string();
}

// The batch lasts as long as the object, so it is ended on every way out of the scope, early
// returns included.
ChangeBatch::ChangeBatch() {
  BeginChangeBatch();
}

ChangeBatch::~ChangeBatch() {
  EndChangeBatch();
}

int RenameToReal(std::string_view from, std::string_view toDir, std::string_view realName,
                 std::string& dosName) {
  // The name is checked before either path is located, so an unusable one gives kPathNotFound even
  // if the paths are on different drives.
  if (!CanBeRealName(realName)) return kPathNotFound;
  return Renamed(OnOneDrive(from, toDir, [&](Drive& d, const std::string& a, const std::string& b) {
    return d.RenameReal(a, b, std::string(realName), dosName);
  }));
}

int MkDirReal(std::string_view dir, std::string_view realName, std::string& dosName) {
  // Checked first, as in RenameToReal, so the drive is never asked to make a name it cannot hold.
  if (!CanBeRealName(realName)) return kPathNotFound;
  return OnDrive(dir, [&](Drive& d, const std::string& p) {
    return d.MkDirReal(p, std::string(realName), dosName);
  });
}

}  // namespace dos
