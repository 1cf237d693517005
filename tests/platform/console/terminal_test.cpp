#include "platform/console/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/core/breakflag.h"
#include "platform/core/runtime.h"

namespace {

constexpr char kAltScreenOn[] = "\x1b[?1049h";
constexpr char kAltScreenOff[] = "\x1b[?1049l";
constexpr char kKeyModesOn[] = "\x1b[>4;1m";  // sent once the terminal is taken
constexpr char kKeyModesOff[] = "\x1b[?1l";   // the first bytes of the way out

using Environment = std::vector<std::pair<const char*, const char*>>;

// A child process on a pseudo-terminal of the given size that starts the terminal
// backend and runs body; the test reads what it sends to the terminal and types at it.
// env is set in the child before the terminal starts.
class PtyChild {
 public:
  PtyChild(int columns, int rows, const std::function<void()>& body,
           const char* term = "xterm-256color", const Environment& env = {}) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", term, 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      for (const auto& [name, value] : env) setenv(name, value, 1);
      console::StartTerminal();
      body();
      core::Exit(0);
    }
  }

  ~PtyChild() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads until the output from offset `from` on holds text. False when the child closes
  // the terminal first; the time limit only keeps a broken test from hanging.
  bool ReadUntil(std::string_view text, size_t from = 0) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > limit || !ReadSome()) return false;
    }
    return true;
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  void Resize(int columns, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  // Reads the rest and waits for the child's end; its wait status.
  int Wait() {
    while (ReadSome()) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return status;
  }

  // The terminal's line modes as the child left them.
  termios Modes() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }

  pid_t Pid() const { return pid_; }

  std::string output;

 private:
  bool ReadSome() {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 100) == 0) return true;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;  // EIO: the child has closed the terminal
    output.append(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
};

