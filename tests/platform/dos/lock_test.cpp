// The advisory lock programs take on one file: shared holders together, one exclusive
// holder alone, waiting for another's lock, and a read-only place with nothing to lock.
#include "platform/dos/lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "dos_fixture.h"
#include "support/lock_holder.h"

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
  testing_support::LockHolder holder("A:\\CAT.LCK");
  FileLock mine;
  EXPECT_EQ(mine.Take("A:\\CAT.LCK", false, false), dos::kLockViolation);
  kill(holder.Pid(), SIGKILL);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mine.Take("A:\\CAT.LCK", false, true), dos::kOk);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The program that holds the lock alone is named in the file while it lives; a waiter
// that waits a while is woken by its end.
TEST_F(Lock, TheHolderIsNamedAndAWaiterWaitsWithinATime) {
  {
    FileLock own;
    ASSERT_EQ(own.Take("A:\\CAT.LCK", true, false), dos::kOk);
    EXPECT_EQ(tree.Read("CAT.LCK"), std::to_string(getpid()) + "\r\n");
  }
  EXPECT_EQ(tree.Read("CAT.LCK"), "");  // let go: no holder
  testing_support::LockHolder holder("A:\\CAT.LCK");
  FileLock mine;
  ASSERT_EQ(mine.Take("A:\\CAT.LCK", false, false), dos::kLockViolation);
  EXPECT_EQ(mine.Holder(), holder.Pid());
  EXPECT_EQ(mine.TakeWithin(false, 20), dos::kLockViolation);
  holder.Kill();
  EXPECT_EQ(mine.Holder(), 0);  // the id it left names no process
  EXPECT_EQ(mine.TakeWithin(false, 60000), dos::kOk);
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
