#include "platform/dos/lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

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
    fd_ = open(host.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    writable_ = fd_ >= 0;
    if (fd_ < 0) fd_ = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return kOk;
  }
  if (!exclusive) ClearHolder();  // before the lock is shared: the id would be stale
  int operation = (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
  while (flock(fd_, operation) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? kLockViolation : DosError(errno, kAccessDenied);
  }
  return Held(exclusive);
}

int FileLock::TakeWithin(bool exclusive, int ms) {
  if (fd_ < 0) return kOk;
  // The timer's signal, with no restart, ends the blocked flock; it repeats, so that one
  // that came before flock began waiting cannot leave it waiting for good.
  struct sigaction tick {
  }, old{};
  tick.sa_handler = [](int) {};
  sigemptyset(&tick.sa_mask);
  sigaction(SIGALRM, &tick, &old);
  timeval step{ms / 1000, (ms % 1000) * 1000};
  itimerval timer{step, step}, stopped{}, previous{};
  setitimer(ITIMER_REAL, &timer, &previous);
  int rc = flock(fd_, exclusive ? LOCK_EX : LOCK_SH);
  int error = errno;
  setitimer(ITIMER_REAL, &stopped, nullptr);  // a signal already sent is taken by tick
  setitimer(ITIMER_REAL, &previous, nullptr);
  sigaction(SIGALRM, &old, nullptr);
  if (rc == 0) return Held(exclusive);
  return error == EINTR ? kLockViolation : DosError(error, kAccessDenied);
}

int FileLock::Held(bool exclusive) {
  if (exclusive && writable_) {
    std::string id = std::to_string(getpid()) + "\r\n";
    exclusive_ = ftruncate(fd_, 0) == 0 &&
                 pwrite(fd_, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size());
  }
  return kOk;
}

void FileLock::ClearHolder() {
  if (exclusive_) {
    [[maybe_unused]] int ignored = ftruncate(fd_, 0);  // else a dead holder's id stays
  }
  exclusive_ = false;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  ClearHolder();
  close(fd_);  // the lock goes with the last descriptor of its open file
  fd_ = -1;
}

int FileLock::Holder() const {
  char text[24] = {};
  if (fd_ < 0 || pread(fd_, text, sizeof text - 1, 0) <= 0) return 0;
  long id = std::strtol(text, nullptr, 10);
  if (id <= 0 || id > INT32_MAX) return 0;
  bool lives = kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
  return lives ? static_cast<int>(id) : 0;
}

}  // namespace dos