bool LineModesBack(const termios& t) {
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

TEST(Terminal, AfterTheFirstScreenOnlyChangedCellsAreSent) {
  PtyChild child(80, 25, [] {
    console::Write("Hello");
    console::ReadKey();
    console::GotoXY(1, 1);
    console::Write("J");
    console::ReadKey();
  });
  ASSERT_TRUE(child.ReadUntil("Hello"));
  size_t mark = child.output.size();
  child.Type("x");
  ASSERT_TRUE(child.ReadUntil("J", mark));
  child.Type("y");
  EXPECT_EQ(WEXITSTATUS(child.Wait()), 0);
  std::string change = child.output.substr(mark, child.output.find(kKeyModesOff, mark) - mark);
  EXPECT_LT(change.size(), 100u) << change;  // a whole screen is thousands of bytes
  EXPECT_EQ(change.find("ello"), std::string::npos);
}

TEST(Terminal, TooSmallShowsANoticeUntilResized) {
  PtyChild child(60, 20, [] {
    console::Write("Hello");
    console::ReadKey();
  });
  ASSERT_TRUE(child.ReadUntil("Povecajte prozor na najmanje 80x25"));
  EXPECT_EQ(child.output.find("Hello"), std::string::npos);
  child.Resize(100, 30);
  EXPECT_TRUE(child.ReadUntil("Hello"));
  child.Type("q");
  child.Wait();
}

TEST(Terminal, CtrlCIsTheBreakAtTheKeyWait) {
  PtyChild child(80, 25, [] {
    core::SetBreakHandler([] { core::Exit(1); });
    console::ReadKey();
    core::Exit(2);
  });
  ASSERT_TRUE(child.ReadUntil(kKeyModesOn));
  child.Type("\x03");
  int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(LineModesBack(child.Modes()));
  EXPECT_NE(child.output.rfind(kAltScreenOff), std::string::npos);
}

TEST(Terminal, SigtermGivesTheTerminalBackAndEndsTheProgram) {
  PtyChild child(80, 25, [] { console::ReadKey(); });
  ASSERT_TRUE(child.ReadUntil(kKeyModesOn));
  kill(child.Pid(), SIGTERM);
  int status = child.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(LineModesBack(child.Modes()));
  size_t taken = child.output.find(kKeyModesOn);
  EXPECT_NE(child.output.find(kAltScreenOff, taken), std::string::npos);
  EXPECT_NE(child.output.find("\x1b[?25h", taken), std::string::npos);  // cursor shown
}

TEST(Terminal, RuntimeErrorLeavesTheFullScreenBeforeItsLine) {
  PtyChild child(80, 25, [] {
    console::Flush();
    core::RuntimeError(100);
  });
  int status = child.Wait();
  EXPECT_EQ(WEXITSTATUS(status), 100);
  size_t off = child.output.rfind(kAltScreenOff);
  ASSERT_NE(off, std::string::npos);
  EXPECT_GT(child.output.find("Runtime error 100"), off);
  EXPECT_TRUE(LineModesBack(child.Modes()));
}

TEST(Terminal, AfterTheSessionTextGoesToThePlainConsoleInColour) {
  PtyChild child(80, 25, [] {
    console::Write("Hello");
    console::EndFullScreen();
    console::SetTextAttr(0x1F);
    console::Write("Kraj");
    console::ClrEol();
    console::SetTextAttr(0x07);
    console::WriteLn();
  });
  EXPECT_EQ(WEXITSTATUS(child.Wait()), 0);
  size_t off = child.output.rfind(kAltScreenOff);
  ASSERT_NE(off, std::string::npos);
  EXPECT_NE(child.output.find("\x1b[0;38;5;231;48;5;19mKraj\x1b[K\r\x1b[0m", off),
            std::string::npos);
}

TEST(Terminal, ChildProgramGetsTheTerminalInLineModeAndTheScreenComesBack) {
  PtyChild child(80, 25, [] {
    console::Write("Hello");
    console::Flush();
    console::Suspend();
    termios t{};
    tcgetattr(0, &t);
    std::printf("%s\n", (t.c_lflag & ICANON) ? "LINE-MODE" : "RAW-MODE");
    std::fflush(stdout);
    console::Resume();
    console::ReadKey();
  });
  ASSERT_TRUE(child.ReadUntil("-MODE"));
  EXPECT_NE(child.output.find("LINE-MODE"), std::string::npos);
  size_t mark = child.output.find("-MODE");
  EXPECT_TRUE(child.ReadUntil(kAltScreenOn, mark));
  EXPECT_TRUE(child.ReadUntil("Hello", mark));  // repainted in full
  child.Type("q");
  EXPECT_EQ(WEXITSTATUS(child.Wait()), 0);
}

// The child's screen is cleared for it; what the program writes after the child goes
// there below the child's output, the key is read there, and only then does the program's
// screen come back, repainted without the prompt.
TEST(Terminal, AfterTheChildThePromptAndTheKeyAreOnItsScreen) {
  PtyChild child(80, 25, [] {
    console::Write("Hello");
    console::Flush();
    console::Suspend();
    std::printf("CHILD-OUTPUT\n");
    std::fflush(stdout);
    console::Write("PROMPT");
    console::ReadKey();
    console::Resume();
    console::ReadKey();
  });
  ASSERT_TRUE(child.ReadUntil("PROMPT"));
  size_t left = child.output.rfind(kAltScreenOff);
  ASSERT_NE(left, std::string::npos);
  size_t cleared = child.output.find("\x1b[H\x1b[2J", left);
  size_t written = child.output.find("CHILD-OUTPUT", left);
  EXPECT_LT(cleared, written);
  EXPECT_LT(written, child.output.find("PROMPT", left));
  EXPECT_EQ(child.output.find(kAltScreenOn, left), std::string::npos);  // not before the key
  size_t mark = child.output.size();
  child.Type("x");
  ASSERT_TRUE(child.ReadUntil(kAltScreenOn, mark));
  EXPECT_TRUE(child.ReadUntil("Hello", mark));
  child.Type("q");
  EXPECT_EQ(WEXITSTATUS(child.Wait()), 0);
  EXPECT_EQ(child.output.find("PROMPT", mark), std::string::npos);
}

// Whether the child wrote is told by where the terminal's cursor stands: still at the top
// left of the cleared screen, nothing. A key typed before the answer is kept.
TEST(Terminal, TheCursorTellsWhetherTheChildWrote) {
  PtyChild child(80, 25, [] {
    console::Suspend();
    bool blank = console::ChildScreenWritten();
    bool written = console::ChildScreenWritten();
    console::Resume();
    bool kept = keys::CharOf(console::ReadKey()) == 'k';
    core::Exit((blank ? 1 : 0) | (written ? 2 : 0) | (kept ? 4 : 0));
  });
  constexpr char kAsk[] = "\x1b[6n";
  ASSERT_TRUE(child.ReadUntil(kAsk));
  size_t mark = child.output.find(kAsk) + 1;
  child.Type("k\x1b[1;1R");
  ASSERT_TRUE(child.ReadUntil(kAsk, mark));
  child.Type("\x1b[3;7R");
  EXPECT_EQ(WEXITSTATUS(child.Wait()), 2 | 4);
}

TEST(Terminal, PollingLoopStillGetsTheKey) {
  PtyChild child(80, 25, [] {
    std::optional<keys::Code> k;
    while (!(k = console::PollKey())) {
    }
    core::Exit(keys::CharOf(*k));
  });
  ASSERT_TRUE(child.ReadUntil(kKeyModesOn));
  child.Type("a");
  EXPECT_EQ(WEXITSTATUS(child.Wait()), 'a');
}

TEST(Terminal, KeyAfterTheSessionIsReadWithoutEchoAndLineModesComeBack) {
  PtyChild child(80, 25, [] {
    console::EndFullScreen();
    console::WriteLn("READY");
    core::Exit(keys::CharOf(console::ReadKey()));
  });
  ASSERT_TRUE(child.ReadUntil("READY"));
  // Typed once the key wait has the terminal in raw mode: typed before, it would echo.
  for (int i = 0; i < 5000 && LineModesBack(child.Modes()); ++i) usleep(2000);
  ASSERT_FALSE(LineModesBack(child.Modes()));
  size_t mark = child.output.size();
  child.Type("z");
  EXPECT_EQ(WEXITSTATUS(child.Wait()), 'z');
  EXPECT_EQ(child.output.find('z', mark), std::string::npos);  // not echoed
  EXPECT_TRUE(LineModesBack(child.Modes()));
}

// A key wait sleeps in the terminal's poll: over a second without keys the process wakes
// a few times at most (a loop that polls every few milliseconds wakes hundreds of times).
TEST(Terminal, AnIdleKeyWaitSleeps) {
  PtyChild child(80, 25, [] {
    console::Write("Idle");
    console::Flush();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    bool none = !console::WaitKey(600) && !console::WaitKey(600);
    getrusage(RUSAGE_SELF, &after);
    long wakeups = after.ru_nvcsw - before.ru_nvcsw;
    core::Exit(none ? static_cast<int>(std::min(wakeups, 200L)) : 255);
  });
  int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_LE(WEXITSTATUS(status), 10);
}

// Signals whose default is to end the process: each puts the terminal back first. The
// core-dumping ones dump no core here.
class FatalSignal : public testing::TestWithParam<int> {};

TEST_P(FatalSignal, GivesTheTerminalBackAndEndsTheProgramByIt) {
  const int sig = GetParam();
  PtyChild child(80, 25, [] {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    console::ReadKey();
  });
  ASSERT_TRUE(child.ReadUntil(kKeyModesOn));
  kill(child.Pid(), sig);
  int status = child.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(sig);
  EXPECT_EQ(WTERMSIG(status), sig);
  EXPECT_TRUE(LineModesBack(child.Modes())) << strsignal(sig);
  size_t taken = child.output.find(kKeyModesOn);
  EXPECT_NE(child.output.find(kAltScreenOff, taken), std::string::npos) << strsignal(sig);
}

INSTANTIATE_TEST_SUITE_P(Terminal, FatalSignal,
                         testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
                                         SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS, SIGTRAP),
                         [](const testing::TestParamInfo<int>& p) {
                           return std::string(sigabbrev_np(p.param));
                         });

