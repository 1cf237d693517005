/*
 * Gathers printed bytes in memory and delivers each job whole when it ends, either through a pipe
 * to a spooler process or onto the end of a file. OpenPrinter settles the route once, from what
 * PATH offers at that moment. Print only appends, so delivery and its failures belong to EndJob,
 * which blocks until the spooler has exited.
 */
#include "platform/printer/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace printer {
namespace {

constexpr int kWriteFault = 29;

// The first executable file of that name in a directory of PATH.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? "" : dirs.substr(colon + 1);
    // An empty PATH entry stands for the current directory.
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    struct stat st {};
    // Directories can pass the X_OK test too, so the regular-file check is needed.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A pipe may accept only part of the bytes; the loop sends the remainder.
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The job on the spooler's standard input; its own output would land on the screen, so
// it goes nowhere. A spooler that quits early must not end the program by SIGPIPE.
bool Spool(const std::vector<std::string>& argv, std::string_view job) {
  int pipeFds[2];
  // Close-on-exec keeps the write end out of the spooler, which would otherwise never see the end
  // of its input.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's read end closed, a spooler that quits makes the write fail instead of
  // blocking on a full pipe.
  close(pipeFds[0]);
  if (rc != 0) {
    close(pipeFds[1]);
    return false;
  }
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  // Set after the spawn because an ignored signal stays ignored across exec. The setting is
  // process-wide, so the old action is put back below.
  sigaction(SIGPIPE, &ignore, &old);
  bool written = WriteAll(pipeFds[1], job);
  // Must come before the wait: the spooler reads until this end closes, and both sides would wait
  // forever.
  close(pipeFds[1]);
  sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Append(const std::string& file, std::string_view job) {
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool written = WriteAll(fd, job);
  // close runs first, so the descriptor is released even after a failed write, and an error it
  // reports counts as failure.
  return close(fd) == 0 && written;
}

}  // namespace

Printer OpenPrinter(std::string fallbackFile) {
  Printer p;
  p.file = std::move(fallbackFile);
  if (std::string lp = FindOnPath("lp"); !lp.empty()) {
    p.spooler = {lp, "-s"};
  } else if (std::string lpr = FindOnPath("lpr"); !lpr.empty()) {
    p.spooler = {lpr};
  }
  return p;
}

void Print(Printer& printer, std::string_view bytes) {
  printer.job.append(bytes);
}

int EndJob(Printer& printer) {
  std::string job;
  // Emptied before delivery, so a failed job is dropped and does not lead the next one.
  job.swap(printer.job);
  if (job.empty()) return 0;
  bool done = printer.spooler.empty() ? Append(printer.file, job) : Spool(printer.spooler, job);
  return done ? 0 : kWriteFault;
}

}  // namespace printer
