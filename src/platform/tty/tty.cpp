#include "platform/tty/tty.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/core/runtime.h"
#include "platform/core/wakeup.h"

namespace tty {
namespace {

// Shared with the signal handlers, hence plain data written before `taken` is set.
int inFd = -1, outFd = -1;
termios original{};
char leave[512];
size_t leaveLength = 0;
volatile std::sig_atomic_t taken = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;

void WriteRaw(const char* p, size_t n) {  // async-signal-safe
  while (n > 0) {
    ssize_t w = write(outFd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void GiveBack() {  // async-signal-safe
  if (!taken) return;
  taken = 0;
  WriteRaw(leave, leaveLength);
  tcsetattr(inFd, TCSANOW, &original);
}

// The handler is reset on entry (SA_RESETHAND) and not blocked (SA_NODEFER), so raising
// the signal again ends the process the way the signal meant to.
void OnFatalSignal(int sig) {
  int saved = errno;
  GiveBack();
  raise(sig);
  errno = saved;
}

void Handle(int sig, void (*handler)(int), int flags) {  // async-signal-safe
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

// A stop (the suspend key, SIGTSTP from outside) gives the terminal back and stops the
// process as SIGTSTP meant to. Continued, the program takes the terminal again; so it does
// when the stop was discarded (a process group without a shell to continue it). A call
// the stop interrupted goes on (SA_RESTART).
constexpr int kStopFlags = SA_RESETHAND | SA_NODEFER | SA_RESTART;
void OnStop(int) {
  int saved = errno;
  GiveBack();
  raise(SIGTSTP);  // the handler was reset on entry: this stops
  Handle(SIGTSTP, OnStop, kStopFlags);
  continued = 1;
  core::Wake();
  errno = saved;
}

void OnResize(int) {
  resized = 1;
  core::Wake();
}
void OnContinue(int) {
  continued = 1;
  core::Wake();
}

// A signal ignored when the program started (nohup's SIGHUP, SIGTSTP under a shell
// without job control) stays ignored.
void HandleUnlessIgnored(int sig, void (*handler)(int), int flags) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  Handle(sig, handler, flags);
}

// Reads a number of at most five digits at i.
bool Number(const std::string& bytes, size_t& i, int& value) {
  size_t start = i;
  value = 0;
  while (i < bytes.size() && i - start < 5 && std::isdigit(static_cast<unsigned char>(bytes[i])))
    value = value * 10 + (bytes[i++] - '0');
  return i > start;
}

// Takes the answer to the position request, ESC [ row ; column R, out of bytes.
bool TakeCursorReply(std::string& bytes, int& row, int& column) {
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t i = at + 2;
    if (Number(bytes, i, row) && i < bytes.size() && bytes[i++] == ';' &&
        Number(bytes, i, column) && i < bytes.size() && bytes[i] == 'R') {
      bytes.erase(at, i + 1 - at);
      return true;
    }
  }
  return false;
}

std::function<void()>& RestoreAction() {
  static std::function<void()> action;
  return action;
}

void RunRestore() {
  if (RestoreAction()) RestoreAction()();
}

}  // namespace

bool Begin(int in, int out) {
  if (!isatty(in) || !isatty(out) || tcgetattr(in, &original) != 0) return false;
  inFd = in;
  outFd = out;
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL,
                  SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS, SIGTRAP})
    HandleUnlessIgnored(sig, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
  // Before curses starts: it then leaves the stop to this handler.
  HandleUnlessIgnored(SIGTSTP, OnStop, kStopFlags);
  // A file that outgrows the size limit fails its write with EFBIG, which the DOS layer
  // reports as an error, instead of ending the program.
  Handle(SIGXFSZ, SIG_IGN, 0);
  // A resize or a continue wakes a key wait, even one that had not begun yet.
  core::WakeFd();
  Handle(SIGWINCH, OnResize, SA_RESTART);
  Handle(SIGCONT, OnContinue, SA_RESTART);
  return true;
}

void StopProcessGroup() {
  kill(0, SIGTSTP);
}

void SetRawInput() {
  termios t{};
  if (tcgetattr(inFd, &t) != 0) return;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(inFd, TCSANOW, &t);
}

void SetOriginalModes() {
  if (inFd >= 0) tcsetattr(inFd, TCSANOW, &original);
}

void Take(std::string_view bytes) {
  taken = 0;
  leaveLength = std::min(bytes.size(), sizeof leave);
  std::memcpy(leave, bytes.data(), leaveLength);
  taken = 1;
}

void Release() {
  taken = 0;
}
bool Taken() {
  return taken != 0;
}

void RestoreOnEveryWayOut(std::function<void()> restore) {
  RestoreAction() = std::move(restore);
  core::AddExitHook(RunRestore);
  std::atexit(RunRestore);
  std::set_terminate([] {
    core::RunExitHooks();
    RunRestore();
    std::abort();
  });
}

bool TakeResized() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool TakeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

bool CursorPosition(int& row, int& column, std::string& typed) {
  // A terminal across a slow connection answers late; one that never answers costs this.
  constexpr auto kPatience = std::chrono::milliseconds(1000);
  termios saved{};
  if (inFd < 0 || tcgetattr(inFd, &saved) != 0) return false;
  SetRawInput();
  WriteAll("\x1b[6n");
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  bool answered = false;
  while (!answered) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{inFd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
    if (ready < 0 && errno == EINTR) continue;
    char buf[256];
    ssize_t n = ready > 0 ? read(inFd, buf, sizeof buf) : 0;
    if (n <= 0) break;
    typed.append(buf, static_cast<size_t>(n));
    answered = TakeCursorReply(typed, row, column);
  }
  tcsetattr(inFd, TCSANOW, &saved);
  return answered;
}

void WindowSize(int& width, int& height) {
  winsize ws{};
  if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    width = ws.ws_col;
    height = ws.ws_row;
  } else {
    width = 80;
    height = 25;
  }
}

void WriteAll(std::string_view bytes) {
  WriteRaw(bytes.data(), bytes.size());
}

}  // namespace tty
