#include "platform/dos/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/machine.h"

namespace dos {
namespace {

// The host file of path, created through its drive when missing (two programs creating it
// at once both end up with the one file).
std::string LockHostFile(std::string_view path) {
  Located where;
  if (Locate(path, where) != kOk) return {};
  std::unique_ptr<DriveFile> file;
  if (where.drive->Open(where.path, OpenMode::kCreateNew, file) == kOk) file->Close();
  return where.drive->HostPathOf(where.path);
}

}  // namespace

FileLock::~FileLock() {
  Release();
}

int FileLock::Take(std::string_view path, bool exclusive, bool wait) {
  if (fd_ < 0) {
    std::string host = LockHostFile(path);
    if (host.empty()) return kOk;
    fd_ = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return kOk;
  }
  int operation = (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
  while (flock(fd_, operation) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? kLockViolation : DosError(errno, kAccessDenied);
  }
  return kOk;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // the lock goes with the last descriptor of its open file
  fd_ = -1;
}

}  // namespace dos
