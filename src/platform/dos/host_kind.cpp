// What the host knows of entries that DOS names cannot tell: links, special files, and
// one entry reached by two paths.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/dos/dircache.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/machine.h"

namespace dos {
namespace {

struct HostEntry {
  std::string dir, name;
};

// Cuts at the last slash: "/a/b" gives "/a" and "b". An entry of the root, "/b", needs the special
// case, or its directory would come out empty.
HostEntry Split(const std::string& host) {
  size_t slash = host.rfind('/');
  return {slash == 0 ? "/" : host.substr(0, slash), host.substr(slash + 1)};
}

}  // namespace

bool IsLinkOrSpecial(std::string_view path) {
  std::string host = HostPath(path);
  struct stat st {};
  // lstat looks at the link itself, so a link to a plain file counts, and so does a dangling one.
  // A missing entry gives false.
  if (host.empty() || lstat(host.c_str(), &st) != 0) return false;
  return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool IsLink(std::string_view path) {
  std::string host = HostPath(path);
  struct stat st {};
  return !host.empty() && lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int CopyLink(std::string_view from, std::string_view toDir) {
  std::string source = HostPath(from), into = HostPath(toDir);
  if (source.empty()) return kFileNotFound;
  if (into.empty()) return kAccessDenied;
  char text[PATH_MAX];
  ssize_t length = readlink(source.c_str(), text, sizeof text);
  // readlink cuts a long text without an error, so a completely filled buffer may be incomplete
  // and is refused. A source that is no link fails here too.
  if (length < 0 || static_cast<size_t>(length) >= sizeof text) return kFileNotFound;
  HostEntry made{into, Split(source).name};
  std::string target = into.back() == '/' ? into + made.name : into + "/" + made.name;
  // The text is copied as it stands, so a relative link now resolves from toDir. symlink never
  // overwrites: a name already taken there is an error.
  if (symlink(std::string(text, static_cast<size_t>(length)).c_str(), target.c_str()) != 0) {
    return DosError(errno, kAccessDenied);
  }
  NoteAdded(made.dir, made.name);
  return kOk;
}

int EraseLink(std::string_view path) {
  // Keeps unlink from deleting an ordinary file; what the link points to stays.
  if (!IsLink(path)) return kFileNotFound;
  std::string host = HostPath(path);
  if (unlink(host.c_str()) != 0) return DosError(errno, kAccessDenied);
  HostEntry gone = Split(host);
  NoteRemoved(gone.dir, gone.name);
  return kOk;
}

bool IdentityOf(std::string_view path, EntryId& id) {
  Located where;
  return Locate(path, where) == kOk && where.drive->IdentityOf(where.path, id) == kOk;
}

bool SameEntry(std::string_view a, std::string_view b) {
  std::string ca = Canonical(a);
  if (ca.empty()) return false;
  // Equal canonical paths settle it without either entry having to exist. Otherwise both must be
  // found and have the same identity.
  if (ca == Canonical(b)) return true;
  EntryId ia, ib;
  return IdentityOf(a, ia) && IdentityOf(b, ib) && ia == ib;
}

}  // namespace dos