// A signal the program was started with ignored (nohup's SIGHUP) stays ignored.
TEST(Terminal, ASignalIgnoredAtStartStaysIgnored) {
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &old);
  PtyChild child(80, 25, [] { core::Exit(keys::CharOf(console::ReadKey())); });
  sigaction(SIGHUP, &old, nullptr);
  ASSERT_TRUE(child.ReadUntil(kKeyModesOn));
  kill(child.Pid(), SIGHUP);
  child.Type("q");
  int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 'q');
}

// A file that outgrows the size limit fails its write (EFBIG) instead of ending the program.
TEST(Terminal, FileSizeLimitFailsTheWriteAndTheProgramGoesOn) {
  const std::string path = testing::TempDir() + "/xfsz." + std::to_string(getpid());
  PtyChild child(80, 25, [path] {
    rlimit small{16, 16};
    setrlimit(RLIMIT_FSIZE, &small);
    FILE* f = std::fopen(path.c_str(), "wb");
    char bytes[64] = {};
    ssize_t first = write(fileno(f), bytes, sizeof bytes);
    ssize_t second = write(fileno(f), bytes, sizeof bytes);
    core::Exit(first == 16 && second < 0 && errno == EFBIG ? 7 : 8);
  });
  int status = child.Wait();
  std::remove(path.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

// A terminal that cannot place the cursor gets one line and exit code 1, no screen; one
// without a terminfo entry is named, its control bytes shown harmless.
TEST(Terminal, DumbTerminalGetsOneLineAndExitCodeOne) {
  struct Row {
    const char* term;
    const char* says;
  };
  for (Row r :
       {Row{"dumb", "ne moze prikazati ekran 80x25"},
        Row{"no-such-terminal-xyz", "TERM=no-such-terminal-xyz nije opisan u bazi terminfo"},
        Row{"bad\x1b[2J", "TERM=bad?[2J nije opisan"}}) {
    PtyChild child(
        80, 25, [] { core::Exit(0); }, r.term);
    int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << r.says;
    EXPECT_EQ(WEXITSTATUS(status), 1) << r.says;
    EXPECT_EQ(child.output.find('\x1b'), std::string::npos) << r.says << ": " << child.output;
    EXPECT_EQ(child.output.rfind("GRESKA!!! ", 0), 0u) << r.says << ": " << child.output;
    EXPECT_NE(child.output.find(r.says), std::string::npos) << child.output;
    size_t end = child.output.find('\n');
    EXPECT_EQ(end, child.output.size() - 1) << r.says << ": " << child.output;
  }
}

// While the notice asks for a larger window the user cannot see what a key would do:
// keys typed then are dropped.
TEST(Terminal, KeysTypedWhileTooSmallAreNotActedOn) {
  PtyChild child(60, 20, [] {
    console::Write("Hello");
    core::Exit(keys::CharOf(console::ReadKey()));
  });
  ASSERT_TRUE(child.ReadUntil("Povecajte prozor"));
  // Ctrl+Z gets through the notice: once the terminal is given back for it, the key typed
  // before it was read, while the window was too small.
  size_t mark = child.output.size();
  child.Type("a\x1a");
  ASSERT_TRUE(child.ReadUntil(kAltScreenOff, mark));
  ASSERT_TRUE(child.ReadUntil(kAltScreenOn, child.output.find(kAltScreenOff, mark)));
  mark = child.output.size();
  child.Resize(100, 30);
  ASSERT_TRUE(child.ReadUntil("Hello", mark));
  child.Type("b");
  EXPECT_EQ(WEXITSTATUS(child.Wait()), 'b');
}

// Esc leaves wherever it acts, so it gets through the too-small notice: the program ends
// as in a window large enough. Ctrl+C is the break there as everywhere.
TEST(Terminal, EscAndCtrlCGetThroughTheTooSmallNotice) {
  PtyChild esc(60, 20, [] {
    console::Write("Hello");
    core::Exit(console::ReadKey() == keys::kEsc ? 5 : 6);
  });
  ASSERT_TRUE(esc.ReadUntil("Povecajte prozor"));
  esc.Type("a\x1b");
  EXPECT_EQ(WEXITSTATUS(esc.Wait()), 5);

  PtyChild brk(60, 20, [] {
    core::SetBreakHandler([] { core::Exit(1); });
    console::ReadKey();
    core::Exit(2);
  });
  ASSERT_TRUE(brk.ReadUntil("Povecajte prozor"));
  brk.Type("\x03");
  EXPECT_EQ(WEXITSTATUS(brk.Wait()), 1);
}

// Ctrl+Z gives the terminal back as a fatal signal would and stops the process group; here
// no shell can continue it (the pseudo-terminal's group has none), so the stop is dropped
// and the next key wait takes the terminal again, the screen repainted whole.
TEST(Terminal, CtrlZGivesTheTerminalBackAndTheScreenComesBackWhole) {
  PtyChild child(80, 25, [] {
    console::Write("Hello");
    core::Exit(keys::CharOf(console::ReadKey()));
  });
  ASSERT_TRUE(child.ReadUntil("Hello"));
  size_t mark = child.output.size();
  child.Type("\x1a");
  ASSERT_TRUE(child.ReadUntil(kAltScreenOff, mark));
  size_t left = child.output.find(kAltScreenOff, mark);
  EXPECT_NE(child.output.find("\x1b[?25h", mark), std::string::npos);  // the cursor shown
  ASSERT_TRUE(child.ReadUntil(kAltScreenOn, left));
  size_t back = child.output.find(kAltScreenOn, left);
  EXPECT_TRUE(child.ReadUntil(kKeyModesOn, back));
  EXPECT_TRUE(child.ReadUntil("Hello", back));
  child.Type("q");
  EXPECT_EQ(WEXITSTATUS(child.Wait()), 'q');
  EXPECT_TRUE(LineModesBack(child.Modes()));
}

// A select graphic rendition that sets a colour (foreground, background, 256 colours).
bool SetsAColour(const std::string& output) {
  static const std::regex colour(R"(\x1b\[([0-9]*;)*(3[0-9]|4[0-9]|9[0-7]|10[0-7])(;[0-9]*)*m)");
  return std::regex_search(output, colour);
}

// With NO_COLOR the attributes show by brightness and reverse video alone: the highlight
// bar bold and reversed, a window reversed, the screen plain; the same after the session.
TEST(Terminal, NoColorShowsBoldAndReverseOnly) {
  auto body = [] {
    console::SetTextAttr(0x6E);
    console::Write("Bar");
    console::SetTextAttr(0x70);
    console::Write("Win");
    console::SetTextAttr(0x07);
    console::Write("Text");
    console::ReadKey();
    console::EndFullScreen();
    console::SetTextAttr(0x1F);
    console::WriteLn("Kraj");
  };
  PtyChild coloured(80, 25, body);
  ASSERT_TRUE(coloured.ReadUntil("Text"));
  coloured.Type("q");
  coloured.Wait();
  EXPECT_TRUE(SetsAColour(coloured.output));  // what the check finds without NO_COLOR

  PtyChild plain(80, 25, body, "xterm-256color", {{"NO_COLOR", "1"}});
  ASSERT_TRUE(plain.ReadUntil("Text"));
  plain.Type("q");
  plain.Wait();
  EXPECT_FALSE(SetsAColour(plain.output)) << plain.output;
  EXPECT_NE(plain.output.find("\x1b[0;1;7mBar"), std::string::npos) << plain.output;
  EXPECT_NE(plain.output.find("\x1b[0;7mWin"), std::string::npos) << plain.output;
  EXPECT_NE(plain.output.find("\x1b[mText"), std::string::npos) << plain.output;
  EXPECT_NE(plain.output.find("\x1b[0;1mKraj"), std::string::npos) << plain.output;
}

// Without a UTF-8 locale the frames go out in the terminal's line drawing (xterm: ESC ( 0
// and the VT100 letters), on the full screen and after it; shades as before.
TEST(Terminal, FramesUseTheTerminalsLineDrawingWithoutUtf8) {
  PtyChild child(80, 25,
                 [] {
                   console::Write("\xC9\xCD\xBB\xB0");
                   console::ReadKey();
                   console::EndFullScreen();
                   console::WriteLn("\xDA\xC4\xBF");
                 },
                 "xterm-256color", {{"LC_ALL", "C"}});
  ASSERT_TRUE(child.ReadUntil("lqk"));
  child.Type("q");
  child.Wait();
  size_t frame = child.output.find("lqk");
  EXPECT_NE(child.output.rfind("\x1b(0", frame), std::string::npos);
  EXPECT_NE(child.output.find("#", frame), std::string::npos);
  EXPECT_NE(child.output.find("\x1b(0l\x1b(B\x1b(0q\x1b(B\x1b(0k\x1b(B"), std::string::npos)
      << child.output;
}

}  // namespace
