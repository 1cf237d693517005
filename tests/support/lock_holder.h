// Another program that holds a lock alone until it is killed (or the holder goes): a
// child process that takes it, tells the test, and waits.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/dos/lock.h"

namespace testing_support {

class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      dos::FileLock held;
      char byte = held.Take(path, true, false) == 0 ? 'r' : 'x';
      [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
      for (;;) pause();  // until killed
    }
    char byte = 0;
    bool holds = read(ready[0], &byte, 1) == 1 && byte == 'r';
    close(ready[0]);
    close(ready[1]);
    if (!holds) {
      Kill();
      throw std::runtime_error("the holder did not get " + path);
    }
  }
  ~LockHolder() { Kill(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  pid_t Pid() const { return pid_; }
  // Ends it (as a kill ends a program) and waits until it is gone.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

}  // namespace testing_support
