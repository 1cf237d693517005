/*
 * A pipe carries wake-ups from signal handlers to poll().
 */
#include "platform/core/wakeup.h"

#include <fcntl.h>
#include <unistd.h>

namespace core {
namespace {

int fds[2] = {-1, -1};

}  // namespace

int WakeFd() {
  // Non-blocking, so that Wake cannot hang in a signal handler and DrainWakes ends once the pipe
  // is empty.
  if (fds[0] < 0 && pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) fds[0] = fds[1] = -1;
  return fds[0];
}

void Wake() {
  if (fds[1] < 0) return;
  char b = 1;
  ssize_t ignored = write(fds[1], &b, 1);  // a full pipe holds wake-ups enough
  (void)ignored;
}

void DrainWakes() {
  if (fds[0] < 0) return;
  char buf[64];
  while (read(fds[0], buf, sizeof buf) > 0) {
  }
}

}  // namespace core
