// The advisory lock programs take on one file: shared holders together, one exclusive
// holder alone, waiting for another's lock, and a read-only place with nothing to lock.
#include "platform/dos/lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "dos_fixture.h"

namespace {

using dos::FileLock;

class Lock : public dostest::DosTest {};

TEST_F(Lock, SharedHoldersTogetherAnExclusiveOneAlone) {
  FileLock a, b, c;
  ASSERT_EQ(a.Take("A:\\CAT.LCK", false, false), dos::kOk);
  EXPECT_TRUE(tree.Exists("CAT.LCK"));  // made on first use
  EXPECT_EQ(b.Take("A:\\CAT.LCK", false, false), dos::kOk);
  EXPECT_EQ(c.Take("A:\\CAT.LCK", true, false), dos::kLockViolation);
  a.Release();
  b.Release();
  EXPECT_EQ(c.Take("A:\\CAT.LCK", true, false), dos::kOk);
  EXPECT_EQ(a.Take("A:\\CAT.LCK", false, false), dos::kLockViolation);
  c.Take("A:\\CAT.LCK", false, false);  // taken again: now shared
  EXPECT_EQ(a.Take("A:\\CAT.LCK", false, false), dos::kOk);
}

// Another program's lock is let go when it ends, killed or not; the waiter then has it.
TEST_F(Lock, AWaiterGetsTheLockWhenItsHolderEnds) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLock held;
    held.Take("A:\\CAT.LCK", true, false);
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
    pause();  // until killed
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  FileLock mine;
  EXPECT_EQ(mine.Take("A:\\CAT.LCK", false, false), dos::kLockViolation);
  kill(child, SIGKILL);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mine.Take("A:\\CAT.LCK", false, true), dos::kOk);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(Lock, NothingToLockWhereNoFileCanBeMade) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  tree.MakeDir("RO");
  chmod(tree.Host("RO").c_str(), 0555);
  FileLock a, b;
  EXPECT_EQ(a.Take("A:\\RO\\CAT.LCK", true, false), dos::kOk);
  EXPECT_EQ(b.Take("A:\\RO\\CAT.LCK", true, false), dos::kOk);
  chmod(tree.Host("RO").c_str(), 0755);
}

}  // namespace
