/*
 * Carries out DriveFile's calls on one POSIX descriptor and turns errno into DOS error codes. The
 * kernel keeps the file position, so Seek decides where the next Read, Write or Truncate acts. A
 * transfer that fails still leaves in done the bytes moved before it.
 */
#include "platform/dos/host_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/breakflag.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"

namespace dos {

HostFile::~HostFile() {
  if (fd_ >= 0) close(fd_);
}

int HostFile::Read(void* buffer, size_t bytes, size_t& done) {
  done = 0;
  while (done < bytes) {
    ssize_t n = read(fd_, static_cast<char*>(buffer) + done, bytes - done);
    // A signal retries the read, unless it was Ctrl-Break: that ends a read that waits.
    if (n < 0 && errno == EINTR && !core::BreakRequested()) continue;
    if (n < 0 && errno == EINTR) return kReadFailed;
    if (n < 0) return DosError(errno, kFileNotFound);
    // Zero is the end of the file: the result is kOk with done below bytes. A merely short read
    // goes round again.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return kOk;
}

int HostFile::Write(const void* buffer, size_t bytes, size_t& done) {
  done = 0;
  while (done < bytes) {
    ssize_t n = write(fd_, static_cast<const char*>(buffer) + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? DosError(errno, kFileNotFound) : kDiskFull;
    done += static_cast<size_t>(n);
  }
  return kOk;
}

int HostFile::Seek(int64_t offset) {
  return lseek(fd_, offset, SEEK_SET) < 0 ? DosError(errno, kFileNotFound) : kOk;
}

int64_t HostFile::Tell() {
  return lseek(fd_, 0, SEEK_CUR);
}

int HostFile::Size(int64_t& bytes) {
  struct stat st {};
  if (fstat(fd_, &st) != 0) return DosError(errno, kFileNotFound);
  bytes = st.st_size;
  return kOk;
}

int HostFile::Truncate() {
  // A position past the end lengthens the file with zeros.
  off_t at = lseek(fd_, 0, SEEK_CUR);
  if (at < 0 || ftruncate(fd_, at) != 0) return DosError(errno, kFileNotFound);
  return kOk;
}

int HostFile::Sync() {
  return fsync(fd_) == 0 ? kOk : DosError(errno, kFileNotFound);
}

int HostFile::Close() {
  // Cleared before closing, so that neither the destructor nor a second Close closes a number the
  // system has since given to another file.
  int fd = fd_;
  fd_ = -1;
  return fd >= 0 && close(fd) != 0 && errno != EINTR ? DosError(errno, kFileNotFound) : kOk;
}

}  // namespace dos
