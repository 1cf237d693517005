// A child process killed at a chosen moment, for the tests of what a kill leaves behind.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace testing_support {

struct ChildOutcome {
  bool finished = false;  // it ended by itself (the kill came after it, or none was sent)
  int status = 0;         // as waitpid gives it
};

// Runs work in a child of its own (work ends it with _exit), killed with SIGKILL after delay;
// a delay of 0 lets it end.
template <class Work>
ChildOutcome KilledAfter(std::chrono::microseconds delay, Work work) {
  pid_t child = fork();
  if (child == 0) work();
  ChildOutcome run;
  if (child < 0) return run;
  if (delay.count() > 0) {
    usleep(static_cast<useconds_t>(delay.count()));
    kill(child, SIGKILL);
  }
  waitpid(child, &run.status, 0);
  run.finished = WIFEXITED(run.status);
  return run;
}

}  // namespace testing_support
