#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/console/console.h"
#include "platform/core/breakflag.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/swap/cmdline.h"
#include "platform/swap/swap.h"

extern char** environ;

namespace swap {
namespace {

struct Launch {
  std::vector<std::string> argv;
  std::vector<std::string> env;
  std::string cwd;
  int dirFd = -1;  // write end of the pipe the shell names its last directory on
};

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// An argument with a drive letter names a DOS path: the host program gets the host's.
std::string HostArgument(const std::string& arg) {
  if (arg.size() < 2 || arg[1] != ':' || !dos::DriveValid(arg[0])) return arg;
  std::string host = dos::HostPath(arg);
  return host.empty() ? arg : host;
}

std::vector<std::string> Environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

[[noreturn]] void ExecChild(Launch& l, int reportFd) {
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD, SIGXFSZ}) {
    signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  std::vector<char*> argv = Pointers(l.argv), envp = Pointers(l.env);
  if (l.dirFd == kDirDescriptor) {
    fcntl(l.dirFd, F_SETFD, 0);  // dup2 onto itself would keep close-on-exec
  } else if (l.dirFd >= 0 && dup2(l.dirFd, kDirDescriptor) < 0) {
    _exit(127);
  }
  if (l.cwd.empty() || chdir(l.cwd.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
  int err = errno;
  ssize_t ignored = write(reportFd, &err, sizeof err);
  (void)ignored;
  _exit(127);
}

// Runs the child to its end: 0 and its exit code, or the host error that kept it from
// starting.
int Spawn(Launch& l, int& exitCode) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  struct sigaction ignore {
  }, oldQuit{}, oldInt{};
  ignore.sa_handler = SIG_IGN;
  // The terminal's interrupt and quit keys are the child's while it runs.
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigaction(SIGINT, &ignore, &oldInt);
  pid_t pid = fork();
  if (pid == 0) ExecChild(l, report[1]);
  close(report[1]);
  int err = pid < 0 ? errno : 0;
  if (pid > 0) {
    ssize_t n;
    while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    if (n != static_cast<ssize_t>(sizeof err)) err = 0;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : (128 + WTERMSIG(status)) & 0xFF;
  }
  close(report[0]);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  return err;
}

// What the shell wrote on the directory pipe: the read end is drained without waiting,
// since a program the command left running may hold the write end open.
std::string FinalDir(int readFd) {
  std::string host;
  char buf[512];
  ssize_t n;
  while (host.size() < 8192 && (n = read(readFd, buf, sizeof buf)) > 0) host.append(buf, n);
  host = host.substr(0, host.find('\n'));
  return host.empty() ? std::string() : dos::DosPathOf(host);
}

// Whether the host can run the first word of a command: a path, or a name along PATH.
bool HostHasProgram(std::string_view command) {
  size_t start = command.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  std::string word(command.substr(start, command.find(' ', start) - start));
  if (word.find('/') != std::string::npos) return access(word.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t from = 0; from <= dirs.size();) {
    size_t end = std::min(dirs.find(':', from), dirs.size());
    std::string candidate = dirs.substr(from, end - from) + "/" + word;
    struct stat st {};
    if (end > from && stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    from = end + 1;
  }
  return false;
}

// The same run for every kind of child: the terminal handed over, the child run to its
// end, what it left behind collected, the caller's turn on its screen, the terminal taken
// back.
ChildResult Run(Launch& l, const OnChildScreen& onChildScreen,
                const std::function<void(ChildResult&)>& collect = {}) {
  ChildResult result;
  bool breakBefore = core::BreakRequested();
  console::Suspend();
  if (int err = Spawn(l, result.exitCode)) result.error = dos::DosError(err, dos::kFileNotFound);
  // Ctrl+C in the child's terminal was the child's, not a break of this program.
  if (!breakBefore) core::ClearBreak();
  dos::NoteOutsideChanges();
  if (collect) collect(result);
  if (onChildScreen) onChildScreen(result);
  console::Resume();
  return result;
}

// The host file of a program, empty when it is not a regular file.
std::string ProgramHostPath(std::string_view programDosPath) {
  std::string program = dos::HostPath(programDosPath);
  struct stat st {};
  if (program.empty() || stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return program;
}

}  // namespace

bool ChildCanReach(std::string_view dosPath) {
  return !dos::HostPath(dosPath).empty();
}

std::string ProgramIdentity(std::string_view programDosPath) {
  std::string host = ProgramHostPath(programDosPath);
  char* real = host.empty() ? nullptr : realpath(host.c_str(), nullptr);
  if (real) host = real;
  std::free(real);
  std::string name = host.substr(host.rfind('/') + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

ChildResult RunProgram(std::string_view programDosPath, const std::vector<ChildArgument>& args,
                       std::string_view workDir) {
  ChildResult result;
  Launch l;
  l.argv.push_back(ProgramHostPath(programDosPath));
  if (l.argv[0].empty()) {
    result.error = dos::kFileNotFound;
    return result;
  }
  l.cwd = dos::HostPath(workDir);
  bool reached = !l.cwd.empty();
  for (const ChildArgument& arg : args) {
    l.argv.push_back(arg.dosPath ? dos::HostPath(arg.text) : arg.text);
    reached = reached && !(arg.dosPath && l.argv.back().empty());
  }
  if (!reached) {
    result.error = dos::kPathNotFound;
    return result;
  }
  l.env = Environment();
  return Run(l, {});
}

ChildResult RunCommandOnFile(std::string_view command, std::string_view fileDosPath,
                             const OnChildScreen& onChildScreen) {
  std::string text(command);
  bool upper = true;
  for (char c : text) upper = upper && !std::islower(static_cast<unsigned char>(c));
  if (upper && !HostHasProgram(text)) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (HostHasProgram(lower)) text = lower;
  }
  std::string file = fileDosPath.empty() ? std::string() : dos::HostPath(fileDosPath);
  Launch l;
  l.cwd = dos::HostPath(dos::CurrentDir());
  if (text.find("$1") == std::string::npos) text += " \"$1\"";
  l.argv = {"/bin/sh", "-c", text, "zavi", file};
  l.env = Environment();
  return Run(l, onChildScreen);
}

ChildResult RunChild(std::string_view programDosPath, std::string_view commandLine,
                     const OnChildScreen& onChildScreen) {
  ChildResult result;
  std::string program = ProgramHostPath(programDosPath);
  if (program.empty()) {
    result.error = dos::kFileNotFound;
    return result;
  }
  Launch l;
  l.cwd = dos::HostPath(dos::CurrentDir());
  std::string text;
  int dirPipe[2] = {-1, -1};
  if (!SameFile(program, dos::InterpreterHostPath())) {
    l.argv.push_back(program);
    for (const auto& arg : SplitCommandLine(commandLine)) l.argv.push_back(HostArgument(arg));
  } else if (!InterpreterCommand(commandLine, text)) {
    l.argv = {program};
  } else if (IsPosixShell(program) && pipe2(dirPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    l.argv = PosixShellCommand(program, text);
    l.dirFd = dirPipe[1];
  } else {
    l.argv = {program, "-c", text};
  }
  l.env = Environment();
  return Run(l, onChildScreen, [&dirPipe](ChildResult& ran) {
    if (dirPipe[0] < 0) return;
    close(dirPipe[1]);
    if (ran.error == 0) ran.finalDir = FinalDir(dirPipe[0]);
    close(dirPipe[0]);
  });
}

}  // namespace swap
