// Host entries a DOS program never meets: endless lines, pipes and devices where a file is
// expected, directories that cannot be listed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "dos_fixture.h"
#include "platform/core/breakflag.h"
#include "platform/dos/files.h"
#include "platform/dos/host_file.h"

namespace {

class Hostile : public dostest::DosTest {};

TEST_F(Hostile, AnEndlessLineIsCutAndTheRestOfItSkipped) {
  // 3 MB without a line end, then a CR LF line of exactly 255 characters and a short one.
  tree.Write("LONG.TXT", std::string(3'000'000, 'a') + "\r\n" + std::string(255, 'b') + "\r\nend");
  dos::TextFile f;
  ASSERT_EQ(f.OpenRead("A:\\LONG.TXT"), dos::kOk);
  std::string line;
  ASSERT_TRUE(f.ReadLine(line));
  EXPECT_EQ(line, std::string(255, 'a'));
  EXPECT_LT(line.capacity(), 100'000u);
  ASSERT_TRUE(f.ReadLine(line));
  EXPECT_EQ(line, std::string(255, 'b'));
  ASSERT_TRUE(f.ReadLine(line));
  EXPECT_EQ(line, "end");
  EXPECT_FALSE(f.ReadLine(line));
}

// Opening must give an error at once: run in a child that an alarm ends if it hangs.
int OpenInChild(const std::string& path) {
  pid_t pid = fork();
  if (pid == 0) {
    alarm(5);
    dos::TextFile f;
    int rc = f.OpenRead(path);
    std::string line;
    if (rc == dos::kOk) f.ReadLine(line);
    _exit(rc);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Hostile, APipeOrADeviceIsNoFile) {
  ASSERT_EQ(mkfifo(tree.Host("PIPE.TXT").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(tree.Host("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("fifo", tree.Host("DESCRIPT.ION").c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", tree.Host("ZERO.TXT").c_str()), 0);
  for (const char* path : {"A:\\PIPE.TXT", "A:\\DESCRIPT.ION", "A:\\ZERO.TXT"}) {
    int rc = OpenInChild(path);
    EXPECT_TRUE(rc == dos::kFileNotFound || rc == dos::kAccessDenied) << path << " " << rc;
  }
}

// As a user without rights the root user's tests would not see: in a child process.
int AsNobody(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Hostile, ADirectoryThatCannotBeListedIsRefused) {
  ASSERT_EQ(chmod(tree.Root().c_str(), 0755), 0);
  tree.MakeDir("LOCKED");
  tree.MakeDir("NOSEARCH");
  tree.Write("NOSEARCH/F.TXT");
  ASSERT_EQ(chmod(tree.Host("LOCKED").c_str(), 0311), 0);    // no reading
  ASSERT_EQ(chmod(tree.Host("NOSEARCH").c_str(), 0644), 0);  // no search, the owner's neither
  for (const char* dir : {"A:\\LOCKED", "A:\\NOSEARCH"}) {
    int rc = AsNobody([dir] {
      int changed = dos::ChangeDir(dir);
      return changed != dos::kOk && dos::CurrentDir() != "A:\\" ? 98 : changed;
    });
    EXPECT_EQ(rc, dos::kAccessDenied) << dir;
  }
  // A normal user removes the tree only through directories it may search.
  chmod(tree.Host("NOSEARCH").c_str(), 0755);
}

}  // namespace

// A read that waits (a pipe stands for a slow medium) and is interrupted by a signal: it
// goes on waiting after an ordinary signal, and ends with error 30 after Ctrl-Break,
// instead of waiting for data that may never come.
class InterruptedRead : public ::testing::TestWithParam<bool> {
 protected:
  static void OnSignal(int) {
    if (breakOnSignal) core::RequestBreak();
    handled = 1;
  }
  static inline volatile sig_atomic_t breakOnSignal = 0, handled = 0;
};

// Whether the thread waits in the read system call, as /proc tells ("running" while it
// runs, else the number of the call it waits in).
bool WaitsInRead(pid_t thread) {
  std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
  long call = -1;
  return in >> call && call == SYS_read;
}

// Polls until done; false when ten seconds did not do, which only keeps a broken test
// from hanging.
template <class Done>
bool Until(Done done) {
  for (int i = 0; i < 10000; ++i) {
    if (done()) return true;
    usleep(1000);
  }
  return false;
}

TEST_P(InterruptedRead, RetriesUnlessCtrlBreak) {
  breakOnSignal = GetParam();
  core::ClearBreak();
  struct sigaction action {
  }, old{};
  action.sa_handler = OnSignal;  // no SA_RESTART: the read sees EINTR
  sigaction(SIGUSR2, &action, &old);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pthread_t reader = pthread_self();
  pid_t readerThread = gettid();
  handled = 0;
  std::atomic<bool> returned = false;
  // Interrupt the read while it waits, then, once it waits again (retried) or has ended,
  // give it the data an endless retry would wait for.
  std::thread other([&] {
    EXPECT_TRUE(Until([&] { return WaitsInRead(readerThread); })) << "the read never waited";
    pthread_kill(reader, SIGUSR2);
    EXPECT_TRUE(Until([&] { return handled != 0; })) << "the signal was not handled";
    Until([&] { return returned || WaitsInRead(readerThread); });
    ssize_t ignored = write(fds[1], "x", 1);
    (void)ignored;
  });
  char byte = 0;
  size_t done = 0;
  int rc;
  {
    dos::HostFile file(fds[0]);  // closes the read end, once the other thread wrote
    rc = file.Read(&byte, 1, done);
    returned = true;
    other.join();
  }
  close(fds[1]);
  sigaction(SIGUSR2, &old, nullptr);
  bool broke = core::BreakRequested();
  core::ClearBreak();
  if (GetParam()) {
    EXPECT_TRUE(broke);
    EXPECT_EQ(rc, dos::kReadFailed);
    EXPECT_EQ(done, 0u);
  } else {
    EXPECT_EQ(rc, dos::kOk);
    EXPECT_EQ(done, 1u);
    EXPECT_EQ(byte, 'x');
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRead, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& c) {
                           return c.param ? "CtrlBreak" : "OtherSignal";
                         });
