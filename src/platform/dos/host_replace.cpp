#include "platform/dos/host_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/dos/dircache.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"

namespace dos {
namespace {

std::string DirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link names; the path itself for anything else or a dangling link.
std::string Resolved(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? std::string(real) : path;
}

// The rename itself must reach the disk too, or a power loss could bring the old file
// back after its replacement was reported done.
void SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

void CopyAttributes(const std::string& from, int fd) {
  ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(static_cast<size_t>(size));
  size = listxattr(from.c_str(), names.data(), names.size());
  for (ssize_t pos = 0; pos < size;) {
    const char* name = names.data() + pos;
    pos += static_cast<ssize_t>(std::string_view(name).size()) + 1;
    ssize_t bytes = getxattr(from.c_str(), name, nullptr, 0);
    if (bytes < 0) continue;
    std::vector<char> value(static_cast<size_t>(bytes));
    bytes = getxattr(from.c_str(), name, value.data(), value.size());
    if (bytes >= 0) fsetxattr(fd, name, value.data(), static_cast<size_t>(bytes), 0);
  }
}

// The old file's owner, group, mode and attributes onto the new one. Owner before mode:
// a change of owner clears the set-id bits.
void CarryOver(const std::string& old, int fd) {
  struct stat st {};
  if (stat(old.c_str(), &st) != 0) return;
  if (fchown(fd, st.st_uid, st.st_gid) != 0) {
    [[maybe_unused]] int ignored = fchown(fd, static_cast<uid_t>(-1), st.st_gid);
  }
  fchmod(fd, st.st_mode & 07777);
  CopyAttributes(old, fd);
}

int CarryOverFile(const std::string& path, const std::string& old) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return DosError(errno, kFileNotFound);
  CarryOver(old, fd);
  close(fd);
  return kOk;
}

// A copy of source with a new name beside target, opened exclusively.
int CopyBeside(const std::string& source, const std::string& target, std::string& copy) {
  int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return DosError(errno, kFileNotFound);
  std::random_device random;
  int out = -1;
  for (int attempt = 0; out < 0 && attempt < 100; ++attempt) {
    copy = target + "." + std::to_string(random()) + ".tmp";
    out = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0 && errno != EEXIST) break;
  }
  int rc = out < 0 ? DosError(errno, kAccessDenied) : kOk;
  char buffer[65536];
  for (ssize_t n; rc == kOk && (n = read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || write(out, buffer, static_cast<size_t>(n)) != n)
      rc = DosError(errno ? errno : ENOSPC, kAccessDenied);
  }
  if (rc == kOk && fsync(out) != 0) rc = DosError(errno, kAccessDenied);
  close(in);
  if (out >= 0) close(out);
  if (rc != kOk && out >= 0) unlink(copy.c_str());
  return rc;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return DosError(n < 0 ? errno : ENOSPC, kAccessDenied);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return kOk;
}

// A new file beside target holding bytes, on the disk: its name in temp.
int WriteBeside(const std::string& target, std::string_view bytes, std::string& temp) {
  const std::string dir = DirOf(target);
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = dir + "/" + UniqueName();
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return DosError(errno, kPathNotFound);
  int rc = WriteAll(fd, bytes);
  if (rc == kOk && fsync(fd) != 0) rc = DosError(errno, kAccessDenied);
  if (close(fd) != 0 && rc == kOk) rc = DosError(errno, kAccessDenied);
  if (rc != kOk) unlink(temp.c_str());
  return rc;
}

}  // namespace

// Mixes the process id in at every call: a forked copy shares the generator's state.
std::string UniqueName() {
  static std::mt19937_64 random{std::random_device{}()};
  uint64_t bits = random() ^ (static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15ull);
  char name[16];
  std::snprintf(name, sizeof name, "%08X.$$$", static_cast<unsigned>(bits >> 32));
  return name;
}

int WriteArgumentFile(std::string_view argument, std::string_view bytes) {
  const bool dosPath = argument.size() >= 2 && argument[1] == ':';
  const std::string target = dosPath ? HostPath(argument) : std::string(argument);
  if (target.empty()) return kPathNotFound;
  std::string temp;
  int rc = WriteBeside(target, bytes, temp);
  if (rc != kOk) return rc;
  // A stop before the rename leaves no stray file.
  const int hook = core::AddExitHook([temp] { unlink(temp.c_str()); });
  rc = ReplaceHostFile(temp, target);
  core::RemoveExitHook(hook);
  if (rc != kOk) unlink(temp.c_str());
  return rc;
}

int ReplaceHostFile(const std::string& source, const std::string& target) {
  std::string real = Resolved(target);
  int rc = CarryOverFile(source, real);
  if (rc != kOk) return rc;
  if (rename(source.c_str(), real.c_str()) == 0) {
    SyncDirectory(DirOf(real));
    return kOk;
  }
  if (errno != EXDEV) return DosError(errno, kFileNotFound);
  std::string copy;
  if ((rc = CopyBeside(source, real, copy)) != kOk) return rc;
  CarryOverFile(copy, real);
  if (rename(copy.c_str(), real.c_str()) != 0) {
    rc = DosError(errno, kFileNotFound);
    unlink(copy.c_str());
    return rc;
  }
  unlink(source.c_str());
  SyncDirectory(DirOf(real));
  return kOk;
}

int GuardHostFile(int fd) {
  int held = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (held < 0) return -1;
  struct stat st {};
  // Locked before the check: a cleaner that removes the file after it is past the lock; one
  // that removed it before left it without a name.
  if (flock(held, LOCK_EX | LOCK_NB) == 0 && fstat(held, &st) == 0 && st.st_nlink > 0) return held;
  close(held);
  return -1;
}

void RemoveUnguardedHostFiles(const std::string& hostDir, bool (*matches)(std::string_view name)) {
  DIR* dir = opendir(hostDir.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (!matches(name)) continue;
    std::string path = hostDir + "/" + name;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    // Its writer is alive while it holds the lock; the name is taken until it goes (new
    // replacements are created exclusively), so the file removed is the one locked.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        unlink(path.c_str()) == 0) {
      NoteRemoved(hostDir, name);
    }
    close(fd);
  }
  closedir(dir);
}

}  // namespace dos
