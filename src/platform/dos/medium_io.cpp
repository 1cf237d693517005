#include "platform/dos/medium_io.h"

#include <unistd.h>

#include <cerrno>

namespace dos {
namespace {

// step moves up to n bytes at offset + done into or out of the buffer at done.
template <typename Step>
bool Whole(uint64_t offset, size_t bytes, Step step) {
  for (size_t done = 0; done < bytes;) {
    ssize_t n = step(done, static_cast<off_t>(offset + done), bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ReadFully(int fd, uint64_t offset, void* buffer, size_t bytes) {
  auto* p = static_cast<uint8_t*>(buffer);
  return Whole(offset, bytes,
               [&](size_t done, off_t at, size_t n) { return pread(fd, p + done, n, at); });
}

bool WriteFully(int fd, uint64_t offset, const void* buffer, size_t bytes) {
  auto* p = static_cast<const uint8_t*>(buffer);
  return Whole(offset, bytes,
               [&](size_t done, off_t at, size_t n) { return pwrite(fd, p + done, n, at); });
}

}  // namespace dos
